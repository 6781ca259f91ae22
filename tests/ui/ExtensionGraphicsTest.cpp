/*
 * Paints gradients, glass and pictures onto small white images and reads back single pixels, both
 * inside the expected area and just beyond its edges. Each painter lives in an inner block so that
 * it has finished before the pixels are read. The last tests cover the functions that return a new
 * image: scaling, the disabled look and cloning.
 */
#include "support/QStringPrinter.h"

#include "ui/ExtensionGraphics.h"
#include "ui/PictureTVL.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

QImage Canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Cuts off the alpha byte, so results compare with plain 0xRRGGBB values.
QRgb Rgb(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

} // namespace

TEST(ExtensionGraphics, OlderGradientPaintsInclusiveRowsEndingExactlyAtTheEndColour)
{
    QImage image = Canvas(20, 20);
    {
        QPainter g(&image);
        // Left 2, top 3, height 2 and width 5 fill rows 3 to 5 and columns 2 to 6. The middle row
        // is halfway between the colours: (0x74 + 0x42) / 2 = 0x5B.
        ExtensionGraphics::PaintGradientTVL(g, 0, 2, 3, QColor(0x74, 0x74, 0x74), QColor(0x42, 0x42, 0x42), 2, 5,
                                            false);
    }
    EXPECT_EQ(Rgb(image, 2, 3), 0x747474u);
    EXPECT_EQ(Rgb(image, 6, 4), 0x5B5B5Bu);
    EXPECT_EQ(Rgb(image, 4, 5), 0x424242u);
    // Lines run from left to left + width - 1; nothing above, below or beside.
    EXPECT_EQ(Rgb(image, 7, 4), 0xFFFFFFu);
    EXPECT_EQ(Rgb(image, 1, 4), 0xFFFFFFu);
    EXPECT_EQ(Rgb(image, 4, 2), 0xFFFFFFu);
    EXPECT_EQ(Rgb(image, 4, 6), 0xFFFFFFu);
}

TEST(ExtensionGraphics, NewerGradientStopsOneRowShortAndWidthMinusOneReachesTheEdge)
{
    QImage image = Canvas(30, 20);
    {
        QPainter g(&image);
        // Height 10 fills rows 0 to 9 here, where the older function would also draw row 10. Width
        // -1 runs to the image's last column, 29.
        ExtensionGraphics::PaintGradientNewTVL(g, false, 0, 0, -1, 10, QColor(0, 0, 0), QColor(200, 200, 200), 0,
                                               false);
    }
    EXPECT_EQ(Rgb(image, 0, 0), 0x000000u);
    EXPECT_EQ(Rgb(image, 29, 9), 0xB4B4B4u); // 200 * 9 / 10
    EXPECT_EQ(Rgb(image, 29, 10), 0xFFFFFFu);
}

TEST(ExtensionGraphics, ZeroHeightDrawsTheStartColourWithoutDividingByZero)
{
    QImage image = Canvas(10, 10);
    {
        QPainter g(&image);
        // With height 0 there is no step between rows, so a single row in the start colour is
        // drawn. The two calls after it only have to return.
        ExtensionGraphics::PaintGradientTVL(g, 0, 0, 4, QColor(10, 20, 30), QColor(200, 200, 200), 0, -1, false);
        ExtensionGraphics::PaintGradientTVL(g, 0, 8, 0, QColor(10, 20, 30), QColor(200, 200, 200), 0, 0, true);
        ExtensionGraphics::PaintGradientNewTVL(g, false, 0, 0, 5, 0, QColor(1, 2, 3), QColor(4, 5, 6), 0, false);
    }
    EXPECT_EQ(Rgb(image, 3, 4), 0x0A141Eu);
}

TEST(ExtensionGraphics, GlassSplitsTheHeight)
{
    QImage image = Canvas(10, 10);
    {
        QPainter g(&image);
        // Height 5 splits into 5 / 2 = 2 rows for the upper colours, 2 and 3, and the remaining
        // three for the lower ones, 4 to 6.
        ExtensionGraphics::PaintGlassTVL(g, 0, 2, 10, 5, Qt::red, Qt::red, Qt::blue, Qt::blue, false);
    }
    EXPECT_EQ(Rgb(image, 5, 2), 0xFF0000u);
    EXPECT_EQ(Rgb(image, 5, 3), 0xFF0000u);
    EXPECT_EQ(Rgb(image, 5, 4), 0x0000FFu);
    EXPECT_EQ(Rgb(image, 5, 6), 0x0000FFu);
    EXPECT_EQ(Rgb(image, 5, 7), 0xFFFFFFu);
}

TEST(ExtensionGraphics, DrawPictureTakesTheHalfForTheScale)
{
    QImage one(4, 2, QImage::Format_RGB32);
    one.fill(Qt::red);
    QImage two(8, 4, QImage::Format_RGB32);
    two.fill(Qt::blue);
    const PictureTVL pair(one, two);
    // At scale 3 (and above) the 2x half is still the sharpest there is, and
    // it covers the same points.
    for (int scale : {1, 2, 3}) {
        // The target has one pixel per point whatever scale is passed; scale only chooses the
        // half. A 4 x 2 picture at 1,1 therefore always covers columns 1 to 4 and rows 1 and 2.
        QImage target = Canvas(10, 10);
        {
            QPainter g(&target);
            ExtensionGraphics::DrawPictureTVL(g, pair, 1, 1, scale);
            ExtensionGraphics::DrawPictureTVL(g, PictureTVL(), 0, 0, scale);
        }
        EXPECT_EQ(Rgb(target, 1, 1), scale > 1 ? 0x0000FFu : 0xFF0000u);
        EXPECT_EQ(Rgb(target, 4, 2), scale > 1 ? 0x0000FFu : 0xFF0000u) << scale;
        EXPECT_EQ(Rgb(target, 5, 2), 0xFFFFFFu) << "drawn at 4 x 2 points for scale " << scale;
        EXPECT_EQ(Rgb(target, 4, 3), 0xFFFFFFu);
    }
}

// A pair that keeps only one half draws it, at either scale, over the same
// points as a whole pair would.
TEST(ExtensionGraphics, DrawPictureWithOneHalfDrawsItAtThePairsSize)
{
    QImage one(4, 2, QImage::Format_RGB32);
    one.fill(Qt::red);
    QImage two(8, 4, QImage::Format_RGB32);
    two.fill(Qt::blue);
    PictureTVL onlyOne, onlyTwo;
    // The members are set directly, so the other half stays a null image.
    onlyOne.Pic = one;
    onlyTwo.Pic2x = two;
    for (const PictureTVL* pair : {&onlyOne, &onlyTwo}) {
        for (int scale : {1, 2, 3}) {
            QImage target = Canvas(10, 10);
            {
                QPainter g(&target);
                ExtensionGraphics::DrawPictureTVL(g, *pair, 1, 1, scale);
            }
            const QRgb colour = pair == &onlyOne ? 0xFF0000u : 0x0000FFu;
            EXPECT_EQ(Rgb(target, 1, 1), colour) << scale;
            EXPECT_EQ(Rgb(target, 4, 2), colour) << scale;
            EXPECT_EQ(Rgb(target, 5, 2), 0xFFFFFFu) << "4 x 2 points at scale " << scale;
            EXPECT_EQ(Rgb(target, 4, 3), 0xFFFFFFu) << scale;
        }
    }
}

TEST(ExtensionGraphics, ScaleCases)
{
    struct Case
    {
        QSize source, box;
        bool enlarge, exactSize;
        QSize expected;
        bool sameObject;
    };
    // Proportions are kept unless exactSize is set: 1000 x 10 shrinks by ten to 100 x 1, and 40 x
    // 20 grows by 2.5 to 100 x 50. An empty box gives 1 x 1. A source smaller than the box comes
    // back as it is, but one that fits exactly is still a new image.
    const Case cases[] = {
        {{1000, 10}, {100, 100}, false, false, {100, 1}, false},
        {{40, 20}, {100, 100}, false, false, {40, 20}, true},
        {{40, 20}, {100, 100}, true, false, {100, 50}, false},
        {{40, 20}, {40, 20}, false, false, {40, 20}, false},
        {{40, 20}, {0, 0}, false, false, {1, 1}, false},
        {{40, 20}, {100, 100}, false, true, {100, 100}, false},
    };
    for (const Case& c : cases) {
        QImage source(c.source, QImage::Format_ARGB32);
        source.fill(Qt::green);
        const QImage scaled = ExtensionGraphics::ScaleTVL(source, c.box.width(), c.box.height(), c.enlarge, false,
                                                          c.exactSize);
        EXPECT_EQ(scaled.size(), c.expected) << c.source.width() << "x" << c.source.height();
        // Copies of a QImage that share their data have the same cache key, so equal keys mean the
        // source itself was returned.
        EXPECT_EQ(scaled.cacheKey() == source.cacheKey(), c.sameObject) << c.source.width();
    }
    EXPECT_TRUE(ExtensionGraphics::ScaleTVL(QImage(), 5, 5).isNull());
}

TEST(ExtensionGraphics, DisabledCopyIsAQuarterOpaqueWithTheSourceResolution)
{
    QImage source(2, 2, QImage::Format_ARGB32);
    source.fill(Qt::black);
    // 5669 dots per metre is about 144 dpi, a value that a newly made image would not have by
    // default.
    source.setDotsPerMeterX(5669);
    source.setDotsPerMeterY(5669);
    const QImage disabled = ExtensionGraphics::MakeDisabledTVL(source);
    // A quarter of 255 is 63.75, hence 64 with one step of tolerance for rounding.
    EXPECT_NEAR(qAlpha(disabled.pixel(0, 0)), 64, 1);
    EXPECT_EQ(disabled.dotsPerMeterX(), 5669);
    // Cloning differs from the disabled copy here: the clone has to report 72 dpi although its
    // source was set to 144.
    EXPECT_TRUE(ExtensionGraphics::HasResolution72(ExtensionGraphics::CloneTVL(source)));
}
