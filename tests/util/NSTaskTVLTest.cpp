/*
 * Runs real command line tools through NSTaskTVL and checks the status, the error flag and the
 * text or bytes that come back. An object's Run() leaves its answer in ErrorCode, HadError and
 * Result, while the static Run() returns the status and fills a caller's string. The cases
 * separate a tool that ran and reported failure from one that could not run or was ended early,
 * which gives -1. They rely on the usual Unix tools such as /bin/sh, /bin/sleep and /usr/bin/head
 * being present.
 */
#include "util/NSTaskTVL.h"

#include "util/GlobalMethods.h"
#include "util/ThreadTVL.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString kSh = QStringLiteral("/bin/sh");

TEST(NSTaskTVL, OutputStatusAndTheStandardErrorRule)
{
    // Error text is used only when the status is not 0 and normal output is empty: "exit 3" with
    // "oops" yields "oops", but "exit 0" yields nothing.
    struct Case {
        const char* name;
        QString tool;
        QStringList args;
        bool asText;
        qint64 status;
        QString result;
    } cases[] = {
        {"output and status 0", "/bin/echo", {"hello"}, true, 0, "hello\n"},
        {"no arguments", "/bin/true", {}, true, 0, ""},
        {"error text when failing without output", kSh, {"-c", "echo oops >&2; exit 3"}, true, 3, "oops\n"},
        {"error text dropped when succeeding", kSh, {"-c", "echo oops >&2; exit 0"}, true, 0, ""},
        {"output wins over error text", kSh, {"-c", "echo out; echo err >&2; exit 4"}, true, 4, "out\n"},
        {"line ends made native", kSh, {"-c", "printf 'a\\r\\nb\\rc'"}, true, 0, "a\nb\nc"},
        {"bytes kept without text", kSh, {"-c", "printf 'a\\r\\n\\351'"}, false, 0, QString::fromLatin1("a\r\n\xe9")},
        {"Windows-1252 output as text", kSh, {"-c", "printf 'caf\\351'"}, true, 0, QString::fromUtf8("caf\u00e9")},
        {"arguments are not a shell line", "/bin/echo", {"$HOME; rm -rf /"}, true, 0, "$HOME; rm -rf /\n"},
    };
    for (const Case& c : cases) {
        NSTaskTVL task;
        task.Run(c.tool, c.args, c.asText);
        // Statuses 3 and 4 still leave HadError false, since the flag tells of a failure to run
        // the tool, not of the tool's own status.
        EXPECT_FALSE(task.HadError) << c.name;
        EXPECT_EQ(task.ErrorCode, c.status) << c.name;
        EXPECT_EQ(task.Result, c.result) << c.name;
    }
}

TEST(NSTaskTVL, ToolsThatCannotRunGiveMinusOneAndAMessage)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath("not-executable");
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\necho hi\n");
    f.close();

    // The bare name "echo" must fail as well, so a tool has to be given by its path and is not
    // searched for.
    for (const QString& tool : {dir.filePath("missing-tool"), plain, dir.path(), QStringLiteral("echo")}) {
        // A starting text that no message equals shows that the static form really overwrites the
        // caller's string.
        QString result = "unchanged";
        NSTaskTVL task;
        task.Run(tool, {}, true);
        EXPECT_EQ(task.ErrorCode, -1) << tool.toStdString();
        EXPECT_TRUE(task.HadError) << tool.toStdString();
        EXPECT_FALSE(task.Result.isEmpty()) << tool.toStdString();
        EXPECT_EQ(NSTaskTVL::Run(tool, {}, result, true), -1);
        EXPECT_EQ(result, task.Result);
    }
    NSTaskTVL missing;
    missing.Run(dir.filePath("missing-tool"), {}, true);
    EXPECT_EQ(missing.Result, "Failed to execute the command was the tool was not found: " + dir.filePath("missing-tool"));
}

TEST(NSTaskTVL, ToolThatHangsIsEndedAtTheTimeLimit)
{
    QElapsedTimer t;
    t.start();
    QString result;
    EXPECT_EQ(NSTaskTVL::Run("/bin/sleep", {"10"}, result, true, 200ms), -1);
    // Three seconds leaves slack over the 200 ms limit, yet stays well below the 10 seconds the
    // tool would take.
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_TRUE(result.contains("did not finish"));
}

TEST(NSTaskTVL, LargeOutputDoesNotStall)
{
    NSTaskTVL task;
    // This is more than a pipe holds, so the output must be read while the tool runs; otherwise
    // the tool would block on writing and not finish.
    task.Run("/usr/bin/head", {"-c", "3000000", "/dev/zero"}, false);
    EXPECT_EQ(task.ErrorCode, 0);
    EXPECT_EQ(task.ResultBytes.size(), 3000000);
}

TEST(NSTaskTVL, ToolKilledBySignalIsNotStatusZero)
{
    NSTaskTVL task;
    // `$$` is the shell's own process id, so the shell kills itself and never gives an exit
    // status.
    task.Run(kSh, {"-c", "kill -9 $$"}, true);
    EXPECT_NE(task.ErrorCode, 0);
}

class ToolWorker : public ThreadTVL {
public:
    // Starts at 1, which is neither success nor the -1 expected after a stop.
    std::atomic<qint64> status {1};
    std::atomic<bool> started {false};
    ~ToolWorker() override
    {
        // Run() writes to the members above, so the thread has to end before they are destroyed.
        Stop();
        wait();
    }

protected:
    void Run() override
    {
        started = true;
        QString result;
        status = NSTaskTVL::Run("/bin/sleep", {"10"}, result, true);
    }
};

TEST(NSTaskTVL, StoppingTheWorkerEndsTheTool)
{
    ToolWorker w;
    w.Start();
    QElapsedTimer t;
    t.start();
    while (!w.started)
        QThread::msleep(1);
    // `started` is set before the tool is launched, so this pause gives the launch time to happen.
    QThread::msleep(50);
    GlobalMethods::KillExternalTVL(&w);
    ASSERT_TRUE(w.wait(3000));
    EXPECT_EQ(w.status, -1);
    EXPECT_LT(t.elapsed(), 3000);
}

} // namespace

TEST(NSTaskTVLOutputLimit, AToolThatWritesTooMuchIsEndedAndFails)
{
    const struct {
        const char* name;
        const char* script;
        bool fails;
    } cases[] = {
        {"endless output", "yes", true},
        {"endless error output", "yes >&2", true},
        {"exactly the limit", "head -c 1000 /dev/zero", false},
        {"one byte over, then ends", "head -c 1001 /dev/zero", true},
    };
    for (const auto& c : cases) {
        NSTaskTVL task;
        // The limit is inclusive: 1000 bytes pass, and 1001 fail even though that tool ends by
        // itself.
        task.OutputLimitBytes = 1000;
        task.Run(kSh, {"-c", c.script}, false);
        EXPECT_EQ(task.HadError, c.fails) << c.name;
        EXPECT_EQ(task.ErrorCode, c.fails ? -1 : 0) << c.name;
        if (c.fails) {
            EXPECT_TRUE(task.Result.startsWith("The tool wrote more than 1000 bytes")) << c.name;
        }
    }
}
