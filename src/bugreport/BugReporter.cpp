#include "bugreport/BugReporter.h"

#include "core/DebugLog.h"

#include <cstdio>

namespace BugReporter {
namespace {
bool crashHandled = false;
}

void Initialize()
{
    if (!xBugReporterBuffer)
        xBugReporterBuffer = std::make_unique<char[]>(kReserveBytes);
}

void CrashLogCheck()
{
    // No crash reports are collected by this build yet.
}

void HandleCrash(const QString& typeName, const QString& exceptionText, const QString& crashFile,
                 const QString& extraDetails)
{
    if (crashHandled)
        return;
    crashHandled = true;
    xBugReporterBuffer.reset();

    QString log = QStringLiteral("Crash: ") + typeName;
    if (!exceptionText.isEmpty())
        log += QStringLiteral(": ") + exceptionText;
    if (!crashFile.isEmpty())
        log += QStringLiteral("\nCrash file: ") + crashFile;
    if (!extraDetails.isEmpty())
        log += QStringLiteral("\n") + extraDetails;
    CoreBasicUI::DebugLogTVL(log);
    std::fprintf(stderr, "%s\n", log.toLocal8Bit().constData());
}

void ShowInteractiveBugReporter()
{
    CoreBasicUI::DebugLogTVL(QStringLiteral("The support form is not available in this build."));
}

} // namespace BugReporter
