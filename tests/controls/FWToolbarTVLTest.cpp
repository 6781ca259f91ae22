#include "ControlsTestSupport.h"
#include "controls/CrossToolbarTVL.h"
#include "controls/FWToolbarTVL.h"

#include <QMainWindow>

#include <gtest/gtest.h>

namespace {

class RecordingInterface : public ButtonInterfaceTVL
{
public:
    void ButtonPressed(const QString& name) override { pressed.append(name); }
    void MenuItemSelected(const FWToolbarButtonTVL& toolbarItem, QAction* menuItem) override
    {
        Q_UNUSED(menuItem);
        menus.append(toolbarItem.Name);
    }
    QStringList pressed;
    QStringList menus;
};

} // namespace

TEST(FWToolbarTVLTest, RecordsBecomeButtons)
{
    QMainWindow window;
    CrossToolbarTVL control(&window);
    auto* toolbar = new FWToolbarTVL(&window);
    struct Case
    {
        QString caption;
        int style;
        bool pressed;
        QString expectedCaption;
        int expectedStyle;
        bool expectedPressed;
    };
    const QList<Case> cases = {
        {"Fish & Chips", 0, true, "Fish && Chips", 0, false}, // a push button keeps Pressed off
        {"A && B", 2, true, "A &&&& B", 2, true},
        {"Plain", 2, false, "Plain", 2, false},
        {"", 1, false, "", 5, false}, // a separator shows as a space
        {"", 3, false, "", 3, false},
    };
    for (const Case& c : cases) {
        toolbar->AddItemTVL(control, CrossToolbarItemTVL(QStringLiteral("id"), c.caption, 3, std::nullopt,
                                                         std::nullopt, c.style, true, c.pressed));
    }
    ASSERT_EQ(toolbar->Buttons().size(), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        const FWToolbarButtonTVL* button = toolbar->Buttons().at(i);
        EXPECT_EQ(button->Caption, cases.at(i).expectedCaption) << i;
        EXPECT_EQ(button->ButtonStyle, cases.at(i).expectedStyle) << i;
        EXPECT_EQ(button->Pressed, cases.at(i).expectedPressed) << i;
        EXPECT_EQ(button->Tag.toInt(), 3);
        EXPECT_TRUE(button->Icon.isNull());
        EXPECT_EQ(button->Menu, nullptr);
    }
}

TEST(FWToolbarTVLTest, PressesReachTheButtonInterface)
{
    QMainWindow window;
    CrossToolbarTVL control(&window);
    FWToolbarTVL toolbar(&window);
    RecordingInterface owner;
    toolbar.ButtonInterface = &owner;
    toolbar.AddItemTVL(control, CrossToolbarItemTVL(QStringLiteral("btnClear"), QStringLiteral("Clear"), {},
                                                    SmallPicture(), std::nullopt, 0, true, false));
    EXPECT_FALSE(toolbar.Buttons().first()->Icon.isNull());
    toolbar.Buttons().first()->Action->trigger();
    EXPECT_EQ(owner.pressed, QStringList{QStringLiteral("btnClear")});
    toolbar.Event_MenuItemSelected(*toolbar.Buttons().first(), nullptr);
    EXPECT_EQ(owner.menus, QStringList{QStringLiteral("btnClear")});
}
