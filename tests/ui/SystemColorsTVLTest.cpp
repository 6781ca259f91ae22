/*
 * Tests colours derived from a QPalette: dark mode detection, named system colours, and text
 * colours adjusted until they contrast enough with their background. Some tests pass a palette of
 * their own; others change the application palette, which is shared by the whole process, and hold
 * a guard that puts it back. The derived colours must follow the palette in force, both in direct
 * calls and on a widget that is already set up.
 */
#include "support/QStringPrinter.h"

#include "core/CoreBasicUI.h"
#include "ui/SystemColorsTVL.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>

#include <gtest/gtest.h>

using SystemColorsTVL::SystemColor;

namespace {

QPalette Palette(const QColor& window, const QColor& windowText)
{
    // Setting a colour without naming a group sets it for the active, inactive and disabled groups
    // alike.
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, windowText);
    return p;
}

// Restores the application palette when a test changed it.
struct AppPaletteGuard {
    // The palette is captured on construction, so the guard has to be declared before the first
    // setPalette. Its destructor also runs when a failed ASSERT leaves the test early.
    QPalette saved = QApplication::palette();
    ~AppPaletteGuard() { QApplication::setPalette(saved); }
};

} // namespace

TEST(SystemColorsTVL, DarkModeIsAWindowDarkerThanItsText)
{
    // The last row has equal greys and expects light, so the comparison is strict.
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
    // The alpha of 100 is there to be dropped: the expected colour below has the same RGB with
    // full opacity.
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

    // A second change after the first read would expose a value cached by the earlier call.
    p.setColor(QPalette::Active, QPalette::Highlight, QColor(0x77, 0x88, 0x99));
    QApplication::setPalette(p);
    EXPECT_EQ(CoreBasicUI::DarkHighlightColor(), QColor(0x77, 0x88, 0x99));
}

TEST(SystemColorsTVL, ReadableColoursKeepTheirHueAndReachTheContrast)
{
    const struct {
        QColor colour, background;
    } cases[] = {
        {QColor(0xFF, 0, 0), Qt::white},               // pure red on white is only 4:1
        {QColor(0xFF, 0, 0), QColor(0x32, 0x32, 0x32)}, // and 3.4:1 on dark grey
        {QColor(0x80, 0x80, 0x80), QColor(0x1E, 0x1E, 0x1E)},
        {Qt::black, Qt::white}, // already readable: unchanged
    };
    for (const auto& c : cases) {
        const QColor readable = SystemColorsTVL::ReadableOnTVL(c.colour, c.background);
        EXPECT_GE(SystemColorsTVL::ContrastRatioTVL(readable, c.background), 4.5) << c.colour.name().toStdString();
        // Greys have no hue and Qt reports -1 for them, so for those rows this checks that the
        // result is still a grey.
        EXPECT_EQ(readable.hslHue(), c.colour.hslHue());
    }
    EXPECT_EQ(SystemColorsTVL::ReadableOnTVL(Qt::black, Qt::white), QColor(Qt::black));
    // The ratio is (lighter + 0.05) / (darker + 0.05) on relative luminance, so white on black
    // gives 1.05 / 0.05 = 21, the largest possible.
    EXPECT_NEAR(SystemColorsTVL::ContrastRatioTVL(Qt::black, Qt::white), 21.0, 0.01);
}

TEST(SystemColorsTVL, AFollowedColourIsDerivedAgainWhenThePaletteTurnsDark)
{
    AppPaletteGuard guard;
    QPalette light = QApplication::palette();
    light.setColor(QPalette::Window, Qt::white);
    light.setColor(QPalette::WindowText, Qt::black);
    QApplication::setPalette(light);
    QCoreApplication::processEvents(); // the change reaches widgets through the event loop
    // Declared after the guard, the window and the label it owns are destroyed before the old
    // palette is restored.
    QWidget window;
    auto* label = new QLabel("IMPORTANT", &window);
    // This is called only once; the colour seen after the switch to dark has to come from the
    // label following the palette.
    SystemColorsTVL::ReadableTextColourTVL(label, Qt::red);
    auto contrast = [&] {
        return SystemColorsTVL::ContrastRatioTVL(label->palette().color(QPalette::WindowText),
                                                 label->palette().color(QPalette::Window));
    };
    EXPECT_GE(contrast(), 4.5);

    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(0x32, 0x32, 0x32));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    QApplication::setPalette(dark);
    QCoreApplication::processEvents(); // the change reaches widgets through the event loop
    // Makes sure that the label itself has the new background, since otherwise the contrast would
    // be measured against the old one.
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(0x32, 0x32, 0x32));
    EXPECT_GE(contrast(), 4.5);
    // Reaching 4.5 on white takes a red darker than the pure one, whose lightness is about 127. A
    // value above 128 therefore shows that the colour was derived anew for the dark background.
    EXPECT_GT(label->palette().color(QPalette::WindowText).lightness(), 128);
}

TEST(SystemColorsTVL, PlaceholdersComeFromTheTextColour)
{
    for (const auto& [text, base] : {std::pair{QColor(Qt::black), QColor(Qt::white)},
                                     std::pair{QColor(0xEE, 0xEE, 0xEE), QColor(0x1E, 0x1E, 0x1E)}}) {
        QPalette p;
        p.setColor(QPalette::Text, text);
        p.setColor(QPalette::Base, base);
        // On the dark base this grey reaches only about 2:1, so that pass would fail if it were
        // used; on white it would pass the 4.5 check.
        p.setColor(QPalette::PlaceholderText, QColor(0x50, 0x50, 0x50)); // a light theme's grey, ignored
        const QColor hint = SystemColorsTVL::PlaceholderColourTVL(p);
        EXPECT_GE(SystemColorsTVL::ContrastRatioTVL(hint, base), 4.5);
        // A hint must stay fainter than real text, or an empty field would look filled in.
        EXPECT_LT(SystemColorsTVL::ContrastRatioTVL(hint, base), SystemColorsTVL::ContrastRatioTVL(text, base));
    }
}
