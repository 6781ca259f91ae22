/*
 * Tests how the Window menu mirrors the open windows. The fixture fills the shared main menu model
 * with fixed entries, and the tests open real windows. WindowMenuCreate then rebuilds the window
 * items after the fixed entries, and WindowMenuEnable refreshes state and titles of the items
 * already there without adding or removing any. A change in the set of windows therefore shows
 * only after another WindowMenuCreate.
 */
#include "ui/MenuItem_Window.h"
#include "ui/MenuModel.h"
#include "ui/WindowHelpers.h"
#include "ui/WindowTVL.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace CoreBasicUI;

namespace {

class WindowMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These callbacks replace process-wide behaviour, so TearDown passes empty ones to undo
        // it.
        WindowTVL::SetActivationForTests([] { return true; }, [] {});
        MenuModel& m = MenuModel::Main();
        // The model is shared by the whole process, so entries left from elsewhere would upset the
        // counts and lookups.
        m.Clear();
        MenuModelItem* window = m.AddMenu("WindowMenu", "&Window");
        window->AddChild("WindowMinimize", "Mi&nimize", QKeySequence("Ctrl+M"));
        window->AddChild("WindowZoom", "Zoom");
        window->AddSeparator("WindowDivider1");
        window->AddChild("WindowBringAlltoFront", "Bring All to Front");
        window->AddSeparator("WindowDivider4");
        MenuModelItem* help = m.AddMenu("HelpMenu", "&Help");
        help->AddChild("HelpDebugLog", "Debug Log");
        m.AddMenu("EditMenu", "&Edit")->AddChild("EditPreferences", "Preferences\u2026");
        // These start disabled so that finding them enabled later proves that WindowMenuEnable did
        // it.
        for (const char* name : {"WindowBringAlltoFront", "HelpDebugLog", "EditPreferences"})
            m.Find(name)->SetEnabled(false);
    }
    void TearDown() override
    {
        // The windows have no parent and the tests don't keep them, so whatever is still open is
        // freed here.
        for (WindowTVL* w : WindowTVL::OpenWindowsTVL())
            delete w;
        MenuModel::Main().Clear();
        WindowTVL::SetActivationForTests({}, {});
    }

    WindowTVL* open(const QString& title, WindowTVL::FrameType frame = WindowTVL::FrameType::Document)
    {
        auto* w = new WindowTVL;
        w->setWindowTitle(title);
        w->SetFrameTypeTVL(frame);
        w->Show(QString(), false);
        return w;
    }
    static QList<MenuItem_Window*> windowItems()
    {
        // The cast leaves out the fixed entries and separators, and the result keeps the menu's
        // order.
        QList<MenuItem_Window*> items;
        for (MenuModelItem* child : MenuModel::Main().Find("WindowMenu")->Children())
            if (auto* item = qobject_cast<MenuItem_Window*>(child))
                items << item;
        return items;
    }
};

} // namespace

TEST_F(WindowMenuTest, OnlyVisibleListedDocumentWindowsGetItemsAfterTheFixedOnes)
{
    WindowTVL* a = open("Game");
    WindowTVL* b = open("Game"); // same title: told apart by their windows
    open("Floating", WindowTVL::FrameType::Floating);
    open("Dialog", WindowTVL::FrameType::MovableModal);
    open("Hidden")->hide();
    // Hiding and excluding happen after the window was shown, so both must be looked up when the
    // menu is built.
    open("Excluded")->IncludeInWindowMenu = false;
    WindowMenuCreate();
    WindowMenuCreate(); // a rebuild replaces, never adds
    const auto items = windowItems();
    ASSERT_EQ(items.size(), 2);
    // Five fixed entries, separators included, take indices 0 to 4; two window items make 7, the
    // first at index 5.
    EXPECT_EQ(MenuModel::Main().Find("WindowMenu")->ChildCount(), 7);
    EXPECT_EQ(MenuModel::Main().Find("WindowMenu")->ChildAt(5), items.at(0));
    // A set is compared because no window was activated and the order isn't part of this test.
    QSet<WindowTVL*> windows{items.at(0)->Window(), items.at(1)->Window()};
    EXPECT_EQ(windows, (QSet<WindowTVL*>{a, b}));
    for (MenuItem_Window* item : items) {
        // New items start disabled and opt out of automatic enabling; WindowMenuEnable is what
        // turns them on.
        EXPECT_FALSE(item->Enabled());
        EXPECT_FALSE(item->AutoEnabled());
        EXPECT_EQ(item->Text(), "Game");
    }
}

TEST_F(WindowMenuTest, UpdateEnablesChecksTheFrontWindowAndRefreshesTitles)
{
    WindowTVL* back = open("Back");
    WindowTVL* front = open("Front");
    // The window must be active before the menu is built, because the order of the items is fixed
    // at that point.
    QApplication::setActiveWindow(front);
    WindowMenuCreate();
    ASSERT_EQ(windowItems().size(), 2);
    EXPECT_EQ(windowItems().at(0)->Window(), front); // front-most first
    front->setWindowTitle("Front & renamed");
    WindowMenuEnable();
    for (MenuItem_Window* item : windowItems()) {
        EXPECT_TRUE(item->Enabled());
        EXPECT_EQ(item->Checked(), item->Window() == front);
    }
    // A single ampersand in menu text marks a shortcut letter, so one from a title has to be
    // doubled to show as itself.
    EXPECT_EQ(windowItems().at(0)->Text(), "Front && renamed");
    EXPECT_TRUE(MenuModel::Main().Find("WindowBringAlltoFront")->Enabled());

    // A window that went away keeps its stale item until the next rebuild.
    delete back;
    // One item now refers to a deleted window, and the update has to cope with that.
    WindowMenuEnable();
    EXPECT_EQ(windowItems().size(), 2);
    WindowMenuCreate();
    EXPECT_EQ(windowItems().size(), 1);
}

TEST_F(WindowMenuTest, UpdateWithNoWindowsStillEnablesTheFixedItems)
{
    WindowMenuEnable();
    for (const char* name : {"WindowBringAlltoFront", "HelpDebugLog", "EditPreferences"})
        EXPECT_TRUE(MenuModel::Main().Find(name)->Enabled()) << name;
    EXPECT_TRUE(windowItems().isEmpty());
}

TEST_F(WindowMenuTest, RemoveMenuItemRemovesOnlyThatItem)
{
    MenuModelItem* help = MenuModel::Main().Find("HelpMenu");
    MenuModelItem* extra = help->AddChild("HelpExtra", "Extra");
    help->AddChild("HelpExtraTwin", "Extra"); // looks the same, is another item
    // The item is matched by identity, so the twin with the same text must survive.
    RemoveMenuItemTVL(help, extra);
    EXPECT_EQ(MenuModel::Main().Find("HelpExtra"), nullptr);
    EXPECT_NE(MenuModel::Main().Find("HelpExtraTwin"), nullptr);
    RemoveMenuItemTVL(help, MenuModel::Main().Find("EditPreferences")); // not a child: nothing happens
    EXPECT_NE(MenuModel::Main().Find("EditPreferences"), nullptr);
}
