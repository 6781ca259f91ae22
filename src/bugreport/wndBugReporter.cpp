#include "bugreport/wndBugReporter.h"

wndBugReporter::wndBugReporter(QWidget* parent)
    : WindowTVL(parent)
{
    SetUpFrameTVL(FrameType::MovableModal, QString(), false, false, false);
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
