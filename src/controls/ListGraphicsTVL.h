#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;
class PictureTVL;

// The drawing context of one list cell: a painter plus the text and colour
// settings that the cell painting sets step by step (font, bold, italic,
// underline, drawing colour, pen size) and the cell's size. Coordinates are in
// points with the origin at the cell's top-left corner; drawing outside the
// cell (or outside a Clip) is cut off.
//
// Lines and rectangles are filled shapes, so a one-point line covers exactly
// one row or column of points at every display scale. A shape of zero or
// negative size draws nothing.
class ListGraphicsTVL
{
public:
    // A context for the rectangle `cell` (in the painter's coordinates).
    ListGraphicsTVL(QPainter& painter, const QRectF& cell);

    double Width() const { return m_cell.width(); }
    double Height() const { return m_cell.height(); }
    // The display scale of the painter's device, truncated (at least 1).
    int ScaleFactor() const;

    QString FontName;
    double FontSize = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QColor DrawingColor = Qt::black;
    double PenSize = 1;

    void FillRectangle(double x, double y, double width, double height);
    // Arc width and height are the corner ellipse's diameters.
    void FillRoundRectangle(double x, double y, double width, double height, double arcWidth,
                            double arcHeight);
    void FillOval(double x, double y, double width, double height);
    // Both end points included.
    void DrawLine(double x1, double y1, double x2, double y2);
    // One line of text with its baseline at y. With `condense` and a positive
    // width the text is shortened with an ellipsis to that width.
    void DrawText(const QString& text, double x, double y, double width = 0, bool condense = false);
    // The 2x half at scale 2 and above, else the 1x half, at its size in points.
    void DrawPicture(const PictureTVL& picture, double x, double y);
    void DrawImage(const QImage& image, const QRectF& target);

    double TextWidth(const QString& text) const;
    // The height of one line of the current font.
    double TextHeight() const;
    // The height of the text's lines, wrapped at `wrapWidth`.
    double TextHeight(const QString& text, double wrapWidth) const;
    double FontAscent() const;

    // A context for the part (x, y, width, height) of this one, with its origin
    // at (x, y) and the same settings.
    ListGraphicsTVL Clip(double x, double y, double width, double height) const;

    // The font the settings describe. "System" or an empty name is the
    // application's font, "SmallSystem" its small form; size 0 is the default.
    QFont Font() const;

    QPainter& Painter() const { return *m_painter; }
    QRectF CellRect() const { return m_cell; }

private:
    template <typename F>
    void Draw(F&& draw);

    QPainter* m_painter;
    QRectF m_cell;
    QRectF m_clip;
};
