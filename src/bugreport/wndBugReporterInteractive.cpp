#include "bugreport/wndBugReporterInteractive.h"

wndBugReporterInteractive::wndBugReporterInteractive(QWidget* parent)
    : WindowTVL(parent)
{
    SetUpFrameTVL(FrameType::Document, QString(), true, true, true);
    m_panel = new ccBugReporter(this);
    m_panel->setObjectName(QStringLiteral("myBugReporter"));
    setCentralWidget(m_panel);
    const QSize design(ccBugReporter::kDesignWidth, ccBugReporter::kDesignHeight);
    SetSizesTVL(design, design);
}

void wndBugReporterInteractive::Closing()
{
    if (m_panel)
        m_panel->Event_Closing();
}
