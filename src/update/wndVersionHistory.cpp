#include "update/wndVersionHistory.h"

wndVersionHistory::wndVersionHistory(QWidget* parent)
    : WindowTVL(parent)
{
    setWindowTitle(QStringLiteral("Version History"));
    resize(600, 500);
    htmlMessage = new Viewer(this);
    htmlMessage->setOpenExternalLinks(true);
    setCentralWidget(htmlMessage);
}
