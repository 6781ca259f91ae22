/*
 * Builds a floating window with one HTML viewer as its central widget and places it over its owner
 * once its sizes and content are set; the event query passes an empty list of names.
 */
#include "update/wndVersionHistory.h"

#include "ui/EventTableTVL.h"

#include <QApplication>

wndVersionHistory::wndVersionHistory(QWidget* parent)
    : WindowTVL(parent)
{
    SetUpFrameTVL(FrameType::Floating, QStringLiteral("Version History"), true, true, true);
    SetSizesTVL(QSize(64, 64), QSize(600, 400));

    m_htmlMessage = new HTMLViewerTVL(this);
    m_htmlMessage->setObjectName("htmlMessage");
    // The central widget fills the content area at every size.
    setCentralWidget(m_htmlMessage);
    PlaceOverOwnerTVL();
}

bool wndVersionHistory::IsEventImplemented(const QString& eventName) const
{
    return EventTableTVL::Handles(eventName, {});
}
