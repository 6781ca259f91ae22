#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>

// The end of the road of a crash: the crash log and the crash window for an
// exception nothing else caught, the crash files that fatal signals leave for
// the next start, the system profile a report carries, and the contact-support
// window of the Help menu.
namespace BugReporter {

// The reserve block released when a crash is handled, so that the crash path
// has memory to work with.
inline std::unique_ptr<char[]> xBugReporterBuffer;
inline constexpr qsizetype kReserveBytes = 0x100000;

// An exception as the crash log names it.
struct ExceptionInfo {
    QString className;   // the demangled name of its type
    QString message;
    qint64 errorNumber = 0;
    QStringList stack;   // its own stack, when it carries one (C++ exceptions do not)
};

// Makes the reserve block unless it exists, and prepares the fatal-signal
// handler (the crash folder, opened now, and the "Version: " line it writes first).
void Initialize();

// At start-up: keeps only the newest of our crash files and offers it, when it
// is recent and of this version, in the floating crash report window. Old,
// unreadable, empty and foreign-version files are deleted; the offered one is
// deleted when its window closes.
void CrashLogCheck();

// Handles an uncaught exception of type `typeName` (its demangled name) with
// the message `exceptionText`. The first call of a run builds and logs the crash
// log, releases the reserve block and shows the modal crash window; it returns
// when that window has closed. Later calls return at once. It does not end the
// process.
void HandleCrash(const QString& typeName, const QString& exceptionText, const QString& crashFile,
                 const QString& extraDetails);
// The same with the exception spelled out; without one the log names `typeName`
// and the stack of this call.
void HandleCrash(const QString& typeName, const std::optional<ExceptionInfo>& exception,
                 const QString& crashFile, const QString& extraDetails);
bool AppCrashed();

// The crash log text (lines joined with "\n", no line end after the last). The
// lines that go to the debug log on their own are logged as they are appended.
QString BuildCrashLog(const QString& typeName, const std::optional<ExceptionInfo>& exception,
                      const QString& crashFile, const QString& extraDetails, const QStringList& nativeStack);
// The native call stack of the calling thread, one line per frame, skipping the
// innermost `skip` frames.
QStringList NativeStack(int skip);

// The demangled name of a type; inside a catch block, the caught exception's.
QString GetExceptionName(const std::type_info& type);
QString CurrentExceptionTypeName();

// Writes the text to the debug log as one entry and returns it.
QString Log(const QString& text);

// Ends the process with exit code 1 after a crash (the application's exit seam
// when there is an application object).
void EndProcessAfterCrash();

// Opens a new contact-support window.
void ShowInteractiveBugReporter();

// The system profile: the program and the computer in labelled sections, with
// nothing that names the player or the machine. `detailed` adds the newest
// lines of our own debug log and the report of zorvath2-system-profile; `quiet`
// keeps read failures out of message boxes.
QString GetSystemProfile(bool detailed, bool quiet);
// The system-profile program beside the running executable.
QString SystemProfileToolPath();

// What the profile counts as the runtime's live objects: the widgets, counted on
// the main thread (a worker reads the last count).
qint64 RuntimeObjectCount();

// ---- Test seams -------------------------------------------------------------
// Replace the crash window, the floating-window offer and the contact-support
// window; an empty function restores the real window.
void SetCrashWindowForTests(std::function<void(const QString& crashLog)> show);
void SetCrashReportOfferForTests(std::function<void(const QString& text, const QString& file)> offer);
void SetSystemProfileToolForTests(const QString& path);
// Forgets that a crash was handled and drops the reserve.
void ResetForTests();

} // namespace BugReporter
