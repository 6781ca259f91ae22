#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QtGlobal>

class QPainter;
class PictureTVL;

// Stateless drawing helpers: line-by-line gradients, the two-part glass face, the
// drawing of a picture pair at the display's scale, picture copies and the small
// font.
namespace ExtensionGraphics {

// The older gradient. Vertical (horizontal False): lines `first` to `height`
// inclusive at y = top + i, each from left to the right end (the painter's device
// width when width is -1, else left + width - 1), blended from `start` on the
// first line to exactly `end` on the last. Horizontal: vertical lines blended in
// hue, saturation and value. A zero span draws the start colour.
void PaintGradientTVL(QPainter& g, qint64 first, qint64 height, qint64 top, const QColor& start,
                      const QColor& end, qint64 left, qint64 width, bool horizontal);

// The newer gradient: rows `first` to height - 1 (vertical), the last one step
// short of `end`. With `native` a smooth linear gradient from y = top to
// y = top + height across the device's width is painted instead.
void PaintGradientNewTVL(QPainter& g, bool horizontal, qint64 left, qint64 top, qint64 width,
                         qint64 height, const QColor& start, const QColor& end, qint64 first,
                         bool native);

// A glass face: the upper floor(height / 2) rows from topStart to topEnd, the rest
// from bottomStart to bottomEnd.
void PaintGlassTVL(QPainter& g, qint64 left, qint64 top, qint64 width, qint64 height,
                   const QColor& topStart, const QColor& topEnd, const QColor& bottomStart,
                   const QColor& bottomEnd, bool native);

// Draws the 2x half at its pixel size divided by `scale` when scale > 1, else the
// 1x half at its own size, with its top-left corner at (x, y). A missing picture
// draws nothing.
void DrawPictureTVL(QPainter& g, const PictureTVL& picture, int x, int y, int scale);

// A copy drawn at a quarter of its opacity (the disabled look of an icon), with
// the source's resolution.
QImage MakeDisabledTVL(const QImage& source);

// Fits the source into width x height keeping its aspect ratio (each side at least
// one pixel). A source that already fits comes back unchanged unless `enlarge`
// (or `exactSize`) is set; a source of exactly the box size comes back as a clone.
// With `exactSize` the result is exactly the box, the source stretched to fill it.
// `centre` and the last flag change nothing. A null source gives a null picture.
QImage ScaleTVL(const QImage& source, int width, int height, bool enlarge = false,
                bool centre = false, bool exactSize = false, bool unused = false);

// A copy with an alpha channel at 72 dots per inch that keeps the source's
// transparency. A null source gives a null picture.
QImage CloneTVL(const QImage& source);

// Sets a picture's horizontal and vertical resolution to 72 dots per inch.
void SetResolution72(QImage& picture);
// True when the picture's resolution is 72 dots per inch both ways.
bool HasResolution72(const QImage& picture);

// The small variant of a font, as small labels show it: 85 % of its point size,
// or 11 points for a font sized in pixels.
QFont SmallFontTVL(QFont font);

} // namespace ExtensionGraphics
