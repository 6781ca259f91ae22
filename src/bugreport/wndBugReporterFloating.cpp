#include "bugreport/wndBugReporterFloating.h"

#include "platform/DiagnosticReports.h"

wndBugReporterFloating::wndBugReporterFloating(QWidget* parent)
    : WindowTVL(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    SetFrameTypeTVL(FrameType::GlobalFloating);
    setWindowTitle(QString());
    SetHasCloseBoxTVL(true);
    SetHasMinimizeBoxTVL(true);
    SetHasMaximizeBoxTVL(true);
    m_panel = new ccBugReporter(this);
    m_panel->setObjectName(QStringLiteral("myBugReporter"));
    setCentralWidget(m_panel);
    setMinimumSize(454, 444);
    setMaximumSize(32000, 32000);
    resize(ccBugReporter::kDesignWidth, ccBugReporter::kDesignHeight);
    SetResizeableTVL(true);
}

void wndBugReporterFloating::Closing()
{
    if (m_panel)
        m_panel->Event_Closing();
    if (!CrashFile.isEmpty())
        DiagnosticReports::DeleteOwnReport(CrashFile);
}
