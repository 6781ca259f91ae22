/*
 * Drives the preferences window through toolbar clicks, check boxes and keys, then checks the
 * pane, title and height it shows and what it stores. Panes are known by index: 0 General, 1
 * Updates, 2 Debug, with a blank page standing in while a resize is animated. The tests set
 * altHeld, Startup::CachedDebugMode and stored values before Open(), because these decide which
 * pane buttons exist and which pane comes up. A new window needs Close() first, since Open()
 * returns the window that is already open.
 */
#include "PreferencesTestSupport.h"
#include "controls/CrossToolbarTVL.h"
#include "controls/NSToolbarTVL.h"
#include "support/EventTableRows.h"

#include <QMenuBar>
#include <QTest>
#include <QToolButton>

namespace {

// Read from xItems in toolbar order. An item without an identifier gives an empty string, so the
// result also shows where such items stand.
QStringList ToolbarIdentifiers(wndPreferences* window)
{
    QStringList identifiers;
    for (const CrossToolbarItemPtr& item : window->xToolbar()->xItems)
        identifiers << item->Identifier;
    return identifiers;
}

// Presses the real button, so the click takes the toolbar's own route to the window. It returns
// void because ASSERT_NE needs that, and a failed assertion leaves only this helper: the calling
// test goes on with the old pane.
void ClickPane(wndPreferences* window, const QString& identifier)
{
    auto* button = qobject_cast<QToolButton*>(
        window->xToolbar()->xMacToolbar->widgetForAction(window->xToolbar()->GetToolbarItemMac(identifier)));
    ASSERT_NE(button, nullptr) << identifier.toStdString();
    button->click();
}

} // namespace

TEST_F(PreferencesTest, OpensOnceOnTheGeneralPaneWithoutWritingAnything)
{
    wndPreferences* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("General"));
    EXPECT_EQ(window->panMain()->currentIndex(), wndPreferences::PaneGeneral);
    EXPECT_EQ(window->panMain()->height(), 126);
    EXPECT_TRUE(window->xToolbar()->GetButtonPushed(QStringLiteral("btnGeneral")));
    EXPECT_FALSE(window->IncludeInWindowMenu);
    // The window holds its menu bar, toolbar and pane area, nothing more.
    EXPECT_EQ(window->height(), window->menuBar()->height() + window->xToolbar()->xMacToolbar->height() + 126);

    // Defaults show in the boxes, and none of them is written back.
    EXPECT_TRUE(window->chkSpeakText()->isChecked());
    EXPECT_FALSE(window->chkTTS()->isChecked());
    EXPECT_TRUE(window->ccDebugSettings1()->chkEnableLiveSearch()->Value());
    for (const char* key : {"SpeechEnabled", "PrefsTTS", "EnableLiveSearch", "ShowUnsupportedWarning",
                            "ProxyEnabled", "ProxyAddress", "ProxyPort", "CheckUpdatesAtStartup"})
        EXPECT_FALSE(Stored(QLatin1String(key))) << key;

    // The command again brings the same window forward.
    EXPECT_EQ(Open(), window);
    // The same pointer alone would not rule out an extra window opened beside it.
    EXPECT_EQ(WindowTVL::OpenWindowsTVL().size(), 1);
}

TEST_F(PreferencesTest, ToolbarHoldsTheDebugButtonInDebuggingModeOrWithAlt)
{
    // The empty strings are the items without an identifier; btnDebug comes in before the last of
    // them.
    const QStringList plain = {"", "btnGeneral", "btnSoftwareUpdate", ""};
    const QStringList debug = {"", "btnGeneral", "btnSoftwareUpdate", "btnDebug", ""};
    wndPreferences* window = Open();
    EXPECT_EQ(ToolbarIdentifiers(window), plain);
    EXPECT_EQ(window->xToolbar()->ViewMode(), 1);
    EXPECT_EQ(window->xToolbar()->ViewSize(), 1);
    EXPECT_TRUE(window->xToolbar()->Visible());
    Close(window);

    altHeld = true;
    window = Open();
    EXPECT_EQ(ToolbarIdentifiers(window), debug);
    Close(window);

    // Alt is released first, so that debugging mode alone has to bring the button.
    altHeld = false;
    Startup::CachedDebugMode = true;
    window = Open();
    EXPECT_EQ(ToolbarIdentifiers(window), debug);
}

TEST_F(PreferencesTest, SwitchingPanesGivesThePaneAreaItsHeight)
{
    // Set before opening, or the toolbar would have no btnDebug for ClickPane to find.
    Startup::CachedDebugMode = true;
    wndPreferences* window = Open();
    struct Case
    {
        QString button;
        int pane;
        QString title;
        int height;
    };
    // The heights grow from 126 to 215 and 431, then shrink back to 126. The second btnGeneral
    // clicks the pane already shown: its button must stay pushed and nothing may change.
    for (const Case& c : {Case{"btnSoftwareUpdate", 1, "Updates", 215}, Case{"btnDebug", 2, "Debug", 431},
                          Case{"btnGeneral", 0, "General", 126}, Case{"btnGeneral", 0, "General", 126}}) {
        ClickPane(window, c.button);
        EXPECT_EQ(window->panMain()->currentIndex(), c.pane) << c.button.toStdString();
        EXPECT_EQ(window->windowTitle(), c.title);
        EXPECT_EQ(window->panMain()->height(), c.height);
        EXPECT_EQ(window->width(), 481);
        EXPECT_TRUE(window->xToolbar()->GetButtonPushed(c.button));
    }

    // An item that is no pane: a beep and a message, nothing else changes.
    window->ToolbarHandleClickTVL(QString());
    // The whole list is compared, so a doubled message fails as well as a missing one.
    EXPECT_EQ(messages, QStringList{QStringLiteral(
                            "Event was not handled for this toolbar item. Please contact Tavrel Software.")});
    EXPECT_EQ(window->windowTitle(), QStringLiteral("General"));
}

TEST_F(PreferencesTest, TheLastPaneIsRestored)
{
    struct Case
    {
        qint64 saved; // -100: nothing saved
        bool debugging;
        int pane;
    };
    // Values outside the panes go to the nearest one: 3 and 7 open pane 2, and -1 opens pane 0.
    const QList<Case> cases = {
        {-100, false, 0}, {1, false, 1}, {2, true, 2}, {3, true, 2}, {7, true, 2}, {-1, false, 0},
        // The Debug pane saved while its button is not offered opens General.
        {2, false, 0},
    };
    for (const Case& c : cases) {
        // Closing the previous case's window saved its pane. Without this reset, a case with
        // nothing saved would open on that leftover.
        CorePreferences::SetPrefsValue(QStringLiteral("WindowPreferences"), QVariant());
        if (c.saved != -100) {
            // Only serves as the window argument of SetPrefsValue; it is never shown and is gone
            // before Open().
            WindowTVL any;
            CoreBasicUI::SetPrefsValue(&any, QStringLiteral("WindowPreferences"), c.saved);
        }
        Startup::CachedDebugMode = c.debugging;
        wndPreferences* window = Open();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->panMain()->currentIndex(), c.pane) << c.saved;
        // The height has to follow the restored pane: a saved 1 opens at 215, not at General's
        // 126.
        EXPECT_EQ(window->panMain()->height(), window->PaneHeight(c.pane)) << c.saved;
        Close(window);
    }

    // Closing saves the pane shown.
    wndPreferences* window = Open();
    // The last case closed on General with debugging off, so Updates can only be restored below
    // because of this click.
    ClickPane(window, QStringLiteral("btnSoftwareUpdate"));
    Close(window);
    window = Open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Updates"));
    EXPECT_EQ(window->panMain()->height(), 215);
}

TEST_F(PreferencesTest, SpeechBoxesChangeWhatTheGameReads)
{
    wndPreferences* window = Open();
    // Speech starts on and TTS off, so one click each stores the opposite of both defaults. The
    // values are read while the window is open, which means a click has to save at once, not on
    // closing.
    window->chkSpeakText()->click();
    EXPECT_FALSE(CorePreferences::GetPrefsBoolValue(QStringLiteral("SpeechEnabled")));
    window->chkTTS()->click();
    EXPECT_TRUE(CorePreferences::GetPrefsBoolValue(QStringLiteral("PrefsTTS")));
    // Turning speech off leaves the other box alone.
    EXPECT_TRUE(window->chkTTS()->isEnabled());
    Close(window);

    window = Open();
    EXPECT_FALSE(window->chkSpeakText()->isChecked());
    EXPECT_TRUE(window->chkTTS()->isChecked());
}

TEST_F(PreferencesTest, AnAnimatedChangeShowsTheBlankPageAndClosingThenSavesTheNewPane)
{
    // Static, so it also holds for the window reopened at the end.
    wndPreferences::SetResizeDurationForTests(60000); // far longer than the test
    wndPreferences* window = Open();
    ClickPane(window, QStringLiteral("btnSoftwareUpdate"));
    // Only the page waits for the resize; the title and the pushed button already name the new
    // pane.
    EXPECT_EQ(window->panMain()->currentIndex(), wndPreferences::PageBlank);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Updates"));
    EXPECT_TRUE(window->xToolbar()->GetButtonPushed(QStringLiteral("btnSoftwareUpdate")));
    // A second click on the way replaces the running change.
    ClickPane(window, QStringLiteral("btnGeneral"));
    // General is back at once with its full 126, without waiting for the change to Updates to run
    // out.
    EXPECT_EQ(window->panMain()->currentIndex(), wndPreferences::PaneGeneral);
    EXPECT_EQ(window->panMain()->height(), 126);

    ClickPane(window, QStringLiteral("btnSoftwareUpdate"));
    // Closed while the blank page is up: saving currentIndex() here would store PageBlank instead
    // of Updates.
    Close(window);
    window = Open();
    EXPECT_EQ(window->panMain()->currentIndex(), wndPreferences::PaneUpdates);
}

TEST_F(PreferencesTest, TheUpdateWindowsBoxReachesTheOpenUpdatesPane)
{
    wndPreferences* window = Open();
    ASSERT_TRUE(window->ccSoftwareUpdate1()->chkSUCheckAtStartup()->Value());
    // The call is given no window, so it has to find the open pane itself.
    CoreWhiteLabel::SoftwareUpdateRefreshAutoCheckGUI(false);
    EXPECT_FALSE(window->ccSoftwareUpdate1()->chkSUCheckAtStartup()->Value());
}

// Without a mouse: Tab reaches the pane buttons and Space presses one;
// Ctrl+Page Down and Ctrl+Page Up go round the panes the toolbar offers.
TEST_F(PreferencesTest, ThePanesAreReachedFromTheKeyboard)
{
    wndPreferences* window = Open();
    window->activateWindow();
    // QApplication::focusWidget() is null until a window of the program is active, and the keys
    // below are sent to that widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->chkTTS()->setFocus();
    // Gives the identifier of the toolbar item whose button has the focus, found through the
    // button's default action, or an empty string when the focus is elsewhere.
    auto focusedPane = [] {
        auto* button = qobject_cast<QToolButton*>(QApplication::focusWidget());
        auto* item = button ? qobject_cast<NSToolbarItemTVL*>(button->defaultAction()) : nullptr;
        return item ? item->ItemIdentifier() : QString();
    };
    QStringList reached;
    // The limit of 8 presses ends the loop if Tab never gets to the button; the stops recorded in
    // reached are then printed with the failure.
    for (int presses = 0; presses < 8 && focusedPane() != "btnSoftwareUpdate"; ++presses) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (!focusedPane().isEmpty())
            reached << focusedPane();
    }
    ASSERT_EQ(focusedPane(), "btnSoftwareUpdate") << reached.join(' ').toStdString();
    EXPECT_TRUE(reached.contains("btnGeneral"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(window->panMain()->currentIndex(), 1);
    EXPECT_EQ(window->windowTitle(), "Updates");

    // Starts on Updates, the last of two panes, so the first Page Down wraps round to General and
    // the final Page Up wraps back to Updates.
    const struct {
        Qt::Key key;
        QString title;
    } steps[] = {{Qt::Key_PageDown, "General"}, {Qt::Key_PageDown, "Updates"}, {Qt::Key_PageUp, "General"},
                 {Qt::Key_PageUp, "Updates"}};
    for (const auto& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key, Qt::ControlModifier);
        EXPECT_EQ(window->windowTitle(), step.title);
    }
    Close(window);

    // With the Debug pane offered, it is one of the stops (the window opens
    // on Updates, the pane it was closed on).
    Startup::CachedDebugMode = true;
    window = Open();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_EQ(window->windowTitle(), "Updates");
    // The same key on Updates led to General above; now Debug comes between them.
    QTest::keyClick(window, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(window->windowTitle(), "Debug");
    EXPECT_TRUE(window->xToolbar()->GetButtonPushed("btnDebug"));
}

// The window handles Closing (it saves the pane shown); its Opening only opens
// the panes with it, as the framework does, and is no event of the window. The
// Debug pane handles Opening, where it loads its settings.
TEST_F(PreferencesTest, TheWindowAndTheDebugPaneAnswerForTheirOwnHandlers)
{
    // Never opened, so only the answers about handlers are tested. The pane belongs to this window
    // and is valid only as long as it lives.
    wndPreferences window;
    ccDebugSettings* pane = window.ccDebugSettings1();
    // Each row gives a handled event, the same name in other letter case, and names that must be
    // denied. Opening and Closing swap roles between the rows, so an answer given for the wrong
    // object shows up.
    const EventTableRow rows[] = {
        {"wndPreferences", [&](const QString& e) { return window.IsEventImplemented(e); }, "Closing", "CLOSING",
         {"Opening", "Activated"}},
        {"ccDebugSettings", [&](const QString& e) { return pane->IsEventImplemented(e); }, "Opening", "opening",
         {"Resized", "Closing"}},
    };
    for (const EventTableRow& row : rows)
        ExpectEventAnswers(row);
}
