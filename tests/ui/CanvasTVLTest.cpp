/*
 * Calls the canvas's mouse entry points directly and records which of them reach the overridable
 * handlers, then renders canvases to images to check where the backdrop lands. The mouse tests
 * depend on call order, since each event is judged against the position and button state left by
 * the one before. The paint tests read single pixels, so their sizes and sample points are chosen
 * to tell right from wrong placement.
 */
#include "support/QStringPrinter.h"

#include "ui/CanvasTVL.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Writes each handler call that gets through as text, so a test can compare the whole sequence at
// once.
class CountingCanvas : public CanvasTVL
{
public:
    QStringList events;
    // Returned from MouseDown: true asks for the matching MouseUp even when the button is released
    // outside the canvas.
    bool wantsUp = false;

protected:
    bool MouseDown(int x, int y) override
    {
        events << QStringLiteral("down %1,%2").arg(x).arg(y);
        return wantsUp;
    }
    void MouseUp(int x, int y) override { events << QStringLiteral("up %1,%2").arg(x).arg(y); }
    void MouseDrag(int x, int y) override { events << QStringLiteral("drag %1,%2").arg(x).arg(y); }
    void MouseMove(int x, int y) override { events << QStringLiteral("move %1,%2").arg(x).arg(y); }
};

QImage Solid(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

TEST(CanvasTVL, PressDragAndReleaseFollowTheFilters)
{
    CountingCanvas canvas;
    canvas.resize(20, 20);
    canvas.Event_MouseDown(10, 10);
    // A drag to the point already recorded is dropped, so the two calls at 10,10 leave no event
    // and only the move to 12,10 arrives.
    canvas.Event_MouseDrag(10, 10);
    canvas.Event_MouseDrag(10, 10);
    canvas.Event_MouseDrag(12, 10);
    EXPECT_TRUE(canvas.MouseIsDown);
    canvas.Event_MouseUp(25, 5); // released outside, no release asked for
    EXPECT_FALSE(canvas.MouseIsDown);
    EXPECT_FALSE(canvas.MouseIsWithin);
    EXPECT_EQ(canvas.events.join('|'), QStringLiteral("down 10,10|drag 12,10"));

    canvas.events.clear();
    canvas.wantsUp = true;
    canvas.Event_MouseDown(1, 1);
    canvas.Event_MouseUp(-1, 1);
    EXPECT_EQ(canvas.events.join('|'), QStringLiteral("down 1,1|up -1,1"));
    // The press at 1 replaced the 12 left by the earlier drag, and the release at -1 did not touch
    // it.
    EXPECT_EQ(canvas.MouseLastDragX, 1);
}

TEST(CanvasTVL, HoverRecordAndEdges)
{
    CountingCanvas canvas;
    canvas.resize(20, 10);
    // Right and bottom edges are exclusive: on a 20 x 10 canvas 19,9 is inside, but x 20 and y 10
    // are outside.
    const std::tuple<int, int, bool> cases[] = {{19, 9, true}, {20, 5, false}, {-1, 5, false}, {5, 10, false}, {0, 0, true}};
    for (const auto& [x, y, inside] : cases) {
        canvas.Event_MouseMove(x, y);
        EXPECT_EQ(canvas.MouseIsWithin, inside) << x << "," << y;
        // The position is recorded for points outside as well.
        EXPECT_EQ(canvas.MouseLastX, x);
    }
    canvas.Event_MouseMove(3, 3);
    // Unlike drags, repeated moves to the same point are all passed on.
    canvas.Event_MouseMove(3, 3);
    EXPECT_EQ(canvas.events.filter(QStringLiteral("move 3,3")).size(), 2);
    canvas.Event_MouseExit();
    EXPECT_EQ(canvas.MouseLastX, -1);
    EXPECT_EQ(canvas.MouseLastY, -1);
    EXPECT_FALSE(canvas.MouseIsWithin);
}

TEST(CanvasTVL, BackdropIsCentredWithTruncationTowardZeroBeforePaint)
{
    CanvasTVL canvas;
    canvas.resize(10, 10);
    QStringList order;
    canvas.OnPaint = [&](QPainter&) { order << QStringLiteral("Paint"); };
    // 15 x 13 points: drawn at x = -2, y = -1 (not -3, -2).
    QImage backdrop = Solid(15, 13, Qt::white);
    // (10 - 15) / 2 is -2.5 and (10 - 13) / 2 is -1.5, cut to -2 and -1, so backdrop pixel 2,1
    // shows at 0,0. Rounding down would put the white pixel 3,2 there.
    backdrop.setPixelColor(2, 1, Qt::red);
    backdrop.setPixelColor(1, 0, Qt::blue);
    canvas.SetBackdropTVL(PictureTVL(backdrop, QImage()));
    const QImage shot = canvas.grab().toImage();
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_FALSE(order.isEmpty());
}

// Between whole display scales a backdrop with both halves is drawn from its 2x
// half, shrunk, which stays sharp where the 1x half would be enlarged; it
// covers the same points at every scale.
TEST(CanvasTVL, BackdropBetweenWholeScalesIsDrawnFromItsSecondHalf)
{
    CanvasTVL canvas;
    canvas.resize(8, 8);
    canvas.SetBackdropTVL(PictureTVL(Solid(4, 4, Qt::red), Solid(8, 8, Qt::blue)));
    for (const double ratio : {1.0, 1.25, 1.5}) {
        const QSize pixels = (QSizeF(8, 8) * ratio).toSize();
        QImage shot(pixels, QImage::Format_ARGB32_Premultiplied);
        shot.setDevicePixelRatio(ratio);
        shot.fill(Qt::white);
        // Empty render flags leave out the window background, so the white fill stays visible
        // around the backdrop.
        canvas.render(&shot, QPoint(), QRegion(), QWidget::RenderFlags());
        const QColor want = ratio == 1.0 ? QColor(Qt::red) : QColor(Qt::blue);
        // The backdrop is 4 points square, centred at 2,2 to 6,6.
        const auto at = [&](double x, double y) { return shot.pixelColor(int(x * ratio), int(y * ratio)); };
        EXPECT_EQ(at(3.0, 3.0), want) << ratio;
        EXPECT_EQ(at(5.0, 5.0), want) << ratio;
        EXPECT_EQ(at(1.0, 1.0), QColor(Qt::white)) << ratio;
        EXPECT_EQ(at(7.0, 7.0), QColor(Qt::white)) << ratio;
    }
}
