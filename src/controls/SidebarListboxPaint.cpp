/*
 * Draws the visible rows of the list and works out where each cell's checkbox, picture, count box
 * and text sit. PaintRows walks from m_scrollPosition down the viewport and hands each visible
 * cell to Event_PaintCellBackground, which paints in layers: style background, border, checkbox,
 * count box, handler, text, picture. The indent functions give those layers and the text measuring
 * the same positions. Font and colour live in the ListGraphicsTVL and the text shadow in members
 * of the list, so SetProperListTextStyle has to run again for each cell and after any step that
 * changes them.
 */
#include "controls/SidebarListbox.h"

#include "core/CoreBasicUI.h"
#include "ui/InterfacePictures.h"
#include "ui/SystemColorsTVL.h"

#include <QPaintEvent>
#include <QRegularExpression>
#include <QPainter>

#include <algorithm>
#include <cmath>

using SystemColorsTVL::SystemColor;

namespace {

const QColor kRightBorderLight(0xC3, 0xC3, 0xC3);
const QString kHelveticaNeue = QStringLiteral("Helvetica Neue");
const QString kSmallSystem = QStringLiteral("SmallSystem");

// The first line of a cell's text: a row shows one line.
QString FirstLine(const QString& text)
{
    // Made once: every cell of every paint asks.
    static const QRegularExpression lineEnd(QStringLiteral("[\r\n]"));
    // Either character ends the line, so "a\r\nb" gives "a", and a text that starts with a line
    // end gives an empty string.
    const qsizetype end = text.indexOf(lineEnd);
    return end < 0 ? text : text.left(end);
}

// The part of a line that a cell `width` points wide can show. A line can be
// megabytes long (a server's reply in the debug log), and laying all of it out
// on every paint would stall the list; it would also wrap when measured and so
// sit higher than a short line. Four characters a point is more than any font
// fits, so the cut part still overflows and is shortened with an ellipsis
// exactly as the whole line would be. Right-aligned text shows its end, centred
// text its middle.
QString ShownPart(const QString& line, double width, qint64 alignment)
{
    // The floor of 256 covers narrow cells, and a negative width counts as 0: a cell 50 points
    // wide keeps 256 characters, one 100 points wide keeps 400.
    const qsizetype keep = std::max<qsizetype>(256, qsizetype(std::max(0.0, width)) * 4);
    if (line.size() <= keep)
        return line;
    // With 1000 characters and 400 to keep, the part starts at 0 for left-aligned text, at 600 for
    // right-aligned or decimal text and at 300 for centred text.
    qsizetype from = 0;
    if (alignment == SidebarListbox::AlignRight || alignment == SidebarListbox::AlignDecimal)
        from = line.size() - keep;
    else if (alignment == SidebarListbox::AlignCenter)
        from = (line.size() - keep) / 2;
    // Never split a character made of two UTF-16 units.
    qsizetype to = from + keep;
    // A low surrogate at the start has lost its first half to the cut, so it is dropped. Both
    // corrections shrink the part, so it never grows beyond the limit.
    if (from > 0 && line.at(from).isLowSurrogate())
        ++from;
    if (to < line.size() && line.at(to - 1).isHighSurrogate())
        --to;
    return line.mid(from, to - from);
}

} // namespace

// ---- The list's state as the painting sees it --------------------------------------

bool SidebarListbox::ListActive() const
{
    // The test override, when set, replaces the real window state, so a list can be painted as
    // active without having an active window.
    const bool active = m_activeForTests.value_or(isActiveWindow());
    return active && isEnabled() && CoreBasicUI::ParentsEnabledTVL(this);
}

// Looser than ListActive: a disabled parent doesn't matter here.
bool SidebarListbox::ListActiveAndEnabled() const
{
    return m_activeForTests.value_or(isActiveWindow()) && isEnabled();
}

// ListActive with keyboard focus added.
bool SidebarListbox::ListFocused() const
{
    const bool active = m_activeForTests.value_or(isActiveWindow());
    return active && isEnabled() && HasFocus && CoreBasicUI::ParentsEnabledTVL(this);
}

bool SidebarListbox::IsDarkMode() const
{
    return SystemColorsTVL::IsDarkModeTVL(palette());
}

QColor SidebarListbox::HighlightColour() const
{
    return SystemColorsTVL::SystemColorTVL(SystemColor::alternateSelectedControlColor, palette());
}

QColor SidebarListbox::InactiveHighlightColour() const
{
    return SystemColorsTVL::SystemColorTVL(SystemColor::secondarySelectedControlColor, palette());
}

// The row a drag points at looks highlighted without being selected, while a header never counts
// as highlighted, even when it is selected.
bool SidebarListbox::RowHighlighted(qint64 row) const
{
    return !RowIsHeader(row) && RowInBounds(row) && (RowSelectedAt(row) || row == m_dragHighlightRow);
}

// ---- Painting the rows ---------------------------------------------------------

void SidebarListbox::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(viewport());
    PaintRows(painter);
}

void SidebarListbox::PaintRows(QPainter& painter)
{
    // Stays set while all cells are painted, which includes the time spent in the paint handlers.
    // It is cleared only at the end, so an early return added in between would leave it set.
    m_painting = true;
    const qint64 rowHeight = m_defaultRowHeight;
    const qint64 areaWidth = viewport()->width();
    const qint64 areaHeight = viewport()->height();
    // The left edge of the column after the last one is the right edge of them all. No cell covers
    // the area beyond it, so it is filled here.
    const qint64 columnsRight = ColumnLeft(ColumnCount());
    if (columnsRight < areaWidth) {
        painter.fillRect(QRectF(double(columnsRight), 0, double(areaWidth - columnsRight), double(areaHeight)),
                         SystemColorsTVL::SystemColorTVL(SystemColor::tableBackgroundColor, palette()));
    }
    // The loop is bounded by the viewport and not by the row count, so the empty space below the
    // last row is painted as empty rows in the list's style. That is why the functions called from
    // here check their row for bounds. An area 50 high with rows of 20 gets rows at 0, 20 and 40,
    // the last one cut off. The row height must be above zero or the loop would not end.
    for (qint64 top = 0, row = m_scrollPosition; top < areaHeight; top += rowHeight, ++row) {
        for (qint64 column = 0; column < ColumnCount(); ++column) {
            const qint64 left = ColumnLeft(column);
            const qint64 w = ColumnWidthActual(column);
            // Skips columns scrolled out on either side and those without width; a partly visible
            // column is painted in full.
            if (left + w <= 0 || left >= areaWidth || w <= 0)
                continue;
            ListGraphicsTVL g(painter, QRectF(double(left), double(top), double(w), double(rowHeight)));
            Event_PaintCellBackground(g, row, column);
            // The mark comes after the cell so that no background or handler can cover it. The
            // bounds check has to stand before the access to m_rows, because rows past the end
            // come through here too.
            if (column == 0 && AllowExpandableRows && RowInBounds(row) && m_rows[size_t(row)].expandable)
                PaintDisclosureTriangle(g, row);
        }
    }
    m_painting = false;
}

// The expand and collapse mark of an expandable row, in the room that the
// indent keeps free at the start of column 0.
void SidebarListbox::PaintDisclosureTriangle(ListGraphicsTVL& g, qint64 row)
{
    // The mark spans 6 to 14 points, inside the 20 that AbsoluteCellIndentTVL reserves, and
    // doesn't move with the row's level. In a row 24 high y is 8: expanded gives a triangle
    // pointing down through (6,10), (14,10) and (10,15), collapsed one pointing right through
    // (7,8), (13,12) and (7,16).
    constexpr double kSize = 8;
    const double x = 6;
    const double y = (double(m_defaultRowHeight) - kSize) / 2;
    QPolygonF mark;
    if (m_rows[size_t(row)].expanded)
        mark << QPointF(x, y + 2) << QPointF(x + kSize, y + 2) << QPointF(x + kSize / 2, y + kSize - 1);
    else
        mark << QPointF(x + 1, y) << QPointF(x + kSize - 1, y + kSize / 2) << QPointF(x + 1, y + kSize);
    QPainter& p = g.Painter();
    // All cells share one painter, so the clip, offset and brush set here must be undone or they
    // would carry over into the next cell.
    p.save();
    p.setClipRect(g.CellRect(), Qt::IntersectClip);
    p.translate(g.CellRect().topLeft());
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // This is the row's text colour, left in g by the last SetProperListTextStyle call of
    // Event_PaintCellBackground, so the mark stays readable on a selected row.
    p.setBrush(g.DrawingColor);
    p.drawPolygon(mark);
    p.restore();
}

// Paints one cell from back to front, also for positions past the last row, which get a background
// and the handler but no contents. It returns true on every path.
bool SidebarListbox::Event_PaintCellBackground(ListGraphicsTVL& g, qint64 row, qint64 column)
{
    const double W = g.Width();
    const double H = g.Height();
    g.DrawingColor = SystemColorsTVL::SystemColorTVL(SystemColor::tableBackgroundColor, palette());
    g.FillRectangle(0, 0, W, H);
    // True for one cell of a paint at most, so the scrollbar is updated once and not for every
    // cell.
    if (column == 0 && row == m_scrollPosition)
        UpdateScrollbar();
    const int scale = g.ScaleFactor();
    SetProperListTextStyle(g, row, column);

    switch (m_backgroundStyle) {
    case StyleStriped: PaintBackground_Striped(g, row, column, false); break;
    case StyleSourcesList: PaintBackground_SourcesList(g, row, column); break;
    case StyleDark: PaintBackground_Dark(g, row, column); break;
    case StyleDuranium: PaintBackground_Duranium(g, row, column, false); break;
    case StyleDuraniumVariant: PaintBackground_Duranium(g, row, column, true); break;
    case StyleStripedVariant: PaintBackground_Striped(g, row, column, true); break;
    case StyleMessagesApp: PaintBackground_MessagesApp(g, row, column); break;
    // Follows the palette at each paint, so a switch between light and dark needs no change of
    // style.
    case StyleMinimalOrDark:
        if (IsDarkMode())
            PaintBackground_Dark(g, row, column);
        else
            PaintBackground_Minimal(g, row, column);
        break;
    case StyleMinimalRounded: PaintBackground_MinimalRounded(g, row, column); break;
    default: PaintBackground_Default(g, row, column); break;
    }

    // Drawn after the style's background, which would otherwise cover it, and in the last column
    // only, on the cell's last point.
    if (m_hasRightBorder && column == ColumnCount() - 1) {
        g.DrawingColor = IsDarkMode() ? SystemColorsTVL::SystemColorTVL(SystemColor::controlShadowColor, palette())
                                      : kRightBorderLight;
        g.DrawLine(W - 1, 0, W - 1, H - 1);
    }

    // Both edges move inwards as things are placed: the checkbox pushes left, which is where the
    // picture then goes, and PaintCountBox raises right through its reference, which shortens the
    // text area.
    qint64 left = AbsoluteCellIndentTVL(row, column);
    qint64 right = AbsoluteCellTextRightIndentTVL(row, column);
    if (CellInBounds(row, column)) {
        if (CellHasCheckboxTVL(row, column)) {
            const PictureTVL box = GetCheckboxImage(CellCheckBoxValueAt(row, column));
            const qint64 y = qint64((double(m_defaultRowHeight) - box.HeightTVL()) / 2);
            g.DrawPicture(box, double(left), double(y));
            left += box.WidthTVL() + 4;
        }
        if (RowShowCount(row) && column == ColumnCount() - 1)
            PaintCountBox(g, row, left, right);
    }
    Q_UNUSED(scale);

    // The count box leaves its own bold font and colour in g, so the handler is first given the
    // row's text style again. The second call below undoes whatever the handler changed, before g
    // is used further.
    SetProperListTextStyle(g, row, column);
    if (OnPaintCellBackground)
        OnPaintCellBackground(g, row, column);
    SetProperListTextStyle(g, row, column);

    if (RowInBounds(row) && ColumnInBounds(column)) {
        const qint64 t = AbsoluteCellTextIndentTVL(row, column);
        // The text gets its own area whose x starts at 0 at the text indent, so the positions
        // passed to OnPaintCellText count from there and not from the cell's edge. With a cell 200
        // wide, an indent of 24 and 28 taken by a count box, it is 148 wide.
        ListGraphicsTVL clip = g.Clip(double(t), 0, W - double(t) - double(right), H);
        // The text handler is not asked for a selected header; its text is drawn the standard way.
        const bool skipEvent = RowInBounds(row) && RowIsHeader(row) && RowSelectedAt(row);
        PaintCellText(clip, row, column, skipEvent);
    }
    if (!CellInBounds(row, column))
        return true;

    std::optional<PictureTVL> picture = RowPictureRetina(row);
    // -1 stands for no column chosen, and the picture then goes into column 0.
    if (picture && ((CustomRowPictureColumn == -1 && column == 0) || CustomRowPictureColumn == column)) {
        if (IsDarkMode() && InvertRowPicturesInDarkMode)
            picture = picture->InvertTVL();
        const qint64 y = qint64((double(m_defaultRowHeight) - picture->HeightTVL()) / 2);
        g.DrawPicture(*picture, double(left), double(y));
    }
    return true;
}

bool SidebarListbox::Event_PaintCellText(ListGraphicsTVL& g, qint64 row, qint64 column, qint64 x, qint64 y)
{
    Q_UNUSED(g);
    Q_UNUSED(row);
    Q_UNUSED(column);
    Q_UNUSED(x);
    Q_UNUSED(y);
    return true;
}

// Draws the row's count at the right end of the cell and adds the room it took to right. It leaves
// its font and colour in g, so the caller must set the text style again.
void SidebarListbox::PaintCountBox(ListGraphicsTVL& g, qint64 row, qint64 left, qint64& right)
{
    const QVariant value = RowCountBoxValue(row);
    bool numeric = false;
    // Numbers are written in their plain form, so "5.0" and " 5 " both show as 5; any other value
    // is shown as it is.
    const double number = value.toString().trimmed().toDouble(&numeric);
    const QString text = numeric ? QString::number(number) : value.toString();
    g.FontName = kSmallSystem;
    g.FontSize = 0;
    g.Bold = true;
    g.Underline = false;
    // The 14 are 7 points of padding on each side of the text, and outer adds a gap of 4 to the
    // cell's edge. Text 10 wide gives a box of 24 and takes 28 in all.
    const qint64 boxWidth = qint64(g.TextWidth(text)) + 14;
    const qint64 boxHeight = qint64(g.TextHeight() + 2);
    const qint64 outer = boxWidth + 4;
    const double W = g.Width();
    // Without room nothing is drawn and right stays as it was, so the text keeps the full width.
    // With left at 30 and 28 needed, a cell 58 wide shows no box and one 60 wide does.
    if (W - double(left) - double(outer) <= 0)
        return;

    const bool highlighted = RowHighlighted(row);
    const bool active = ListActive();
    bool fill = true;
    QColor fillColour;
    QColor textColour;
    switch (m_backgroundStyle) {
    case StyleDuranium:
    case StyleDuraniumVariant:
        fillColour = highlighted ? QColor(0xFF, 0xFF, 0xFF) : QColor(0x44, 0x4F, 0x5C);
        textColour = highlighted ? QColor(0x44, 0x4F, 0x5C) : QColor(0xFF, 0xFF, 0xFF);
        break;
    case StyleMinimalOrDark:
        // In this style an ordinary row shows the bare number, and only a highlighted row gets a
        // box behind it.
        fill = highlighted;
        fillColour = QColor(0xFF, 0xFF, 0xFF);
        textColour = QColor(0x42, 0x89, 0xD6);
        break;
    case StyleSourcesList:
        if (highlighted)
            fillColour = active ? QColor(0x42, 0x47, 0x51) : QColor(0x3E, 0x3E, 0x3E);
        else
            fillColour = active ? QColor(0x5C, 0x5F, 0x62) : QColor(0x64, 0x64, 0x64);
        textColour = active ? QColor(0xD4, 0xDA, 0xD5) : QColor(0xC3, 0xC3, 0xC3);
        break;
    default:
        fillColour = highlighted ? QColor(0xFF, 0xFF, 0xFF)
                                 : SystemColorsTVL::SystemColorTVL(SystemColor::quaternaryLabelColor, palette());
        textColour = highlighted ? QColor(0x42, 0x89, 0xD6)
                                 : (IsDarkMode() ? QColor(0x89, 0x89, 0x89) : QColor(0x55, 0x55, 0x55));
        break;
    }
    // In a cell 200 wide with right at 0 and 28 needed, the box runs from 172 to 196 and its text
    // starts at 179.
    const double x = W - double(outer) - double(right);
    if (fill) {
        g.DrawingColor = fillColour;
        g.FillRoundRectangle(x, (double(RowHeight()) - double(boxHeight) - 2) / 2, double(boxWidth),
                             double(boxHeight + 2), double(boxHeight), double(boxHeight));
    }
    g.DrawingColor = textColour;
    // DrawText takes the baseline, so the ascent is added to half the free height: a row of 24
    // with text 14 high and an ascent of 11 gives 11 + 5 = 16.
    const qint64 baseline = qint64(g.FontAscent() + double(qint64(double(m_defaultRowHeight) - g.TextHeight()) / 2));
    g.DrawText(text, x + 7, double(baseline));
    right += outer;
}

// ---- Indents and row pictures ----------------------------------------------------------

qint64 SidebarListbox::AbsoluteCellIndentTVL(qint64 row, qint64 column)
{
    if (!RowInBounds(row) || !ColumnInBounds(column))
        return 0;
    // Column 0 of an expandable list keeps 20 points free for the triangle, on rows that can't
    // expand too, so that all rows line up. At level 2 a plain cell there starts at 20 + 24 = 44,
    // or at 56 in the sources list style. A negative level counts as 0.
    qint64 indent = AllowExpandableRows && column == 0 ? 20 : 4;
    if (CellTypeAt(row, column) == CellTypeCheckBox)
        indent += 20;
    if (column == 0) {
        indent += 12 * std::max<qint64>(0, RowLevelTVL(row));
        if (m_backgroundStyle == StyleSourcesList && !RowIsHeader(row) && !SkipDefaultIndent)
            indent += 12;
    }
    return indent;
}

// The width that the picture and checkbox take before the text, each with a gap of 4. It must
// match what Event_PaintCellBackground draws, or the text would overlap them or leave a hole.
qint64 SidebarListbox::AbsoluteCellExtrasWidthTVL(qint64 row, qint64 column)
{
    if (!RowInBounds(row) || !ColumnInBounds(column))
        return 0;
    qint64 width = 0;
    if (column == 0) {
        if (const std::optional<PictureTVL> picture = RowPictureRetina(row))
            width += picture->WidthTVL() + 4;
    }
    if (CellHasCheckboxTVL(row, column))
        width += GetCheckboxImage(false).WidthTVL() + 4;
    return width;
}

qint64 SidebarListbox::AbsoluteCellTextIndentTVL(qint64 row, qint64 column)
{
    if (!RowInBounds(row) || !ColumnInBounds(column))
        return 0;
    // Right-aligned columns leave out the indent and extras and keep 4 points free on each side.
    if (ColumnAlignmentAt(column) == AlignRight)
        return 4;
    const qint64 indent = AbsoluteCellIndentTVL(row, column) + AbsoluteCellExtrasWidthTVL(row, column);
    // A selected row in this style moves its text inwards by 4 plus a quarter of the row height,
    // 10 points for a row of 24. The last column does the same on its right side.
    if (m_backgroundStyle == StyleMinimalRounded && RowSelectedAt(row) && column == 0)
        return qint64(double(indent) + 4 + double(m_defaultRowHeight) / 4);
    return indent;
}

qint64 SidebarListbox::AbsoluteCellTextRightIndentTVL(qint64 row, qint64 column)
{
    if (!RowInBounds(row) || !ColumnInBounds(column))
        return 0;
    if (ColumnAlignmentAt(column) == AlignRight)
        return 4;
    if (m_backgroundStyle == StyleMinimalRounded && RowSelectedAt(row) && column == ColumnCount() - 1)
        return qint64(4 + double(m_defaultRowHeight) / 4);
    return 0;
}

// A simpler measure than AbsoluteCellIndentTVL: it leaves out the level, the triangle's room and
// the picture, but adds the cell's own alignment offset.
qint64 SidebarListbox::GetRowCellIndent(qint64 row, qint64 column) const
{
    qint64 indent = 4;
    if (CellHasCheckboxTVL(row, column))
        indent += GetCheckboxImage(false).WidthTVL() + 4;
    if (m_backgroundStyle == StyleSourcesList && !RowIsHeader(row) && !SkipDefaultIndent)
        indent += 12;
    return indent + CellAlignmentOffsetAt(row, column);
}

PictureTVL SidebarListbox::GetCheckboxImage(bool checked) const
{
    if (m_backgroundStyle == StyleDuranium || m_backgroundStyle == StyleDuraniumVariant)
        return checked ? PictureTVL(imgDarkCheckboxCheckedNormal(), imgDarkCheckboxCheckedNormal2x())
                       : PictureTVL(imgDarkCheckboxUnCheckedNormal(), imgDarkCheckboxUnCheckedNormal2x());
    return checked ? PictureTVL(picFlatCheckboxOn(), picFlatCheckboxOn2x())
                   : PictureTVL(picFlatCheckboxOff(), picFlatCheckboxOff2x());
}

// Blends line by line from topColor at the top to bottomColor at the bottom, then puts lineColor
// over the first line. g is left with lineColor as its colour.
void SidebarListbox::PaintGradient(ListGraphicsTVL& g, const QColor& lineColor, const QColor& topColor,
                                   const QColor& bottomColor)
{
    const qint64 n = qint64(g.Height());
    const double W = g.Width();
    for (qint64 i = 0; i <= n && n > 0; ++i) {
        const double a = double(i) / double(n);
        const double b = double(n - i) / double(n);
        g.DrawingColor = QColor(int(bottomColor.red() * a + topColor.red() * b),
                                int(bottomColor.green() * a + topColor.green() * b),
                                int(bottomColor.blue() * a + topColor.blue() * b));
        g.DrawLine(-1, double(i), W + 1, double(i));
    }
    g.DrawingColor = lineColor;
    g.DrawLine(-1, 0, W + 1, 0);
}

// ---- Cell text -----------------------------------------------------------------------

void SidebarListbox::SetProperListTextStyle(ListGraphicsTVL& g, qint64 row, qint64 column)
{
    // Everything is first set back to plain text, so the result doesn't depend on what was drawn
    // before. The shadow and small text settings are members of the list and not of g, so they
    // hold only until the next call for another cell.
    const QPalette& pal = palette();
    const QColor frameworkText = SystemColorsTVL::SystemColorTVL(SystemColor::frameworkTextColor, pal);
    const QColor white(0xFF, 0xFF, 0xFF);
    const QColor black(0, 0, 0);
    TextShadowEnabled = false;
    g.FontName = m_cellTextFont;
    g.FontSize = double(m_cellFontSize);
    g.Bold = false;
    g.Italic = false;
    g.Underline = false;
    g.DrawingColor = frameworkText;
    g.PenSize = 1;

    const bool dark = IsDarkMode();
    const bool inBounds = RowInBounds(row);
    const bool selected = inBounds && RowSelectedAt(row);
    const bool header = inBounds && RowIsHeader(row);
    const bool focused = isEnabled() && CoreBasicUI::ParentsEnabledTVL(this) &&
                         m_activeForTests.value_or(isActiveWindow()) && HasFocus;
    const bool active = ListActiveAndEnabled();

    // Comes before the styles, so a header in dark mode is bold white in all of them, and the
    // header cases below count in light mode only.
    if (dark && RowIsHeader(row)) {
        g.DrawingColor = white;
        g.Bold = true;
    } else if (m_backgroundStyle == StyleDuranium || m_backgroundStyle == StyleDuraniumVariant) {
        g.DrawingColor = QColor(0xD6, 0xE6, 0xFF);
        if (selected) {
            TextShadowEnabled = true;
            TextShadowColor = QColor(0x1C, 0x1F, 0x24);
        }
        // Has to be read before the font name is replaced. It decides only the size used in place
        // of 0: 11 for the small system font, otherwise 13. A size that was set is kept.
        const bool smallSystem = g.FontName.compare(kSmallSystem, Qt::CaseInsensitive) == 0;
        g.FontName = kHelveticaNeue;
        if (g.FontSize == 0)
            g.FontSize = smallSystem ? 11 : 13;
    } else if (m_backgroundStyle == StyleDark) {
        g.DrawingColor = white;
        if (header)
            g.Bold = true;
    } else if (m_backgroundStyle == StyleStriped) {
        if (dark) {
            g.DrawingColor = white;
        } else if (header) {
            g.Bold = true;
            g.DrawingColor = white;
        } else if (selected) {
            // White text goes with the selection of a focused list; without focus the selected row
            // keeps black text.
            g.DrawingColor = focused ? white : black;
        } else {
            g.DrawingColor = black;
        }
    } else if (m_backgroundStyle == StyleSourcesList) {
        if (header) {
            g.Bold = true;
            g.FontName = kSmallSystem;
            g.FontSize = 11;
            g.DrawingColor = QColor(0x64, 0x64, 0x64);
            TextShadowEnabled = false;
        } else if (inBounds) {
            g.FontSize = m_fontSize;
            const QColor systemText = SystemColorsTVL::SystemColorTVL(SystemColor::textColor, pal);
            // Tested before the selection, so a row that is both selected and the drag target gets
            // the drag colour. A row that is neither keeps the framework text colour set at the
            // top.
            if (row == m_dragHighlightRow) {
                g.DrawingColor = dark ? systemText : white;
            } else if (selected) {
                TextShadowEnabled = false;
                if (!dark)
                    g.DrawingColor = QColor(0x2F, 0x31, 0x34);
                else
                    g.DrawingColor = active ? systemText
                                            : SystemColorsTVL::SystemColorTVL(
                                                  SystemColor::unemphasizedSelectedTextColor, pal);
            }
        }
    } else if (m_backgroundStyle == StyleMessagesApp) {
        if (inBounds) {
            g.FontName = kHelveticaNeue;
            g.FontSize = 14;
            g.Bold = true;
            SmallTextFontFont = kHelveticaNeue;
            SmallTextFontSize = 12;
            if (!dark) {
                g.DrawingColor = black;
                TextShadowEnabled = true;
                SmallTextShadowEnabled = true;
                TextShadowColor = selected ? QColor(0xE3, 0xEA, 0xF8) : white;
                SmallTextShadowColor = selected ? QColor(0xE1, 0xE7, 0xF5) : white;
                SmallTextColor = selected ? QColor(0x3E, 0x42, 0x4A) : QColor(0x66, 0x66, 0x66);
            } else {
                // In dark mode the small text follows the main text, without a shadow.
                g.DrawingColor = active ? SystemColorsTVL::SystemColorTVL(SystemColor::textColor, pal)
                                        : SystemColorsTVL::SystemColorTVL(SystemColor::disabledControlTextColor, pal);
                SmallTextColor = g.DrawingColor;
                SmallTextShadowEnabled = false;
            }
        }
    } else {
        // The condition groups as (selected and focused) or dark, so in dark mode all rows are
        // white.
        g.DrawingColor = (selected && focused) || dark ? white : black;
    }

    // A row's own colour beats the style's, but not on a selected row, where it might not stand
    // out from the highlight.
    if (inBounds && UseAltRowTextColor(row) && !RowSelectedAt(row))
        g.DrawingColor = RowTextColor(row);
    if (inBounds && ColumnInBounds(column)) {
        // The cell's settings can add to the style but not take away: a header stays bold even if
        // its cell isn't.
        g.Bold = g.Bold || CellBoldAt(row, column);
        g.Italic = g.Italic || CellItalicAt(row, column);
        g.Underline = g.Underline || CellUnderlineAt(row, column);
    }
}

// Tells whether the cell shows less than its whole text. Further lines count as cut, even a lone
// line end after the first line.
bool SidebarListbox::CellTextIsCutTVL(qint64 row, qint64 column)
{
    if (!CellInBounds(row, column))
        return false;
    const QString text = CellTextAt(row, column);
    const QString line = FirstLine(text);
    if (line.size() < text.size())
        return true;
    // Measured as PaintCellText draws it: in the cell's text style, in the room
    // between the cell's text indents.
    const double room = double(ColumnWidthActual(column) - AbsoluteCellTextIndentTVL(row, column)
                               - AbsoluteCellTextRightIndentTVL(row, column));
    // Text can only be measured with a painter, and a painter needs a surface; one pixel is
    // enough, since nothing is drawn.
    QImage surface(1, 1, QImage::Format_RGB32);
    QPainter painter(&surface);
    ListGraphicsTVL g(painter, QRectF(0, 0, std::max(1.0, room), double(RowHeight())));
    SetProperListTextStyle(g, row, column);
    const QString shown = ShownPart(line, room, ColumnAlignmentAt(column));
    // A line that ShownPart shortened is too long in any case, so the measured width decides only
    // for lines it returned whole.
    return shown.size() < line.size() || g.TextWidth(shown) > room;
}

void SidebarListbox::PaintCellText(ListGraphicsTVL& g, qint64 row, qint64 column, bool skipEvent)
{
    if (!RowInBounds(row))
        return;
    // The cell's alignment beats the column's, and a selected row in the variant style is centred
    // whatever either says. It must be settled before ShownPart, which picks the part to keep by
    // it.
    qint64 alignment = ColumnAlignmentAt(column);
    if (CellAlignmentAt(row, column) != AlignDefault)
        alignment = CellAlignmentAt(row, column);
    if (m_backgroundStyle == StyleDuraniumVariant && RowSelectedAt(row))
        alignment = AlignCenter;
    const double W = g.Width();
    const QString text = ShownPart(FirstLine(CellTextAt(row, column)), W, alignment);
    // The widths and heights below depend on the font, so the style has to be set before they are
    // measured.
    SetProperListTextStyle(g, row, column);

    qint64 x = 0;
    qint64 w = 0;
    // Decimal alignment has no place of its own: its text ends at the right
    // like right-aligned text rather than not showing at all.
    if (alignment == AlignRight || alignment == AlignDecimal) {
        // Text 40 wide in an area of 100 starts at 56, which leaves 4 points free at the right;
        // centred it would start at 30.
        x = qint64(W - g.TextWidth(text) - 4);
        w = qint64(W - double(x));
    } else if (alignment == AlignCenter) {
        x = qint64((W - g.TextWidth(text)) / 2);
        w = qint64(W - double(x));
    } else {
        x = 0;
        w = qint64(W);
    }
    const double rowHeight = double(m_defaultRowHeight);
    const double ascent = g.FontAscent();
    qint64 y = 0;
    if (!text.isEmpty()) {
        // The huge wrap width keeps the text on one line, so this is the height of a single line.
        const double h = double(qint64(g.TextHeight(text, 1000000)));
        // y is the baseline. With an ascent of 12, text 16 high in a row of 24 gets 12 + 4 = 16.
        // In a row of only 14 the text can't be centred by its height, so the ascent alone is
        // centred: 12 + 1 = 13.
        y = rowHeight < h ? qint64(ascent + (rowHeight - ascent) / 2) : qint64(ascent + (rowHeight - h) / 2);
    } else {
        // An empty cell still needs a baseline, because the handler is called for it and may draw
        // something of its own.
        y = qint64(ascent + (rowHeight - ascent) / 2);
    }
    // A handler that returns true has drawn the text itself. It is asked before the width is
    // checked, so it runs even when there is no room for the standard text.
    if (!skipEvent && OnPaintCellText && OnPaintCellText(g, row, column, x, y))
        return;
    if (w < 1)
        return;
    if (TextShadowEnabled) {
        // The shadow is the same text one point lower, drawn first so that the text lies on top.
        // The text colour is put back afterwards, or the text would take the shadow's colour.
        const QColor kept = g.DrawingColor;
        g.DrawingColor = TextShadowColor;
        g.DrawText(text, double(x), double(y + 1), double(w), true);
        g.DrawingColor = kept;
    }
    g.DrawText(text, double(x), double(y), double(w), true);
}
