#include "base/CoreFileTypes.h"
#include "base/DebugLog.h"
#include "base/TimerUpdateDebugLog.h"
#include "controls/NSToolbarTVL.h"
#include "controls/SidebarListbox.h"
#include "core/CoreBasicUI.h"
#include "files/FolderDialogOptionsTVL.h"
#include "files/FolderItemExtension.h"
#include "preferences/wndDebugLog.h"
#include "support/BoxVisitor.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <QToolTip>

#include "support/QuestionAnswerer.h"
#include "support/SaveDialogTyping.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

using namespace CoreBasicUI;

namespace {

void quietHandler(QtMsgType, const QMessageLogContext&, const QString&) {}

// Logs many lines without echoing each one to the test output.
void LogQuietly(int count, const QString& prefix)
{
    const QtMessageHandler previous = qInstallMessageHandler(quietHandler);
    for (int i = 0; i < count; ++i)
        DebugLogTVL(prefix + QString::number(i));
    qInstallMessageHandler(previous);
}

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
        DebugLogClear();
        TakePendingDebugLogLines();
        FolderItemExtension::SetFileDialogAnswererForTests([this](const FileDialogRequest&) {
            ++dialogs;
            return answer.isEmpty() ? QStringList() : QStringList{answer};
        });
    }
    void TearDown() override
    {
        SetMsgBoxInterceptor({});
        FolderItemExtension::SetFileDialogAnswererForTests({});
        WindowTVL::SetActivationForTests({}, {});
        for (WindowTVL* w : WindowTVL::OpenWindowsTVL())
            delete w;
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
    // Clicks a toolbar button as a person does.
    static void press(wndDebugLog* w, const QString& name)
    {
        CrossToolbarTVL* toolbar = w->xToolbar();
        ASSERT_TRUE(toolbar->xMacToolbar);
        auto* button =
            qobject_cast<QToolButton*>(toolbar->xMacToolbar->widgetForAction(toolbar->GetToolbarItemMac(name)));
        ASSERT_TRUE(button);
        button->click();
    }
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
    EXPECT_EQ(captions, (QStringList{"btnExport:Save As...", ":", "btnClear:Clear Log"}));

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

// Without a mouse: from the list Tab reaches Save As... and then Clear Log,
// Return presses the one that has the focus (and Space too), and Shift+Tab
// goes back. Save As asks in the real dialog.
TEST_F(DebugLogWindowTest, TheKeyboardAloneSavesAndClearsTheLog)
{
    FolderItemExtension::SetFileDialogAnswererForTests({});
    DebugLogTVL("abc");
    DebugLogTVL("def");
    wndDebugLog* w = open();
    ASSERT_TRUE(w);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ASSERT_EQ(QApplication::focusWidget(), w->lstLog());
    const auto focused = [] {
        auto* button = qobject_cast<QToolButton*>(QApplication::focusWidget());
        auto* item = button ? qobject_cast<NSToolbarItemTVL*>(button->defaultAction()) : nullptr;
        return item ? item->ItemIdentifier().toStdString() : std::string("<no toolbar button>");
    };
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
    };

    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), "btnExport");
    SaveDialogSeen seen;
    TypeIntoNextSaveDialog(w, dir.filePath("keys.txt"), seen);
    key(Qt::Key_Return);
    EXPECT_FALSE(seen.folder.isEmpty()) << "the save dialog opened";
    answer = dir.filePath("keys.txt");
    EXPECT_EQ(saved().toStdString(), "def\nabc");

    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ASSERT_EQ(focused(), "btnExport");
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), "btnClear");
    key(Qt::Key_Return);
    EXPECT_EQ(w->lstLog()->RowCount(), 0);
    EXPECT_TRUE(DebugLogLines().isEmpty());

    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->lstLog()) << "round to the list";
    key(Qt::Key_Tab, Qt::ShiftModifier);
    key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), "btnExport");
    TypeIntoNextSaveDialog(w, dir.filePath("empty.txt"), seen);
    key(Qt::Key_Space);
    answer = dir.filePath("empty.txt");
    EXPECT_EQ(saved().toStdString(), "");
    FolderItemExtension::ForgetLastDialogFolderForTests();
}

TEST_F(DebugLogWindowTest, KeepsAtMostAThousandRowsOnceLinesArrive)
{
    LogQuietly(10001, "old ");
    TakePendingDebugLogLines();
    wndDebugLog* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->lstLog()->RowCount(), 10001);
    w->AddLog("new");
    ASSERT_EQ(w->lstLog()->RowCount(), 1000);
    EXPECT_EQ(w->lstLog()->CellTextAt(0, 0), "new");
    EXPECT_EQ(w->lstLog()->CellTextAt(1, 0), "old 10000");
    EXPECT_EQ(w->lstLog()->CellTextAt(999, 0), "old 9002");
    w->AddLog("newer");
    EXPECT_EQ(w->lstLog()->RowCount(), 1000);
    EXPECT_EQ(w->lstLog()->CellTextAt(999, 0), "old 9003");
}

TEST_F(DebugLogWindowTest, SaveAsWritesEveryLineAlsoOnceTheListIsCutToAThousand)
{
    LogQuietly(10001, "old ");
    wndDebugLog* w = open();
    ASSERT_TRUE(w);
    DebugLogTVL("new");
    ASSERT_TRUE(waitFor([&] { return w->lstLog()->RowCount() == wndDebugLog::kMaxRows; }));
    ASSERT_EQ(w->lstLog()->CellTextAt(0, 0), "new");

    answer = dir.filePath("log.txt");
    press(w, "btnExport");
    const QStringList lines = saved().split('\n');
    ASSERT_EQ(lines.size(), 10001) << "the log keeps 10000 lines and the new one";
    EXPECT_EQ(lines.first(), "new");
    EXPECT_EQ(lines.at(1), "old 10000");
    EXPECT_EQ(lines.last(), "old 1");
}

// Save As's dialog and the box of a save that fails belong to the Debug Log
// window: each stands over it, holds the keyboard and has the focus, and the
// Debug Log window has the focus again after the box, not the game window.
// While a window that stays above every other one is open (the offer of a
// crash report) they stay above too.
TEST_F(DebugLogWindowTest, SaveAsBoxesBelongToTheDebugLogWindowAndGiveItTheFocusBack)
{
    FolderItemExtension::SetFileDialogAnswererForTests({});
    // A full disk.
    using FolderItemExtension::SafeSaveStep;
    FolderItemExtension::SetSafeSaveFaultForTests(
        [](SafeSaveStep step) { return step == SafeSaveStep::Write ? ENOSPC : 0; });
    const auto noFault = qScopeGuard([] { FolderItemExtension::SetSafeSaveFaultForTests({}); });
    auto hasFocus = [](QWidget* w) {
        return QTest::qWaitFor([w] { return QGuiApplication::focusWindow() == w->windowHandle(); });
    };
    auto* game = new WindowTVL;
    game->resize(700, 500);
    game->show();
    game->windowHandle()->requestActivate();
    ASSERT_TRUE(hasFocus(game));
    wndDebugLog* log = open();
    ASSERT_TRUE(log);

    for (const bool aboveOpen : {false, true}) {
        QPointer<WindowTVL> above;
        if (aboveOpen) {
            above = new WindowTVL;
            above->SetFrameTypeTVL(WindowTVL::FrameType::GlobalFloating);
            above->Show(QString(), false);
        }
        log->windowHandle()->requestActivate();
        ASSERT_TRUE(hasFocus(log));
        BoxVisitor person(dir.filePath("log.txt"));
        CrossToolbarTVL* toolbar = log->xToolbar();
        auto* button =
            qobject_cast<QToolButton*>(toolbar->xMacToolbar->widgetForAction(toolbar->GetToolbarItemMac("btnExport")));
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);

        QList<SeenBox::Kind> kinds;
        for (const SeenBox& box : person.seen) {
            kinds << box.kind;
            EXPECT_EQ(box.over, log->windowHandle()) << aboveOpen << box.text.toStdString();
            EXPECT_TRUE(box.hadFocus) << aboveOpen << box.text.toStdString();
            EXPECT_TRUE(box.modal) << aboveOpen << box.text.toStdString();
            EXPECT_EQ(box.staysOnTop, aboveOpen) << box.text.toStdString();
        }
        EXPECT_EQ(kinds, (QList<SeenBox::Kind>{SeenBox::Kind::SaveDialog, SeenBox::Kind::Message})) << aboveOpen;
        EXPECT_TRUE(hasFocus(log)) << aboveOpen;
        if (above)
            above->close();
    }
}

// A line logged just before Clear Log and not shown yet is not lost: it comes
// into the emptied list. The log itself is emptied, so a Save As writes only
// what was logged after the clear.
TEST_F(DebugLogWindowTest, ClearLogKeepsALineStillWaitingToBeShown)
{
    DebugLogTVL("shown");
    wndDebugLog* w = open();
    ASSERT_TRUE(w);
    ASSERT_EQ(rows(w), QStringList{"shown"});
    DebugLogTVL("waiting");
    press(w, "btnClear");
    EXPECT_EQ(w->lstLog()->RowCount(), 0);
    EXPECT_TRUE(DebugLogLines().isEmpty());
    ASSERT_TRUE(waitFor([&] { return w->lstLog()->RowCount() == 1; }));
    EXPECT_EQ(rows(w), QStringList{"waiting"});
    DebugLogTVL("after");
    ASSERT_TRUE(waitFor([&] { return w->lstLog()->RowCount() == 2; }));

    answer = dir.filePath("log.txt");
    press(w, "btnExport");
    EXPECT_EQ(saved(), "after");
}

// A line that ends in an ellipsis in the list shows whole as the row's tooltip;
// a line that fits has none. A line holding markup shows as typed, and a huge
// one is shortened.
TEST_F(DebugLogWindowTest, ACutLineShowsWholeAsTheRowsTooltip)
{
    wndDebugLog* w = open();
    ASSERT_TRUE(w);
    QString longLine;
    for (int i = 0; i < 60; ++i)
        longLine += QStringLiteral("word%1 ").arg(i);
    const QString markup = QStringLiteral("<b>not bold</b> ").repeated(40);
    for (const QString& line : {QStringLiteral("short"), longLine, QStringLiteral("first\nsecond"), markup,
                                QString(1 << 20, QLatin1Char('x'))})
        w->AddLog(line);
    QApplication::processEvents();
    SidebarListbox* list = w->lstLog();
    auto hover = [&](qint64 row) {
        const QPoint at(40, int(row * list->RowHeight() + list->RowHeight() / 2));
        QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // Rows newest first: the huge line, the markup, two lines, the long line, short.
    // (Hidden tooltips fade out, so the rows without one come first.)
    EXPECT_EQ(hover(4), "");
    EXPECT_EQ(hover(7), "") << "below the last row";
    QString huge = hover(0);
    huge.remove(QChar(0x200B)); // where an unbroken run may wrap
    EXPECT_TRUE(huge.contains(QString(wndDebugLog::kMaxTooltipCharacters, QLatin1Char('x')) + QChar(0x2026)));
    EXPECT_LT(huge.size(), wndDebugLog::kMaxTooltipCharacters + 100);
    EXPECT_TRUE(hover(1).contains(markup.toHtmlEscaped()));
    EXPECT_TRUE(hover(2).contains("first\nsecond"));
    EXPECT_TRUE(hover(3).contains(longLine.toHtmlEscaped()));
}

TEST_F(DebugLogWindowTest, SaveAsWritesTheWholeLogAndClearEmptiesIt)
{
    answer = dir.filePath("log.txt");
    wndDebugLog* w = open();
    ASSERT_TRUE(w);
    w->xToolbar_Action("btnExport");
    EXPECT_EQ(saved(), "");

    DebugLogTVL("abc");
    DebugLogTVL("def\nsecond line");
    ASSERT_TRUE(waitFor([&] { return w->lstLog()->RowCount() == 2; }));
    w->xToolbar_Action("btnExport");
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
    EXPECT_EQ(dialogs, 4);
    EXPECT_FALSE(QFile::exists(dir.filePath("log.txt")));
    EXPECT_EQ(DebugLogLines(), QStringList{"after"});
}

// Save As in the real dialog: the log has no type of its own, so a name is
// saved as typed, and one the file system cannot hold is refused while the
// dialog is open, counted as typed (in bytes: Qt's dialog counts characters).
TEST_F(DebugLogWindowTest, SaveAsSavesTheNameAsTypedAndRefusesOneTooLong)
{
    CoreFileTypes::_Initialize(); // as at launch: the program's file types exist, none is added here
    FolderItemExtension::SetFileDialogAnswererForTests({});
    const QString e = QString::fromUtf8("\xC3\xA9"); // two bytes
    QStringList failures; // a save that failed after the dialog closed
    SetMsgBoxInterceptor([&failures](const QString& text) { failures << text; });
    DebugLogTVL("line");
    wndDebugLog* w = open();
    ASSERT_TRUE(w);
    for (const TypedName& c : NamesAtTheLengthLimit(u'a', "notes")) {
        SCOPED_TRACE(c.typed.left(20).toStdString());
        QuestionAnswerer ok(QMessageBox::Ok);
        SaveDialogSeen seen;
        TypeIntoNextSaveDialog(w, dir.filePath(c.typed), seen);
        press(w, "btnExport");
        EXPECT_EQ(seen.stayedOpen, !c.refusal.isEmpty());
        EXPECT_EQ(ok.asked, c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
        answer = dir.filePath(c.typed);
        EXPECT_EQ(saved(), c.refusal.isEmpty() ? "line" : "<no file>");
    }
    QStringList inFolder = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    inFolder.sort();
    EXPECT_EQ(inFolder, (QStringList{"notes", e.repeated(127) + "a"}));
    EXPECT_EQ(failures, QStringList());
    FolderItemExtension::ForgetLastDialogFolderForTests();
}

TEST_F(DebugLogWindowTest, KeepsUpWithLinesFromAWorkerThread)
{
    wndDebugLog* w = open();
    ASSERT_TRUE(w);
    QThread* worker = QThread::create([] { LogQuietly(500, "worker "); });
    worker->start();
    ASSERT_TRUE(waitFor([&] { return worker->isFinished() && w->lstLog()->RowCount() == 500; }));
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
    ASSERT_TRUE(waitFor([&] { return w->lstLog()->RowCount() >= 2; }));
    QApplication::processEvents();
    EXPECT_EQ(rows(w), (QStringList{"logged meanwhile", "waiting"}));
}
