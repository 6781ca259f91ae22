#include "bugreport/wndBugReporterFloating.h"

#include "platform/DiagnosticReports.h"

wndBugReporterFloating::wndBugReporterFloating(QWidget* parent)
    : WindowTVL(parent)
{
    SetUpFrameTVL(FrameType::GlobalFloating, QString(), true, true, true);
    m_panel = new ccBugReporter(this);
    m_panel->setObjectName(QStringLiteral("myBugReporter"));
    setCentralWidget(m_panel);
    SetSizesTVL(QSize(454, 444), QSize(ccBugReporter::kDesignWidth, ccBugReporter::kDesignHeight));
}

void wndBugReporterFloating::Closing()
{
    if (m_panel)
        m_panel->Event_Closing();
    if (!CrashFile.isEmpty())
        DiagnosticReports::DeleteOwnReport(CrashFile);
}
