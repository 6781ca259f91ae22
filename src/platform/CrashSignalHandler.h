#pragma once

#include <csignal>
#include <cstddef>

// The last word of a process that dies of a fatal signal (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT): a crash file in the crash-report folder, which the
// next start offers to the player, then the signal's default action (so the
// process still dies of it, with its core dump where the system keeps one).
//
// The handler runs in a broken process, so it only uses async-signal-safe
// calls: everything it needs (the open folder, the first line of the file, a
// stack of its own) is prepared by Install(); it writes with write(2) and
// backtrace_symbols_fd and allocates nothing.
namespace CrashSignalHandler {

// Prepares the handler and installs it for the fatal signals. `folderFd` is an
// open descriptor of the crash-report folder, which stays open for the life of
// the process (the handler owns it from now on); `firstLine` is written as the
// file's first line (the "Version: ..." line). A second call replaces the folder
// and the line. False when the signals could not be caught.
bool Install(int folderFd, const char* firstLine);

// The fatal signals the handler catches.
inline constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// The crash file's name for a time in seconds since 1970 (UTC):
// "zorvath2_YYYY-MM-DD-HHMMSS.crash", written into `out` (at least
// kNameBufferSize bytes, NUL-terminated). Async-signal-safe.
inline constexpr int kNameBufferSize = 48;
void FormatCrashFileName(long long secondsSince1970, char* out);

// A stack of its own for the handler on the calling thread while this object
// lives (Install gives the main thread one). Without it a thread whose stack
// has overflowed cannot run the handler, and its crash leaves no file: every
// worker thread holds one for its whole run.
class ThreadSignalStack {
public:
    ThreadSignalStack();
    ~ThreadSignalStack();
    ThreadSignalStack(const ThreadSignalStack&) = delete;
    ThreadSignalStack& operator=(const ThreadSignalStack&) = delete;

private:
    void* stack_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace CrashSignalHandler
