#include "OwnXServer.h"
#include "ProgramUnderAWindowManager.h"
#include "RealKeyboard.h"

#include "bugreport/wndBugReporterFloating.h"
#include "controls/MenuWindowTestSupport.h"
#include "controls/NSToolbarTVL.h"
#include "core/CoreBasicUI.h"
#include "update/SoftwareUpdate.h"
#include "preferences/wndDebugLog.h"
#include "preferences/wndPreferences.h"
#include "support/TlsFixtureServer.h"
#include "ui/ccMsgBox.h"
#include "update/WebNotices.h"
#include "update/wndRate.h"
#include "update/wndUpdateAvailable.h"
#include "update/wndWebNotice.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class KeysUnderAWindowManager : public ProgramUnderAWindowManager {
protected:
    void SetUp() override
    {
        ProgramUnderAWindowManager::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(keyboard.Available()) << "the test's X server has no XTEST";
        // The boxes show, to be met by the keys.
        CoreBasicUI::SetMsgBoxInterceptor({});
    }

    // Tabs with real keys until `control` has the focus.
    bool TabTo(QWidget* control)
    {
        for (int tabs = 0; tabs < 20; ++tabs) {
            if (QTest::qWaitFor([&] { return QApplication::focusWidget() == control; }, 300))
                return true;
            keyboard.Tap(RealKeyboard::kTab);
        }
        return false;
    }

    // The update server of the checks offers version 9.0.
    bool OfferAnUpdate(TlsFixtureServer& server)
    {
        if (!server.Start())
            return false;
        server.RouteXml("/postback/versioncheck.php",
                        "<?xml version=\"1.0\"?><updates><zorvathii><version>9.0</version><macpath>"
                            + server.Url("/update.zip").toUtf8()
                            + "</macpath><releasenotes>New</releasenotes></zorvathii></updates>");
        CorePreferences::SetPrefsValue(CoreWhiteLabel::kServerBaseURLKey, server.BaseUrl());
        return true;
    }

    RealKeyboard keyboard;
};

// The windows of ours that show now.
QList<QPointer<QWidget>> ShowingWindows()
{
    QList<QPointer<QWidget>> showing;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup)
            showing << w;
    return showing;
}

} // namespace

// Return held down on a button that opens a window presses that button once:
// its repeats press nothing in the window that opened (Save in the save
// dialog, OK in a box), nor the button again once that window has gone. The
// window stays open and nothing is written.
TEST_F(KeysUnderAWindowManager, AHeldReturnPressesNothingInTheWindowItOpened)
{
    const struct {
        const char* what;
        bool crashed;
        // The button, made ready in the window the player uses.
        std::function<QWidget*(wndMain*)> button;
        std::function<bool(QWidget*)> isOpened;
    } cases[] = {
        {"Save Report... in the crash window", true,
         [](wndMain*) -> QWidget* {
             auto* crash = Shown<wndBugReporterFloating>();
             return crash ? crash->myBugReporter()->btnSaveReport() : nullptr;
         },
         [](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; }},
        {"Submit Report in the crash window, without an e-mail address", true,
         [](wndMain*) -> QWidget* {
             auto* crash = Shown<wndBugReporterFloating>();
             return crash ? crash->myBugReporter()->btnSubmitReport() : nullptr;
         },
         [](QWidget* w) { return w->findChild<ccMsgBox*>() != nullptr; }},
        {"Save As... in the Debug Log", false,
         [this](wndMain* game) -> QWidget* {
             if (!Use(game) || !ChooseFromMenuBar(game, "Help", "Debug Log"))
                 return nullptr;
             auto* log = Shown<wndDebugLog>();
             if (!log || !QTest::qWaitFor([&] { return QApplication::activeWindow() == log; }))
                 return nullptr;
             CrossToolbarTVL* toolbar = log->xToolbar();
             return toolbar->xMacToolbar->widgetForAction(toolbar->GetToolbarItemMac("btnExport"));
         },
         [](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList homeBefore = QDir::home().entryList(QDir::Files);
        wndMain* game = Start(c.crashed, false);
        ASSERT_TRUE(game);
        QWidget* button = c.button(game);
        ASSERT_TRUE(button);
        ASSERT_TRUE(TabTo(button));
        const QList<QPointer<QWidget>> before = ShowingWindows();

        // Return is held past the server's repeat delay; the windows that
        // open meanwhile are noted as they come.
        QList<QPointer<QWidget>> opened;
        QTimer watch;
        watch.callOnTimeout([&] {
            for (const QPointer<QWidget>& w : ShowingWindows())
                if (!before.contains(w) && !opened.contains(w))
                    opened << w;
        });
        watch.start(5);
        // What is open once the key is let go; then the player closes it.
        bool looked = false;
        int openNow = 0;
        bool openedIsTheOne = false;
        keyboard.Press(RealKeyboard::kReturn);
        QTimer::singleShot(1500, &watch, [&] {
            keyboard.Release(RealKeyboard::kReturn);
            QTimer::singleShot(400, &watch, [&] {
                QList<QPointer<QWidget>> now;
                for (const QPointer<QWidget>& w : ShowingWindows())
                    if (!before.contains(w))
                        now << w;
                openNow = int(now.size());
                openedIsTheOne = opened.size() == 1 && now == opened && c.isOpened(opened.first());
                looked = true;
                for (const QPointer<QWidget>& w : now)
                    if (w)
                        w->close();
            });
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return looked; }, 20000));
        watch.stop();

        EXPECT_EQ(opened.size(), 1) << "windows opened";
        EXPECT_EQ(openNow, 1) << "windows open once the key is let go";
        EXPECT_TRUE(openedIsTheOne);
        EXPECT_EQ(QDir::home().entryList(QDir::Files), homeBefore) << "nothing was written";
        CloseEverything();
    }
}

// The windows the program opens by itself, each as its own check or timer
// opens it, with the update server of `OfferAnUpdate`.
const struct OpenedByItself {
    const char* what;
    std::function<void(TlsFixtureServer&)> open;
    std::function<WindowTVL*()> shown;
} kOpenedByItself[] = {
    {"the update window of the periodic check",
     [](TlsFixtureServer&) { CoreBasicUI::ShowCheckForUpdates(QString(), true); },
     [] { return Shown<wndUpdateAvailable>(); }},
    {"an announcement of the announcements check",
     [](TlsFixtureServer& server) {
         // A new one each time: one closed is not shown again.
         static int id = 41;
         TlsFixtureServer::Reply notice;
         notice.contentType = "text/xml";
         notice.body = "<notices><latestnotice><UUID>" + QByteArray::number(++id)
             + "</UUID><message>Sale!</message></latestnotice></notices>";
         server.Route("/postback/checkannouncements.php", notice);
         CoreWhiteLabel::CheckForWebNotices();
     },
     [] { return Shown<wndWebNotice>(); }},
    {"the rating prompt, fallen due",
     [](TlsFixtureServer&) {
         CorePreferences::SetPrefsValue(CorePreferences::kFirstUseDateKey, QDateTime::currentDateTime().addDays(-20));
         CoreBasicUI::AskToRate();
     },
     [] { return Shown<wndRate>(); }},
};

// A window that the program opens by itself while the player types into the
// crash window's form comes up above it, but every key goes on into the form:
// none presses a button there. Held Backspace still repeats in the field it
// was pressed in. (With no keys before it, such a window takes the keyboard:
// the rating prompt in WindowInUseX11Test.)
TEST_F(KeysUnderAWindowManager, AWindowOpenedByItselfLeavesTheKeyboardWhereThePlayerTypes)
{
    TlsFixtureServer server;
    ASSERT_TRUE(OfferAnUpdate(server)) << server.ErrorString().toStdString();
    for (const OpenedByItself& c : kOpenedByItself) {
        SCOPED_TRACE(c.what);
        wndMain* game = Start(true, false);
        ASSERT_TRUE(game);
        QPointer<wndBugReporterFloating> crash = Shown<wndBugReporterFloating>();
        ASSERT_TRUE(crash);
        const xcb_window_t crashId = Id(crash->windowHandle());
        QLineEdit* name = crash->myBugReporter()->txtName();
        ASSERT_TRUE(TabTo(name));

        keyboard.Type("Crash Tester");
        c.open(server);
        QPointer<WindowTVL> opened;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (opened = c.shown()) != nullptr; }, 10000));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(opened));
        const xcb_window_t openedId = Id(opened->windowHandle());
        int pressed = 0;
        for (QAbstractButton* b : opened->findChildren<QAbstractButton*>())
            QObject::connect(b, &QAbstractButton::pressed, opened, [&pressed] { ++pressed; });
        const QString sentence = QStringLiteral("Crash Tester is my name");
        const QString spare = QString(30, u'x');
        keyboard.Type(" is my name" + spare);
        // Held past the server's repeat delay: it repeats where it went down.
        keyboard.Press(RealKeyboard::kBackSpace);
        QTest::qWait(900);
        keyboard.Release(RealKeyboard::kBackSpace);
        QTest::qWait(200);

        const QString typed = name->text();
        EXPECT_TRUE((sentence + spare).startsWith(typed) && typed.startsWith(sentence)) << typed.toStdString();
        EXPECT_LT(typed.size(), (sentence + spare).size() - 1) << "Backspace repeated";
        EXPECT_TRUE(opened && opened->isVisible());
        EXPECT_EQ(pressed, 0) << "a key pressed a button of the window";
        EXPECT_TRUE(wm->Above(openedId, crashId)) << "it is seen";
        EXPECT_EQ(wm->Focus(), crashId);
        EXPECT_EQ(QApplication::activeWindow(), crash);
        CloseEverything();
    }
}

// A window that came up by itself while the player typed into the crash
// window takes the keys once the player picks it, with a click, from the
// Window menu, or (the update window) by asking for the check again, and a key
// then acts in it.
TEST_F(KeysUnderAWindowManager, AWindowOpenedByItselfTakesTheKeysOnceThePlayerPicksIt)
{
    enum class Pick { Click, WindowMenu, CheckForUpdates };
    const struct {
        const OpenedByItself& window;
        Pick pick;
    } cases[] = {
        {kOpenedByItself[0], Pick::WindowMenu},
        {kOpenedByItself[0], Pick::CheckForUpdates},
        {kOpenedByItself[1], Pick::WindowMenu},
        {kOpenedByItself[1], Pick::Click},
        {kOpenedByItself[2], Pick::WindowMenu},
        {kOpenedByItself[2], Pick::Click},
    };
    TlsFixtureServer server;
    ASSERT_TRUE(OfferAnUpdate(server)) << server.ErrorString().toStdString();
    for (const auto& c : cases) {
        const char* how = c.pick == Pick::Click        ? ", clicked"
                          : c.pick == Pick::WindowMenu ? ", from the Window menu"
                                                       : ", by Help > Check for Updates";
        SCOPED_TRACE(std::string(c.window.what) + how);
        wndMain* game = Start(true, false);
        ASSERT_TRUE(game);
        QPointer<wndBugReporterFloating> crash = Shown<wndBugReporterFloating>();
        ASSERT_TRUE(crash);
        const xcb_window_t crashId = Id(crash->windowHandle());
        ASSERT_TRUE(TabTo(crash->myBugReporter()->txtName()));
        keyboard.Type("Crash");
        c.window.open(server);
        QPointer<WindowTVL> opened;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (opened = c.window.shown()) != nullptr; }, 10000));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(opened));
        ASSERT_EQ(wm->Focus(), crashId);

        switch (c.pick) {
        case Pick::Click:
            // In its margin, where no control is.
            keyboard.ClickAt(opened->geometry().topLeft() + QPoint(3, 3));
            break;
        case Pick::WindowMenu: ASSERT_TRUE(ChooseFromMenuBar(game, "Window", opened->windowTitle())); break;
        case Pick::CheckForUpdates: ASSERT_TRUE(ChooseFromMenuBar(game, "Help", "Check for Updates")); break;
        }
        const xcb_window_t openedId = Id(opened->windowHandle());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return opened && wm->Focus() == openedId && QApplication::activeWindow() == opened; }))
            << "the keyboard is with " << wm->Focus() << ", the window is " << openedId;
        EXPECT_EQ(c.window.shown(), opened) << "one such window";
        // A real key acts there: Tab moves on among its controls.
        if (opened && QApplication::activeWindow() == opened) {
            const QWidget* first = QApplication::focusWidget();
            keyboard.Tap(RealKeyboard::kTab);
            EXPECT_TRUE(QTest::qWaitFor([&] {
                const QWidget* now = QApplication::focusWidget();
                return now && now != first && now->window() == opened;
            }));
        }
        EXPECT_EQ(crash->myBugReporter()->txtName()->text(), QStringLiteral("Crash"));
        CloseEverything();
    }
}

// The update window that the player asks for takes the keyboard, though they
// typed into the crash window just before.
TEST_F(KeysUnderAWindowManager, AWindowThePlayerAsksForTakesTheKeyboardAfterTyping)
{
    TlsFixtureServer server;
    ASSERT_TRUE(OfferAnUpdate(server)) << server.ErrorString().toStdString();
    wndMain* game = Start(true, false);
    ASSERT_TRUE(game);
    QPointer<wndBugReporterFloating> crash = Shown<wndBugReporterFloating>();
    ASSERT_TRUE(crash);
    ASSERT_TRUE(TabTo(crash->myBugReporter()->txtName()));
    keyboard.Type("Crash");
    ASSERT_TRUE(ChooseFromMenuBar(game, "Help", "Check for Updates"));
    QPointer<wndUpdateAvailable> update;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (update = Shown<wndUpdateAvailable>()) != nullptr; }, 10000));
    const xcb_window_t updateId = Id(update->windowHandle());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return update && wm->Focus() == updateId && QApplication::activeWindow() == update; }))
        << "the keyboard is with " << wm->Focus() << ", the update window is " << updateId;
    EXPECT_EQ(crash->myBugReporter()->txtName()->text(), QStringLiteral("Crash"));
    CloseEverything();
}

// A shortcut held in the window it went down in repeats there as before:
// Ctrl+PageDown held in Preferences goes on through the panes, though its
// press never reaches a widget of the window.
TEST_F(KeysUnderAWindowManager, AShortcutHeldInItsOwnWindowRepeats)
{
    wndMain* game = Start(false, false);
    ASSERT_TRUE(game && Use(game));
    QTest::keyClick(game, Qt::Key_Comma, Qt::ControlModifier);
    auto* prefs = Shown<wndPreferences>();
    ASSERT_TRUE(prefs && QTest::qWaitForWindowExposed(prefs) && Use(prefs));
    int turns = 0;
    for (QShortcut* shortcut : prefs->findChildren<QShortcut*>())
        if (shortcut->key() == QKeySequence(Qt::CTRL | Qt::Key_PageDown))
            QObject::connect(shortcut, &QShortcut::activated, prefs, [&turns] { ++turns; });
    keyboard.Press(RealKeyboard::kControl);
    keyboard.Press(RealKeyboard::kPageDown);
    // Held well past the server's repeat delay.
    EXPECT_TRUE(QTest::qWaitFor([&] { return turns >= 3; }, 3000)) << turns << " turns";
    EXPECT_TRUE(prefs->isVisible());
    keyboard.Release(RealKeyboard::kPageDown);
    keyboard.Release(RealKeyboard::kControl);
    CloseEverything();
}

// Return held in the update window presses its default button once: Download,
// not Stop or Quit & Install under the captions it takes next.
TEST_F(KeysUnderAWindowManager, AHeldReturnPressesTheDefaultButtonOnce)
{
    TlsFixtureServer server;
    ASSERT_TRUE(OfferAnUpdate(server)) << server.ErrorString().toStdString();
    TlsFixtureServer::Reply download;
    download.body = QByteArray(2500, 'z');
    server.Route("/update.zip", download);
    bool quit = false;
    wndUpdateAvailable::SetQuitForTests([&quit] { quit = true; });
    wndMain* game = Start(false, false);
    ASSERT_TRUE(game && Use(game));
    CoreBasicUI::ShowCheckForUpdates(QString(), false);
    QPointer<wndUpdateAvailable> update;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (update = Shown<wndUpdateAvailable>()) != nullptr; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == update; }));
    QStringList pressed;
    QObject::connect(update->btnDownload(), &QAbstractButton::clicked, update,
                     [&] { pressed << update->btnDownload()->text(); });

    // Let go from a timer: a box that a wrong press opens waits in its own loop.
    bool done = false;
    keyboard.Press(RealKeyboard::kReturn);
    QTimer::singleShot(1500, &server, [&] {
        keyboard.Release(RealKeyboard::kReturn);
        QTimer::singleShot(300, [&] {
            while (QWidget* box = QApplication::activeModalWidget())
                box->close();
            done = true;
        });
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
    EXPECT_EQ(pressed.size(), 1) << pressed.join(", ").toStdString();
    EXPECT_FALSE(quit);
    EXPECT_TRUE(update && update->isVisible());
    wndUpdateAvailable::SetQuitForTests({});
    CloseEverything();
}
