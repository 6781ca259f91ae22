/*
 * Paints gradients one line at a time, and draws, scales and copies pictures. The gradient
 * functions change pen and antialiasing between save and restore, so the caller's painter comes
 * back as it was; the glass face is two calls of the newer gradient, one above the other. The
 * copying functions paint the source into a new transparent image, and ScaleTVL leaves a source of
 * exactly the box size to CloneTVL.
 */
#include "ui/ExtensionGraphics.h"

#include "ui/PictureTVL.h"

#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ExtensionGraphics {

namespace {

// 72 dots per inch in Qt's dots per metre.
constexpr int kDotsPerMeter72 = 2835;

int DeviceWidth(const QPainter& g)
{
    return g.device() ? g.device()->width() : 0;
}

// start x (n - i) / n + end x i / n per channel, truncated; a zero span is the
// start colour (never a division by zero).
QColor BlendRgb(const QColor& start, const QColor& end, qint64 i, qint64 n)
{
    if (n == 0)
        return QColor(start.red(), start.green(), start.blue());
    const double a = double(n - i) / double(n);
    const double b = double(i) / double(n);
    // From 10 to 20 at step 1 of 4 this gives 10 x 0.75 + 20 x 0.25 = 12.5, cut to 12. The clamp
    // keeps a step outside 0 to n within a valid channel. Alpha is not blended; the result is
    // opaque.
    auto mix = [&](int s, int e) {
        return std::clamp(int(std::trunc(s * a + e * b)), 0, 255);
    };
    return QColor(mix(start.red(), end.red()), mix(start.green(), end.green()),
                  mix(start.blue(), end.blue()));
}

QColor BlendHsv(const QColor& start, const QColor& end, qint64 i, qint64 n)
{
    if (n == 0)
        return QColor(start.red(), start.green(), start.blue());
    const double a = double(n - i) / double(n);
    const double b = double(i) / double(n);
    auto clamp01 = [](double v) { return std::clamp(v, 0.0, 1.0); };
    // Qt reports hue -1 for a colour without one, such as grey; it counts as 0 here. Hues are
    // blended as plain numbers, not round the colour circle: halfway from 0.9 to 0.1 is 0.5, not
    // 0.
    const double h = clamp01(std::max(0.0, double(start.hsvHueF())) * a + std::max(0.0, double(end.hsvHueF())) * b);
    const double s = clamp01(start.hsvSaturationF() * a + end.hsvSaturationF() * b);
    const double v = clamp01(start.valueF() * a + end.valueF() * b);
    return QColor::fromHsvF(float(h), float(s), float(v));
}

void DrawLine(QPainter& g, const QColor& colour, qint64 x1, qint64 y1, qint64 x2, qint64 y2)
{
    QPen pen = g.pen();
    pen.setColor(colour);
    g.setPen(pen);
    // The half pixel puts both ends on pixel centres, so without antialiasing a line one pixel
    // wide at y 3 fills row 3 and not its neighbour.
    g.drawLine(QPointF(double(x1) + 0.5, double(y1) + 0.5), QPointF(double(x2) + 0.5, double(y2) + 0.5));
}

void PaintRgbRows(QPainter& g, qint64 first, qint64 last, qint64 n, qint64 top, const QColor& start,
                  const QColor& end, qint64 left, qint64 width)
{
    const qint64 right = width == -1 ? qint64(DeviceWidth(g)) : left + width - 1;
    for (qint64 i = first; i <= last; ++i)
        DrawLine(g, BlendRgb(start, end, i, n), left, top + i, right, top + i);
}

} // namespace

void PaintGradientTVL(QPainter& g, qint64 first, qint64 height, qint64 top, const QColor& start,
                      const QColor& end, qint64 left, qint64 width, bool horizontal)
{
    g.save();
    g.setRenderHint(QPainter::Antialiasing, false);
    if (!horizontal) {
        PaintRgbRows(g, first, height, height, top, start, end, left, width);
    } else {
        // Both ends count: a width of 10 from step 0 draws 11 columns. The top is taken off at the
        // bottom too, so height 20 and top 2 give columns from y 2 to 17.
        for (qint64 i = first; i <= width; ++i)
            DrawLine(g, BlendHsv(start, end, i, width), left + i, top, left + i, height - top - 1);
    }
    g.restore();
}

void PaintGradientNewTVL(QPainter& g, bool horizontal, qint64 left, qint64 top, qint64 width,
                         qint64 height, const QColor& start, const QColor& end, qint64 first,
                         bool native)
{
    g.save();
    g.setRenderHint(QPainter::Antialiasing, false);
    QPen pen = g.pen();
    pen.setWidth(1);
    g.setPen(pen);
    if (horizontal) {
        for (qint64 i = first; i <= width; ++i)
            DrawLine(g, BlendHsv(start, end, i, width), left + i, top, left + i, top + height);
    } else if (native && height > 0) {
        // Here left, width and first play no part: the fill starts at x 0 and spans the device. A
        // height of 0 goes to the row loop instead, which draws nothing when first is 0.
        QLinearGradient gradient(QPointF(0, double(top)), QPointF(0, double(top + height)));
        gradient.setColorAt(0, QColor(start.red(), start.green(), start.blue()));
        gradient.setColorAt(1, QColor(end.red(), end.green(), end.blue()));
        g.fillRect(QRectF(0, double(top), double(DeviceWidth(g)), double(height)), gradient);
    } else {
        // With height 4 the rows are blended at 0, 1/4, 2/4 and 3/4, so another gradient can start
        // at top + 4 without painting a row twice.
        PaintRgbRows(g, first, height - 1, height, top, start, end, left, width);
    }
    g.restore();
}

void PaintGlassTVL(QPainter& g, qint64 left, qint64 top, qint64 width, qint64 height,
                   const QColor& topStart, const QColor& topEnd, const QColor& bottomStart,
                   const QColor& bottomEnd, bool native)
{
    const qint64 half = height / 2;
    PaintGradientNewTVL(g, false, left, top, width, half, topStart, topEnd, 0, native);
    PaintGradientNewTVL(g, false, left, top + half, width, height - half, bottomStart, bottomEnd, 0,
                        native);
}

void DrawPictureTVL(QPainter& g, const PictureTVL& picture, int x, int y, int scale)
{
    const QImage& chosen = scale > 1 ? picture.Pic2x : picture.Pic;
    if (chosen.isNull()) {
        // A pair that keeps only one half (a buffer built at one scale) draws
        // that half at the same size in points.
        const QImage& other = scale > 1 ? picture.Pic : picture.Pic2x;
        if (other.isNull())
            return;
        // A lone 16-pixel 1x half at scale 2 and a lone 32-pixel 2x half at scale 1 both cover 16
        // points.
        const double points = scale > 1 ? 1.0 : 0.5;
        g.drawImage(QRectF(x, y, other.width() * points, other.height() * points), other,
                    QRectF(0, 0, other.width(), other.height()));
        return;
    }
    // The second half is made at twice the size whatever the display's scale;
    // at scale 3 or more it is the sharpest there is and covers the same points.
    const double divisor = scale > 1 ? 2.0 : 1.0;
    g.drawImage(QRectF(x, y, chosen.width() / divisor, chosen.height() / divisor), chosen,
                QRectF(0, 0, chosen.width(), chosen.height()));
}

QImage MakeDisabledTVL(const QImage& source)
{
    if (source.isNull())
        return {};
    QImage result(source.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before a translucent picture
    // is painted over it.
    result.fill(Qt::transparent);
    result.setDotsPerMeterX(source.dotsPerMeterX());
    result.setDotsPerMeterY(source.dotsPerMeterY());
    QPainter p(&result);
    p.setOpacity(0.25);
    p.drawImage(0, 0, source);
    return result;
}

QImage ScaleTVL(const QImage& source, int width, int height, bool enlarge, bool centre,
                bool exactSize, bool unused)
{
    Q_UNUSED(centre);
    Q_UNUSED(unused);
    if (source.isNull())
        return {};
    if (width == source.width() && height == source.height())
        return CloneTVL(source);
    // The tighter side decides: 200 x 100 into 50 x 50 gives min(0.25, 0.5) = 0.25, hence 50 x 25.
    const double ratio = std::min(double(width) / std::max(source.width(), 1),
                                  double(height) / std::max(source.height(), 1));
    const bool fits = source.width() <= width && source.height() <= height;
    if (fits && !enlarge && !exactSize)
        return source;
    // A very flat picture could lose a side: 1000 x 2 into 100 x 100 leaves a height of 0.2, which
    // floor makes 0 and max makes 1.
    int drawnWidth = std::max(int(std::floor(source.width() * ratio)), 1);
    int drawnHeight = std::max(int(std::floor(source.height() * ratio)), 1);
    if (exactSize) {
        drawnWidth = std::max(width, 1);
        drawnHeight = std::max(height, 1);
    }
    QImage result(drawnWidth, drawnHeight, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter p(&result);
    p.drawImage(QRectF(0, 0, drawnWidth, drawnHeight), source, QRectF(source.rect()));
    return result;
}

QImage CloneTVL(const QImage& source)
{
    if (source.isNull())
        return {};
    QImage result(source.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    SetResolution72(result);
    QPainter p(&result);
    p.drawImage(0, 0, source);
    return result;
}

void SetResolution72(QImage& picture)
{
    // Leaving early when the value is already set spares a detach from image data shared with
    // other copies.
    if (picture.isNull() || HasResolution72(picture))
        return;
    picture.setDotsPerMeterX(kDotsPerMeter72);
    picture.setDotsPerMeterY(kDotsPerMeter72);
}

bool HasResolution72(const QImage& picture)
{
    return picture.dotsPerMeterX() == kDotsPerMeter72 && picture.dotsPerMeterY() == kDotsPerMeter72;
}

QFont SmallFontTVL(QFont font)
{
    // Qt gives a point size of -1 for a font sized in pixels, hence the test; 12 points become
    // 10.2.
    font.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() * 0.85 : 11);
    return font;
}

} // namespace ExtensionGraphics
