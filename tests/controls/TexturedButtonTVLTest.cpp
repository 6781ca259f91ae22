/*
 * Checks a drawn push button in two ways: by rendering it into a picture and comparing single
 * pixels, and by calling its mouse and key handlers directly and counting the Action signal. The
 * picture tests pin the palette and set the button's scale factor to match the scale of the
 * rendering, since both influence the colours found at a given row. The remaining tests cover the
 * one-time opening and the window's check of control heights, which reports through the shared
 * debug log.
 */
#include "DrawnControlTestSupport.h"

#include "base/DebugLog.h"
#include "controls/TexturedButtonTVL.h"
#include "ui/WindowTVL.h"

#include <QApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The lowest and highest grey level in a rectangle of the picture.
std::pair<int, int> GreyRange(const QImage& shot, const QRect& area)
{
    // The start values are reversed so that the first pixel replaces both. QRect's bottom and
    // right are the last row and column inside it, hence the inclusive loops.
    int low = 255, high = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const int v = qGray(shot.pixel(x, y));
            low = std::min(low, v);
            high = std::max(high, v);
        }
    return {low, high};
}

// A shown, active window holding one button.
struct ButtonWindow : ControlWindow<TexturedButtonTVL> {
    // The base class has already created the control when this member is initialised, so the name
    // is simply a second pointer to it.
    TexturedButtonTVL* button = control;

    explicit ButtonWindow(int width = 60, int height = 23)
        : ControlWindow(0, 0, width, height)
    {
    }
};

} // namespace

TEST(TexturedButtonTVL, LightFaceAtScalesOneAndTwo)
{
    PinnedPalette palette;
    ButtonWindow w;
    struct Row {
        int y; // in points
        QColor normal, pressed;
    };
    // The 21-point face picture from y = 1 inside the outline rows 0 and 22.
    const Row rows[] = {
        {0, QColor(106, 106, 106), QColor(106, 106, 106)},
        {1, QColor(253, 254, 253), QColor(122, 120, 122)},
        {21, QColor(190, 188, 188), QColor(175, 176, 176)},
        {22, QColor(106, 106, 106), QColor(106, 106, 106)},
    };
    for (bool pressed : {false, true}) {
        w.button->SetDrawPressed(pressed);
        w.button->SetScaleFactorForTests(1);
        const QImage shot = RenderAt(*w.button, 1);
        // Column 30 is the middle of the 60-point button, well away from the cut corners.
        for (const Row& row : rows)
            EXPECT_EQ(Rgb(shot, 30, row.y), pressed ? row.pressed : row.normal) << row.y << " " << pressed;
        EXPECT_LT(shot.pixelColor(0, 0).alpha(), 128) << "the corners are cut";
        EXPECT_EQ(shot.pixelColor(30, 23 - 1).alpha(), 255);
    }
    // At 2x the face picture has twice the rows: the blend runs over 42 device rows.
    w.button->SetDrawPressed(false);
    w.button->SetScaleFactorForTests(2);
    const QImage shot = RenderAt(*w.button, 2);
    EXPECT_EQ(Rgb(shot, 60, 2), QColor(253, 254, 253));
    // Device row 43 is the second half of point row 21. It is slightly darker than that row at 1x
    // (188 against 190) because the blend has 42 steps and this is its last; a face merely doubled
    // in size would repeat the 1x colour.
    EXPECT_EQ(Rgb(shot, 60, 43), QColor(188, 186, 186));
    EXPECT_EQ(Rgb(shot, 60, 44), QColor(106, 106, 106));
}

TEST(TexturedButtonTVL, DarkFaceAtScalesOneAndTwo)
{
    PinnedPalette palette;
    ButtonWindow w;
    w.button->SetDarkButton(true);
    for (int scale : {1, 2}) {
        w.button->SetScaleFactorForTests(scale);
        const QImage shot = RenderAt(*w.button, scale);
        const int x = 30 * scale;
        EXPECT_EQ(Rgb(shot, x, 0), QColor(0, 0, 0)) << scale;             // outline
        EXPECT_EQ(Rgb(shot, x, scale), QColor(98, 98, 98)) << scale;      // upper line
        EXPECT_EQ(Rgb(shot, x, 20 * scale), QColor(47, 47, 47)) << scale; // lower line
        // Bottom line at y = 22 in white at 238 of 255 transparency.
        EXPECT_EQ(shot.pixelColor(x, 22 * scale).alpha(), 17) << scale;
    }
    w.button->SetScaleFactorForTests(1);
    const QImage shot = RenderAt(*w.button, 1);
    EXPECT_EQ(Rgb(shot, 30, 5), QColor(56, 56, 56));  // upper glass half
    EXPECT_EQ(Rgb(shot, 30, 15), QColor(36, 36, 36)); // lower glass half

    w.button->SetDrawPressed(true);
    const QImage pressed = RenderAt(*w.button, 1);
    EXPECT_EQ(Rgb(pressed, 30, 1), QColor(19, 19, 19));
}

TEST(TexturedButtonTVL, CaptionColoursFollowTheLook)
{
    struct Case {
        bool dark, enabled;
        int ink; // the caption's grey (darkest in the light look, lightest in the dark)
    };
    const Case cases[] = {{false, true, 0}, {false, false, 96}, {true, true, 229}, {true, false, 102}};
    for (const Case& c : cases) {
        PinnedPalette palette;
        ButtonWindow w(80);
        w.button->SetDarkButton(c.dark);
        w.button->SetCaption(QStringLiteral("Mm"));
        w.button->setEnabled(c.enabled);
        w.button->SetScaleFactorForTests(1);
        const QImage shot = RenderAt(*w.button, 1);
        // Smoothed glyph edges mix ink and face, so only the extreme grey in the area gives the
        // ink itself. The area covers rows 3 to 19, which keeps out the outline and the dark
        // look's upper line: at 98 that line is close to the disabled ink of 102.
        const auto [low, high] = GreyRange(shot, QRect(20, 3, 40, 17));
        EXPECT_EQ(c.dark ? high : low, c.ink) << c.dark << c.enabled;
    }
    // The light look's shadow, one point lower, shows only when enabled.
    PinnedPalette palette;
    ButtonWindow w(80);
    w.button->SetCaption(QStringLiteral("Mm"));
    w.button->SetScaleFactorForTests(1);
    const QImage enabled = RenderAt(*w.button, 1);
    // Qt passes the disabled state down to children, so the button has to draw the disabled ink of
    // 96 without its own setEnabled ever being called.
    w.window.setEnabled(false); // an enclosing control switched off
    const QImage disabled = RenderAt(*w.button, 1);
    bool shadow = false;
    for (int y = 3; y < 21; ++y)
        for (int x = 20; x < 60; ++x)
            shadow = shadow || Rgb(enabled, x, y) == QColor(220, 220, 220);
    EXPECT_TRUE(shadow);
    EXPECT_EQ(GreyRange(disabled, QRect(20, 3, 40, 17)).first, 96);
}

// Dragging out switches the pressed look off but keeps the press alive, so coming back restores
// it. A release raises Action with its coordinates when it lies inside, and (60, 23) does for a 60
// by 23 button; at -1 nothing is raised.
TEST(TexturedButtonTVL, ActionOnlyOnAReleaseInside)
{
    TexturedButtonTVL button;
    button.resize(60, 23);
    QSignalSpy action(&button, &TexturedButtonTVL::Action);
    const auto pressedLook = [&] { return button.MouseIn && button.MousePressed; };

    button.Event_MouseDown(5, 5);
    EXPECT_TRUE(pressedLook());
    button.Event_MouseDrag(70, 5);
    EXPECT_FALSE(pressedLook());
    button.Event_MouseDrag(60, 23); // the right and bottom edges count as inside
    EXPECT_TRUE(pressedLook());
    button.Event_MouseUp(60, 23);
    ASSERT_EQ(action.size(), 1);
    EXPECT_EQ(action.at(0), (QList<QVariant>{60, 23}));
    EXPECT_FALSE(button.MousePressed);

    button.Event_MouseDown(5, 5);
    button.Event_MouseUp(-1, 5);
    EXPECT_EQ(action.size(), 1);
    EXPECT_FALSE(button.MouseIn);

    // Keys: Return, keypad Enter and Space push with (0, 0); others go on.
    const std::pair<QString, bool> keys[] = {{QString(QChar(13)), true}, {QString(QChar(3)), true},
                                            {QStringLiteral(" "), true},  {QString(QChar(9)), false},
                                            {QStringLiteral("a"), false}, {QString(), false}};
    for (const auto& [key, consumed] : keys)
        EXPECT_EQ(button.Event_KeyDown(key), consumed) << key.toStdString();
    // One Action from the mouse and three from the accepted keys make four, so index 3 is the push
    // by Space.
    ASSERT_EQ(action.size(), 4);
    EXPECT_EQ(action.at(3), (QList<QVariant>{0, 0}));
}

TEST(TexturedButtonTVL, SmallVariantIsFixedAtTheFirstPaint)
{
    PinnedPalette palette;
    for (const auto& [height, small] : {std::pair{18, true}, std::pair{20, true}, std::pair{23, false}}) {
        ButtonWindow w(60, height);
        w.button->SetScaleFactorForTests(1);
        // The picture is not needed; rendering is what triggers the first paint, where the variant
        // is decided. Growing to 30 points afterwards must not change it, although a button first
        // painted at 23 is not small.
        RenderAt(*w.button, 1);
        EXPECT_EQ(w.button->small_version, small) << height;
        w.button->resize(60, 30);
        RenderAt(*w.button, 1);
        EXPECT_EQ(w.button->small_version, small) << "kept after growing";
    }
    // Face heights: 18 for an 18-point button, 19 below 23 otherwise, the whole
    // height with DynamicHeight; the outline's bottom row shows the face height.
    const std::tuple<int, bool, int> faces[] = {{18, false, 18}, {20, false, 19}, {20, true, 19}, {36, true, 36}, {36, false, 23}};
    for (const auto& [height, dynamic, face] : faces) {
        ButtonWindow w(60, height);
        w.button->SetDynamicHeight(dynamic);
        w.button->SetScaleFactorForTests(1);
        const QImage shot = RenderAt(*w.button, 1);
        EXPECT_EQ(Rgb(shot, 30, face - 1), QColor(106, 106, 106)) << height << dynamic;
        // Rows below the face must stay fully transparent. When the face fills the button, as at
        // 18 of 18, there is no such row to read.
        if (face < height) {
            EXPECT_EQ(shot.pixelColor(30, face).alpha(), 0) << height << dynamic;
        }
    }
}

TEST(TexturedButtonTVL, OpeningRaisesOpeningThenTakesTheFocusRule)
{
    TexturedButtonTVL button;
    QSignalSpy opening(&button, &TexturedButtonTVL::Opening);
    // The second call must do nothing: opening happens once for a button, however often it is
    // asked for.
    button.EnsureOpened();
    button.EnsureOpened();
    EXPECT_EQ(opening.size(), 1);
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus); // no keyboard access to all controls in a fresh home
}

TEST(TexturedButtonTVL, TheWindowsHeightCheckWantsTwentyThreePoints)
{
    // The log is shared by the whole program, so it is emptied first; otherwise earlier lines
    // would spoil the count of one.
    CoreBasicUI::DebugLogClear();
    QWidget window;
    auto* good = new TexturedButtonTVL(&window);
    good->setGeometry(0, 0, 60, 23);
    auto* bad = new TexturedButtonTVL(&window);
    bad->setObjectName(QStringLiteral("btnBad"));
    bad->setGeometry(0, 30, 60, 20);
    // The 23-point button must add no line. The single line expected therefore belongs to the
    // 20-point one and carries its object name, which is how the offending control is found.
    WindowTVL::DebugCheckControlHeightsMacTVL(good);
    WindowTVL::DebugCheckControlHeightsMacTVL(bad);
    const QStringList lines = CoreBasicUI::DebugLogLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.at(0).contains(QStringLiteral("Invalid Control Height (is: 20; should be: 23) on ")));
    EXPECT_TRUE(lines.at(0).contains(QStringLiteral("btnBad")));
}
