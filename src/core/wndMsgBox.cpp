#include "core/wndMsgBox.h"

#include "core/ccMsgBox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

namespace {

// Placement "centred on the screen of its parent", the front window when the
// box opens; the box grows downwards from there when its texts are set.
void centreOnFrontScreen(QWidget* window)
{
    QScreen* screen = nullptr;
    if (QWidget* front = QApplication::activeWindow())
        screen = front->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    window->move(area.left() + (area.width() - window->width()) / 2,
                 area.top() + (area.height() - window->height()) / 2);
}

} // namespace

wndMsgBoxBase::wndMsgBoxBase(FrameType frame, bool closeBox, QWidget* parent) : WindowTVL(parent)
{
    SetUpFrameTVL(frame, QString(), closeBox, false, false);
    m_panel = new ccMsgBox(this);
    setCentralWidget(m_panel);
    setFixedSize(ccMsgBox::kWidth, ccMsgBox::kHeight);
    SetResizeableTVL(false);
    centreOnFrontScreen(this);
}

wndMsgBoxModal::wndMsgBoxModal(QWidget* parent) : wndMsgBoxBase(FrameType::MovableModal, false, parent) {}

wndMsgBoxSheet::wndMsgBoxSheet(QWidget* parent) : wndMsgBoxBase(FrameType::Sheet, false, parent) {}

wndMsgBox::wndMsgBox(QWidget* parent) : wndMsgBoxBase(FrameType::Document, true, parent) {}

void wndMsgBox::Activated()
{
    update();
}
