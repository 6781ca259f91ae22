/*
 * Each opener creates its window on the heap, gives the panel inside it the crash log and the
 * style, and then calls ConfigureControls, which turns the style into title, texts and buttons. A
 * style set after that call would not show. Placing and showing come last, when the panel is
 * complete.
 */
#include "bugreport/ReporterWindows.h"

#include "bugreport/wndBugReporter.h"
#include "bugreport/wndBugReporterFloating.h"
#include "bugreport/wndBugReporterInteractive.h"

namespace BugReporter {

void OpenCrashWindow(const QString& crashLog)
{
    auto* window = new wndBugReporter;
    window->myBugReporter()->TheCrashLog = crashLog;
    window->myBugReporter()->ReporterStyle = -1;
    window->myBugReporter()->ConfigureControls();
    window->PlaceOverOwnerTVL();
    window->ShowModal();
}

void OpenFloatingCrashReport(const QString& text, const QString& file)
{
    auto* window = new wndBugReporterFloating;
    // Set before Show, so the path is in place whenever the window closes.
    window->CrashFile = file;
    window->myBugReporter()->TheCrashLog = text;
    window->myBugReporter()->ReporterStyle = 1;
    window->myBugReporter()->ConfigureControls();
    window->PlaceOverOwnerTVL();
    window->Show(QString(), false);
}

void OpenInteractiveWindow()
{
    auto* window = new wndBugReporterInteractive;
    window->myBugReporter()->TheCrashLog = QString();
    window->myBugReporter()->ReporterStyle = 0;
    window->myBugReporter()->ConfigureControls();
    window->PlaceOverOwnerTVL();
    window->Show(QString(), false);
}

} // namespace BugReporter
