#include "bugreport/wndBugReporter.h"

wndBugReporter::wndBugReporter(QWidget* parent)
    : WindowTVL(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    SetFrameTypeTVL(FrameType::MovableModal);
    setWindowTitle(QString());
    SetHasCloseBoxTVL(false);
    SetHasMinimizeBoxTVL(false);
    SetHasMaximizeBoxTVL(false);
    m_panel = new ccBugReporter(this);
    m_panel->setObjectName(QStringLiteral("myBugReporter"));
    setCentralWidget(m_panel);
    setFixedSize(ccBugReporter::kDesignWidth, ccBugReporter::kDesignHeight);
    SetResizeableTVL(false);
}

void wndBugReporter::Closing()
{
    if (m_panel)
        m_panel->Event_Closing();
}
