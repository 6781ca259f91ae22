/*
 * Drives the debug settings pane and compares what it shows with what the preference store holds.
 * Most tests open the preferences window, change a control, look at the store, then close and
 * reopen the window to see the value come back. The explanation test builds the pane alone
 * instead. The last test carries typed proxy settings on to an update check, with a local proxy
 * and server listening for any traffic. The fixture gives each test an empty store and collects
 * the message boxes.
 */
#include "PreferencesTestSupport.h"
#include "controls/CrossToolbarTVL.h"
#include "controls/NSToolbarTVL.h"
#include "preferences/ccDebugSettings.h"
#include "support/ConnectProxy.h"
#include "support/TlsFixtureServer.h"
#include "update/LegacyUpdateEngine.h"
#include "update/ccSoftwareUpdate.h"

#include <QTabBar>
#include <QTest>
#include <QToolButton>

namespace {

// Finds a box by its object name at any depth below the pane, and gives nullptr when there is
// none.
CheckboxTVL* Box(ccDebugSettings* pane, const QString& name)
{
    return pane->findChild<CheckboxTVL*>(name);
}

// Goes from the identifier to the toolbar item and on to the button that shows it. A failed
// assertion leaves only this helper, not the test that called it.
void ClickPaneButton(wndPreferences* window, const QString& identifier)
{
    auto* button = qobject_cast<QToolButton*>(
        window->xToolbar()->xMacToolbar->widgetForAction(window->xToolbar()->GetToolbarItemMac(identifier)));
    ASSERT_NE(button, nullptr) << identifier.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

TEST_F(PreferencesTest, EachBoxWritesItsPreferenceAtOnceAndReadsItBack)
{
    // The last field is the value shown while the store has no such key. Two keys do not follow
    // their box's name: chkAppStoreRateHasRated writes HasRated, and chkEnableProxy writes
    // ProxyEnabled.
    struct Case
    {
        const char* box;
        const char* key;
        bool whenMissing;
    };
    const QList<Case> cases = {
        {"chkEnableLiveSearch", "EnableLiveSearch", true},
        {"chkResolveFileLocationsExtensively", "ResolveFileLocationsExtensively", false},
        {"chkWebNoticesCheckDisabled", "WebNoticesCheckDisabled", false},
        {"chkAppStoreRateDontAskAgain", "AppStoreRateDontAskAgain", false},
        {"chkAppStoreRateHasRated", "HasRated", false},
        {"chkShowUnsupportedWarning", "ShowUnsupportedWarning", true},
        {"chkShowDebugMenu", "ShowDebugMenu", false},
        {"chkEnableProxy", "ProxyEnabled", false},
    };
    wndPreferences* window = Open();
    for (const Case& c : cases) {
        CheckboxTVL* box = Box(window->ccDebugSettings1(), QLatin1String(c.box));
        ASSERT_NE(box, nullptr) << c.box;
        EXPECT_EQ(box->Value(), c.whenMissing) << c.box;
        box->click();
        // Reading the value back does not tell a stored value from a default, so the key itself is
        // asked for first. Live search, for example, starts as true without a key and must be
        // stored as false after the click.
        EXPECT_TRUE(Stored(QLatin1String(c.key))) << c.box;
        EXPECT_EQ(CorePreferences::GetPrefsBoolValue(QLatin1String(c.key)), !c.whenMissing) << c.box;
    }
    // Close also runs the deferred deletes, so pointers into the old window must be fetched anew
    // after it.
    Close(window);
    window = Open();
    for (const Case& c : cases)
        EXPECT_EQ(Box(window->ccDebugSettings1(), QLatin1String(c.box))->Value(), !c.whenMissing) << c.box;
}

TEST_F(PreferencesTest, TheProxyBoxEnablesItsFieldsAndEmptiedFieldsRemoveTheirKeys)
{
    wndPreferences* window = Open();
    ccDebugSettings* pane = window->ccDebugSettings1();
    EXPECT_FALSE(pane->txtProxyAddress()->isEnabled());
    EXPECT_FALSE(pane->txtProxyPort()->isEnabled());
    EXPECT_EQ(pane->txtProxyPort()->text(), QStringLiteral("80"));

    pane->chkEnableProxy()->click();
    EXPECT_TRUE(pane->txtProxyAddress()->isEnabled());
    EXPECT_TRUE(pane->txtProxyPort()->isEnabled());
    QTest::keyClicks(pane->txtProxyAddress(), QStringLiteral("proxy.example"));
    // Emptying the field also makes room for the typing below, which would otherwise be added to
    // the "80" shown.
    pane->txtProxyPort()->clear();
    EXPECT_FALSE(Stored(QStringLiteral("ProxyPort")));
    // The field drops the "x" and keeps the digits, so "81x28" is stored as "8128".
    QTest::keyClicks(pane->txtProxyPort(), QStringLiteral("81x28"));
    EXPECT_EQ(CorePreferences::GetPrefsStrValue(QStringLiteral("ProxyAddress")), QStringLiteral("proxy.example"));
    EXPECT_EQ(CorePreferences::GetPrefsStrValue(QStringLiteral("ProxyPort")), QStringLiteral("8128"));

    // Switching the proxy off only disables the fields: their texts and stored values stay, as the
    // reopened window shows.
    pane->chkEnableProxy()->click();
    EXPECT_FALSE(pane->txtProxyAddress()->isEnabled());
    EXPECT_FALSE(CorePreferences::GetPrefsBoolValue(QStringLiteral("ProxyEnabled")));
    EXPECT_EQ(pane->txtProxyAddress()->text(), QStringLiteral("proxy.example"));
    Close(window);

    window = Open();
    pane = window->ccDebugSettings1();
    EXPECT_EQ(pane->txtProxyPort()->text(), QStringLiteral("8128"));
    pane->chkEnableProxy()->click();
    pane->txtProxyAddress()->clear();
    pane->txtProxyPort()->clear();
    EXPECT_FALSE(Stored(QStringLiteral("ProxyAddress")));
    EXPECT_FALSE(Stored(QStringLiteral("ProxyPort")));
    Close(window);

    // With the proxy on and both keys gone, the window must open with its fields enabled without a
    // click, the address empty and the port back at 80.
    CorePreferences::SetPrefsValue(QStringLiteral("ProxyEnabled"), true);
    window = Open();
    pane = window->ccDebugSettings1();
    EXPECT_TRUE(pane->txtProxyAddress()->isEnabled());
    EXPECT_TRUE(pane->txtProxyAddress()->text().isEmpty());
    EXPECT_EQ(pane->txtProxyPort()->text(), QStringLiteral("80"));
    Close(window);

    // A stored port that is no number shows as 80.
    CorePreferences::SetPrefsValue(QStringLiteral("ProxyPort"), QStringLiteral("port"));
    window = Open();
    EXPECT_EQ(window->ccDebugSettings1()->txtProxyPort()->text(), QStringLiteral("80"));
}

TEST_F(PreferencesTest, EachExplanationShowsItsOwnText)
{
    // Without a window around it, the pane shows only what its construction sets up. The live
    // search box is therefore still unticked, though it opens ticked on an empty store.
    ccDebugSettings pane;
    const QStringList tabs = {"General", "App Store", "Errors", "Debugging", "Web"};
    for (int i = 0; i < tabs.size(); ++i)
        EXPECT_EQ(pane.tabAdvanced()->tabText(i), tabs.at(i));
    EXPECT_EQ(pane.chkEnableLiveSearch()->text(), QStringLiteral("Live search"));
    EXPECT_EQ(pane.chkWebNoticesCheckDisabled()->text(), QStringLiteral("Disable checking for web notices"));
    EXPECT_EQ(pane.lblSmallInfo(0)->text(), ccDebugSettings::GUIText(QStringLiteral("kGUI_LiveSearchHelp")));
    EXPECT_TRUE(pane.lblSmallInfo(0)->text().startsWith(QStringLiteral("When searching a list")));
    EXPECT_EQ(pane.lblSmallInfo(13)->height(), 42);
    EXPECT_TRUE(pane.lblSmallInfo(14)->text().startsWith(QStringLiteral("Used when checking for web notices")));
    EXPECT_EQ(pane.lblBigInfo(2)->text(), QStringLiteral("Address:"));
    EXPECT_EQ(pane.lblBigInfo(3)->text(), QStringLiteral("Port:"));
    // The label numbers have gaps, and an unused number gives nullptr.
    EXPECT_EQ(pane.lblSmallInfo(4), nullptr);
    // Each explanation lies under its own box, on the same page.
    EXPECT_EQ(pane.lblSmallInfo(0)->parentWidget(), pane.chkEnableLiveSearch()->parentWidget());
    // QRect::bottom() is the last row inside the box, so 1 leads to the first row below it and 4
    // is the gap. A box at y 10 with height 20 has bottom 29, which puts the label at 34.
    EXPECT_EQ(pane.lblSmallInfo(0)->y(), pane.chkEnableLiveSearch()->geometry().bottom() + 1 + 4);
    EXPECT_EQ(pane.lblSmallInfo(13)->parentWidget(), pane.chkShowDebugMenu()->parentWidget());
    // Before opening nothing is filled in.
    EXPECT_FALSE(pane.chkEnableLiveSearch()->Value());
    EXPECT_FALSE(pane.txtProxyPort()->isEnabled());
    EXPECT_EQ(pane.txtProxyPort()->maxLength(), 6);
}

// A proxy address typed with a scheme in the Web tab, as a player may write
// it, is refused by the next check asked for in the Updates pane: its box
// says what is wrong, and nothing goes to the proxy or the server.
TEST_F(PreferencesTest, AProxyAddressWithASchemeIsRefusedByTheNextCheck)
{
    ConnectProxy proxy;
    ASSERT_TRUE(proxy.Start());
    TlsFixtureServer server;
    ASSERT_TRUE(server.Start()) << server.ErrorString().toStdString();
    CorePreferences::SetPrefsValue(CoreWhiteLabel::kServerBaseURLKey, server.BaseUrl());
    CoreBasicUI::SetInternetConnectionForTests(true);
    CoreWhiteLabel::InstallUpdateServices();
    // The application owns the engine, which would outlive the test. The QPointer turns null if
    // the engine is deleted elsewhere, so the delete in Restore then does nothing.
    QPointer<LegacyUpdateEngine> engine = new LegacyUpdateEngine(qApp);
    CoreBasicUI::xUpdateChecker = engine;
    // The destructor undoes the global settings on every way out, failed assertions included.
    // Declared after the proxy, the server and the engine pointer, it runs while all three still
    // exist.
    struct Restore {
        QPointer<LegacyUpdateEngine>& engine;
        ~Restore()
        {
            delete engine.data();
            CoreBasicUI::xUpdateChecker = nullptr;
            CoreBasicUI::Services() = CoreBasicUI::EntryPointServices();
            CoreBasicUI::SetInternetConnectionForTests(std::nullopt);
        }
    } restore {engine};

    Startup::CachedDebugMode = true;
    wndPreferences* window = Open();
    ASSERT_NE(window, nullptr);
    ClickPaneButton(window, QStringLiteral("btnDebug"));
    ccDebugSettings* pane = window->ccDebugSettings1();
    QTabBar* tabs = pane->tabAdvanced()->tabBar();
    int web = 0;
    while (web < tabs->count() && tabs->tabText(web) != QStringLiteral("Web"))
        ++web;
    // If no tab carries the caption, the loop ends with web equal to the count, and the test stops
    // here before it asks for that tab's rectangle.
    ASSERT_LT(web, tabs->count());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(web).center());
    CheckboxTVL* enable = pane->chkEnableProxy();
    // Aims near the left edge, since the widget's centre, where mouseClick goes by default, can
    // lie beyond the caption of a wide box.
    QTest::mouseClick(enable, Qt::LeftButton, {}, QPoint(8, enable->height() / 2));
    ASSERT_TRUE(pane->txtProxyAddress()->isEnabled());
    QTest::mouseClick(pane->txtProxyAddress(), Qt::LeftButton);
    QTest::keyClicks(pane->txtProxyAddress(), QStringLiteral("socks5://127.0.0.1"));
    QTest::mouseClick(pane->txtProxyPort(), Qt::LeftButton);
    // Selects the "80" already shown so that the typed port replaces it. Added behind it, 54321
    // would make 8054321, which the field's limit of 6 characters would also cut.
    QTest::keyClick(pane->txtProxyPort(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(pane->txtProxyPort(), QString::number(proxy.Port()));

    // The window stays open: the fields wrote their values while they were typed, so the check
    // already finds them in the store.
    ClickPaneButton(window, QStringLiteral("btnSoftwareUpdate"));
    QTest::mouseClick(window->ccSoftwareUpdate1()->btnUpdateCheck(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, 10000));
    EXPECT_EQ(messages, QStringList {"Error: The proxy address in the preferences (\"socks5://127.0.0.1\") was refused: "
                                     "give only the proxy's host name or IP address there, and its port under Port."});
    // The wait is meant to run out: it ends early only if the proxy accepts a connection or the
    // server gets a request, and either fails the test.
    EXPECT_FALSE(QTest::qWaitFor([&] { return proxy.Accepted() > 0 || !server.Requests().isEmpty(); }, 500));
}
