#include "update/wndVersionHistory.h"

wndVersionHistory::wndVersionHistory(QWidget* parent)
    : WindowTVL(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    SetFrameTypeTVL(FrameType::Floating);
    setWindowTitle(QStringLiteral("Version History"));
    SetHasCloseBoxTVL(true);
    SetHasMinimizeBoxTVL(true);
    SetHasMaximizeBoxTVL(true);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(600, 400);

    m_htmlMessage = new HTMLViewerTVL(this);
    m_htmlMessage->setObjectName("htmlMessage");
    // The central widget fills the content area at every size.
    setCentralWidget(m_htmlMessage);
}
