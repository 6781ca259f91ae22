/*
 * Builds the shared content of the message box windows in one base constructor. The subclasses
 * pass it only a frame type and whether there is a close box, then state which events they handle.
 */
#include "ui/wndMsgBox.h"

#include "ui/EventTableTVL.h"
#include "ui/ccMsgBox.h"

wndMsgBoxBase::wndMsgBoxBase(FrameType frame, bool closeBox, QWidget* parent) : WindowTVL(parent)
{
    SetUpFrameTVL(frame, QString(), closeBox, false, false);
    m_panel = new ccMsgBox(this);
    setCentralWidget(m_panel);
    // The size has to be fixed before the placement below, which centres the window by it.
    setFixedSize(ccMsgBox::kWidth, ccMsgBox::kHeight);
    SetResizeableTVL(false);
    // Centred on the window that raises it at its first size; it grows
    // downwards from there when its texts are set.
    PlaceOverOwnerTVL(nullptr, true);
}

wndMsgBoxModal::wndMsgBoxModal(QWidget* parent) : wndMsgBoxBase(FrameType::MovableModal, false, parent) {}

bool wndMsgBoxModal::IsEventImplemented(const QString& eventName) const
{
    return EventTableTVL::Handles(eventName, {});
}

wndMsgBoxSheet::wndMsgBoxSheet(QWidget* parent) : wndMsgBoxBase(FrameType::Sheet, false, parent) {}

bool wndMsgBoxSheet::IsEventImplemented(const QString& eventName) const
{
    return EventTableTVL::Handles(eventName, {});
}

wndMsgBox::wndMsgBox(QWidget* parent) : wndMsgBoxBase(FrameType::Document, true, parent) {}

bool wndMsgBox::IsEventImplemented(const QString& eventName) const
{
    return EventTableTVL::Handles(eventName, {"Activated"});
}

// Only schedules a repaint; the painting itself happens once control is back in the event loop.
void wndMsgBox::Activated()
{
    update();
}
