/*
 * Sets up the start-up window, which may shrink below the panel's design size. On closing, the
 * panel is told first through the base class, and then the report file is deleted if CrashFile
 * names one.
 */
#include "bugreport/wndBugReporterFloating.h"

#include "platform/DiagnosticReports.h"
#include "ui/EventTableTVL.h"

wndBugReporterFloating::wndBugReporterFloating(QWidget* parent)
    : wndBugReporterBase(parent)
{
    SetUpFrameTVL(FrameType::GlobalFloating, QString(), true, true, true);
    SetSizesTVL(QSize(454, 444), QSize(ccBugReporter::kDesignWidth, ccBugReporter::kDesignHeight));
}

void wndBugReporterFloating::Closing()
{
    wndBugReporterBase::Closing();
    if (!CrashFile.isEmpty())
        DiagnosticReports::DeleteOwnReport(CrashFile);
}

bool wndBugReporterFloating::IsEventImplemented(const QString& eventName) const
{
    // Closing deletes the report file.
    return EventTableTVL::Handles(eventName, {"Closing"});
}
