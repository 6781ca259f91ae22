/*
 * Checks the debug log window against the log behind it: order of rows, row limit, saving,
 * clearing, and lines that arrive late or from another thread. Lines go into a process-wide log
 * and also wait in a pending queue; a window fills its list from the log when it opens and takes
 * later lines while events are processed. That is why tests that log after opening must run the
 * event loop before they look at the rows.
 */
#include "controls/NSToolbarTVL.h"
#include "controls/SidebarListbox.h"
#include "core/CoreBasicUI.h"
#include "core/DebugLog.h"
#include "core/TimerUpdateDebugLog.h"
#include "core/wndDebugLog.h"
#include "files/FolderDialogOptionsTVL.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace CoreBasicUI;

namespace {

void quietHandler(QtMsgType, const QMessageLogContext&, const QString&) {}

// Logs many lines without echoing each one to the test output.
void LogQuietly(int count, const QString& prefix)
{
    // The message handler is process-wide, so the former one is put back after the loop; otherwise
    // later tests would log silently too.
    const QtMessageHandler previous = qInstallMessageHandler(quietHandler);
    for (int i = 0; i < count; ++i)
        DebugLogTVL(prefix + QString::number(i));
    qInstallMessageHandler(previous);
}

// Runs the event loop in slices of at most 10 ms until the condition holds or time is up. The
// condition is asked once more at the end, so one met just at the deadline still counts.
template <typename Pred>
bool waitFor(Pred pred, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!pred() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return pred();
}

class DebugLogWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WindowTVL::SetActivationForTests([] { return true; }, [] {});
        CreateDebugLogTimer();
        InstallDebugLogWindow();
        // Both the log and the pending queue outlive a test, so both are emptied; leftover lines
        // would show up as extra rows.
        DebugLogClear();
        TakePendingDebugLogLines();
        // Answers in place of a real file dialog. An empty answer gives an empty list, which
        // stands for a cancelled dialog.
        FolderItemExtension::SetFileDialogAnswererForTests([this](const FileDialogRequest&) {
            ++dialogs;
            return answer.isEmpty() ? QStringList() : QStringList{answer};
        });
    }
    void TearDown() override
    {
        // The answerer captures this fixture, so it must be gone before the fixture is destroyed.
        FolderItemExtension::SetFileDialogAnswererForTests({});
        WindowTVL::SetActivationForTests({}, {});
        for (WindowTVL* w : WindowTVL::OpenWindowsTVL())
            delete w;
        // Undoes a window factory that a test has put in.
        Services() = EntryPointServices();
        DebugLogClear();
        TakePendingDebugLogLines();
        QApplication::processEvents();
    }
    static QList<wndDebugLog*> openLogs()
    {
        QList<wndDebugLog*> logs;
        for (WindowTVL* w : WindowTVL::OpenWindowsTVL())
            if (auto* log = qobject_cast<wndDebugLog*>(w); log && log->isVisible())
                logs << log;
        return logs;
    }
    // Gives null unless exactly one log window is visible, so the callers' ASSERT_TRUE also checks
    // that there is no second one.
    wndDebugLog* open()
    {
        DebugLogShow();
        const auto logs = openLogs();
        return logs.size() == 1 ? logs.first() : nullptr;
    }
    static QStringList rows(wndDebugLog* w)
    {
        QStringList texts;
        for (qint64 r = 0; r < w->lstLog()->RowCount(); ++r)
            texts << w->lstLog()->CellTextAt(r, 0);
        return texts;
    }
    // The marker text keeps a file that was never written apart from one written empty.
    QString saved()
    {
        QFile file(answer);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("<no file>");
        return QString::fromUtf8(file.readAll());
    }

    QTemporaryDir dir;
    QString answer;
    int dialogs = 0;
};

} // namespace

TEST_F(DebugLogWindowTest, ShowsTheLogNewestFirstInOneStripedWindow)
{
    DebugLogTVL("first");
    DebugLogTVL("second");
    DebugLogTVL("third");
    wndDebugLog* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Debug Log");
    EXPECT_EQ(w->lstLog()->BackgroundStyle(), SidebarListbox::StyleStriped);
    EXPECT_EQ(w->lstLog()->DefaultRowHeight(), 24);
    QApplication::processEvents();
    EXPECT_EQ(w->lstLog()->size(), QSize(600, 400));
    EXPECT_TRUE(w->menuWidget());
    EXPECT_EQ(rows(w), (QStringList{"third", "second", "first"}));

    // A second Help > Debug Log brings the same window forward without reloading.
    w->lstLog()->RemoveAt(0);
    EXPECT_EQ(open(), w);
    EXPECT_EQ(rows(w), (QStringList{"second", "first"}));
}

TEST_F(DebugLogWindowTest, ToolbarSavesAndClears)
{
    DebugLogTVL("line");
    wndDebugLog* w = open();
    ASSERT_TRUE(w);
    CrossToolbarTVL* toolbar = w->xToolbar();
    ASSERT_TRUE(toolbar->xMacToolbar);
    EXPECT_FALSE(toolbar->IsCustomizable());
    QStringList captions;
    for (const CrossToolbarItemPtr& item : toolbar->xItems)
        captions << item->Identifier + ":" + item->Caption;
    // The middle entry has neither identifier nor caption, which leaves only the colon.
    EXPECT_EQ(captions, (QStringList{"btnExport:Save As...", ":", "btnClear:Clear Log"}));

    // Clicks the real button, so the link from toolbar to window is tested too, unlike the direct
    // xToolbar_Action calls in other tests.
    auto press = [&](const QString& name) {
        auto* button = qobject_cast<QToolButton*>(
            toolbar->xMacToolbar->widgetForAction(toolbar->GetToolbarItemMac(name)));
        ASSERT_TRUE(button);
        button->click();
    };
    answer = dir.filePath("log.txt");
    press("btnExport");
    EXPECT_EQ(saved(), "line");
    press("btnClear");
    EXPECT_EQ(w->lstLog()->RowCount(), 0);
    EXPECT_TRUE(DebugLogLines().isEmpty());
}

TEST_F(DebugLogWindowTest, KeepsAtMostAThousandRowsOnceLinesArrive)
{
    LogQuietly(10001, "old ");
    // With the queue drained, the 10001 rows can only come from the log itself.
    TakePendingDebugLogLines();
    wndDebugLog* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->lstLog()->RowCount(), 10001);
    // Loading does not cut the list, adding does. With "new" in row 0, row r holds "old " and
    // 10001 - r, so row 999 holds 9002; the next line pushes that out and 9003 takes its place.
    w->AddLog("new");
    ASSERT_EQ(w->lstLog()->RowCount(), 1000);
    EXPECT_EQ(w->lstLog()->CellTextAt(0, 0), "new");
    EXPECT_EQ(w->lstLog()->CellTextAt(1, 0), "old 10000");
    EXPECT_EQ(w->lstLog()->CellTextAt(999, 0), "old 9002");
    w->AddLog("newer");
    EXPECT_EQ(w->lstLog()->RowCount(), 1000);
    EXPECT_EQ(w->lstLog()->CellTextAt(999, 0), "old 9003");
}

TEST_F(DebugLogWindowTest, SaveAsWritesTheWholeLogAndClearEmptiesIt)
{
    answer = dir.filePath("log.txt");
    wndDebugLog* w = open();
    ASSERT_TRUE(w);
    w->xToolbar_Action("btnExport");
    // An empty log still writes a file, since a missing one would give the marker text.
    EXPECT_EQ(saved(), "");

    DebugLogTVL("abc");
    DebugLogTVL("def\nsecond line");
    ASSERT_TRUE(waitFor([&] { return w->lstLog()->RowCount() == 2; }));
    w->xToolbar_Action("btnExport");
    // Entries are joined newest first, but the lines within one entry keep their order, and such
    // an entry fills one row.
    EXPECT_EQ(saved(), "def\nsecond line\nabc");

    w->xToolbar_Action("btnClear");
    EXPECT_EQ(w->lstLog()->RowCount(), 0);
    EXPECT_TRUE(DebugLogLines().isEmpty());
    w->xToolbar_Action("btnExport");
    EXPECT_EQ(saved(), "");

    // A cancelled dialog writes nothing; an unknown command changes nothing.
    QFile::remove(answer);
    answer.clear();
    DebugLogTVL("after");
    w->xToolbar_Action("btnExport");
    w->xToolbar_Action("btnOther");
    // Four exports asked for a file, the cancelled one included; the unknown command did not.
    EXPECT_EQ(dialogs, 4);
    EXPECT_FALSE(QFile::exists(dir.filePath("log.txt")));
    EXPECT_EQ(DebugLogLines(), QStringList{"after"});
}

TEST_F(DebugLogWindowTest, KeepsUpWithLinesFromAWorkerThread)
{
    wndDebugLog* w = open();
    ASSERT_TRUE(w);
    QThread* worker = QThread::create([] { LogQuietly(500, "worker "); });
    worker->start();
    // Both conditions are needed: the thread can be done while its last lines still wait to reach
    // the list.
    ASSERT_TRUE(waitFor([&] { return worker->isFinished() && w->lstLog()->RowCount() == 500; }));
    // A QThread must have stopped before it is deleted.
    worker->wait();
    delete worker;
    EXPECT_EQ(w->lstLog()->CellTextAt(0, 0), "worker 499");
    EXPECT_EQ(w->lstLog()->CellTextAt(499, 0), "worker 0");
}

namespace {

// A window in which a line arrives right after the log was loaded, as one from
// a worker thread can while the window opens.
class LineArrivesWhileOpening : public wndDebugLog {
public:
    // The base call comes first, so the extra line is logged after the controls are configured.
    void ConfigureControls() override
    {
        wndDebugLog::ConfigureControls();
        DebugLogTVL("logged meanwhile");
    }
};

} // namespace

TEST_F(DebugLogWindowTest, ALineLoggedWhileTheWindowOpensIsShownOnce)
{
    DebugLogTVL("waiting");
    Services().newDebugLogWindow = [] { return new LineArrivesWhileOpening; };
    wndDebugLog* w = open();
    ASSERT_TRUE(w);
    // Waiting for two or more rows and then handling further events gives a doubled line the
    // chance to appear and fail the comparison.
    ASSERT_TRUE(waitFor([&] { return w->lstLog()->RowCount() >= 2; }));
    QApplication::processEvents();
    EXPECT_EQ(rows(w), (QStringList{"logged meanwhile", "waiting"}));
}
