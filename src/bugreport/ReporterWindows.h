#pragma once

#include <QString>

// The three windows that host the reporter panel, as the bug reporter opens them.
namespace BugReporter {

// The modal crash window in the crash style; returns when it has closed.
void OpenCrashWindow(const QString& crashLog);
// The floating window offering a crash report found at start-up; the report
// file is deleted when the window closes.
void OpenFloatingCrashReport(const QString& text, const QString& file);
// A new contact-support window.
void OpenInteractiveWindow();

} // namespace BugReporter
