#include "PreferencesTestSupport.h"
#include "preferences/ccDebugSettings.h"

#include <QTest>

namespace {

CheckboxTVL* Box(ccDebugSettings* pane, const QString& name)
{
    return pane->findChild<CheckboxTVL*>(name);
}

} // namespace

TEST_F(PreferencesTest, EachBoxWritesItsPreferenceAtOnceAndReadsItBack)
{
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
        EXPECT_TRUE(Stored(QLatin1String(c.key))) << c.box;
        EXPECT_EQ(CorePreferences::GetPrefsBoolValue(QLatin1String(c.key)), !c.whenMissing) << c.box;
    }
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
    pane->txtProxyPort()->clear();
    EXPECT_FALSE(Stored(QStringLiteral("ProxyPort")));
    QTest::keyClicks(pane->txtProxyPort(), QStringLiteral("81x28"));
    EXPECT_EQ(CorePreferences::GetPrefsStrValue(QStringLiteral("ProxyAddress")), QStringLiteral("proxy.example"));
    EXPECT_EQ(CorePreferences::GetPrefsStrValue(QStringLiteral("ProxyPort")), QStringLiteral("8128"));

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
    EXPECT_EQ(pane.lblSmallInfo(4), nullptr);
    // Each explanation lies under its own box, on the same page.
    EXPECT_EQ(pane.lblSmallInfo(0)->parentWidget(), pane.chkEnableLiveSearch()->parentWidget());
    EXPECT_EQ(pane.lblSmallInfo(0)->y(), pane.chkEnableLiveSearch()->geometry().bottom() + 1 + 4);
    EXPECT_EQ(pane.lblSmallInfo(13)->parentWidget(), pane.chkShowDebugMenu()->parentWidget());
    // Before opening nothing is filled in.
    EXPECT_FALSE(pane.chkEnableLiveSearch()->Value());
    EXPECT_FALSE(pane.txtProxyPort()->isEnabled());
    EXPECT_EQ(pane.txtProxyPort()->maxLength(), 6);
}
