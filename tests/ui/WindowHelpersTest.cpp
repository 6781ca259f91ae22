/*
 * Tests two window helpers: finding the display under a window's top-left corner, and telling
 * whether a control and the controls around it are enabled.
 */
#include "core/CoreBasicUI.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

using namespace CoreBasicUI;

TEST(ScreenTVL, FindsTheDisplayHoldingTheTopLeftCorner)
{
    QScreen* primary = QGuiApplication::primaryScreen();
    ASSERT_NE(primary, nullptr);
    const QRect r = primary->geometry();
    QWidget window;
    window.resize(100, 100);
    // The last two cases need no other display to the right of or above and left of the primary
    // one. In the last, the 100x100 window still reaches 50 pixels into the display, yet only its
    // corner counts.
    const struct {
        const char* name;
        QPoint corner;
        bool found;
    } cases[] = {
        {"inside", r.topLeft() + QPoint(10, 10), true},
        {"on the top-left edge", r.topLeft(), true},
        {"left edge at the display's right end", QPoint(r.left() + r.width(), r.top() + 10), false},
        {"above and left of every display", r.topLeft() - QPoint(50, 50), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.setGeometry(QRect(c.corner, QSize(100, 100)));
        EXPECT_EQ(ScreenTVL(&window), c.found ? primary : nullptr);
    }
    EXPECT_EQ(ScreenTVL(nullptr), nullptr);
}

TEST(ParentsEnabledTVL, WalksUpThroughControls)
{
    QWidget window;
    auto* group = new QGroupBox(&window);
    auto* button = new QPushButton(group);
    auto* direct = new QPushButton(&window);
    EXPECT_TRUE(ParentsEnabledTVL(button));
    group->setEnabled(false);
    EXPECT_FALSE(ParentsEnabledTVL(button)); // enabled itself, inside a disabled group
    EXPECT_TRUE(ParentsEnabledTVL(direct));
    direct->setEnabled(false);
    EXPECT_FALSE(ParentsEnabledTVL(direct));
    group->setEnabled(true);
    // Qt disables the children along with the window, so the button's isEnabled() is now false.
    // The helper must therefore tell a control's own disabling from an inherited one to return
    // true here.
    window.setEnabled(false);
    EXPECT_TRUE(ParentsEnabledTVL(button)); // the window's own state is not examined
}
