/*
 * Checks how a window's position, size, toolbar state and last panel are stored as one dictionary
 * per window and read back as WindowPrefs. Values go in through SetPrefsValue with a fake window
 * and toolbar, and the tests look both at the struct and at the raw dictionary, because a missing
 * entry and a stored default read the same in the struct. The preferences must be loaded before
 * stored values can be read.
 */
#include "PrefsTestFixture.h"

#include "ui/ControlInterfacesTVL.h"
#include "ui/WindowTVL.h"

using namespace CoreBasicUI;

namespace {

// Its starting values (hidden, mode 2, size 0) all differ from the defaults in expectDefaults
// (visible, 1, 1), so a test can tell a stored value from a fallback.
class FakeToolbar : public QWidget, public WindowToolbarTVL {
public:
    using QWidget::QWidget;
    bool Visible() const override { return visible; }
    void SetVisible(bool v) override { visible = v; }
    bool IsCustomizable() const override { return false; }
    void ShowCustomizationSheet() override {}
    int ViewMode() const override { return mode; }
    void SetViewMode(int m) override { mode = m; }
    int ViewSize() const override { return size; }
    void SetViewSize(int s) override { size = s; }
    bool visible = false;
    int mode = 2;
    int size = 0;
};

// Lets a test switch the minimised state and the toolbar directly, without a window manager. The
// toolbar is not owned here and starts as null, meaning none.
class ToolbarWindow : public WindowTVL {
public:
    WindowToolbarTVL* GetToolbarTVL() const override { return toolbar; }
    bool IsMinimizedTVL() const override { return minimized; }
    WindowToolbarTVL* toolbar = nullptr;
    bool minimized = false;
};

// Missing geometry reads as empty text, not as 0, which would be a real position.
void expectDefaults(const WindowPrefs& p)
{
    EXPECT_EQ(p.Top, "");
    EXPECT_EQ(p.Left, "");
    EXPECT_EQ(p.Width, "");
    EXPECT_EQ(p.Height, "");
    EXPECT_EQ(p.ToolbarViewSize, 1);
    EXPECT_EQ(p.ToolbarViewMode, 1);
    EXPECT_TRUE(p.ToolbarVisible);
    EXPECT_EQ(p.LastPanel, 0);
}

} // namespace

TEST_F(PrefsTest, WindowDictionaryDefaults)
{
    writeDomainFile({{"WindowPreferences", PlistValue(PlistValue::Dictionary{{"LastPanel", PlistValue(2)}})},
                     {"WindowText", PlistValue("not a dictionary")}});
    expectDefaults(GetPrefsWindowValue("WindowPreferences")); // not loaded: the store is not read
    CorePreferences::Load();
    EXPECT_EQ(GetPrefsWindowValue("WindowPreferences").LastPanel, 2);
    expectDefaults(GetPrefsWindowValue("WindowDebugLog"));
    // A stored value of the wrong type counts as no dictionary at all.
    expectDefaults(GetPrefsWindowValue("WindowText"));
}

TEST_F(PrefsTest, WindowDictionaryWrittenAndReadBack)
{
    CorePreferences::Load();
    ToolbarWindow window;
    window.setGeometry(-20, 40, 800, 500);
    SetPrefsValue(&window, "WindowPreferences", 2);
    WindowPrefs p = GetPrefsWindowValue("WindowPreferences");
    EXPECT_EQ(p.Left, "-20");
    EXPECT_EQ(p.Width, "800");
    EXPECT_EQ(p.Height, "500");
    // Top is compared with what the window reports, not with the 40 given to setGeometry.
    EXPECT_EQ(p.Top, QString::number(window.Top()));
    EXPECT_EQ(p.LastPanel, 2);
    EXPECT_EQ(p.ToolbarViewMode, 1); // no toolbar: the entries are left out
    EXPECT_FALSE(CorePreferences::GetPrefsDictionaryValue("WindowPreferences")->contains("ToolbarViewMode"));

    // Pane 0 and a toolbar: LastPanel goes, the toolbar's current values come.
    FakeToolbar toolbar;
    window.toolbar = &toolbar;
    SetPrefsValue(&window, "WindowPreferences", 0);
    p = GetPrefsWindowValue("WindowPreferences");
    EXPECT_EQ(p.LastPanel, 0);
    // Panel 0 is also what a missing entry reads as, so leaving the key out loses nothing.
    EXPECT_FALSE(CorePreferences::GetPrefsDictionaryValue("WindowPreferences")->contains("LastPanel"));
    EXPECT_EQ(p.ToolbarViewMode, 2);
    EXPECT_EQ(p.ToolbarViewSize, 0);
    EXPECT_FALSE(p.ToolbarVisible);

    // Minimised: the geometry of the last ordinary write is kept.
    window.minimized = true;
    window.setGeometry(300, 300, 200, 200);
    // Only the geometry is frozen while minimised: the toolbar mode still moves from 2 to 3 and
    // the panel from 0 to 1.
    toolbar.mode = 3;
    SetPrefsValue(&window, "WindowPreferences", 1);
    p = GetPrefsWindowValue("WindowPreferences");
    EXPECT_EQ(p.Left, "-20");
    EXPECT_EQ(p.Width, "800");
    EXPECT_EQ(p.ToolbarViewMode, 3);
    EXPECT_EQ(p.LastPanel, 1);

    SetPrefsValue(nullptr, "WindowPreferences", 5); // no window: nothing stored
    EXPECT_EQ(GetPrefsWindowValue("WindowPreferences").LastPanel, 1);
}

TEST_F(PrefsTest, MinimisedWindowWithoutEarlierWriteStoresEmptyGeometry)
{
    CorePreferences::Load();
    ToolbarWindow window;
    window.minimized = true;
    SetPrefsValue(&window, "WindowPreferences", 0);
    const auto dict = CorePreferences::GetPrefsDictionaryValue("WindowPreferences");
    ASSERT_TRUE(dict.has_value());
    // The key is present with empty text, since there is no earlier geometry to keep; reading it
    // back gives the same result as no entry.
    EXPECT_EQ(dict->value("Width"), QVariant(QString()));
    expectDefaults(GetPrefsWindowValue("WindowPreferences"));
}
