/*
 * Draws shapes, text and pictures into one cell of a list. The drawing methods end in Draw, which
 * clips, moves the origin to the cell's corner and restores the painter, so pens, brushes and
 * fonts set for one shape do not reach the next. Font() is built afresh from the settings for both
 * measuring and drawing, so the two agree as long as the settings are not changed in between.
 */
#include "controls/ListGraphicsTVL.h"

#include "ui/ExtensionGraphics.h"
#include "ui/PictureTVL.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// In points; Font() uses it for "SmallSystem" when FontSize is not positive.
constexpr double kSmallSystemSize = 11;

} // namespace

// The painter is borrowed: it must outlive this context and the copies Clip makes.
ListGraphicsTVL::ListGraphicsTVL(QPainter& painter, const QRectF& cell)
    : m_painter(&painter), m_cell(cell), m_clip(cell)
{
}

int ListGraphicsTVL::ScaleFactor() const
{
    const QPaintDevice* device = m_painter->device();
    // Truncated, so 1.5 gives 1 and 2.75 gives 2.
    return device ? std::max(1, int(device->devicePixelRatioF())) : 1;
}

template <typename F>
void ListGraphicsTVL::Draw(F&& draw)
{
    if (m_clip.isEmpty())
        return;
    m_painter->save();
    // Set before the origin moves, because m_clip is in the painter's coordinates, not the cell's.
    // Intersecting keeps a clip the painter already had.
    m_painter->setClipRect(m_clip, Qt::IntersectClip);
    m_painter->translate(m_cell.topLeft());
    draw(*m_painter);
    m_painter->restore();
}

void ListGraphicsTVL::FillRectangle(double x, double y, double width, double height)
{
    if (width <= 0 || height <= 0)
        return;
    Draw([&](QPainter& p) { p.fillRect(QRectF(x, y, width, height), DrawingColor); });
}

void ListGraphicsTVL::FillRoundRectangle(double x, double y, double width, double height, double arcWidth,
                                         double arcHeight)
{
    if (width <= 0 || height <= 0)
        return;
    // Diameters become radii, limited to half the side: an arc width of 30 on a width of 10 gives
    // 15, cut to 5. The size check above keeps the upper limit from falling below zero, which
    // std::clamp requires.
    const double rx = std::clamp(arcWidth / 2, 0.0, width / 2);
    const double ry = std::clamp(arcHeight / 2, 0.0, height / 2);
    Draw([&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(DrawingColor);
        p.drawRoundedRect(QRectF(x, y, width, height), rx, ry);
    });
}

void ListGraphicsTVL::FillOval(double x, double y, double width, double height)
{
    if (width <= 0 || height <= 0)
        return;
    Draw([&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(DrawingColor);
        p.drawEllipse(QRectF(x, y, width, height));
    });
}

void ListGraphicsTVL::DrawLine(double x1, double y1, double x2, double y2)
{
    const double pen = PenSize > 0 ? PenSize : 1;
    if (y1 == y2 || x1 == x2) {
        // Straight lines are the rectangle of points they cover.
        const double left = std::min(x1, x2);
        const double top = std::min(y1, y2);
        // Adding the pen includes the end point: from (2, 5) to (8, 5) with pen 1 this fills x 2,
        // y 5, width 7, height 1, and the same with the ends swapped.
        FillRectangle(left, top, std::abs(x2 - x1) + pen, std::abs(y2 - y1) + pen);
        return;
    }
    Draw([&](QPainter& p) {
        p.setPen(QPen(DrawingColor, pen, Qt::SolidLine, Qt::SquareCap));
        // Half a pen of offset makes a slanted line start on the same square of points as a
        // straight one, since Qt centres the pen on the line.
        p.drawLine(QPointF(x1 + pen / 2, y1 + pen / 2), QPointF(x2 + pen / 2, y2 + pen / 2));
    });
}

void ListGraphicsTVL::DrawText(const QString& text, double x, double y, double width, bool condense)
{
    if (text.isEmpty())
        return;
    const QFont font = Font();
    QString shown = text;
    if (condense && width > 0)
        shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, width);
    Draw([&](QPainter& p) {
        p.setFont(font);
        p.setPen(DrawingColor);
        p.drawText(QPointF(x, y), shown);
    });
}

void ListGraphicsTVL::DrawPicture(const PictureTVL& picture, double x, double y)
{
    const int scale = ScaleFactor();
    Draw([&](QPainter& p) {
        // DrawPictureTVL is given whole coordinates, so the fraction goes into the origin: x 3.25
        // moves it by 0.25 and draws at 3. With floor, -0.5 becomes 0.5 and -1.
        p.translate(x - std::floor(x), y - std::floor(y));
        ExtensionGraphics::DrawPictureTVL(p, picture, int(std::floor(x)), int(std::floor(y)), scale);
    });
}

void ListGraphicsTVL::DrawImage(const QImage& image, const QRectF& target)
{
    if (image.isNull() || target.width() <= 0 || target.height() <= 0)
        return;
    Draw([&](QPainter& p) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, image, QRectF(image.rect()));
    });
}

double ListGraphicsTVL::TextWidth(const QString& text) const
{
    return QFontMetricsF(Font()).horizontalAdvance(text);
}

double ListGraphicsTVL::TextHeight() const
{
    return QFontMetricsF(Font()).height();
}

double ListGraphicsTVL::TextHeight(const QString& text, double wrapWidth) const
{
    const QFontMetricsF metrics(Font());
    if (text.isEmpty())
        return metrics.height();
    // The huge height leaves the number of lines open, so only wrapWidth shapes the box.
    const QRectF box = metrics.boundingRect(QRectF(0, 0, wrapWidth, 1e9), Qt::TextWordWrap, text);
    return std::max(metrics.height(), box.height());
}

double ListGraphicsTVL::FontAscent() const
{
    return QFontMetricsF(Font()).ascent();
}

ListGraphicsTVL ListGraphicsTVL::Clip(double x, double y, double width, double height) const
{
    ListGraphicsTVL clipped = *this;
    // The part may reach beyond this cell, but its clip may not: in a cell 100 wide, Clip(80, 0,
    // 40, 10) reports a width of 40 and draws only in the first 20.
    clipped.m_cell = QRectF(m_cell.left() + x, m_cell.top() + y, std::max(0.0, width), std::max(0.0, height));
    clipped.m_clip = m_clip.intersected(clipped.m_cell);
    return clipped;
}

QFont ListGraphicsTVL::Font() const
{
    QFont font = QApplication::font();
    const bool small = FontName.compare(QLatin1String("SmallSystem"), Qt::CaseInsensitive) == 0;
    if (!FontName.isEmpty() && !small && FontName.compare(QLatin1String("System"), Qt::CaseInsensitive) != 0)
        font.setFamily(FontName);
    // A positive FontSize wins over the small size, even for "SmallSystem".
    if (FontSize > 0)
        font.setPointSizeF(FontSize);
    else if (small)
        font.setPointSizeF(kSmallSystemSize);
    font.setBold(Bold);
    font.setItalic(Italic);
    font.setUnderline(Underline);
    return font;
}
