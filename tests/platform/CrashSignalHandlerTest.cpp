/*
 * Checks the crash handler by letting real processes die. The parent test starts its own test
 * program again, filtered to the helper test, and passes the report folder and the signal in
 * environment variables. The helper installs the handler and crashes; the parent then examines the
 * exit status, the folder and the one file left behind. A separate test checks how file names are
 * built from a time, without any crash.
 */
#include "platform/CrashSignalHandler.h"
#include "platform/DiagnosticReports.h"
#include "util/ThreadTVL.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <sys/stat.h>
#include <sys/types.h>

namespace {

// The signal number that asks the helper to overflow a worker thread's stack.
constexpr int kOverflowInWorker = 1000;

// Nothing sets this to true. Being volatile, it must be read on every call, so the compiler cannot
// treat the recursion as endless and remove it.
volatile bool gStopRecursion = false;

// Uses up the stack: each call keeps at least the 512 bytes of pad, so a stack of 8 MiB is gone
// after at most 16384 calls. The addition after the inner call needs pad again, which keeps the
// call from becoming a loop.
int Recurse(int depth)
{
    volatile char pad[512];
    pad[0] = static_cast<char>(depth);
    if (gStopRecursion)
        return pad[0];
    return Recurse(depth + 1) + pad[0];
}

struct OverflowingWorker : ThreadTVL {
    void Run() override { Recurse(0); }
};

} // namespace

// Run in a helper process only (the parent test sets the variables): installs
// the handler over the given folder and dies of the given signal.
TEST(CrashSignalHandlerHelper, DiesOfTheSignal)
{
    const QByteArray folder = qgetenv("ZV_CRASH_HELPER_FOLDER");
    const int sig = qEnvironmentVariableIntValue("ZV_CRASH_HELPER_SIGNAL");
    // In an ordinary run of all tests the variables are absent, the number reads as 0, and the
    // test is skipped instead of killing the whole run.
    if (folder.isEmpty() || sig == 0)
        GTEST_SKIP() << "only run as a helper process";
    // The folder must be set before its descriptor is opened in the next step, or the report would
    // go elsewhere.
    DiagnosticReports::SetFolderForTests(QString::fromLocal8Bit(folder));
    ASSERT_TRUE(CrashSignalHandler::Install(DiagnosticReports::OpenFolderDescriptor(), "Version: 3.3 (zorvath2)"));
    if (sig == kOverflowInWorker) {
        OverflowingWorker worker;
        worker.Start();
        worker.wait();
        // Reached only if the overflow did not kill the process; the helper then ends normally and
        // the parent's CrashExit check fails.
        return;
    }
    // This signal comes from a real bad write, not from raise(); volatile keeps the compiler from
    // dropping the store.
    if (sig == SIGSEGV) {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }
    std::raise(sig);
}

TEST(CrashSignalHandler, AProcessThatDiesOfAFatalSignalLeavesAPrivateCrashFile)
{
    // The numbers in the expected lines are those of Linux on common processors; SIGBUS, for one,
    // is 10 on macOS.
    const struct {
        int sig;
        const char* line;
    } cases[] = {
        {SIGSEGV, "Signal: SIGSEGV (11)"}, {SIGBUS, "Signal: SIGBUS (7)"},   {SIGFPE, "Signal: SIGFPE (8)"},
        {SIGILL, "Signal: SIGILL (4)"},    {SIGABRT, "Signal: SIGABRT (6)"},
        // The worker's own stack is used up: the handler runs on the one the
        // worker thread was given.
        {kOverflowInWorker, "Signal: SIGSEGV (11)"},
    };
    for (const auto& [sig, signalLine] : cases) {
        QTemporaryDir temp;
        // Neither "state" nor the folder below it exists yet, so the helper has to create both. A
        // new temporary folder for each case also makes "exactly one file" a valid check.
        const QString folder = temp.path() + "/state/DiagnosticReports";
        QProcess helper;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZV_CRASH_HELPER_FOLDER", folder);
        env.insert("ZV_CRASH_HELPER_SIGNAL", QString::number(sig));
        helper.setProcessEnvironment(env);
        helper.start(QCoreApplication::applicationFilePath(),
                     {"--gtest_filter=CrashSignalHandlerHelper.DiesOfTheSignal"});
        ASSERT_TRUE(helper.waitForFinished(60000));
        // It still dies of the signal: the handler re-raises with the default action.
        EXPECT_EQ(helper.exitStatus(), QProcess::CrashExit) << sig;

        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
        ASSERT_EQ(files.size(), 1) << sig;
        EXPECT_TRUE(DiagnosticReports::IsOwnReportName(files[0].fileName())) << files[0].fileName().toStdString();
        EXPECT_EQ(files[0].permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                  QFile::Permissions());
        struct stat folderStat {};
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &folderStat), 0);
        // The mask drops the file type bits; what remains must give access to the owner alone.
        EXPECT_EQ(folderStat.st_mode & 0777, 0700u);

        QFile file(files[0].absoluteFilePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.startsWith("Version: 3.3 (zorvath2)\nSignal: ")) << text.toStdString();
        EXPECT_TRUE(text.contains(signalLine)) << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression("\nTime: \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ\n")));
        // At least a few frames of the backtrace follow.
        EXPECT_GT(text.section("Backtrace:\n", 1).count('\n'), 3) << text.toStdString();
    }
}

TEST(CrashSignalHandler, FileNamesCarryTheUtcTime)
{
    const struct {
        // The start of the epoch, a leap day in a century year, and a time late in the day:
        // 1797549296 is 20804 whole days plus 83696 seconds, which is 23:14:56.
        long long seconds;
        const char* name;
    } cases[] = {
        {0, "zorvath2_1970-01-01-000000.crash"},
        {951782400, "zorvath2_2000-02-29-000000.crash"},
        {1797549296, "zorvath2_2026-12-17-231456.crash"},
    };
    for (const auto& c : cases) {
        char name[CrashSignalHandler::kNameBufferSize];
        CrashSignalHandler::FormatCrashFileName(c.seconds, name);
        EXPECT_STREQ(name, c.name);
        EXPECT_TRUE(DiagnosticReports::IsOwnReportName(QString::fromLatin1(name)));
    }
}
