/*
 * Checks UtilityButtonBar from two sides: what it paints, read pixel by pixel from an image, and
 * what it reports through callbacks and signals. The painting tests pin the palette, host the bar
 * in a BarWindow, fix the scale factor and then call RenderAt, so that points map to known pixels.
 * The event tests mostly call the Event_ methods by hand, a press before its drag or release.
 * Where the time between presses matters, a lambda replaces the clock in TextControlSupport; that
 * hook outlives a single bar, so those tests clear it before they end.
 */
#include "DrawnControlTestSupport.h"

#include "controls/TextControlSupport.h"
#include "controls/UtilityButtonBar.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using BarWindow = ControlWindow<UtilityButtonBar>;

QImage Solid(int size, QColor colour)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so the fill has to come before the image is used.
    image.fill(colour);
    return image;
}

// The 1x picture is red and the 2x picture blue, so the colour of one pixel tells which of the two
// was drawn.
const PictureTVL kRedBlueIcon(Solid(16, Qt::red), Solid(32, Qt::blue));

// The leftmost column in the rectangle holding a pixel darker than `below`.
int LeftmostInk(const QImage& shot, const QRect& area, int below = 128)
{
    // Columns form the outer loop, so the first hit is the leftmost one whatever its row.
    // QRect::right() and bottom() are inclusive, hence <=: a rectangle at 25 and 40 wide is
    // searched from 25 to 64.
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (qGray(shot.pixel(x, y)) < below)
                return x;
    // No ink gives -1, which lies below any real column and so fails a lower bound such as 28.
    return -1;
}

} // namespace

TEST(UtilityButtonBar, BlendAndBordersOfTheLooks)
{
    // One look of the bar, with the colours expected in pixel rows 0, 1, 11 and 21 of a bar 22
    // points high.
    struct Case {
        const char* what;
        bool dark, pressed, topBorder;
        QColor row0, row1, row11, row21;
    };
    const QColor border(10, 20, 30);
    // A top border takes row 0 and pushes the start of the blend down: in the light look 249 moves
    // from row 0 to row 1, while rows 11 and 21 keep 245 and 242. In the dark look that border is
    // (99, 99, 99), not the BorderColor set below.
    const Case cases[] = {
        {"light", false, false, false, {249, 249, 249}, {248, 248, 248}, {245, 245, 245}, {242, 242, 242}},
        {"light pressed", false, true, false, {179, 179, 179}, {178, 178, 178}, {172, 172, 172}, {166, 166, 166}},
        {"light, top border", false, false, true, border, {249, 249, 249}, {245, 245, 245}, {242, 242, 242}},
        {"dark", true, false, false, {58, 58, 58}, {57, 57, 57}, {54, 54, 54}, {51, 51, 51}},
        {"dark, top border", true, false, true, {99, 99, 99}, {58, 58, 58}, {54, 54, 54}, {51, 51, 51}},
    };
    for (const Case& c : cases) {
        // Declared before the window, so the palette is destroyed after it and stays pinned for
        // the window's whole life.
        PinnedPalette palette(c.dark);
        BarWindow w(0, 0, 100, 22);
        auto* bar = w.control;
        bar->SetBorderColor(border);
        bar->HasTopBorder = c.topBorder;
        bar->SetDrawPressed(c.pressed);
        bar->SetScaleFactorForTests(1);
        const QImage shot = RenderAt(*bar, 1);
        EXPECT_EQ(Rgb(shot, 50, 0), c.row0) << c.what;
        EXPECT_EQ(Rgb(shot, 50, 1), c.row1) << c.what;
        EXPECT_EQ(Rgb(shot, 50, 11), c.row11) << c.what;
        EXPECT_EQ(Rgb(shot, 50, 21), c.row21) << c.what;
        if (c.topBorder) {
            // The top border runs the full width: columns 0 and 99 are the two ends of a bar 100
            // points wide.
            EXPECT_EQ(Rgb(shot, 0, 0), c.row0) << c.what;
            EXPECT_EQ(Rgb(shot, 99, 0), c.row0) << c.what;
        }
    }
    // Side and bottom borders: BorderColor in the light appearance, (81, 81, 81) in
    // the dark one whatever BorderColor holds. At 2x the blend keeps its rows in points.
    for (bool dark : {false, true}) {
        PinnedPalette palette(dark);
        BarWindow w(0, 0, 100, 22);
        auto* bar = w.control;
        bar->SetBorderColor(border);
        bar->HasLeftBorder = bar->HasRightBorder = bar->HasBottomBorder = true;
        bar->SetScaleFactorForTests(2);
        const QImage shot = RenderAt(*bar, 2);
        const QColor side = dark ? QColor(81, 81, 81) : border;
        // At scale 2 the bar is 200 by 44 pixels, which makes 199 the last column and 43 the last
        // row.
        EXPECT_EQ(Rgb(shot, 0, 20), side);
        EXPECT_EQ(Rgb(shot, 199, 20), side);
        EXPECT_EQ(Rgb(shot, 100, 43), side);
        // Pixel rows 22 and 23 are the two halves of point row 11, so both show the colour the
        // table above gives for row 11. A blend computed per pixel could differ between them.
        EXPECT_EQ(Rgb(shot, 100, 22), dark ? QColor(54, 54, 54) : QColor(245, 245, 245));
        EXPECT_EQ(Rgb(shot, 100, 23), dark ? QColor(54, 54, 54) : QColor(245, 245, 245));
    }
}

TEST(UtilityButtonBar, IconPlacementScaleAndLooks)
{
    PinnedPalette light;
    BarWindow w(0, 0, 100, 22);
    auto* bar = w.control;
    bar->SetIcon(kRedBlueIcon);
    bar->SetCaption(QStringLiteral("M"));
    bar->SetScaleFactorForTests(1);
    QImage shot = RenderAt(*bar, 1);
    // Beside a caption the icon stands at (8, 3); the 2x picture at scale 2.
    EXPECT_EQ(Rgb(shot, 8, 3), QColor(Qt::red));
    EXPECT_NE(Rgb(shot, 7, 3), QColor(Qt::red));
    // A 16 point icon at (8, 3) ends at 8 + 15 = 23 and 3 + 15 = 18, so this is its last pixel.
    EXPECT_EQ(Rgb(shot, 23, 18), QColor(Qt::red));
    bar->SetScaleFactorForTests(2);
    // Point (8, 3) becomes pixel (16, 6). Blue shows that the 32 pixel picture was used and not
    // the red one enlarged.
    EXPECT_EQ(Rgb(RenderAt(*bar, 2), 16, 6), QColor(Qt::blue));

    // A left-aligned caption starts at m + 4 = 28 (29 with a left border).
    bar->SetScaleFactorForTests(1);
    bar->SetCaptionAlignment(1);
    // The icon ends at column 23 and the search starts at 25. Starting further left would find the
    // icon itself, as qGray of pure red is 87 and so counts as ink below 128.
    const int plain = LeftmostInk(RenderAt(*bar, 1), QRect(25, 2, 40, 18));
    bar->HasLeftBorder = true;
    const int bordered = LeftmostInk(RenderAt(*bar, 1), QRect(25, 2, 40, 18));
    EXPECT_GE(plain, 28);
    // The glyph may leave a little space before its first stem, so the absolute position has a
    // tolerance of two columns. The shift by the border is exact, because both renders draw the
    // same letter.
    EXPECT_LE(plain, 30);
    EXPECT_EQ(bordered, plain + 1);

    // Without a caption the icon is centred: (7, 3) on a segment 30 points wide.
    bar->SetCaption(QString());
    // The centred place follows from (30 - 16) / 2 = 7 across and (22 - 16) / 2 = 3 down.
    bar->resize(30, 22);
    shot = RenderAt(*bar, 1);
    EXPECT_EQ(Rgb(shot, 7, 3), QColor(Qt::red));
    EXPECT_NE(Rgb(shot, 6, 3), QColor(Qt::red));

    // Disabled: the faded form over the blend; the blend itself is unchanged.
    bar->setEnabled(false);
    shot = RenderAt(*bar, 1);
    EXPECT_NE(Rgb(shot, 10, 10), QColor(Qt::red));
    // Pure red has no green at all; a value above 150 shows the light blend coming through the
    // faded icon.
    EXPECT_GT(Rgb(shot, 10, 10).green(), 150);
    EXPECT_EQ(Rgb(shot, 2, 0), QColor(249, 249, 249));
}

TEST(UtilityButtonBar, DarkAppearanceInvertsTheIconUnlessTurnedOff)
{
    PinnedPalette dark(true);
    BarWindow w(0, 0, 30, 22);
    auto* bar = w.control;
    bar->SetScaleFactorForTests(1);
    bar->SetIcon(kRedBlueIcon);
    EXPECT_TRUE(bar->DarkModeInvertsIcon()); // set by the opening
    // Inverting red (255, 0, 0) gives (0, 255, 255), which is cyan. Pixel (10, 10) lies inside the
    // centred icon.
    EXPECT_EQ(Rgb(RenderAt(*bar, 1), 10, 10), QColor(Qt::cyan));
    bar->SetDarkModeInvertsIcon(false);
    EXPECT_EQ(Rgb(RenderAt(*bar, 1), 10, 10), QColor(Qt::red));
}

TEST(UtilityButtonBar, ProvideIconsAtEveryPaintWhileIconIsEmpty)
{
    PinnedPalette light;
    BarWindow w(0, 0, 30, 22);
    // Qt paints a widget on screen just while it is visible, so the immediate repaint tested below
    // needs an exposed window. The callback is installed after this wait, which keeps the first
    // paints out of the count.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    auto* bar = w.control;
    bar->SetScaleFactorForTests(1);
    int asked = 0;
    bar->OnProvideIcons = [&] {
        ++asked;
        return kRedBlueIcon;
    };
    EXPECT_EQ(Rgb(RenderAt(*bar, 1), 10, 10), QColor(Qt::red));
    RenderAt(*bar, 1);
    EXPECT_EQ(asked, 2);
    // DrawPressed repaints at once, and only when it changes.
    bar->SetDrawPressed(true);
    EXPECT_EQ(asked, 3);
    // The value is already true, so no repaint happens and the count stays at 3.
    bar->SetDrawPressed(true);
    EXPECT_EQ(asked, 3);
    // With an icon of its own the bar has no need to ask, so the next render leaves the count
    // unchanged.
    bar->SetIcon(kRedBlueIcon);
    RenderAt(*bar, 1);
    EXPECT_EQ(asked, 3);
}

TEST(UtilityButtonBar, PopupTriangle)
{
    PinnedPalette light;
    BarWindow w(0, 0, 80, 22);
    auto* bar = w.control;
    bar->IsPopupButton = true;
    bar->SetScaleFactorForTests(1);
    const QImage shot = RenderAt(*bar, 1);
    // Corners (66, 10), (72, 10) and (69, 13).
    EXPECT_EQ(Rgb(shot, 69, 10), QColor(0, 0, 0));
    // The shape narrows downwards to its tip in column 69, so that column is black in rows 10 and
    // 11 and clear again in row 15. Columns 65 and 74 lie outside the top edge.
    EXPECT_EQ(Rgb(shot, 69, 11), QColor(0, 0, 0));
    EXPECT_NE(Rgb(shot, 65, 10), QColor(0, 0, 0));
    EXPECT_NE(Rgb(shot, 74, 10), QColor(0, 0, 0));
    EXPECT_NE(Rgb(shot, 69, 15), QColor(0, 0, 0));
}

TEST(UtilityButtonBar, DoublePressThroughTheTickCount)
{
    struct Case {
        const char* what;
        // One clock reading for each press, in order.
        QList<double> ticks;
        QList<int> doubles; // indexes of the presses that raise DoublePressed
    };
    // A gap of 30 ticks still counts and 31 does not. A double press uses up both of its presses:
    // in the last case press 2 comes 10 ticks after press 1 but starts a new pair, which press 3
    // completes.
    const Case cases[] = {
        {"25 ticks apart", {100, 125}, {1}},
        {"30 ticks apart", {100, 130}, {1}},
        {"31 ticks apart", {100, 131}, {}},
        {"four quick presses", {100, 110, 120, 130}, {1, 3}},
    };
    for (const Case& c : cases) {
        UtilityButtonBar bar;
        bar.resize(30, 22);
        qsizetype next = 0;
        // The lambda holds next by reference, so the clock stands at the current press's tick
        // however often the bar reads it.
        TextControlSupport::SetTicksForTests([&] { return c.ticks.at(next); });
        QStringList order;
        bar.OnMouseDown = [&](int, int) {
            order << QStringLiteral("down");
            return false;
        };
        QObject::connect(&bar, &UtilityButtonBar::DoublePressed, [&] { order << QStringLiteral("double"); });
        QList<int> doubles;
        for (next = 0; next < c.ticks.size(); ++next) {
            const qsizetype before = order.size();
            bar.Event_MouseDown(5, 5);
            bar.Event_MouseUp(5, 5);
            // A press adds "down" alone, or two entries when it is a double one; the entry at
            // before then tells which came first.
            if (order.size() - before == 2) {
                EXPECT_EQ(order.at(before), QStringLiteral("double")) << c.what << ": raised before MouseDown";
                doubles << int(next);
            }
        }
        EXPECT_EQ(doubles, c.doubles) << c.what;
    }

    // The desktop's double click raises it too, but one double click is one event.
    for (const double secondPress : {110.0, 200.0}) {
        BarWindow w(0, 0, 30, 22);
        double now = 100;
        TextControlSupport::SetTicksForTests([&] { return now; });
        QSignalSpy doubles(w.control, &UtilityButtonBar::DoublePressed);
        QTest::mouseClick(w.control, Qt::LeftButton, {}, QPoint(5, 5));
        // At 110 both the gap of 10 ticks and the desktop's double click qualify, yet one signal
        // is expected. At 200 the gap of 100 ticks is too long, so the signal has to come from the
        // desktop's event.
        now = secondPress;
        QTest::mouseDClick(w.control, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(doubles.size(), 1) << secondPress;
    }
    // The lambdas refer to variables of this test, so the clock must not keep them after it
    // returns.
    TextControlSupport::SetTicksForTests(nullptr);
}

TEST(UtilityButtonBar, ButtonPressDragAndRelease)
{
    UtilityButtonBar bar;
    bar.IsButton = true;
    bar.resize(100, 22);
    QStringList events;
    bar.OnMouseDown = [&](int, int) {
        events << QStringLiteral("down");
        return false; // a button takes the release whatever the window answers
    };
    bar.OnMouseUp = [&](int x, int y) { events << QStringLiteral("up %1,%2").arg(x).arg(y); };
    QObject::connect(&bar, &UtilityButtonBar::Action, [&](int x, int y) { events << QStringLiteral("action %1,%2").arg(x).arg(y); });

    bar.Event_MouseDown(5, 5);
    // The bar is 100 points wide, so x = 150 lies outside it.
    bar.Event_MouseDrag(150, 5);
    EXPECT_FALSE(bar.MouseIsWithin);
    bar.Event_MouseUp(150, 5);
    bar.Event_MouseDown(5, 5);
    bar.Event_MouseUp(7, 8);
    // The release is reported in both cases, but Action follows it just when the mouse came up
    // inside the bar. MouseUp precedes Action.
    EXPECT_EQ(events.join('|'), QStringLiteral("down|up 150,5|down|up 7,8|action 7,8"));

    // Keys: a button takes Return, keypad Enter and Space; a plain segment none.
    events.clear();
    for (const QString& key : {QString(QChar(13)), QString(QChar(3)), QStringLiteral(" ")})
        EXPECT_TRUE(bar.Event_KeyDown(key));
    EXPECT_FALSE(bar.Event_KeyDown(QStringLiteral("a")));
    // An Action raised by a key has no mouse position and carries 0, 0.
    EXPECT_EQ(events.join('|'), QStringLiteral("action 0,0|action 0,0|action 0,0"));
    bar.IsButton = false;
    EXPECT_FALSE(bar.Event_KeyDown(QString(QChar(13))));
    // Push on a plain segment raises nothing, so the three key actions remain the whole list.
    bar.Push();
    EXPECT_EQ(events.size(), 3);

    // A plain segment reports the release only when the window's MouseDown says so.
    events.clear();
    bar.Event_MouseDown(5, 5);
    bar.Event_MouseUp(5, 5);
    EXPECT_EQ(events.join('|'), QStringLiteral("down"));
}

TEST(UtilityButtonBar, ResizerHandleAsksForPositionsAndCursor)
{
    struct Case {
        QRect geometry;
        Qt::CursorShape cursor;
        QPoint press, drag;
        int position; // the position asked for, or -1 for none
    };
    // The position asked for is the handle's old edge plus the distance dragged: 50 + (13 - 3) =
    // 60, 40 + (-7 - 3) = 30 and 40 + (8 - 3) = 45. A handle wider than it is high moves
    // vertically; the square one of 20 by 20 moves horizontally.
    const Case cases[] = {
        {QRect(0, 50, 200, 6), Qt::SplitVCursor, {10, 3}, {10, 13}, 60},
        {QRect(0, 50, 200, 6), Qt::SplitVCursor, {10, 3}, {40, 3}, -1}, // same top: nothing asked
        {QRect(40, 0, 6, 200), Qt::SplitHCursor, {3, 10}, {-7, 10}, 30},
        {QRect(40, 0, 20, 20), Qt::SplitHCursor, {3, 3}, {8, 3}, 45},
    };
    for (const Case& c : cases) {
        QWidget window;
        // The window is the Qt parent and deletes the handle when it goes out of scope.
        auto* handle = new UtilityButtonBar(&window);
        handle->IsResizerHandle = true;
        handle->setGeometry(c.geometry);
        handle->EnsureOpened();
        EXPECT_EQ(handle->cursor().shape(), c.cursor);
        QSignalSpy asked(handle, &UtilityButtonBar::RequestNewPosition);
        handle->Event_MouseDown(c.press.x(), c.press.y());
        handle->Event_MouseDrag(c.drag.x(), c.drag.y());
        if (c.position < 0) {
            EXPECT_TRUE(asked.isEmpty());
        } else {
            ASSERT_EQ(asked.size(), 1);
            // The first index picks the emission, the second its argument.
            EXPECT_EQ(asked.at(0).at(0).toInt(), c.position);
        }
    }
    // After a double press the drags of that press ask nothing; as a button too.
    QWidget window;
    auto* handle = new UtilityButtonBar(&window);
    handle->IsResizerHandle = true;
    handle->setGeometry(0, 50, 200, 6);
    double now = 100;
    TextControlSupport::SetTicksForTests([&] { return now; });
    QSignalSpy asked(handle, &UtilityButtonBar::RequestNewPosition);
    handle->Event_MouseDown(10, 3);
    now = 110;
    // Ten ticks after the first press, this makes a double press. Without that, the drag below
    // would ask for 50 + (20 - 3) = 67.
    handle->Event_MouseDown(10, 3);
    handle->Event_MouseDrag(10, 20);
    EXPECT_TRUE(asked.isEmpty());
    handle->IsButton = true;
    // 390 ticks after the last press, this one is a single press again, so the silence that
    // follows comes from IsButton.
    now = 500;
    handle->Event_MouseDown(10, 3);
    handle->Event_MouseDrag(10, 30);
    EXPECT_TRUE(asked.isEmpty());
    TextControlSupport::SetTicksForTests(nullptr);
}
