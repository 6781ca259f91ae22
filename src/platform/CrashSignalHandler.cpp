/*
 * Turns a fatal signal into a small text file in the crash folder, then lets the process die of
 * that signal. Install fills the file-scope globals and registers Handler, which reads them.
 * Handler gets a file from OpenCrashFile, whose name comes from FormatCrashFileName and ToCivil,
 * builds its lines in stack buffers with Append and AppendNumber, adds a backtrace and ends in
 * Reraise. Alternate signal stacks belong to one thread, so ThreadSignalStack covers the threads
 * on which Install was not called.
 */
#include "platform/CrashSignalHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace CrashSignalHandler {
namespace {

constexpr int kMaxFrames = 64;
constexpr int kFirstLineCap = 256;
// A stack of its own, so that a stack overflow can still be written down.
constexpr size_t kAltStackBytes = 64 * 1024;

int gFolderFd = -1;
char gFirstLine[kFirstLineCap];
size_t gFirstLineLength = 0;
alignas(16) char gAltStack[kAltStackBytes];
volatile sig_atomic_t gInHandler = 0;

// ---- async-signal-safe text helpers -----------------------------------------

// Appends `text` to `out` at `pos` within `cap` bytes (always NUL-terminated).
void Append(char* out, int cap, int& pos, const char* text)
{
    // Text that does not fit is cut silently. Because pos is left at the terminator, calls can be
    // chained on the same buffer.
    while (*text && pos < cap - 1)
        out[pos++] = *text++;
    out[pos] = '\0';
}

// Digits come out lowest first, are padded with zeros and then copied in reverse: 7 with minDigits
// 2 gives '7', '0', and so "07".
void AppendNumber(char* out, int cap, int& pos, long long value, int minDigits)
{
    char digits[24];
    int n = 0;
    const bool negative = value < 0;
    // Negating as unsigned keeps the smallest long long from overflowing.
    unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0 && n < 20);
    while (n < minDigits && n < 20)
        digits[n++] = '0';
    if (negative)
        digits[n++] = '-';
    // At most 20 digits, a sign and the terminator fit in 24 bytes.
    char text[24];
    for (int i = 0; i < n; ++i)
        text[i] = digits[n - 1 - i];
    text[n] = '\0';
    Append(out, cap, pos, text);
}

struct CivilTime {
    long long year;
    int month, day, hour, minute, second;
};

// Days since 1970-01-01 to a calendar date (proleptic Gregorian), pure arithmetic.
CivilTime ToCivil(long long seconds)
{
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    // Division rounds toward zero, so times before 1970 need a borrow: -1 gives day 0 and rest -1,
    // which becomes day -1 and rest 86399, that is 23:59:59 on 1969-12-31.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Counts from 0000-03-01 instead. With years that start in March the leap day comes last, so
    // it never shifts the months before it.
    days += 719468;
    // An era is 400 years, or 146097 days. The adjustment for negative days makes the division
    // round down.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    // Takes the leap days out before dividing by 365. For 1970-01-01, days is 719468, era 4, doe
    // 135080, yoe 369 and doy 306.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, and each run of five from there has 153 days. A doy of 306
    // gives mp 10, so January 1, and January and February then add one to the year: 1600 + 369 + 1
    // = 1970.
    const long long mp = (5 * doy + 2) / 153;
    CivilTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = yoe + era * 400 + (t.month <= 2 ? 1 : 0);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

const char* SignalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

void WriteAll(int fd, const char* text, size_t length)
{
    // write may take only part of the text, so the loop goes on from where it stopped; an error or
    // a zero result drops the rest.
    while (length > 0) {
        const ssize_t n = write(fd, text, length);
        if (n <= 0)
            return;
        text += n;
        length -= static_cast<size_t>(n);
    }
}

void WriteText(int fd, const char* text) { WriteAll(fd, text, strlen(text)); }

int OpenCrashFile(long long now)
{
    char name[kNameBufferSize];
    FormatCrashFileName(now, name);
    // O_EXCL makes an existing name fail, so an earlier report is never overwritten.
    int fd = openat(gFolderFd, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    // Two crashes in one second (a helper process, say) get a counter before the extension.
    for (int i = 1; fd < 0 && i < 10; ++i) {
        // The counter adds two characters: "zorvath2_1970-01-01-000000.crash" becomes
        // "zorvath2_1970-01-01-000000-1.crash", which DiagnosticReports::IsOwnReportName still
        // accepts.
        char other[kNameBufferSize + 4];
        int pos = 0;
        const size_t stem = strlen(name) - strlen(".crash");
        for (size_t c = 0; c < stem; ++c)
            other[pos++] = name[c];
        other[pos] = '\0';
        Append(other, sizeof other, pos, "-");
        AppendNumber(other, sizeof other, pos, i, 1);
        Append(other, sizeof other, pos, ".crash");
        fd = openat(gFolderFd, other, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    }
    return fd;
}

// The default action must be in place before raise, or the signal would enter Handler again.
void Reraise(int sig)
{
    struct sigaction dfl;
    memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    // Still blocked inside the handler: it is delivered with the default action
    // as soon as the handler returns.
    raise(sig);
}

void Handler(int sig, siginfo_t*, void*)
{
    // A fatal signal that arrives while a report is being written starts no second report.
    if (gInHandler) {
        Reraise(sig);
        return;
    }
    gInHandler = 1;
    const int savedErrno = errno;

    // Without a folder no file is written, but the signal is still raised again below.
    if (gFolderFd >= 0) {
        struct timespec now {};
        clock_gettime(CLOCK_REALTIME, &now);
        const int fd = OpenCrashFile(now.tv_sec);
        if (fd >= 0) {
            WriteAll(fd, gFirstLine, gFirstLineLength);
            char line[160];
            int pos = 0;
            Append(line, sizeof line, pos, "Signal: ");
            Append(line, sizeof line, pos, SignalName(sig));
            Append(line, sizeof line, pos, " (");
            AppendNumber(line, sizeof line, pos, sig, 1);
            Append(line, sizeof line, pos, ")\n");
            WriteText(fd, line);

            const CivilTime t = ToCivil(now.tv_sec);
            pos = 0;
            Append(line, sizeof line, pos, "Time: ");
            AppendNumber(line, sizeof line, pos, t.year, 4);
            Append(line, sizeof line, pos, "-");
            AppendNumber(line, sizeof line, pos, t.month, 2);
            Append(line, sizeof line, pos, "-");
            AppendNumber(line, sizeof line, pos, t.day, 2);
            Append(line, sizeof line, pos, "T");
            AppendNumber(line, sizeof line, pos, t.hour, 2);
            Append(line, sizeof line, pos, ":");
            AppendNumber(line, sizeof line, pos, t.minute, 2);
            Append(line, sizeof line, pos, ":");
            AppendNumber(line, sizeof line, pos, t.second, 2);
            Append(line, sizeof line, pos, "Z\n\nBacktrace:\n");
            WriteText(fd, line);

            // The lines above are already in the file, so a fault during unwinding still leaves
            // the signal and the time.
            void* frames[kMaxFrames];
            const int count = backtrace(frames, kMaxFrames);
            if (count > 0)
                backtrace_symbols_fd(frames, count, fd);
            fsync(fd);
            close(fd);
        }
    }
    errno = savedErrno;
    Reraise(sig);
}

} // namespace

// Every field is padded with zeros, so names sort by time for four-digit years. Second 0 gives
// "zorvath2_1970-01-01-000000.crash", 32 characters, well within the buffer.
void FormatCrashFileName(long long secondsSince1970, char* out)
{
    const CivilTime t = ToCivil(secondsSince1970);
    int pos = 0;
    out[0] = '\0';
    Append(out, kNameBufferSize, pos, "zorvath2_");
    AppendNumber(out, kNameBufferSize, pos, t.year, 4);
    Append(out, kNameBufferSize, pos, "-");
    AppendNumber(out, kNameBufferSize, pos, t.month, 2);
    Append(out, kNameBufferSize, pos, "-");
    AppendNumber(out, kNameBufferSize, pos, t.day, 2);
    Append(out, kNameBufferSize, pos, "-");
    AppendNumber(out, kNameBufferSize, pos, t.hour, 2);
    AppendNumber(out, kNameBufferSize, pos, t.minute, 2);
    AppendNumber(out, kNameBufferSize, pos, t.second, 2);
    Append(out, kNameBufferSize, pos, ".crash");
}

// On failure stack_ stays null and the destructor does nothing. Create and destroy the object on
// the same thread, since sigaltstack acts on the caller.
ThreadSignalStack::ThreadSignalStack()
{
    size_ = kAltStackBytes;
    void* memory = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (memory == MAP_FAILED)
        return;
    stack_t stack {};
    stack.ss_sp = memory;
    stack.ss_size = size_;
    if (sigaltstack(&stack, nullptr) != 0) {
        munmap(memory, size_);
        return;
    }
    stack_ = memory;
}

ThreadSignalStack::~ThreadSignalStack()
{
    if (!stack_)
        return;
    stack_t current {};
    // The stack is turned off before it is unmapped, or a later signal would run on missing
    // memory. If another stack has been registered since, that one is left in place.
    if (sigaltstack(nullptr, &current) == 0 && current.ss_sp == stack_) {
        stack_t off {};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
    }
    munmap(stack_, size_);
}

bool Install(int folderFd, const char* firstLine)
{
    // The first backtrace() loads the unwinder, which allocates: do it now, not
    // in the handler.
    void* warmUp[2];
    backtrace(warmUp, 2);

    size_t length = strlen(firstLine);
    // Leaves room for the newline and the terminator: a line of 300 bytes is cut to 254.
    if (length > kFirstLineCap - 2)
        length = kFirstLineCap - 2;
    memcpy(gFirstLine, firstLine, length);
    gFirstLine[length++] = '\n';
    gFirstLine[length] = '\0';
    gFirstLineLength = length;

    const int old = gFolderFd;
    gFolderFd = folderFd;
    // Closed only after the swap, and not when the same descriptor is passed again.
    if (old >= 0 && old != folderFd)
        close(old);

    stack_t stack {};
    stack.ss_sp = gAltStack;
    stack.ss_size = sizeof gAltStack;
    stack.ss_flags = 0;
    // Serves the calling thread only.
    sigaltstack(&stack, nullptr);

    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_sigaction = Handler;
    // SA_ONSTACK moves Handler to the alternate stack; without it an overflowed stack has no room
    // for the call.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // Blocks all the caught signals on this thread while Handler runs.
    for (const int sig : kSignals)
        sigaddset(&action.sa_mask, sig);
    bool ok = true;
    for (const int sig : kSignals)
        ok = sigaction(sig, &action, nullptr) == 0 && ok;
    return ok;
}

} // namespace CrashSignalHandler
