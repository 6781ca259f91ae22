// The row backgrounds of the sidebar list, one routine per style. Each paints
// one cell's background, selection and grid lines; the cell painting has
// already filled the cell with the table background and set the text style.
#include "controls/SidebarListbox.h"

#include "ui/ExtensionGraphics.h"
#include "ui/SystemColorsTVL.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using SystemColorsTVL::SystemColor;

namespace {

// Paints what lies behind a sidebar cell, in coordinates that start at the cell's own top left
// corner. The style routines ask the list about the row (in range, header, selected, drop target)
// and turn the answers into fills, lines and blends. The drawing colour is shared state on the
// graphics object: it stays set until the next assignment, so each shape takes the colour set last
// before it. Later shapes cover earlier ones, which is why base fills come first and lines or
// selections follow. The small helpers here hold the shapes and tests that several styles share.
QColor Rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}

// The corner radius of rounded rows: half the row height, at most 12.
double RowRadius(qint64 rowHeight)
{
    // The inner cast drops the half point of an odd height: a 17 point row gives 8, and rows of 24
    // or more give 12.
    return double(qint64(double(std::min<qint64>(rowHeight, 24)) / 2));
}

// Compares with 0 rather than 1 because the remainder of a negative odd row is -1 in C++, which
// must still count as odd.
bool IsOdd(qint64 row)
{
    return row % 2 != 0;
}

// The drop target's capsule, `height` high across the cell: blue, with a light
// inside on a row that is not selected.
void PaintDropCapsule(ListGraphicsTVL& g, double width, double height, bool selected)
{
    g.DrawingColor = Rgb(77, 115, 212);
    g.FillRoundRectangle(1, 0, width - 2, height, 8, 8);
    // The inner shape is inset by 2 on every side, so a blue ring of that thickness remains. On a
    // selected row the capsule stays solid blue, which tells the two cases apart.
    if (!selected) {
        g.DrawingColor = Rgb(207, 223, 243);
        g.FillRoundRectangle(3, 2, width - 6, height - 4, 8, 8);
    }
}

// A cell's grid lines, `height` high: the light one along its top and its
// column's right edge, the dark one along its bottom and just left of that edge.
void PaintGridLines(ListGraphicsTVL& g, double width, double height, double columnWidth, const QColor& light,
                    const QColor& dark)
{
    // The order settles who wins where lines cross: the vertical lines come last and cover the
    // horizontal ones at the right edge. The edge is placed by columnWidth, not by the width of
    // the cell being drawn, so callers must pass the column's actual width.
    g.DrawingColor = light;
    g.DrawLine(0, 0, width, 0);
    g.DrawingColor = dark;
    g.DrawLine(0, height - 1, width, height - 1);
    g.DrawingColor = light;
    g.DrawLine(columnWidth - 1, 0, columnWidth - 1, height - 1);
    g.DrawingColor = dark;
    g.DrawLine(columnWidth - 2, 0, columnWidth - 2, height - 1);
}

// A vertical blend drawn with the newer gradient into the cell's painter.
void GradientNew(ListGraphicsTVL& g, double left, double top, double width, double height, const QColor& from,
                 const QColor& to)
{
    // Nothing is drawn for an empty area. A height between 0 and 1 passes this test, but the loop
    // then runs zero times, so the division by the floored height is never reached with 0.
    if (width <= 0 || height <= 0)
        return;
    QPainter& p = g.Painter();
    // The clip is set before the translation because CellRect is in the painter's coordinates.
    // Intersecting keeps a clip that is already in force, and restore puts both clip and origin
    // back for whatever is painted next.
    p.save();
    p.setClipRect(g.CellRect(), Qt::IntersectClip);
    p.translate(g.CellRect().topLeft());
    // The gradient draws lines of the device's width when asked for -1; give it
    // the cell's own span instead.
    for (qint64 f = 0; f < qint64(height); ++f) {
        const double h = std::floor(height);
        const QColor c(int(from.red() * (h - f) / h + to.red() * f / h),
                       int(from.green() * (h - f) / h + to.green() * f / h),
                       int(from.blue() * (h - f) / h + to.blue() * f / h));
        p.fillRect(QRectF(left, top + double(f), width, 1), c);
    }
    p.restore();
}

} // namespace

// Works in two passes: first the header, selection or stripe fill, then the grid lines over it.
// The variant flag gives an ordinary row the header's fill.
void SidebarListbox::PaintBackground_Striped(ListGraphicsTVL& g, qint64 row, qint64 column, bool variant)
{
    const double W = g.Width();
    const double H = g.Height();
    const bool dark = IsDarkMode();
    const bool inBounds = RowInBounds(row);
    if (inBounds && (variant || RowIsHeader(row))) {
        g.DrawingColor = dark ? Rgb(68, 68, 68) : Rgb(153, 153, 153);
        g.FillRectangle(0, 0, W, H);
        g.DrawingColor = Rgb(102, 102, 102);
        // The first row has no neighbour above to be parted from, so it gets only the bottom line.
        if (row != 0)
            g.DrawLine(0, 0, W, 0);
        g.DrawLine(0, double(RowHeight() - 1), W, double(RowHeight() - 1));
    } else {
        const bool selected = inBounds && RowSelectedAt(row);
        if (selected)
            g.DrawingColor = ListFocused() ? HighlightColour() : InactiveHighlightColour();
        else
            g.DrawingColor = SystemColorsTVL::AlternatingRowColorTVL(row, palette());
        // Rounded ends are used only with grid lines off; straight lines would cut across the
        // curves.
        if (m_showGridLines || !m_roundedRowCorners) {
            g.FillRectangle(0, 0, W, H);
        } else {
            // A rounded row is put together from its cells. The first column's shape runs on past
            // its right edge by the radius and the last column's starts that far before its left
            // edge, so the inner corners fall outside the cell and the joins look straight. With W
            // = 100 and r = 12, the first shape spans 1 to 112 and the last -12 to 99. Columns
            // between them are plain rectangles, and a column outside the range gets no fill.
            const double r = RowRadius(RowHeight());
            const double rh = double(RowHeight());
            if (ColumnCount() == 1)
                g.FillRoundRectangle(1, 0, W - 2, rh, r, r);
            else if (column == 0)
                g.FillRoundRectangle(1, 0, W - 1 + r, rh, r, r);
            else if (column == ColumnCount() - 1)
                g.FillRoundRectangle(-r, 0, W - 1 + r, rh, r, r);
            else if (column >= 0 && column < ColumnCount() - 1)
                g.FillRectangle(0, 0, W, H);
        }
    }

    // Selected rows and headers keep their fill free of grid lines. A row out of bounds that is
    // not a header goes on, so the grid continues through the empty part of the list.
    if (!m_showGridLines || RowIsHeader(row) || (inBounds && RowSelectedAt(row)))
        return;
    const bool odd = IsOdd(row);
    // Dark mode uses a single system grid colour for all its lines; light mode uses a pair that
    // depends on the stripe, and the second colour is drawn only there.
    const QColor first = dark ? SystemColorsTVL::SystemColorTVL(SystemColor::gridColor, palette())
                              : (odd ? Rgb(245, 247, 251) : Rgb(254, 254, 254));
    const QColor second = odd ? Rgb(226, 229, 233) : Rgb(232, 233, 232);
    g.DrawingColor = first;
    g.DrawLine(0, 0, W, 0);
    if (!dark) {
        g.DrawingColor = second;
        g.DrawLine(0, double(RowHeight() - 1), W, double(RowHeight() - 1));
    }
    // The last column has no right edge line, since no column follows it.
    if (column < ColumnCount() - 1) {
        const double C = double(ColumnWidthActual(column));
        const double D = double(DefaultRowHeight());
        g.DrawingColor = first;
        g.DrawLine(C - 1, 0, C - 1, D - 1);
        if (!dark) {
            g.DrawingColor = second;
            g.DrawLine(C - 2, 0, C - 2, D - 1);
        }
    }
}

void SidebarListbox::PaintBackground_Default(ListGraphicsTVL& g, qint64 row, qint64 column)
{
    Q_UNUSED(column);
    // Headers and rows out of bounds keep the background the cell was given before this call.
    if (!RowInBounds(row) || RowIsHeader(row))
        return;
    if (RowSelectedAt(row))
        g.DrawingColor = ListFocused() ? HighlightColour() : InactiveHighlightColour();
    else
        g.DrawingColor = Rgb(255, 255, 255);
    g.FillRectangle(0, 0, g.Width(), g.Height());
}

void SidebarListbox::PaintBackground_Minimal(ListGraphicsTVL& g, qint64 row, qint64 column)
{
    const double W = g.Width();
    const double D = double(DefaultRowHeight());
    g.DrawingColor = Rgb(255, 255, 255);
    g.FillRectangle(0, 0, W, g.Height());
    if (m_showGridLines && row != 0 && RowInBounds(row)) {
        // The separator stops 8 points short of the right side in the last column: a 200 point
        // cell gets a line ending at 192.
        const double x2 = column == ColumnCount() - 1 ? double(qint64(W - 8)) : double(qint64(W));
        // The line lies between this row and the one above, so in the first column it starts at
        // the indent of the row above. The test for row 0 before it keeps row - 1 from going
        // negative.
        const double x1 = column == 0 ? double(AbsoluteCellIndentTVL(row - 1, column)) : 0;
        g.DrawingColor = Rgb(204, 204, 204);
        g.DrawLine(x1, 0, x2, 0);
    }
    if (!RowInBounds(row) || RowIsHeader(row))
        return;
    // The drop target is tested before the selection, so a selected row under a drag shows the
    // capsule instead of the gradient.
    if (m_dragHighlightRow == row) {
        PaintDropCapsule(g, W, D, RowSelectedAt(row));
    } else if (RowSelectedAt(row)) {
        if (ListActive())
            PaintGradient(g, Rgb(161, 177, 201), Rgb(176, 191, 215), Rgb(128, 150, 182));
        else
            PaintGradient(g, Rgb(168, 168, 168), Rgb(193, 193, 193), Rgb(156, 156, 156));
    }
}

void SidebarListbox::PaintBackground_MessagesApp(ListGraphicsTVL& g, qint64 row, qint64 column)
{
    Q_UNUSED(column);
    const double W = g.Width();
    const double D = double(DefaultRowHeight());
    const bool dark = IsDarkMode();
    // Dark mode adds no fill of its own here and lets the table background show through.
    if (!dark) {
        g.DrawingColor = Rgb(239, 239, 239);
        g.FillRectangle(0, 0, W, g.Height());
    }
    if (RowInBounds(row) && RowSelectedAt(row)) {
        if (dark) {
            const double r = RowRadius(RowHeight());
            g.DrawingColor = ListFocused() ? HighlightColour() : InactiveHighlightColour();
            g.FillRoundRectangle(1, 0, W - 2, double(RowHeight()), r, r);
        } else {
            // The selection is built in three parts that meet without overlapping: with D = 20,
            // the top line is at 0, the blend covers 1 to 18 and the bottom line is at 19. All
            // three overshoot the cell sideways, so no line end shows at a column border.
            g.DrawingColor = Rgb(207, 214, 229);
            g.DrawLine(-1, 0, W + 2, 0);
            g.DrawingColor = Rgb(146, 149, 173);
            g.DrawLine(-1, D - 1, W + 2, D - 1);
            GradientNew(g, -1, 1, W + 2, D - 2, Rgb(190, 198, 215), Rgb(165, 175, 192));
        }
        return;
    }
    if (dark)
        return;
    // Reached in light mode by rows that are not selected, including those out of bounds, so the
    // separators carry on below the last row.
    g.DrawingColor = Rgb(251, 251, 251);
    g.DrawLine(-1, 0, W + 2, 0);
    g.DrawingColor = Rgb(211, 206, 202);
    g.DrawLine(-1, D - 1, W + 2, D - 1);
}

void SidebarListbox::PaintBackground_SourcesList(ListGraphicsTVL& g, qint64 row, qint64 column)
{
    Q_UNUSED(column);
    const bool dark = IsDarkMode();
    const bool active = ListActive();
    if (dark)
        g.DrawingColor = SystemColorsTVL::SystemColorTVL(SystemColor::controlBackgroundColor, palette());
    else
        g.DrawingColor = active ? Rgb(235, 237, 242) : Rgb(244, 244, 244);
    // This fill comes before the early return, so headers and empty rows also take the list's
    // active or inactive tint.
    g.FillRectangle(0, 0, g.Width(), g.Height());
    if (!RowInBounds(row) || RowIsHeader(row))
        return;
    const QColor selectedDark = SystemColorsTVL::SystemColorTVL(SystemColor::selectedContentBackgroundColor, palette());
    // Returning here puts the drop target ahead of the selection. In dark mode it has the same
    // colour as a selection in an active list.
    if (row == m_dragHighlightRow) {
        g.DrawingColor = dark ? selectedDark : Rgb(0, 118, 255);
        g.FillRectangle(0, 0, g.Width(), g.Height());
        return;
    }
    if (RowSelectedAt(row)) {
        if (active)
            g.DrawingColor = dark ? selectedDark : Rgb(203, 208, 217);
        else
            g.DrawingColor = dark ? SystemColorsTVL::SystemColorTVL(
                                        SystemColor::unemphasizedSelectedContentBackgroundColor, palette())
                                  : Rgb(195, 195, 195);
        g.FillRectangle(0, 0, g.Width(), g.Height());
    }
}

void SidebarListbox::PaintBackground_SourcesListLegacy(ListGraphicsTVL& g, qint64 row, qint64 column)
{
    Q_UNUSED(column);
    const bool active = ListActive();
    const double W = g.Width();
    const double D = double(DefaultRowHeight());
    g.DrawingColor = active ? Rgb(204, 211, 221) : Rgb(232, 232, 232);
    g.FillRectangle(0, 0, W, g.Height());
    if (!RowInBounds(row) || RowIsHeader(row))
        return;
    // The drop capsule takes precedence and ends the painting; the gradient below is for a
    // selected row that is not the target.
    if (row == m_dragHighlightRow) {
        PaintDropCapsule(g, W, D, RowSelectedAt(row));
        return;
    }
    if (RowSelectedAt(row)) {
        if (active)
            PaintGradient(g, Rgb(161, 177, 201), Rgb(176, 191, 215), Rgb(128, 150, 182));
        else
            PaintGradient(g, Rgb(168, 168, 168), Rgb(193, 193, 193), Rgb(156, 156, 156));
    }
}

void SidebarListbox::PaintBackground_MinimalRounded(ListGraphicsTVL& g, qint64 row, qint64 column)
{
    const double W = g.Width();
    const double D = double(DefaultRowHeight());
    g.DrawingColor = IsOdd(row) ? OddRowColor : EvenRowColor;
    g.FillRectangle(0, 0, W, D);
    // The column is checked too, so a selected row shows no highlight in cells that lie beyond its
    // columns.
    const bool selected = RowSelectedAt(row) && CellInBounds(row, column);
    if (selected) {
        g.DrawingColor = ListFocused() ? HighlightColour() : InactiveHighlightColour();
        double L = 0;
        double R = 0;
        // The highlight is a rectangle with a circle of diameter D at each outer end, and L and R
        // move the rectangle's ends to the circles' centres. For a single column with W = 100 and
        // D = 20, the circles span 4 to 24 and 76 to 96 and the rectangle 14 to 86. Inner columns
        // have neither circle and are filled from side to side.
        if (column == 0) {
            g.FillOval(4, 0, D, D);
            L = double(qint64(D / 2 + 4));
        }
        if (column == ColumnCount() - 1) {
            g.FillOval(W - D - 4, 0, D, D);
            R = double(qint64(D / 2 + 4));
        }
        const double width = double(qint64(W - L - R));
        // In a very narrow cell the two insets can use up the whole width, and then only the
        // circles are drawn.
        if (width > 0)
            g.FillRectangle(L, 0, width, D);
    }
    if (!m_showGridLines || (RowInBounds(row) && RowSelectedAt(row)) || RowIsHeader(row))
        return;
    const bool even = !IsOdd(row);
    const QColor light = even ? Rgb(245, 247, 251) : Rgb(254, 254, 254);
    const QColor darkLine = even ? Rgb(226, 229, 233) : Rgb(232, 233, 232);
    PaintGridLines(g, W, D, double(ColumnWidthActual(column)), light, darkLine);
}

void SidebarListbox::PaintBackground_Dark(ListGraphicsTVL& g, qint64 row, qint64 column)
{
    const double W = g.Width();
    const double D = double(DefaultRowHeight());
    const double CW = double(ColumnWidthActual(column));
    if (RowInBounds(row) && RowSelectedAt(row)) {
        PaintGradient(g, Rgb(126, 126, 126), Rgb(151, 151, 151), Rgb(102, 102, 102));
        // With grid lines on, the column edge is redrawn over the selection in colours that follow
        // its blend, since PaintGridLines is not reached for a selected row.
        if (m_showGridLines) {
            // Two one-point columns, each a vertical blend from its top colour to
            // its bottom colour.
            const struct {
                double x;
                QColor top, bottom;
            } edges[] = {{CW - 2, Rgb(116, 116, 116), Rgb(66, 66, 66)}, {CW - 1, Rgb(200, 200, 200), Rgb(132, 132, 132)}};
            for (const auto& edge : edges) {
                const qint64 last = qint64(D) - 1;
                for (qint64 y = 0; y <= last; ++y) {
                    const double t = last > 0 ? double(y) / double(last) : 0;
                    g.DrawingColor = QColor(int(edge.top.red() * (1 - t) + edge.bottom.red() * t),
                                            int(edge.top.green() * (1 - t) + edge.bottom.green() * t),
                                            int(edge.top.blue() * (1 - t) + edge.bottom.blue() * t));
                    g.FillRectangle(edge.x, double(y), 1, 1);
                }
            }
        }
        return;
    }
    g.DrawingColor = IsOdd(row) ? Rgb(56, 56, 56) : Rgb(38, 38, 38);
    g.FillRectangle(0, 0, W, g.Height());
    if (!m_showGridLines)
        return;
    const QColor light = IsOdd(row) ? Rgb(84, 84, 84) : Rgb(69, 69, 69);
    const QColor darkLine = IsOdd(row) ? Rgb(40, 40, 40) : Rgb(23, 23, 23);
    PaintGridLines(g, W, D, CW, light, darkLine);
}

void SidebarListbox::PaintBackground_Duranium(ListGraphicsTVL& g, qint64 row, qint64 column, bool variant)
{
    Q_UNUSED(column);
    const double W = g.Width();
    const double H = g.Height();
    const double D = double(DefaultRowHeight());
    g.DrawingColor = Rgb(32, 38, 48);
    g.FillRectangle(0, 0, W, H);
    // The dark line over a lighter one gives an engraved separator. It is left out above the first
    // row and on rows out of bounds.
    if (m_showGridLines && row != 0 && RowInBounds(row)) {
        g.DrawingColor = Rgb(14, 16, 20);
        g.DrawLine(0, 0, W, 0);
        g.DrawingColor = Rgb(46, 53, 64);
        g.DrawLine(0, 1, W, 1);
    }
    // From here on a selected row and the drop target are painted alike.
    if (RowIsHeader(row) || !RowInBounds(row) || !(RowSelectedAt(row) || row == m_dragHighlightRow))
        return;
    // The plain form spans the cell edge to edge and turns grey when the list is not active. The
    // variant draws a capsule whose blue does not depend on that state.
    if (!variant) {
        const bool active = ListActive();
        g.DrawingColor = active ? Rgb(98, 144, 217) : Rgb(154, 154, 154);
        g.DrawLine(0, 0, W - 1, 0);
        g.DrawingColor = active ? Rgb(20, 43, 80) : Rgb(46, 46, 46);
        g.DrawLine(0, H - 1, W - 1, H - 1);
        GradientNew(g, -1, 1, double(qint64(W + 2)), D - 2, active ? Rgb(49, 103, 194) : Rgb(115, 115, 115),
                    active ? Rgb(28, 66, 132) : Rgb(75, 75, 75));
        return;
    }
    // The capsule is drawn at twice the size and shown at half, for smooth ends.
    const double T = g.TextHeight();
    // P is the capsule's height on screen, twice the text height. With T = 12 and W = 104 the
    // picture is 200 by 48 pixels and is shown at 100 by 24.
    const qint64 P = qint64(2 * T);
    const qint64 pictureWidth = qint64((W - 4) * 2);
    const qint64 pictureHeight = 2 * P;
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return;
    QImage capsule(int(pictureWidth), int(pictureHeight), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before the area outside the capsule
    // can be see-through.
    capsule.fill(Qt::transparent);
    {
        // The enclosing block ends this painter before the picture is drawn into the cell.
        QPainter p(&capsule);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The radii are capped at half the picture's size, so the ends become half circles and a
        // narrow picture cannot get corners larger than itself.
        shape.addRoundedRect(QRectF(0, 0, double(pictureWidth), double(pictureHeight)), std::min(T * 2, double(pictureWidth) / 2),
                             std::min(T * 2, double(pictureHeight) / 2));
        p.setClipPath(shape);
        for (qint64 f = 0; f < pictureHeight; ++f) {
            const double h = double(pictureHeight);
            p.fillRect(QRectF(0, double(f), double(pictureWidth), 1),
                       QColor(int(49 * (h - f) / h + 28 * f / h), int(103 * (h - f) / h + 66 * f / h),
                              int(194 * (h - f) / h + 132 * f / h)));
        }
        // The pen straddles the outline; with the clip still on, its outer half would be cut away
        // along the curved ends.
        p.setClipping(false);
        // The outline is white at an alpha of 67 out of 255, and its 2 pixels shrink to one point
        // on screen.
        p.setPen(QPen(QColor(255, 255, 255, 255 - 188), 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    }
    // Centres the capsule in the row: with D = 30 and P = 24 it starts 3 points down.
    g.DrawImage(capsule, QRectF(0, (D - double(P)) / 2, double(pictureWidth) / 2, double(pictureHeight) / 2));
}
