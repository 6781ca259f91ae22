/*
 * Follows BugReporter from building a crash log, through handling one crash per run, to offering
 * the crash file of an earlier run at the next start. The fixture points DiagnosticReports at a
 * temporary folder and puts recorders in place of the crash window and the report offer, so the
 * tests read their results from those lists, the folder and the debug log. Near the end, one test
 * runs this same executable again as a helper that dies of SIGSEGV, so that a crash file written
 * by the real handler goes through the check and the real floating window.
 */
#include "bugreport/BugReporter.h"
#include "bugreport/wndBugReporterFloating.h"

#include "base/DebugLog.h"
#include "platform/DiagnosticReports.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utime.h>

namespace {

// Whole logs are compared with these markers, so a change to a marker in the program has to be
// made here as well.
const QString kBegin = "------> FW Stack: Begin <------";
const QString kEnd = "------> FW Stack: End <------";
const QString kMacBegin = "------> Mac Stack: Begin <------";
const QString kMacEnd = "------> Mac Stack: End <------";

class CrashLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BugReporter::ResetForTests();
        CoreBasicUI::DebugLogClear();
        DiagnosticReports::SetFolderForTests(reports.path());
        BugReporter::SetCrashWindowForTests([this](const QString& log) { shown << log; });
        BugReporter::SetCrashReportOfferForTests(
            [this](const QString& text, const QString& file) { offered << qMakePair(text, file); });
    }
    void TearDown() override
    {
        // The recorders are lambdas that capture this fixture. They are taken out before it is
        // destroyed, or a later call would write into lists that no longer exist.
        BugReporter::SetCrashWindowForTests({});
        BugReporter::SetCrashReportOfferForTests({});
        DiagnosticReports::SetFolderForTests({});
        BugReporter::ResetForTests();
    }

    // A report file in the folder with the given text, modified `age` seconds ago.
    QString report(const QString& name, const QByteArray& text, qint64 age = 0)
    {
        const QString path = reports.path() + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        // The check goes by the file's times and not by the date in its name, so the age is set
        // here: 3600 makes a file one hour old.
        const qint64 when = QDateTime::currentSecsSinceEpoch() - age;
        utimbuf times {static_cast<time_t>(when), static_cast<time_t>(when)};
        utime(QFile::encodeName(path).constData(), &times);
        return path;
    }
    // Folders are listed too, so a folder that carries a report's name is seen to survive. Sorting
    // by name gives the tests a fixed order to compare.
    QStringList remaining() const { return QDir(reports.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name); }

    QTemporaryDir reports;
    QStringList shown;
    QList<QPair<QString, QString>> offered;
};

} // namespace

TEST_F(CrashLogTest, AnExceptionGivesTheStacksBetweenTheirMarkersAndNothingAfter)
{
    // With an exception the frames appear in the Mac part alone; the FW part goes from the error
    // number over an empty line to its end marker. The empty message still gets its line, and the
    // empty details add no heading.
    const QString log = BugReporter::BuildCrashLog("RuntimeException", BugReporter::ExceptionInfo {"std::runtime_error", "", 0, {}},
                                                   {}, {}, {"frame a", "frame b"});
    EXPECT_EQ(log, QStringList({kBegin, "Exception Type: std::runtime_error", "Message: ", "Error Number: 0", "", kEnd, "",
                                kMacBegin, "frame a", "frame b", kMacEnd})
                       .join("\n"));
    // The type, message and number lines and the empty lines also went to the log on their own.
    EXPECT_TRUE(CoreBasicUI::DebugLogLines().contains("Exception Type: std::runtime_error"));
    EXPECT_TRUE(CoreBasicUI::DebugLogLines().contains("Message: "));
    // On a list, contains() compares whole entries, so this asks whether the marker was logged as
    // a line of its own.
    EXPECT_FALSE(CoreBasicUI::DebugLogLines().contains(kBegin));
}

TEST_F(CrashLogTest, WithoutAnExceptionTheTypeNameAndTheCallStackStand)
{
    // The type name passed in takes the exception's place, the message and number lines fall away,
    // and the same frames are written twice, once in each part. Details that are not empty follow
    // under a heading of their own.
    const QString log = BugReporter::BuildCrashLog("RuntimeException", std::nullopt, {}, "x", {"frame a"});
    EXPECT_EQ(log, QStringList({kBegin, "Exception Type: RuntimeException", "", "frame a", kEnd, "", kMacBegin, "frame a",
                                kMacEnd, "", "------> Extra Details <------", "x"})
                       .join("\n"));
}

TEST_F(CrashLogTest, ACrashFileIsAppendedByNameAndDeleted)
{
    // The file has CR LF line ends and the log gets plain LF. Once its text is in the log, the
    // file is deleted.
    const QString ours = report("zorvath2_2026-01-01-000000.crash", "Version: 3.3\r\nSignal: SIGSEGV (11)\r\n");
    QString log = BugReporter::BuildCrashLog("T", std::nullopt, ours, {}, {});
    EXPECT_TRUE(log.endsWith(kMacEnd + "\nCrash Peport: zorvath2_2026-01-01-000000.crash\nVersion: 3.3\nSignal: SIGSEGV (11)\n"))
        << log.toStdString();
    EXPECT_FALSE(QFile::exists(ours));

    // A file that cannot be read leaves only the name line; a file that is not ours is never deleted.
    const QString foreign = report("notes.txt", "keep me");
    log = BugReporter::BuildCrashLog("T", std::nullopt, reports.path() + "/zorvath2_missing.crash", {}, {});
    EXPECT_TRUE(log.endsWith(kMacEnd + "\nCrash Peport: zorvath2_missing.crash"));
    BugReporter::BuildCrashLog("T", std::nullopt, foreign, {}, {});
    EXPECT_TRUE(QFile::exists(foreign));
}

TEST_F(CrashLogTest, OnlyTheFirstCrashOfARunIsHandled)
{
    BugReporter::Initialize();
    ASSERT_TRUE(BugReporter::xBugReporterBuffer);
    BugReporter::HandleCrash("std::bad_alloc", "out of memory", {}, {});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("Exception Type: std::bad_alloc\nMessage: out of memory\nError Number: 0\n"));
    // The call passed no frames, yet the two Mac markers may not follow each other directly:
    // HandleCrash has to supply a stack itself.
    EXPECT_TRUE(shown[0].contains(kMacBegin + "\n") && !shown[0].contains(kMacBegin + "\n" + kMacEnd));
    // Initialize made this buffer, and handling the first crash gives it up.
    EXPECT_FALSE(BugReporter::xBugReporterBuffer);
    // The finished text is also one single entry of the debug log, many lines long and not
    // shortened.
    EXPECT_TRUE(CoreBasicUI::DebugLogLines().contains(shown[0]));

    // The count is taken after the first crash, to show that a second one leaves no trace: no
    // window and not even a line in the log.
    const int logged = CoreBasicUI::DebugLogLines().size();
    BugReporter::HandleCrash("std::bad_alloc", "again", {}, {});
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(CoreBasicUI::DebugLogLines().size(), logged);
}

TEST_F(CrashLogTest, ExceptionNamesAreDemangled)
{
    // With GCC and Clang, typeid gives the mangled name, here St13runtime_error, which few readers
    // of a crash log would recognise.
    EXPECT_EQ(BugReporter::GetExceptionName(typeid(std::runtime_error)), "std::runtime_error");
    try {
        throw std::out_of_range("x");
    } catch (...) {
        // This asks for the type of the exception being handled, so it has to be called inside the
        // handler; catch (...) itself gives no object to ask.
        EXPECT_EQ(BugReporter::CurrentExceptionTypeName(), "std::out_of_range");
    }
}

TEST_F(CrashLogTest, TheNewestRecentReportOfThisVersionIsOfferedAndTheOthersGo)
{
    // The ages are two days, one day and one hour, all recent enough to be offered, so it is being
    // newest that decides.
    report("zorvath2_2026-01-01-000001.crash", "Version: 3.3 (zorvath2)\nold", 2 * 86400);
    report("zorvath2_2026-01-01-000002.crash", "Version: 3.3 (zorvath2)\nolder", 86400);
    const QString newest = report("zorvath2_2026-01-01-000003.crash", "Version: 3.3 (zorvath2)\nSignal: SIGABRT (6)", 3600);
    // This one is newer still and names the right version, but its name lacks the zorvath2_
    // prefix, so it does not count as a report.
    report("other_app.crash", "Version: 3.3", 0);
    QDir(reports.path()).mkdir("zorvath2_2026-01-01-000009.crash");

    BugReporter::CrashLogCheck();
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered[0].first, "Version: 3.3 (zorvath2)\nSignal: SIGABRT (6)");
    EXPECT_EQ(offered[0].second, newest);
    // The offered file stays until its window closes; foreign files and folders stay always.
    EXPECT_EQ(remaining(), QStringList({"other_app.crash", "zorvath2_2026-01-01-000003.crash", "zorvath2_2026-01-01-000009.crash"}));
}

TEST_F(CrashLogTest, AHugeReportIsDeletedUnreadAndDoesNotHideASmallOne)
{
    const QString small = report("zorvath2_2026-01-01-000001.crash", "Version: 3.3 (zorvath2)\nSignal: SIGBUS (7)", 60);
    // Newer, and far larger than the handler writes: it would be the one read.
    QFile huge(reports.path() + "/zorvath2_2026-01-01-000002.crash");
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(300 * 1024 * 1024)); // sparse: no time spent writing it
    huge.close();
    // One byte over the limit is already too much. This file is also newer than the small one,
    // although its name sorts first.
    QFile atLimit(reports.path() + "/zorvath2_2026-01-01-000000.crash");
    ASSERT_TRUE(atLimit.open(QIODevice::WriteOnly));
    ASSERT_TRUE(atLimit.resize(DiagnosticReports::kMaxReportBytes + 1));
    atLimit.close();

    // Reading 300 MB would show in the time, while looking at the size costs the same for a file
    // of any length.
    QElapsedTimer timer;
    timer.start();
    BugReporter::CrashLogCheck();
    EXPECT_LT(timer.elapsed(), 1000);
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered[0].second, small);
    EXPECT_EQ(remaining(), QStringList {"zorvath2_2026-01-01-000001.crash"});
    // Each file deleted for its size leaves one log line with the word "unread": two files, two
    // lines.
    EXPECT_EQ(CoreBasicUI::DebugLogLines().filter("unread").size(), 2);
}

TEST_F(CrashLogTest, ReportsThatAreNotOfferedAreDeleted)
{
    // The age limit lies between 13 days (1,123,200 seconds, offered) and 15 days (1,296,000
    // seconds, deleted). A report is refused for naming another version but not for naming none;
    // the number of spaces after "Version:" and a build number in brackets make no difference. An
    // empty file is never offered.
    const struct {
        const char* what;
        QByteArray text;
        qint64 age;
        bool offered;
    } cases[] = {
        {"15 days old", "Version: 3.3", 15 * 86400, false},
        {"13 days old", "Version: 3.3", 13 * 86400, true},
        {"another version", "Version:   3.2 (12)\n", 60, false},
        {"a version with a build number", "Version:   3.3 (12)\nmore", 60, true},
        {"no version at all", "Signal: SIGSEGV (11)", 60, true},
        {"empty", "", 60, false},
    };
    for (const auto& c : cases) {
        // All cases share one file name and one recorder, so the recorder is emptied first and a
        // file that the check kept is removed at the end of the round.
        offered.clear();
        const QString path = report("zorvath2_2026-02-02-020202.crash", c.text, c.age);
        BugReporter::CrashLogCheck();
        EXPECT_EQ(offered.size(), c.offered ? 1 : 0) << c.what;
        EXPECT_EQ(QFile::exists(path), c.offered) << c.what;
        QFile::remove(path);
    }
}

// Run in a helper process only (the parent test sets the variable): prepares
// the crash handling as the program's start does, over the given folder, and
// dies of SIGSEGV.
TEST(CrashHelper, DiesAfterInitialize)
{
    const QByteArray folder = qgetenv("ZV_BUGREPORT_CRASH_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "only run as a helper process";
    DiagnosticReports::SetFolderForTests(QString::fromLocal8Bit(folder));
    BugReporter::Initialize();
    // The volatile target keeps the compiler from dropping the write, whose fault raises the
    // signal.
    volatile int* nowhere = nullptr;
    *nowhere = 1;
}

TEST_F(CrashLogTest, ACrashFileTheHandlerLeftIsOfferedAtTheNextStartOnce)
{
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZV_BUGREPORT_CRASH_FOLDER", reports.path());
    helper.setProcessEnvironment(env);
    // The filter makes the helper run the crashing test alone, and the variable set above tells it
    // not to skip.
    helper.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=CrashHelper.DiesAfterInitialize"});
    ASSERT_TRUE(helper.waitForFinished(60000));
    // A crash exit shows that the signal still ended the process after the handler had done its
    // work; a handler that swallowed it would fail here.
    ASSERT_EQ(helper.exitStatus(), QProcess::CrashExit);
    ASSERT_EQ(remaining().size(), 1);

    // The real floating window: the file goes when it closes.
    BugReporter::SetCrashReportOfferForTests({});
    // CrashLogCheck does not hand its window back, so it is looked up by type among the top-level
    // windows. One that is closed but not yet destroyed is not counted.
    auto offeredWindows = [] {
        QList<wndBugReporterFloating*> windows;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* f = qobject_cast<wndBugReporterFloating*>(w); f && f->isVisible())
                windows << f;
        }
        return windows;
    };
    BugReporter::CrashLogCheck();
    const QList<wndBugReporterFloating*> first = offeredWindows();
    ASSERT_EQ(first.size(), 1);
    const QString text = first[0]->myBugReporter()->TheCrashLog;
    EXPECT_TRUE(text.startsWith("Version: 3.3 (zorvath2)\nSignal: SIGSEGV (11)\n")) << text.toStdString();
    first[0]->close();
    // Deferred deletions wait for an event loop and none is running here, so they are delivered by
    // hand before the second check looks for windows and files.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    BugReporter::CrashLogCheck();
    EXPECT_TRUE(offeredWindows().isEmpty());
    EXPECT_TRUE(remaining().isEmpty());
}
