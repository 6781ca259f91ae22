/*
 * Holds a picture as two images, a 1x half and a 2x half with twice the pixels, and draws into
 * both so that they show the same content. Callers give positions and sizes in 1x units, and the
 * drawing methods double them for the 2x half. Font, size, colour and boldness sit in one pen per
 * half; the setters write both pens and later drawing and measuring read them. Measurements come
 * from the 1x half alone and are 0 without it. The methods that derive a picture return an empty
 * one unless IsComplete() holds.
 */
#include "ui/PictureTVL.h"

#include "ui/ExtensionGraphics.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {

// A QFont has its size in points or in pixels and reports -1 for the other, hence the two tries
// before the fixed fallback.
double DefaultFontSize()
{
    const QFont font = QGuiApplication::font();
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return 12.0;
}

// Lays the text out in lines of at most `wrapWidth` (no wrapping for 0) and gives
// the laid-out lines' total height, drawing them when a painter is given.
double LayOutText(const QString& text, const QFont& font, const QPaintDevice* device, double x,
                  double baseline, double wrapWidth, QPainter* painter)
{
    QTextLayout layout(text, font, const_cast<QPaintDevice*>(device));
    QTextOption option;
    option.setWrapMode(wrapWidth > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    const QFontMetricsF metrics(font, device);
    layout.beginLayout();
    double y = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        if (wrapWidth > 0)
            line.setLineWidth(wrapWidth);
        line.setPosition(QPointF(0, y));
        // Lines advance by the font's spacing, not by their own heights, so three lines at a
        // spacing of 14.5 give 43.5, which StringHeightTVL cuts to 43.
        y += metrics.lineSpacing();
    }
    layout.endLayout();
    // The layout draws from its top edge while callers give the first line's baseline: baseline 20
    // with ascent 11 starts at 9.
    if (painter)
        layout.draw(painter, QPointF(x, baseline - metrics.ascent()));
    return y;
}

} // namespace

PictureTVL::PictureTVL(const QImage& pic, const QImage& pic2x)
    : Pic(pic)
    , Pic2x(pic2x)
{
    // A missing half is made from the other. Halving is integer division, so a 2x half 33 pixels
    // wide gives a 1x half of 16. With both halves missing the picture stays empty.
    if (Pic.isNull() && !Pic2x.isNull())
        Pic = ExtensionGraphics::ScaleTVL(Pic2x, Pic2x.width() / 2, Pic2x.height() / 2);
    if (Pic2x.isNull() && !Pic.isNull())
        Pic2x = ExtensionGraphics::ScaleTVL(Pic, Pic.width() * 2, Pic.height() * 2, true);
    ExtensionGraphics::SetResolution72(Pic);
    ExtensionGraphics::SetResolution72(Pic2x);
}

int PictureTVL::WidthTVL() const
{
    return Pic.isNull() ? 0 : Pic.width();
}

int PictureTVL::HeightTVL() const
{
    return Pic.isNull() ? 0 : Pic.height();
}

QFont PictureTVL::FontForHalf(int scale) const
{
    const PenState& pen = scale > 1 ? m_pen2x : m_pen1x;
    QFont font = QGuiApplication::font();
    // "System" and "SmallSystem", in either case, keep the application font's family, as an empty
    // name does.
    if (!pen.fontName.isEmpty() && pen.fontName.compare("System", Qt::CaseInsensitive) != 0
        && pen.fontName.compare("SmallSystem", Qt::CaseInsensitive) != 0)
        font.setFamily(pen.fontName);
    // Size 0 is the default size, doubled on the 2x half like any other size.
    const double size = pen.fontSize > 0 ? double(pen.fontSize) : DefaultFontSize() * (scale > 1 ? 2 : 1);
    font.setPointSizeF(size);
    font.setBold(pen.bold);
    return font;
}

void PictureTVL::DrawTextTVL(const QString& text, int x, int y, int wrapWidth, bool condense)
{
    // Each half is laid out with its own font metrics, so a line may break at a different word in
    // the two halves.
    auto draw = [&](QImage& half, int scale) {
        if (half.isNull())
            return;
        const PenState& pen = scale > 1 ? m_pen2x : m_pen1x;
        const QFont font = FontForHalf(scale);
        QPainter p(&half);
        p.setFont(font);
        p.setPen(pen.colour);
        const int wrap = wrapWidth * scale;
        // Condensing draws a single line, cut with an ellipsis at the wrap width. Without a width
        // there is nothing to cut to, so the text takes the other branch and is drawn unwrapped.
        if (condense && wrap > 0) {
            const QFontMetricsF metrics(font, &half);
            p.drawText(QPointF(x * scale, y * scale), metrics.elidedText(text, Qt::ElideRight, wrap));
        } else {
            LayOutText(text, font, &half, x * scale, y * scale, wrap, &p);
        }
    };
    draw(Pic, 1);
    draw(Pic2x, 2);
}

void PictureTVL::TextFontTVL(const QString& name)
{
    m_pen1x.fontName = name;
    m_pen2x.fontName = name;
}

QString PictureTVL::TextFontTVL() const
{
    return m_pen1x.fontName;
}

void PictureTVL::FontSizeTVL(double size)
{
    // The 2x pen stores the doubled size, so FontForHalf must not scale it again: 10.5 is kept as
    // 10.5 and 21. Zero stays zero in both and selects the default size.
    m_pen1x.fontSize = float(size);
    m_pen2x.fontSize = float(size * 2.0);
}

double PictureTVL::FontSizeTVL() const
{
    return double(m_pen1x.fontSize);
}

QColor PictureTVL::ForeColorTVL() const
{
    return m_pen1x.colour;
}

void PictureTVL::ForeColorTVL(const QColor& colour)
{
    m_pen1x.colour = colour;
    m_pen2x.colour = colour;
}

void PictureTVL::BoldTVL(bool bold)
{
    m_pen1x.bold = bold;
    m_pen2x.bold = bold;
}

// A rectangle at (3, 4) of 10 by 5 fills (6, 8) of 20 by 10 in the 2x half. A translucent colour
// blends with the pixels below it, as is QPainter's default.
void PictureTVL::FillRectangleTVL(int x, int y, int width, int height)
{
    if (!Pic.isNull()) {
        QPainter p(&Pic);
        p.fillRect(QRect(x, y, width, height), m_pen1x.colour);
    }
    if (!Pic2x.isNull()) {
        QPainter p(&Pic2x);
        p.fillRect(QRect(x * 2, y * 2, width * 2, height * 2), m_pen2x.colour);
    }
}

double PictureTVL::TextWidthTVL(const QString& text) const
{
    if (Pic.isNull())
        return 0;
    return QFontMetricsF(FontForHalf(1), &Pic).horizontalAdvance(text);
}

int PictureTVL::TextHeightTVL() const
{
    if (Pic.isNull())
        return 0;
    return int(std::trunc(QFontMetricsF(FontForHalf(1), &Pic).lineSpacing()));
}

// Runs the layout that DrawTextTVL uses, without a painter, so the height matches what wrapped
// drawing takes up in the 1x half.
int PictureTVL::StringHeightTVL(const QString& text, int wrapWidth) const
{
    if (Pic.isNull())
        return 0;
    return int(std::trunc(LayOutText(text, FontForHalf(1), &Pic, 0, 0, wrapWidth, nullptr)));
}

// DrawTextTVL takes a baseline, so adding this to a top edge gives the y to pass.
int PictureTVL::FontAscentTVL() const
{
    if (Pic.isNull())
        return 0;
    return int(std::trunc(QFontMetricsF(FontForHalf(1), &Pic).ascent()));
}

PictureTVL PictureTVL::CloneTVL() const
{
    if (!IsComplete())
        return {};
    return PictureTVL(ExtensionGraphics::CloneTVL(Pic), ExtensionGraphics::CloneTVL(Pic2x));
}

PictureTVL PictureTVL::MakeDisabledTVL() const
{
    if (!IsComplete())
        return {};
    return PictureTVL(ExtensionGraphics::MakeDisabledTVL(Pic), ExtensionGraphics::MakeDisabledTVL(Pic2x));
}

PictureTVL PictureTVL::CreateDisabledTVL() const
{
    if (!IsComplete())
        return {};
    return PictureTVL(ExtensionGraphics::MakeDisabledTVL(ExtensionGraphics::CloneTVL(Pic)),
                      ExtensionGraphics::MakeDisabledTVL(ExtensionGraphics::CloneTVL(Pic2x)));
}

PictureTVL PictureTVL::ScaleTVL(int width, int height, bool enlarge, bool centre, bool exactSize,
                                bool unused) const
{
    if (!IsComplete())
        return {};
    // The 2x half is scaled from its own pixels to twice the size, which keeps detail that
    // enlarging the new 1x half would lose.
    return PictureTVL(
        ExtensionGraphics::ScaleTVL(Pic, width, height, enlarge, centre, exactSize, unused),
        ExtensionGraphics::ScaleTVL(Pic2x, width * 2, height * 2, enlarge, centre, exactSize, unused));
}

PictureTVL PictureTVL::HMirrorTVL() const
{
    if (!IsComplete())
        return {};
    return PictureTVL(Pic.mirrored(true, false), Pic2x.mirrored(true, false));
}

PictureTVL PictureTVL::InvertTVL() const
{
    if (!IsComplete())
        return {};
    // Only the colours change: each half keeps its own transparency.
    QImage inverted1x = Pic;
    QImage inverted2x = Pic2x;
    // Inverting works in place, but the QImage copies detach on the first write, so this picture's
    // halves keep their colours.
    inverted1x.invertPixels(QImage::InvertRgb);
    inverted2x.invertPixels(QImage::InvertRgb);
    return PictureTVL(inverted1x, inverted2x);
}
