#include "support/QStringPrinter.h"

#include "core/CoreBasicUI.h"
#include "ui/SystemColorsTVL.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

using SystemColorsTVL::SystemColor;

namespace {

QPalette Palette(const QColor& window, const QColor& windowText)
{
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, windowText);
    return p;
}

// Restores the application palette when a test changed it.
struct AppPaletteGuard {
    QPalette saved = QApplication::palette();
    ~AppPaletteGuard() { QApplication::setPalette(saved); }
};

} // namespace

TEST(SystemColorsTVL, DarkModeIsAWindowDarkerThanItsText)
{
    struct Case {
        QColor window, text;
        bool dark;
    } cases[] = {
        {Qt::white, Qt::black, false},
        {QColor(0xEF, 0xEF, 0xEF), QColor(0x20, 0x20, 0x20), false},
        {QColor(0x1E, 0x1E, 0x1E), QColor(0xDD, 0xDD, 0xDD), true},
        {Qt::black, Qt::white, true},
        {QColor(0x80, 0x80, 0x80), QColor(0x80, 0x80, 0x80), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemColorsTVL::IsDarkModeTVL(Palette(c.window, c.text)), c.dark) << c.window.name().toStdString();
}

TEST(SystemColorsTVL, NamesReadTheirGroupAndRoleAndComeBackOpaque)
{
    QPalette p;
    p.setColor(QPalette::Active, QPalette::Highlight, QColor(10, 20, 30));
    p.setColor(QPalette::Inactive, QPalette::Highlight, QColor(40, 50, 60, 100));
    p.setColor(QPalette::Active, QPalette::Base, QColor(1, 2, 3));
    p.setColor(QPalette::Active, QPalette::AlternateBase, QColor(4, 5, 6));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(7, 8, 9));

    EXPECT_EQ(SystemColorsTVL::SystemColorTVL(SystemColor::selectedContentBackgroundColor, p), QColor(10, 20, 30));
    // The unfocused selection is the inactive group's highlight, made opaque.
    EXPECT_EQ(SystemColorsTVL::SystemColorTVL(SystemColor::unemphasizedSelectedContentBackgroundColor, p),
              QColor(40, 50, 60));
    EXPECT_EQ(SystemColorsTVL::SystemColorTVL(SystemColor::disabledControlTextColor, p), QColor(7, 8, 9));
    EXPECT_EQ(SystemColorsTVL::AlternatingRowColorTVL(0, p), QColor(1, 2, 3));
    EXPECT_EQ(SystemColorsTVL::AlternatingRowColorTVL(7, p), QColor(4, 5, 6));
}

TEST(SystemColorsTVL, HighlightColoursFollowTheApplicationPaletteAtEveryCall)
{
    AppPaletteGuard guard;
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Active, QPalette::Highlight, QColor(0x11, 0x22, 0x33));
    p.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0x44, 0x55, 0x66));
    QApplication::setPalette(p);
    EXPECT_EQ(CoreBasicUI::DarkHighlightColor(), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(CoreBasicUI::InactiveHighlightColor(), QColor(0x44, 0x55, 0x66));

    p.setColor(QPalette::Active, QPalette::Highlight, QColor(0x77, 0x88, 0x99));
    QApplication::setPalette(p);
    EXPECT_EQ(CoreBasicUI::DarkHighlightColor(), QColor(0x77, 0x88, 0x99));
}
