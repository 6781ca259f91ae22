#include "UiTestSupport.h"
#include "ui/ExtensionGraphics.h"
#include "ui/PictureTVL.h"

#include <gtest/gtest.h>

namespace {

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
        const PictureTVL pair = c.givenIs2x ? PictureTVL(QImage(), given) : PictureTVL(given, QImage());
        EXPECT_EQ(pair.Pic.size(), c.expected1x) << c.given.width() << "x" << c.given.height();
        EXPECT_EQ(pair.Pic2x.size(), c.expected2x) << c.given.width() << "x" << c.given.height();
        EXPECT_TRUE(ExtensionGraphics::HasResolution72(pair.Pic));
        EXPECT_TRUE(ExtensionGraphics::HasResolution72(pair.Pic2x));
    }
}

TEST(PictureTVL, InconsistentHalvesAreKeptAndSizeIsThe1xHalf)
{
    const PictureTVL pair(Filled(10, 20), Filled(7, 3));
    EXPECT_EQ(pair.Pic2x.size(), QSize(7, 3));
    EXPECT_EQ(pair.WidthTVL(), 10);
    EXPECT_EQ(pair.HeightTVL(), 20);
}

TEST(PictureTVL, EmptyPairNeverCrashes)
{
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
