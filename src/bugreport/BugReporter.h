#pragma once

#include <QString>

#include <memory>

// Crash handling and the reporter windows. This build carries a small stand-in:
// the reserve memory block is real, the reporter windows are not there yet.
namespace BugReporter {

// The reserve block released when a crash is handled, so that the crash path
// has memory to work with.
inline std::unique_ptr<char[]> xBugReporterBuffer;
inline constexpr qsizetype kReserveBytes = 0x100000;

// Allocates the reserve block unless it exists already.
void Initialize();

// Looks for a recent crash report of this version at start-up.
void CrashLogCheck();

// Handles an uncaught exception: the first call of a run logs the crash log and
// releases the reserve block; later calls do nothing. Returns when done.
void HandleCrash(const QString& typeName, const QString& exceptionText, const QString& crashFile,
                 const QString& extraDetails);

// Opens the contact-support reporter.
void ShowInteractiveBugReporter();

} // namespace BugReporter
