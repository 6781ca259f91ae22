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
        // The item is never dereferenced, so a test can pass nullptr for it.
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
    // Expected captions have every ampersand doubled, so "A && B" with two becomes "A &&&& B" with
    // four. Style 1 is the one style that changes, to 5.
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
    // Stops the test on a wrong count, so that at(i) below stays in range.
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
    // Triggering the action stands for a click; the name that arrives is the record's identifier
    // "btnClear", not its caption "Clear".
    toolbar.Buttons().first()->Action->trigger();
    EXPECT_EQ(owner.pressed, QStringList{QStringLiteral("btnClear")});
    toolbar.Event_MenuItemSelected(*toolbar.Buttons().first(), nullptr);
    EXPECT_EQ(owner.menus, QStringList{QStringLiteral("btnClear")});
}

TEST(FWToolbarTVLTest, OnlyScaleTwoGivesTheActionTheTwoXPictureAtItsScale)
{
    QMainWindow window;
    CrossToolbarTVL control(&window);
    FWToolbarTVL toolbar(&window);
    const CrossToolbarItemTVL record(QStringLiteral("btnA"), QStringLiteral("A"), {}, SmallPicture(), std::nullopt,
                                     0, true, false);
    struct Case {
        double scale;
        int pixels; // 8: the 1x half, 16: the 2x half
        int iconScale;
    };
    // Scale 3 falls back to the 8-pixel half with icon scale 1, so the 2x half is not used for
    // every scale above 1.
    const Case cases[] = {{1.0, 8, 1}, {2.0, 16, 2}, {3.0, 8, 1}};
    for (const Case& c : cases) {
        toolbar.SetScaleFactorForTests(c.scale);
        // The same record is added once per scale and the buttons pile up, so last() is the one
        // made at this scale.
        toolbar.AddItemTVL(control, record);
        const FWToolbarButtonTVL* button = toolbar.Buttons().last();
        EXPECT_EQ(button->Icon.width(), c.pixels) << c.scale;
        EXPECT_EQ(button->IconScale, c.iconScale) << c.scale;
        // The action shows the picture of the scale: an 8-point icon on a 2x display.
        EXPECT_EQ(button->Action->icon().pixmap(QSize(8, 8), 2.0).width(), c.pixels) << c.scale;
    }
}
