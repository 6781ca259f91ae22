/*
 * Covers the window list in the Window menu and the helpers that append items to an extension
 * menu. Shown windows appear as MenuItem_Window children of the menu, and triggering one brings
 * its window back. The fixture works on the shared MenuModel::Main(), so it clears the model
 * before and after a test; the ExtensionMenu test builds a model of its own and needs no fixture.
 */
#include "support/QStringPrinter.h"

#include "core/CoreBasicUI.h"
#include "ui/ExtensionMenu.h"
#include "ui/MenuItem_Window.h"
#include "ui/MenuModel.h"
#include "ui/WindowTVL.h"

#include <QMenuBar>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

class MenuItemWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MenuModel::Main().Clear();
        windowMenu = MenuModel::Main().AddMenu(QStringLiteral("WindowMenu"), QStringLiteral("&Window"));
        windowMenu->AddChild(QStringLiteral("WindowMinimize"), QStringLiteral("Mi&nimize"));
        // The application's menu update enables the window entries.
        MenuModel::Main().AddRefreshHook([](QWidget*) { CoreBasicUI::WindowMenuEnable(); });
        // Both activation hooks are replaced, so the result does not hang on whether the desktop
        // lets a test window come to the front.
        WindowTVL::SetActivationForTests([] { return true; }, [] {});
    }
    void TearDown() override
    {
        WindowTVL::SetActivationForTests({}, {});
        // Tests create their windows with a bare new and leave them; this loop frees those still
        // open, before the model is cleared.
        for (WindowTVL* window : WindowTVL::OpenWindowsTVL())
            delete window;
        MenuModel::Main().Clear();
    }

    QList<MenuItem_Window*> Items() const
    {
        QList<MenuItem_Window*> items;
        for (MenuModelItem* child : windowMenu->Children()) {
            // The menu also holds ordinary entries such as WindowMinimize; the cast keeps just the
            // window items.
            if (auto* item = dynamic_cast<MenuItem_Window*>(child))
                items << item;
        }
        return items;
    }

    MenuModelItem* windowMenu = nullptr;
};

} // namespace

TEST_F(MenuItemWindowTest, TheWindowMenuListsWindowsAndRaisesTheChosenOne)
{
    auto* front = new WindowTVL;
    front->setWindowTitle(QStringLiteral("Front"));
    auto* behind = new WindowTVL;
    behind->setWindowTitle(QStringLiteral("Behind"));
    auto* hidden = new WindowTVL;
    // This has to be set before show(), because showing a window is what puts it in the list.
    hidden->IncludeInWindowMenu = false;
    behind->show();
    front->show();
    hidden->show();

    // The windows list themselves as they are shown.
    const QList<MenuItem_Window*> items = Items();
    ASSERT_EQ(items.size(), 2);
    QStringList texts{items.at(0)->Text(), items.at(1)->Text()};
    // Sorting takes the list's order out of the comparison; just its contents matter here.
    texts.sort();
    EXPECT_EQ(texts.join(','), QStringLiteral("Behind,Front"));

    // Minimising may rebuild the list: take the item as the menu shows it then.
    behind->showMinimized();
    CoreBasicUI::WindowMenuEnable();
    MenuItem_Window* behindItem = nullptr;
    for (MenuItem_Window* item : Items()) {
        if (item->Window() == behind)
            behindItem = item;
    }
    ASSERT_NE(behindItem, nullptr);
    // The front window is the other one, so the item has to act on the window it stands for and
    // not on the one passed in.
    EXPECT_TRUE(MenuModel::Main().Trigger(behindItem, front));
    EXPECT_FALSE(behind->isMinimized());
    EXPECT_TRUE(behind->isVisible());
}

TEST_F(MenuItemWindowTest, AnItemOfAClosedWindowDoesNothing)
{
    QPointer<WindowTVL> window = new WindowTVL;
    window->show();
    // The item is held by the test and not by the menu, so it outlives the window, as an item in a
    // menu not yet rebuilt might.
    auto item = std::make_unique<MenuItem_Window>(QStringLiteral("Gone"), window);
    window->close();
    // Two stages are checked: first the window is closed, then its object is gone and the QPointer
    // is null. The item returns false in both, meaning that it did not handle the choice.
    EXPECT_FALSE(item->Event_MenuItemSelected());
    delete window.data();
    EXPECT_FALSE(item->Event_MenuItemSelected());
}

TEST(ExtensionMenu, AppendAndSeparatorGoAfterTheExistingChildren)
{
    MenuModel model;
    MenuModelItem* help = model.AddMenu(QStringLiteral("HelpMenu"), QStringLiteral("Help"));
    help->AddChild(QStringLiteral("HelpAbout"), QStringLiteral("About"));
    ExtensionMenu::AddSeparatorTVL(help);
    QImage icon2x(32, 32, QImage::Format_ARGB32);
    icon2x.fill(Qt::red);
    MenuModelItem* item = ExtensionMenu::AppendTVL(help, QStringLiteral("Other App"), QStringLiteral("com.example"),
                                                   true, PictureTVL(QImage(), icon2x));
    ASSERT_EQ(help->ChildCount(), 3);
    // Appending keeps the order of the calls: About at 0, the separator at 1, the new item at 2.
    const MenuModelItem* separator = help->ChildAt(1);
    EXPECT_TRUE(separator->IsSeparator());
    EXPECT_FALSE(separator->Enabled());
    EXPECT_FALSE(separator->AutoEnabled());
    EXPECT_EQ(help->ChildAt(2), item);
    EXPECT_EQ(item->Tag().toString(), QStringLiteral("com.example"));
    // An item appended without an index reports -1; the last call below passes 4 and gets 4 back.
    EXPECT_EQ(item->Index(), -1);
    ASSERT_FALSE(item->Icon().isNull());
    // The 1x half is a null image, so the icon's first size is that of the 2x half, 32 by 32.
    EXPECT_EQ(item->Icon().availableSizes().value(0), QSize(32, 32));

    // An empty picture takes the icon away instead of leaving the old one.
    ExtensionMenu::IconTVL(item, PictureTVL());
    EXPECT_TRUE(item->Icon().isNull());
    MenuModelItem* indexed = ExtensionMenu::AppendTVL(help, QStringLiteral("x"), {}, false, PictureTVL(), false,
                                                      QString(), true, 4);
    EXPECT_EQ(indexed->Index(), 4);
    EXPECT_FALSE(indexed->Enabled());
}
