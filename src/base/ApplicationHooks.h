#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// What only the application object can do, for the rooms below app/. App fills
// these when it is made and empties them when it goes, as the start-up fills
// CoreBasicUI::Services() for the entry points; while they are empty each
// caller does the plain thing itself.
struct ApplicationHooks {
    // The orderly quit (App::Quit).
    std::function<void()> quit;
    // The application's seam for opening a URL in the browser; false when it
    // has none set, and the caller opens the URL itself.
    std::function<bool(const QUrl& url)> openURL;
    // The application's seam for ending the process after a crash; false when
    // it has none set, and the caller ends the process itself.
    std::function<bool(int code)> exitProcess;
    // The crash path of an exception that escaped a worker thread: the crash
    // report (its type, message and extra details), then the end of the process.
    std::function<void(const QString& typeName, const QString& description, const QString& extraDetails)> crash;
};

// The one set of hooks.
ApplicationHooks& AppHooks();
