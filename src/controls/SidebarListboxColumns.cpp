// The columns of the sidebar list: their widths as given and as laid out,
// fitting them to their contents, and the hit tests of columns and rows.
#include "controls/SidebarListbox.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <stdexcept>

// ---- Columns -----------------------------------------------------------------

void SidebarListbox::SetColumnCount(qint64 count)
{
    if (count < 1)
        throw std::out_of_range(
            QStringLiteral("SidebarListbox: a list has at least one column, not %1").arg(count).toStdString());
    // If the new count cuts off the heading column or the sorting column, both go back to -1, even
    // when only one of them is lost. This happens before the resize, while the old indexes still
    // have their columns.
    if (count < ColumnCount() && (m_headingIndex > count - 1 || m_sortingColumn > count - 1)) {
        SetHeadingIndex(-1);
        SetSortingColumn(-1);
    }
    // Columns that remain keep their settings. The layout has to follow, because the share of each
    // flexible column depends on how many there are.
    m_columns.resize(size_t(count));
    LayoutColumns();
    Refresh();
}

QString SidebarListbox::ColumnWidths() const
{
    QStringList given;
    for (const Column& column : m_columns)
        given << column.givenWidth;
    return given.join(QLatin1Char(','));
}

// A column without an entry gets an empty width and so becomes flexible, and surplus entries are
// ignored: the number of columns does not change here.
void SidebarListbox::SetColumnWidths(const QString& widths)
{
    const QStringList given = widths.split(QLatin1Char(','));
    for (qint64 i = 0; i < ColumnCount(); ++i)
        m_columns[size_t(i)].givenWidth = given.value(i).trimmed();
    LayoutColumns();
    Refresh();
}

// The first pass resolves numbers and percentages and counts the rest as flexible; the second
// hands out the remaining space and applies the limits. With 305 pixels and "25%,*,*" the first
// column gets 76.25 and each star (305 - 76.25) / 2 = 114.375, cut to 76, 114 and 114.
void SidebarListbox::LayoutColumns()
{
    const double available = viewport()->width() > 0 ? viewport()->width() : width();
    double fixed = 0;
    int flexible = 0;
    // -1 marks a width that is not resolved. Empty, "*", unreadable and negative entries all stay
    // below 0 and so count as flexible.
    std::vector<double> widths(m_columns.size(), -1);
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const QString given = m_columns[i].givenWidth;
        bool ok = false;
        if (given.endsWith(QLatin1Char('%'))) {
            const double percent = given.chopped(1).toDouble(&ok);
            if (ok)
                widths[i] = available * percent / 100;
        } else if (!given.isEmpty() && given != QLatin1String("*")) {
            const double points = given.toDouble(&ok);
            if (ok)
                widths[i] = points;
        }
        if (widths[i] >= 0)
            fixed += widths[i];
        else
            ++flexible;
    }
    const double share = flexible > 0 ? std::max(0.0, available - fixed) / flexible : 0;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        Column& column = m_columns[i];
        qint64 w = qint64(widths[i] >= 0 ? widths[i] : share);
        // A limit of -1 means no limit. The minimum is applied last and wins over a smaller
        // maximum. Space gained or lost through a limit is not shared out again among the other
        // columns.
        if (column.maxWidth != -1)
            w = std::min(w, column.maxWidth);
        if (column.minWidth != -1)
            w = std::max(w, column.minWidth);
        column.widthActual = std::max<qint64>(0, w);
    }
    SyncHeader();
    SyncScrollBars();
}

qint64 SidebarListbox::ColumnWidthActual(qint64 column) const
{
    return ColumnInBounds(column) ? m_columns[size_t(column)].widthActual : 0;
}

// The number replaces whatever was given, so a percentage or flexible column becomes a fixed one.
// The limits act on the laid-out width; the given text keeps the number as passed.
void SidebarListbox::SetColumnWidthActual(qint64 column, qint64 width)
{
    if (!ColumnInBounds(column))
        return;
    m_columns[size_t(column)].givenWidth = QString::number(width);
    LayoutColumns();
    Refresh();
}

qint64 SidebarListbox::ColumnMinWidthActual(qint64 column) const
{
    return ColumnInBounds(column) ? m_columns[size_t(column)].minWidth : -1;
}

void SidebarListbox::SetColumnMinWidthActual(qint64 column, qint64 width)
{
    if (ColumnInBounds(column)) {
        m_columns[size_t(column)].minWidth = width;
        LayoutColumns();
    }
}

qint64 SidebarListbox::ColumnMaxWidthActual(qint64 column) const
{
    return ColumnInBounds(column) ? m_columns[size_t(column)].maxWidth : -1;
}

void SidebarListbox::SetColumnMaxWidthActual(qint64 column, qint64 width)
{
    if (ColumnInBounds(column)) {
        m_columns[size_t(column)].maxWidth = width;
        LayoutColumns();
    }
}

bool SidebarListbox::ColumnUserResizable(qint64 column) const
{
    return ColumnInBounds(column) && m_columns[size_t(column)].userResizable;
}

void SidebarListbox::SetColumnUserResizable(qint64 column, bool resizable)
{
    if (ColumnInBounds(column)) {
        m_columns[size_t(column)].userResizable = resizable;
        SyncHeader();
    }
}

qint64 SidebarListbox::ColumnAlignmentAt(qint64 column) const
{
    return ColumnInBounds(column) ? m_columns[size_t(column)].alignment : qint64(AlignDefault);
}

void SidebarListbox::SetColumnAlignmentAt(qint64 column, qint64 alignment)
{
    if (ColumnInBounds(column)) {
        m_columns[size_t(column)].alignment = alignment;
        Refresh();
    }
}

QString SidebarListbox::HeaderAt(qint64 column) const
{
    return ColumnInBounds(column) ? m_columns[size_t(column)].heading : QString();
}

void SidebarListbox::SetHeaderAt(qint64 column, const QString& text)
{
    if (ColumnInBounds(column)) {
        m_columns[size_t(column)].heading = text;
        SyncHeader();
    }
}

qint64 SidebarListbox::ColumnSortDirection(qint64 column) const
{
    return ColumnInBounds(column) ? m_columns[size_t(column)].sortDirection : 1;
}

void SidebarListbox::SetColumnSortDirection(qint64 column, qint64 direction)
{
    if (ColumnInBounds(column)) {
        // Zero counts as 1, so only 1 or -1 is ever stored here.
        m_columns[size_t(column)].sortDirection = direction < 0 ? -1 : 1;
        SyncHeader();
    }
}

// Measured from the left edge of the rows' area, so the result is negative for a column scrolled
// out to the left. It has to agree with the edges ColumnFromXY walks through.
qint64 SidebarListbox::ColumnLeft(qint64 column) const
{
    qint64 left = -m_scrollPositionX;
    for (qint64 j = 0; j < column && j < ColumnCount(); ++j)
        left += m_columns[size_t(j)].widthActual;
    return left;
}

void SidebarListbox::AdjustColumnWidths()
{
    // Nothing is drawn: the one-pixel image only gives the painter a surface to measure text on.
    QImage surface(1, 1, QImage::Format_RGB32);
    QPainter painter(&surface);
    ListGraphicsTVL g(painter, QRectF(0, 0, 1, 1));
    g.FontName = m_cellTextFont;
    g.FontSize = double(m_cellFontSize);
    QStringList widths;
    for (qint64 c = 0; c < ColumnCount(); ++c) {
        const Column& column = m_columns[size_t(c)];
        qint64 w = 0;
        for (qint64 r = 0; r < RowCount(); ++r) {
            qint64 custom = 0;
            // A width from the callback replaces the measuring of this cell, but the widest cell
            // still decides for the column.
            if (OnGetCustomCellWidth && OnGetCustomCellWidth(r, c, custom)) {
                w = std::max(w, custom);
                continue;
            }
            g.Bold = CellBoldAt(r, c);
            w = qint64(std::max(double(w), g.TextWidth(CellTextAt(r, c)) + double(AbsoluteCellTextIndentTVL(r, c)) + 4));
        }
        // Without rows the present width is the starting point, less the 4 added below: 80 goes in
        // as 76 and comes out as 80, unless the heading needs more.
        if (RowCount() == 0)
            w = column.widthActual - 4;
        w = qint64(std::max(double(w), g.TextWidth(column.heading) + 12)) + 4;
        if (column.maxWidth != -1)
            w = std::min(w, column.maxWidth);
        if (column.minWidth != -1)
            w = std::max(w, column.minWidth);
        if (c == 0 && AllowExpandableRows)
            w += 13;
        widths << QString::number(w);
    }
    // Handing over all widths at once lays the columns out a single time, and leaves each with a
    // fixed number in place of a percentage or star.
    SetColumnWidths(widths.join(QLatin1Char(',')));
}

QString SidebarListbox::GetActualColumnWidths(qint64 minimum) const
{
    QStringList widths;
    for (const Column& column : m_columns)
        widths << QString::number(std::max(column.widthActual, minimum));
    return widths.join(QLatin1Char(','));
}

qint64 SidebarListbox::GetTotalColumnWidths() const
{
    qint64 total = 0;
    for (const Column& column : m_columns)
        total += column.widthActual;
    return total;
}

// Only whole rows count: a height of 205 with rows of 20 gives 10.
qint64 SidebarListbox::VisibleRowCountTVL() const
{
    return qint64(std::floor(double(height()) / double(m_defaultRowHeight)));
}

qint64 SidebarListbox::ColumnFromXY(qint64 x, qint64 y, bool frameworkTest) const
{
    Q_UNUSED(y);
    if (frameworkTest)
        return m_header->logicalIndexAt(int(x));
    // Both edges belong to a column and the search runs from the left, so a shared border goes to
    // the left column: with two columns of 50 and no scrolling, x = 50 gives column 0.
    // Event_MouseMove needs this to find the edge under the pointer.
    qint64 left = -m_scrollPositionX;
    for (qint64 c = 0; c < ColumnCount(); ++c) {
        const qint64 right = left + m_columns[size_t(c)].widthActual;
        if (x >= left && x <= right)
            return c;
        left = right;
    }
    return -1;
}

qint64 SidebarListbox::RowFromXY(qint64 x, qint64 y) const
{
    // Negative y has to stop here: integer division cuts toward zero, so y = -5 would otherwise
    // give the first visible row.
    if (x < 0 || y < 0 || x >= viewport()->width() || y >= viewport()->height())
        return -1;
    // The scroll position counts rows, not pixels: at position 10 with rows of 20, y = 45 gives 10
    // + 2 = 12. The space below the last row gives -1.
    const qint64 row = m_scrollPosition + y / m_defaultRowHeight;
    return RowInBounds(row) ? row : -1;
}
