#include "bugreport/wndBugReporterFloating.h"
#include "support/EventTableRows.h"
#include "support/PrivatePreferencesTest.h"

using wndBugReporterFloatingTest = PrivatePreferencesTest;

// Of the events WindowTVL raises, the crash report window handles only Closing,
// where it deletes the report file it offered.
TEST_F(wndBugReporterFloatingTest, AnswersForItsOwnHandlers)
{
    CorePreferences::Load();
    wndBugReporterFloating window;
    ExpectEventAnswers({"wndBugReporterFloating", [&](const QString& e) { return window.IsEventImplemented(e); },
                        "Closing", "closing",
                        {"Activated", "Deactivated", "Moved", "Restored", "MenuBarSelected", "Maximize", "Resized",
                         "Resizing", "PositioningComplete", "Paint", "CancelClosing", "Opening"}});
}
