/*
 * Drives a window's toolbar commands and the menu refresh that goes with them, using toolbars that
 * merely record what they are told. Each test starts from a newly filled menu model and a window
 * holding two such toolbars. A command changes the toolbar's fields, while item texts, check marks
 * and enabled states are compared after Event_MenuBarSelected, which carries the toolbar's state
 * into the model. The model is shared by the whole program, so it is emptied both before and after
 * a test.
 */
#include "support/QStringPrinter.h"
#include "ui/ControlInterfacesTVL.h"
#include "ui/MenuModel.h"
#include "ui/WindowTVL.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Being both a widget and a toolbar interface, it can sit in the window's layout, where
// GetToolbarTVL finds it. The public fields let a test set a state or read what a command wrote
// without calling the setters.
class FakeToolbar : public QWidget, public WindowToolbarTVL
{
public:
    using QWidget::QWidget;
    bool visible = true;
    bool customizable = true;
    int mode = 0;
    int size = 0;
    int sheets = 0;

    bool Visible() const override { return visible; }
    void SetVisible(bool v) override { visible = v; }
    bool IsCustomizable() const override { return customizable; }
    void ShowCustomizationSheet() override { ++sheets; }
    int ViewMode() const override { return mode; }
    void SetViewMode(int m) override { mode = m; }
    int ViewSize() const override { return size; }
    void SetViewSize(int s) override { size = s; }
};

const char* const kItems[] = {"WindowMinimize",       "WindowZoom",       "FileClose",
                              "ViewHideShowToolbar",  "ViewCustomizeToolbar", "ToolbarViewIcons",
                              "ToolbarViewText",      "ToolbarViewIconsText", "ToolbarViewSmall"};

class WindowMenuCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MenuModel& model = MenuModel::Main();
        model.Clear();
        MenuModelItem* menu = model.AddMenu(QStringLiteral("Menu"), QStringLiteral("Menu"));
        for (const char* name : kItems)
            menu->AddChild(QLatin1String(name), QLatin1String(name))->SetAutoEnabled(false);
        Item("ViewHideShowToolbar")->SetText(QStringLiteral("Show Toolbar"));
        window = new WindowTVL;
        auto* central = new QWidget(window);
        auto* layout = new QVBoxLayout(central);
        layout->addWidget(new QWidget(central)); // a control before the toolbar
        toolbar = new FakeToolbar(central);
        layout->addWidget(toolbar);
        // A second toolbar shows that the commands reach only the first one: its mode must still
        // be 0 after the first has changed.
        second = new FakeToolbar(central);
        layout->addWidget(second);
        window->setCentralWidget(central);
    }
    void TearDown() override
    {
        // Takes the central widget and the toolbars with it, as they are its children, so they
        // need no delete of their own.
        delete window;
        MenuModel::Main().Clear();
    }

    // The callers use the result without a check, so the name has to be one of kItems.
    static MenuModelItem* Item(const char* name) { return MenuModel::Main().Find(QLatin1String(name)); }
    // Joins the names in the order of kItems, so an expected text must list them in that order.
    // With nothing checked the result is empty.
    static QString CheckedItems()
    {
        QStringList checked;
        for (const char* name : kItems) {
            if (Item(name)->Checked())
                checked << QLatin1String(name);
        }
        return checked.join(',');
    }

    WindowTVL* window = nullptr;
    FakeToolbar* toolbar = nullptr;
    FakeToolbar* second = nullptr;
};

} // namespace

TEST_F(WindowMenuCommandsTest, UpdateFollowsTheFirstToolbar)
{
    ASSERT_EQ(window->GetToolbarTVL(), toolbar);
    toolbar->visible = false;
    toolbar->mode = 0;
    toolbar->size = 2;
    window->Event_MenuBarSelected();
    EXPECT_EQ(Item("ViewHideShowToolbar")->Text(), QStringLiteral("Show Toolbar"));
    for (const char* name : kItems)
        EXPECT_TRUE(Item(name)->Enabled()) << name;
    // Mode 0 checks the icons-and-text item, and size 2 checks the small item; the two marks are
    // independent.
    EXPECT_EQ(CheckedItems(), QStringLiteral("ToolbarViewIconsText,ToolbarViewSmall"));

    // Choosing the item goes through the window's handler attached by name.
    EXPECT_TRUE(MenuModel::Main().Trigger(QStringLiteral("ViewHideShowToolbar"), window));
    EXPECT_TRUE(toolbar->visible);
    window->Event_MenuBarSelected();
    EXPECT_EQ(Item("ViewHideShowToolbar")->Text(), QStringLiteral("Hide Toolbar"));

    // This sets mode 2, so the mark moves to the icons item, while size 2 keeps the small item
    // checked.
    EXPECT_TRUE(window->_ToolbarViewIcons_Action());
    window->Event_MenuBarSelected();
    EXPECT_EQ(CheckedItems(), QStringLiteral("ToolbarViewIcons,ToolbarViewSmall"));
    EXPECT_EQ(second->mode, 0);
}

TEST_F(WindowMenuCommandsTest, ToolbarCommandsTable)
{
    struct Case
    {
        bool (WindowTVL::*command)();
        int modeBefore, sizeBefore, modeAfter, sizeAfter;
    };
    // The first three rows start from a mode other than the one they expect, so a command that did
    // nothing would fail. The small command switches between sizes: 2 becomes 1, while both 1 and
    // 0 become 2. The mode stays at 1 throughout.
    const Case cases[] = {
        {&WindowTVL::_ToolbarViewIcons_Action, 0, 0, 2, 0},
        {&WindowTVL::_ToolbarViewText_Action, 2, 0, 3, 0},
        {&WindowTVL::_ToolbarViewIconsText_Action, 3, 0, 1, 0},
        {&WindowTVL::_ToolbarViewSmall_Action, 1, 2, 1, 1},
        {&WindowTVL::_ToolbarViewSmall_Action, 1, 1, 1, 2},
        {&WindowTVL::_ToolbarViewSmall_Action, 1, 0, 1, 2},
    };
    for (const Case& c : cases) {
        toolbar->mode = c.modeBefore;
        toolbar->size = c.sizeBefore;
        EXPECT_TRUE((window->*c.command)());
        EXPECT_EQ(toolbar->mode, c.modeAfter);
        EXPECT_EQ(toolbar->size, c.sizeAfter);
    }
    // Customising asks the toolbar whatever it says about customisation.
    toolbar->customizable = false;
    EXPECT_TRUE(window->_ViewCustomizeToolbar_Action());
    EXPECT_EQ(toolbar->sheets, 1);
    window->Event_MenuBarSelected();
    EXPECT_FALSE(Item("ViewCustomizeToolbar")->Enabled());
}

TEST_F(WindowMenuCommandsTest, WithoutToolbarOnlyTheWindowItemsAreEnabled)
{
    // A deleted child leaves its parent's list, so the window's own deletion in TearDown does not
    // touch it again.
    delete toolbar;
    delete second;
    // The mark and the text are set beforehand to show what a refresh without a toolbar does: it
    // clears the mark but leaves the text alone.
    Item("ToolbarViewIcons")->SetChecked(true);
    Item("ViewHideShowToolbar")->SetText(QStringLiteral("Hide Toolbar"));
    window->SetHasCloseBoxTVL(false);
    window->Event_MenuBarSelected();
    EXPECT_TRUE(Item("WindowMinimize")->Enabled());
    EXPECT_TRUE(Item("WindowZoom")->Enabled());
    EXPECT_FALSE(Item("FileClose")->Enabled());
    for (const char* name : {"ViewHideShowToolbar", "ViewCustomizeToolbar", "ToolbarViewIcons", "ToolbarViewText",
                             "ToolbarViewIconsText", "ToolbarViewSmall"})
        EXPECT_FALSE(Item(name)->Enabled()) << name;
    EXPECT_EQ(CheckedItems(), QString());
    EXPECT_EQ(Item("ViewHideShowToolbar")->Text(), QStringLiteral("Hide Toolbar"));
    // Every command still reports itself handled.
    EXPECT_TRUE(window->_ViewHideShowToolbar_Action());
    EXPECT_TRUE(window->_ToolbarViewSmall_Action());
}
