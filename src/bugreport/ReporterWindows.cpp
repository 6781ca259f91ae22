#include "bugreport/ReporterWindows.h"

#include "bugreport/BugReporter.h"

namespace BugReporter {

void OpenCrashWindow(const QString& crashLog)
{
    Q_UNUSED(crashLog);
}

void OpenFloatingCrashReport(const QString& text, const QString& file)
{
    Q_UNUSED(text);
    Log(QStringLiteral("A crash report was found: ") + file);
}

void OpenInteractiveWindow()
{
    Log(QStringLiteral("The support form is not available in this build."));
}

} // namespace BugReporter
