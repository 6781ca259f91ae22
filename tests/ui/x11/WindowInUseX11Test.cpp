#include "OwnXServer.h"
#include "ProgramUnderAWindowManager.h"

#include "bugreport/ReporterWindows.h"
#include "bugreport/wndBugReporterFloating.h"
#include "controls/MenuWindowTestSupport.h"
#include "core/wndAbout.h"
#include "files/FolderItemExtension.h"
#include "platform/DiagnosticReports.h"
#include "preferences/wndDebugLog.h"
#include "preferences/wndPreferences.h"
#include "support/BoxVisitor.h"
#include "ui/WindowHelpers.h"
#include "ui/WindowTVL.h"
#include "update/wndRate.h"
#include "update/wndVersionHistory.h"

#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <optional>

#include <xcb/xcb.h>

namespace {

// What the window manager does with one box, beyond what Qt knows of it.
struct SeenByWindowManager {
    xcb_window_t self = 0;
    xcb_window_t over = 0;
    bool aboveCrashWindow = false;
    bool staysAbove = false;
    bool hasKeyboard = false;
};

} // namespace

// After a crash the offer of its report stays above every other window. Under a
// window manager that hands the focus of a closed box to a window of its own
// choosing, and never to a utility window like this one: each dialog and box of
// Save Report is stacked above the crash window, transient for it (the refusal
// for the dialog), and has the keyboard; after the last one the crash window
// has it again, not the game window.
TEST(WindowInUseX11, SaveReportsBoxesStandOverTheCrashWindowUnderAWindowManager)
{
    if (!NoWindowManager().isEmpty())
        GTEST_SKIP() << NoWindowManager().toStdString();
    WindowManagerView wm;
    ASSERT_TRUE(wm.Connected());
    // A full disk.
    using FolderItemExtension::SafeSaveStep;
    FolderItemExtension::SetSafeSaveFaultForTests(
        [](SafeSaveStep step) { return step == SafeSaveStep::Write ? ENOSPC : 0; });
    const auto noFault = qScopeGuard([] { FolderItemExtension::SetSafeSaveFaultForTests({}); });
    QTemporaryDir folder;

    QPointer<WindowTVL> game = new WindowTVL;
    QPointer<wndBugReporterFloating> crash;
    // Nothing of this test is left for the next one, also when it stops early.
    const auto closeBoth = qScopeGuard([&] {
        for (WindowTVL* w : {static_cast<WindowTVL*>(crash), game.data()})
            if (w)
                w->close();
        QCoreApplication::processEvents();
    });
    game->resize(800, 600);
    game->Show(QString(), false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(game));
    BugReporter::OpenFloatingCrashReport("the crash report", QString());
    for (WindowTVL* w : WindowTVL::OpenWindowsTVL())
        if (auto* found = qobject_cast<wndBugReporterFloating*>(w))
            crash = found;
    ASSERT_NE(crash, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(crash));
    const xcb_window_t crashId = Id(crash->windowHandle());
    ASSERT_TRUE(QTest::qWaitFor([&] { return wm.StaysAbove(crashId) && wm.Above(crashId, Id(game->windowHandle())); }));
    // The player clicks into it.
    crash->windowHandle()->requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return wm.Focus() == crashId; }));

    using Kind = SeenBox::Kind;
    for (const FailingSaveReport& c : FailingSaveReports(folder)) {
        QList<SeenByWindowManager> seen;
        BoxVisitor person(c.typed, [&](QWidget* box, SeenBox&) {
            const xcb_window_t id = Id(box->windowHandle());
            SeenByWindowManager s;
            s.self = id;
            s.hasKeyboard = QTest::qWaitFor([&] { return wm.Focus() == id; });
            s.aboveCrashWindow = QTest::qWaitFor([&] { return wm.Above(id, crashId); });
            s.staysAbove = wm.StaysAbove(id);
            s.over = wm.TransientFor(id);
            seen << s;
        });
        QTest::mouseClick(crash->myBugReporter()->btnSaveReport(), Qt::LeftButton);

        QList<Kind> kinds;
        for (qsizetype i = 0; i < person.seen.size() && i < seen.size(); ++i) {
            const SeenBox& box = person.seen.at(i);
            kinds << box.kind;
            const std::string what = std::string(c.what) + ": " + box.text.toStdString();
            EXPECT_TRUE(seen[i].hasKeyboard) << what;
            EXPECT_TRUE(seen[i].aboveCrashWindow) << what;
            EXPECT_TRUE(seen[i].staysAbove) << what;
            EXPECT_EQ(seen[i].over, box.kind == Kind::Question ? seen.first().self : crashId) << what;
        }
        EXPECT_EQ(kinds, c.kinds) << c.what;
        EXPECT_TRUE(QTest::qWaitFor([&] { return wm.Focus() == crashId; })) << c.what;
    }
}

// After a crash, the offer of its report stays above every other window and
// covers the middle of the game window. Each window that opens while it shows,
// as the player opens it, stands over it with the keyboard, not hidden under
// it; once the player closes the offer, that window stays above other
// programs no more.
TEST_F(ProgramUnderAWindowManager, WindowsOpenedWhileTheCrashWindowShowsStandOverIt)
{
    const struct {
        const char* what;
        bool rateDue;
        // What the player does in the game window; nothing for a window the
        // start opens itself.
        std::function<void(wndMain*)> open;
        std::function<QWidget*()> opened;
    } cases[] = {
        {"the rating prompt at start-up", true, nullptr, [] { return Shown<wndRate>(); }},
        {"Preferences by Ctrl+,", false,
         [](wndMain* game) { QTest::keyClick(game, Qt::Key_Comma, Qt::ControlModifier); },
         [] { return Shown<wndPreferences>(); }},
        {"Help > About Zorvath II", false,
         [](wndMain* game) { EXPECT_TRUE(ChooseFromMenuBar(game, "Help", "About Zorvath II")); },
         [] { return Shown<wndAbout>(); }},
        {"Help > Version History", false,
         [](wndMain* game) { EXPECT_TRUE(ChooseFromMenuBar(game, "Help", "Version History")); },
         [] { return Shown<wndVersionHistory>(); }},
        {"Help > Debug Log", false,
         [](wndMain* game) { EXPECT_TRUE(ChooseFromMenuBar(game, "Help", "Debug Log")); },
         [] { return Shown<wndDebugLog>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wndMain* game = Start(true, c.rateDue);
        ASSERT_TRUE(game);
        QPointer<wndBugReporterFloating> crash = Shown<wndBugReporterFloating>();
        ASSERT_TRUE(crash && QTest::qWaitForWindowExposed(crash));
        const xcb_window_t crashId = Id(crash->windowHandle());
        ASSERT_TRUE(QTest::qWaitFor([&] { return wm->StaysAbove(crashId) && wm->Above(crashId, Id(game->windowHandle())); }));
        if (c.open) {
            // The offer has the keyboard as the start ends; then the player
            // clicks into the game window.
            ASSERT_TRUE(QTest::qWaitFor([&] { return wm->Focus() == crashId; }));
            ASSERT_TRUE(Use(game));
            c.open(game);
        }

        QWidget* window = c.opened();
        ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
        const xcb_window_t id = Id(window->windowHandle());
        EXPECT_TRUE(QTest::qWaitFor([&] { return wm->Above(id, crashId); }));
        EXPECT_TRUE(wm->StaysAbove(id));
        EXPECT_TRUE(QTest::qWaitFor([&] { return wm->Focus() == id; }));

        crash->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !wm->StaysAbove(id); })) << "it stays above every program";
        EXPECT_TRUE(window->isVisible());
        CloseEverything();
    }
}

// After a crash, a player using only the keyboard tabs to "Show what will be
// sent", presses Return, reads the window that opens and closes it with
// Return: the keyboard is back in the crash window, to go on to Send Report,
// not in the game window under it, which the window manager picks over a
// utility window when left to choose.
TEST_F(ProgramUnderAWindowManager, ClosingWhatWillBeSentGivesTheKeyboardBackToTheCrashWindow)
{
    wndMain* game = Start(true, false);
    ASSERT_TRUE(game);
    QPointer<wndBugReporterFloating> crash = Shown<wndBugReporterFloating>();
    ASSERT_TRUE(crash && QTest::qWaitForWindowExposed(crash));
    const xcb_window_t crashId = Id(crash->windowHandle());
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return wm->Focus() == crashId && QApplication::focusWidget() && QApplication::focusWidget()->window() == crash;
    }));
    QPushButton* show = crash->myBugReporter()->btnShowWhatWillBeSent();
    for (int tabs = 0; tabs < 10 && QApplication::focusWidget() != show; ++tabs)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), show);
    QTest::keyClick(show, Qt::Key_Return);

    QWidget* sent = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "dlgWhatWillBeSent" && w->isVisible())
                sent = w;
        return sent != nullptr;
    }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sent));
    const xcb_window_t sentId = Id(sent->windowHandle());
    // Qt hears of the new focus after the X server has moved it: until then
    // its focus widget is still the crash window's button.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return wm->Focus() == sentId && QApplication::focusWidget() && QApplication::focusWidget()->window() == sent;
    }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wm->Managed(sentId); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return wm->Focus() == crashId; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == crash; }));
    CloseEverything();
}

// After a crash with the rating prompt due, the prompt opens over the crash
// window and takes the keyboard; Escape (Not Now) gives it back to the crash
// window the player had at the start, not to the game window under it, which
// the window manager picks over a utility window when left to choose.
TEST_F(ProgramUnderAWindowManager, TheRatingPromptOverTheCrashWindowGivesTheKeyboardBackToIt)
{
    wndMain* game = Start(true, true);
    ASSERT_TRUE(game);
    QPointer<wndBugReporterFloating> crash = Shown<wndBugReporterFloating>();
    ASSERT_TRUE(crash && QTest::qWaitForWindowExposed(crash));
    const xcb_window_t crashId = Id(crash->windowHandle());
    wndRate* rate = Shown<wndRate>();
    ASSERT_TRUE(rate && QTest::qWaitForWindowExposed(rate));
    const xcb_window_t rateId = Id(rate->windowHandle());
    ASSERT_TRUE(QTest::qWaitFor([&] { return wm->Focus() == rateId && QApplication::activeWindow() == rate; }));
    QTest::keyClick(rate, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wm->Managed(rateId); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return wm->Focus() == crashId; }));
    CloseEverything();
}

// With the program behind another program's window, Bring All to Front
// (ActivateApplication) brings the window the player was using to the front
// with the keyboard, whichever of ours it is; Qt has no active window then.
// Each of three windows is the one in use in turn, so that raising any one
// window of ours regardless of use cannot pass.
TEST_F(ProgramUnderAWindowManager, BringingTheProgramToTheFrontRaisesTheWindowInUse)
{
    wndMain* game = Start(false, false);
    ASSERT_TRUE(game);
    ASSERT_TRUE(Use(game));
    // Each window has the keyboard once it has opened.
    auto opened = [this](QWidget* w) {
        return w && QTest::qWaitForWindowExposed(w)
            && QTest::qWaitFor([&] { return wm->Focus() == Id(w->windowHandle()); });
    };
    QTest::keyClick(game, Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(opened(Shown<wndPreferences>()));
    ASSERT_TRUE(ChooseFromMenuBar(game, "Help", "About Zorvath II"));
    ASSERT_TRUE(opened(Shown<wndAbout>()));
    for (QWidget* inUse : QList<QWidget*>{game, Shown<wndPreferences>(), Shown<wndAbout>()}) {
        SCOPED_TRACE(inUse->metaObject()->className());
        ASSERT_TRUE(Use(inUse));
        const xcb_window_t other = wm->OpenOtherProgramsWindow();
        const auto closeOther = qScopeGuard([&] { wm->CloseOtherProgramsWindow(other); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return wm->Focus() == other && !QApplication::activeWindow(); }));

        CoreBasicUI::ActivateApplication();
        const xcb_window_t id = Id(inUse->windowHandle());
        EXPECT_TRUE(QTest::qWaitFor([&] { return wm->Focus() == id; }));
        EXPECT_TRUE(wm->Above(id, other));
    }
    CloseEverything();
}
