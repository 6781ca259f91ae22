/*
 * Checks the record of stored window settings: first one that has just been built, then one read
 * back by name after a window's geometry and panel number were written. The second test resets and
 * reloads the shared preferences before it starts and resets them again at its end.
 */
#include "support/QStringPrinter.h"

#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "support/PrivateConfigFolder.h"
#include "ui/WindowPrefs.h"
#include "ui/WindowTVL.h"


#include <gtest/gtest.h>

#include <memory>

TEST(WindowPrefs, ANewRecordIsEmpty)
{
    const WindowPrefs prefs;
    EXPECT_TRUE(prefs.Top.isEmpty() && prefs.Left.isEmpty() && prefs.Width.isEmpty() && prefs.Height.isEmpty());
    EXPECT_FALSE(prefs.ToolbarVisible);
    EXPECT_EQ(prefs.ToolbarViewMode, 0);
    EXPECT_EQ(prefs.LastPanel, 0);
    EXPECT_EQ(prefs.ToolbarViewSize, 0);
}

TEST(WindowPrefs, ReadBackFromAStoredWindowDictionaryWithoutMovingTheWindow)
{
    const PrivateConfigFolder config;
    CorePreferences::ResetForTests();
    CorePreferences::Load();

    auto window = std::make_unique<WindowTVL>();
    window->setGeometry(120, 140, 360, 280);
    CoreBasicUI::SetPrefsValue(window.get(), QStringLiteral("WindowPrefsTest"), 2);
    // Moved after storing, so the expected 140, 120, 360 and 280 can only come from the
    // dictionary, not from the live window.
    window->setGeometry(10, 30, 200, 150);

    const WindowPrefs prefs = CoreBasicUI::GetPrefsWindowValue(QStringLiteral("WindowPrefsTest"));
    EXPECT_EQ(prefs.Top, QStringLiteral("140"));
    EXPECT_EQ(prefs.Left, QStringLiteral("120"));
    EXPECT_EQ(prefs.Width, QStringLiteral("360"));
    EXPECT_EQ(prefs.Height, QStringLiteral("280"));
    EXPECT_EQ(prefs.LastPanel, 2);
    EXPECT_EQ(window->geometry(), QRect(10, 30, 200, 150));

    CorePreferences::ResetForTests();
}
