/*
 * Exercises a picture kept as two images, one at 1x and one at 2x. The tests build pairs from
 * plain filled images, let the constructor derive a missing half, then draw or transform and
 * inspect pixels and sizes of both halves. Drawing changes the pair in place using its current
 * colour and font, while transforms return a new pair. Callers give coordinates in 1x units.
 */
#include "support/QStringPrinter.h"
#include "ui/ExtensionGraphics.h"
#include "ui/PictureTVL.h"

#include <gtest/gtest.h>

namespace {

// A new QImage holds uninitialised pixels, so the fill is what makes later pixel checks
// dependable.
QImage Filled(int w, int h, QColor colour = Qt::white, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, format);
    image.fill(colour);
    return image;
}

struct SizeCase
{
    QSize given;
    bool givenIs2x;
    QSize expected1x;
    QSize expected2x;
};

} // namespace

TEST(PictureTVL, MissingHalfIsMadeByScaling)
{
    // The odd sizes come from halving with truncation and then fitting into that box with the
    // aspect ratio kept: 201x101 gives a box of 100x50, the smaller ratio is 50/101, and 201 * 50
    // / 101 = 99.5 is cut to 99. A side never drops below 1, as the 1x1 case shows.
    const SizeCase cases[] = {
        {{100, 50}, false, {100, 50}, {200, 100}},
        {{1, 1}, false, {1, 1}, {2, 2}},
        {{200, 100}, true, {100, 50}, {200, 100}},
        {{201, 101}, true, {99, 50}, {201, 101}},
        {{101, 201}, true, {50, 99}, {101, 201}},
        {{3, 5}, true, {1, 1}, {3, 5}},
        {{1, 1}, true, {1, 1}, {1, 1}},
    };
    for (const SizeCase& c : cases) {
        const QImage given = Filled(c.given.width(), c.given.height());
        // A null QImage marks the half that the constructor has to make.
        const PictureTVL pair = c.givenIs2x ? PictureTVL(QImage(), given) : PictureTVL(given, QImage());
        EXPECT_EQ(pair.Pic.size(), c.expected1x) << c.given.width() << "x" << c.given.height();
        EXPECT_EQ(pair.Pic2x.size(), c.expected2x) << c.given.width() << "x" << c.given.height();
        EXPECT_TRUE(ExtensionGraphics::HasResolution72(pair.Pic));
        EXPECT_TRUE(ExtensionGraphics::HasResolution72(pair.Pic2x));
    }
}

TEST(PictureTVL, InconsistentHalvesAreKeptAndSizeIsThe1xHalf)
{
    // A 2x half matching 10x20 would be 20x40; when both halves are given, neither is rescaled to
    // fit the other.
    const PictureTVL pair(Filled(10, 20), Filled(7, 3));
    EXPECT_EQ(pair.Pic2x.size(), QSize(7, 3));
    EXPECT_EQ(pair.WidthTVL(), 10);
    EXPECT_EQ(pair.HeightTVL(), 20);
}

TEST(PictureTVL, EmptyPairNeverCrashes)
{
    // Both halves are null images here, so drawing must do nothing and transforms must hand back
    // another empty pair.
    PictureTVL pair;
    EXPECT_TRUE(pair.IsEmpty());
    EXPECT_EQ(pair.WidthTVL(), 0);
    pair.FillRectangleTVL(0, 0, 5, 5);
    pair.DrawTextTVL(QStringLiteral("x"), 1, 10);
    EXPECT_TRUE(pair.HMirrorTVL().IsEmpty());
    EXPECT_TRUE(pair.ScaleTVL(5, 5).IsEmpty());
}

TEST(PictureTVL, FillRectangleDoublesCoordinatesOnThe2xHalf)
{
    PictureTVL pair(Filled(20, 20), QImage());
    pair.ForeColorTVL(QColor(255, 0, 0));
    // The arguments are x, y, width and height. The checks below take the filled corners and the
    // first pixels just outside them, which catches a rectangle that is one pixel too large.
    pair.FillRectangleTVL(1, 2, 3, 4);
    // 1x: (1,2)-(3,5) inclusive; 2x: (2,4)-(7,11) inclusive.
    EXPECT_EQ(pair.Pic.pixelColor(1, 2), QColor(255, 0, 0));
    EXPECT_EQ(pair.Pic.pixelColor(3, 5), QColor(255, 0, 0));
    EXPECT_EQ(pair.Pic.pixelColor(4, 5), QColor(Qt::white));
    EXPECT_EQ(pair.Pic.pixelColor(1, 6), QColor(Qt::white));
    EXPECT_EQ(pair.Pic2x.pixelColor(2, 4), QColor(255, 0, 0));
    EXPECT_EQ(pair.Pic2x.pixelColor(7, 11), QColor(255, 0, 0));
    EXPECT_EQ(pair.Pic2x.pixelColor(8, 11), QColor(Qt::white));
    EXPECT_EQ(pair.Pic2x.pixelColor(7, 12), QColor(Qt::white));
    EXPECT_EQ(pair.Pic2x.pixelColor(1, 4), QColor(Qt::white));
}

namespace {

// The bounding box of the pixels that differ from white.
QRect InkBox(const QImage& image)
{
    // Uniting a null QRect with another gives the other, so the box starts at the first inked
    // pixel and stays empty if there is none. The mask drops the alpha byte, and even faint
    // antialiased pixels count as ink.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

TEST(PictureTVL, TextIsDrawnOnBothHalvesAtDoubledPositionAndSize)
{
    PictureTVL pair(Filled(120, 60), QImage());
    pair.FontSizeTVL(12.5);
    EXPECT_DOUBLE_EQ(pair.FontSizeTVL(), 12.5);
    EXPECT_DOUBLE_EQ(pair.FontForHalf(2).pointSizeF(), 25.0);
    pair.ForeColorTVL(Qt::black);
    pair.DrawTextTVL(QStringLiteral("Zorvath"), 10, 20);
    const QRect ink1x = InkBox(pair.Pic);
    const QRect ink2x = InkBox(pair.Pic2x);
    // Without ink the boxes are null and the position checks below would compare meaningless
    // edges, so the test stops here.
    ASSERT_FALSE(ink1x.isEmpty());
    ASSERT_FALSE(ink2x.isEmpty());
    EXPECT_GE(ink1x.left(), 10);
    EXPECT_LE(ink1x.bottom(), 24);
    // The tolerances allow for glyphs being rasterised separately at each size, so edges needn't
    // double exactly.
    EXPECT_NEAR(ink2x.left(), ink1x.left() * 2, 3);
    EXPECT_NEAR(ink2x.width(), ink1x.width() * 2, 6);
    EXPECT_NEAR(ink2x.top(), ink1x.top() * 2, 4);
}

TEST(PictureTVL, StringHeightWrapsAtTheGivenWidthOnThe1xHalf)
{
    PictureTVL pair(Filled(400, 100), QImage());
    const QString text = QStringLiteral("one two three four five six seven eight nine ten");
    const int line = pair.TextHeightTVL();
    ASSERT_GT(line, 0);
    // A width of 0 means no wrapping, so the whole text measures one line.
    EXPECT_EQ(pair.StringHeightTVL(text, 0), line);
    const int narrow = pair.StringHeightTVL(text, 60);
    EXPECT_GT(narrow, 2 * line);
    EXPECT_LT(pair.StringHeightTVL(text, 120), narrow);
    EXPECT_GT(pair.FontAscentTVL(), 0);
    EXPECT_GT(pair.TextWidthTVL(text), pair.TextWidthTVL(QStringLiteral("one")));
}

TEST(PictureTVL, TransformsReturnNewPairsAndLeaveTheReceiverAlone)
{
    QImage one(4, 2, QImage::Format_ARGB32);
    one.fill(Qt::transparent);
    one.setPixelColor(1, 0, QColor(255, 0, 0));
    one.setPixelColor(0, 1, QColor(0, 0, 255)); // the corners (3,0) and (3,1) stay transparent
    const PictureTVL pair(one, QImage());
    // A QImage's cache key changes when its pixels are modified, so equal keys at the end show
    // that no transform wrote into the source.
    const qint64 key1x = pair.Pic.cacheKey();
    const qint64 key2x = pair.Pic2x.cacheKey();

    const PictureTVL mirrored = pair.HMirrorTVL();
    // In a row 4 wide, x = 1 mirrors to 4 - 1 - 1 = 2.
    EXPECT_EQ(mirrored.Pic.pixelColor(2, 0), QColor(255, 0, 0));
    EXPECT_EQ(mirrored.Pic2x.size(), QSize(8, 4));

    const PictureTVL inverted = pair.InvertTVL();
    EXPECT_EQ(inverted.Pic.pixelColor(1, 0), QColor(0, 255, 255));
    EXPECT_EQ(qAlpha(inverted.Pic.pixel(3, 0)), 0);
    // Inverting must leave alpha alone. The far corner is used because scaling up can blend colour
    // into pixels next to the painted ones.
    EXPECT_EQ(qAlpha(inverted.Pic2x.pixel(7, 0)), 0);

    const PictureTVL disabled = pair.CreateDisabledTVL();
    // A quarter of full opacity is 255 / 4 = 63.75, hence 64 with a tolerance of 1.
    EXPECT_NEAR(qAlpha(disabled.Pic.pixel(1, 0)), 64, 1);
    EXPECT_EQ(pair.CloneTVL().Pic.pixelColor(1, 0), QColor(255, 0, 0));

    EXPECT_EQ(pair.Pic.cacheKey(), key1x);
    EXPECT_EQ(pair.Pic2x.cacheKey(), key2x);
    EXPECT_EQ(pair.Pic.pixelColor(1, 0), QColor(255, 0, 0));
}

TEST(PictureTVL, ScaleFitsEachHalfIntoItsBox)
{
    const PictureTVL big(Filled(100, 50), Filled(200, 100));
    // The box is doubled for the 2x half: 100x50 fits 50x50 as 50x25, and 200x100 fits 100x100 as
    // 100x50.
    const PictureTVL scaled = big.ScaleTVL(50, 50);
    EXPECT_EQ(scaled.Pic.size(), QSize(50, 25));
    EXPECT_EQ(scaled.Pic2x.size(), QSize(100, 50));

    // Halves that already fit are shared, not copied.
    const PictureTVL small(Filled(40, 20), Filled(80, 40));
    const PictureTVL same = small.ScaleTVL(50, 50);
    EXPECT_EQ(same.Pic.cacheKey(), small.Pic.cacheKey());
    EXPECT_EQ(same.Pic2x.cacheKey(), small.Pic2x.cacheKey());
}
