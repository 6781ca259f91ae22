/*
 * Keeps the list's rows, records, scroll position and column headings in step with its scroll bars
 * and header view. The vertical position counts rows while the horizontal one counts points, and
 * both are clamped whenever the rows, the size or the row height change. Two flags carry the
 * control flow: m_syncingScrollBars marks changes made by the list itself so that the widgets'
 * signals are not taken for user input, and m_painting holds back redraws requested during a
 * paint. Row and cell records are created on demand, and the first show runs the one-time opening
 * before anything is measured.
 */
#include "controls/SidebarListbox.h"

#include "ui/MenuModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr qint64 kHeaderMinColumnWidth = 20;

} // namespace

SidebarListbox::SidebarListbox(QWidget* parent) : QAbstractScrollArea(parent)
{
    // The list starts with one column, matching the single column given to the header model below.
    m_columns.resize(1);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    // A scroll area's mouse events arrive at its viewport, so tracking is needed there too for
    // moves without a pressed button.
    viewport()->setMouseTracking(true);
    setAcceptDrops(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The vertical bar's unit is one row, not a pixel.
    verticalScrollBar()->setSingleStep(1);

    m_headerModel = new QStandardItemModel(0, 1, this);
    m_header = new QHeaderView(Qt::Horizontal, this);
    m_header->setModel(m_headerModel);
    m_header->setSectionsClickable(true);
    m_header->setStretchLastSection(false);
    m_header->setHighlightSections(false);
    m_header->hide();
    connect(m_header, &QHeaderView::sectionClicked, this, [this](int column) {
        // A true answer means the press was handled, and no sorting follows.
        if (Event_HeaderPressed(column))
            return;
        // A repeated press flips the direction, from 1 to -1 and back; a press on another column
        // sorts it in the direction that column last had.
        if (column == m_sortingColumn)
            m_columns[size_t(column)].sortDirection = -m_columns[size_t(column)].sortDirection;
        m_headingIndex = column;
        m_sortingColumn = column;
        Sort();
    });
    // Edit > Select All reaches the list while it has the focus.
    MenuModel::Main().AttachHandler(this, QStringLiteral("EditSelectAll"), [this] { return _EditSelectAll_Action(); });
    connect(m_header, &QHeaderView::sectionResized, this, [this](int column, int, int newSize) {
        // SyncHeader resizes sections itself while the flag is set; without this test those
        // resizes would come back as widths dragged by the user.
        if (m_syncingScrollBars || !ColumnInBounds(column))
            return;
        SetColumnWidthActual(column, newSize);
    });
}

SidebarListbox::~SidebarListbox()
{
    // An open cell editor goes first: losing the focus as the list's widgets
    // are taken down, it would otherwise hand its text to a list half gone.
    if (m_editor) {
        disconnect(m_editor, nullptr, this, nullptr);
        delete m_editor;
    }
}

// ---- Properties --------------------------------------------------------------

void SidebarListbox::SetBackgroundStyle(qint64 style)
{
    m_backgroundStyle = style;
    // Negative indexes make RefreshCell redraw the whole rows' area.
    RefreshCell(-1, -1);
}

void SidebarListbox::SetHasRightBorder(bool value)
{
    m_hasRightBorder = value;
    RefreshCell(-1, -1);
}

void SidebarListbox::SetShowGridLines(bool value)
{
    m_showGridLines = value;
    RefreshCell(-1, -1);
}

void SidebarListbox::SetRoundedRowCorners(bool value)
{
    m_roundedRowCorners = value;
    RefreshCell(-1, -1);
}

void SidebarListbox::SetCellTextFont(const QString& font)
{
    m_cellTextFont = font;
    RefreshCell(-1, -1);
}

void SidebarListbox::SetCellFontSize(qint64 size)
{
    m_cellFontSize = size;
    RefreshCell(-1, -1);
}

void SidebarListbox::SetFontName(const QString& name)
{
    m_fontName = name;
    Refresh();
}

void SidebarListbox::SetFontSize(double size)
{
    // The size is rounded to single precision, so 12.1 reads back as about 12.1000004, while the
    // cell font size becomes 12.
    m_fontSize = float(size);
    SetCellFontSize(qint64(size));
}

void SidebarListbox::SetDefaultRowHeight(qint64 height)
{
    // The row height divides the viewport height in the scrolling code, so it must stay at least
    // 1.
    m_defaultRowHeight = std::max<qint64>(1, height);
    SyncScrollBars();
    Refresh();
}

void SidebarListbox::SetHasHeader(bool has)
{
    m_hasHeader = has;
    SyncHeader();
    Refresh();
}

// ---- Opening -----------------------------------------------------------------

void SidebarListbox::EnsureOpened()
{
    if (m_opened)
        return;
    // Set before any callback runs, so a handler that calls EnsureOpened again returns at once.
    m_opened = true;
    m_dragHighlightRow = -1;
    // Existing row records are replaced, so what they held before the opening is lost; cell texts
    // and cell records stay.
    for (Row& row : m_rows)
        row.record = std::make_shared<SidebarListboxData>();
    if (m_hasHeader) {
        // This overrides minimum widths set before the opening; without a header they are kept.
        for (Column& column : m_columns)
            column.minWidth = kHeaderMinColumnWidth;
        LayoutColumns();
    }
    // An empty cell font takes over name and size together, so a cell font size set alone before
    // the opening is overwritten.
    if (m_cellTextFont.isEmpty()) {
        m_cellTextFont = m_fontName;
        m_cellFontSize = qint64(m_fontSize);
    }
    UpdateScrollbar();
    if (OnOpening)
        OnOpening();
}

void SidebarListbox::showEvent(QShowEvent* event)
{
    // The order matters: the Opening handler may add rows, and SyncHeader changes the viewport's
    // height through its margins, so the scroll bars are measured last.
    EnsureOpened();
    SyncHeader();
    SyncScrollBars();
    QAbstractScrollArea::showEvent(event);
}

// ---- Records -----------------------------------------------------------------

SidebarListboxData& SidebarListbox::PrivateRowData(qint64 row)
{
    ThrowUnlessRowInBounds(row);
    SidebarListboxDataRef& record = m_rows[size_t(row)].record;
    // The record can be null after AddRowBase or after SetPrivateRowData was given a null one.
    if (!record)
        record = std::make_shared<SidebarListboxData>();
    return *record;
}

void SidebarListbox::SetPrivateRowData(qint64 row, SidebarListboxDataRef record)
{
    ThrowUnlessRowInBounds(row);
    m_rows[size_t(row)].record = std::move(record);
}

void SidebarListbox::ThrowUnlessRowInBounds(qint64 row) const
{
    // A record outside the list is a caller's mistake: it fails loudly and
    // creates nothing, rather than quietly keeping a value nobody can read back.
    if (!RowInBounds(row))
        throw std::out_of_range(QStringLiteral("SidebarListbox: row %1 is outside the list's %2 rows")
                                    .arg(row)
                                    .arg(RowCount())
                                    .toStdString());
}

SidebarListbox::Cell* SidebarListbox::CellFor(qint64 row, qint64 column)
{
    // Up to 65 cells can be addressed even in a list with fewer columns: column 64 works with one
    // column, column 65 needs at least 66.
    if (!RowInBounds(row) || column < 0 || column >= std::max(kMaxCellColumns, ColumnCount()))
        return nullptr;
    std::vector<Cell>& cells = m_rows[size_t(row)].cells;
    // Growing the vector can move its cells, so a pointer obtained earlier for this row must not
    // be used after asking for a further column.
    if (qint64(cells.size()) <= column)
        cells.resize(size_t(column) + 1);
    return &cells[size_t(column)];
}

const SidebarListbox::Cell* SidebarListbox::CellFor(qint64 row, qint64 column) const
{
    if (!RowInBounds(row) || column < 0)
        return nullptr;
    const std::vector<Cell>& cells = m_rows[size_t(row)].cells;
    // Reading does not grow the row; a cell that was not yet created gives null.
    return column < qint64(cells.size()) ? &cells[size_t(column)] : nullptr;
}

SidebarListboxCellData& SidebarListbox::PrivateCellData(qint64 row, qint64 column)
{
    ThrowUnlessRowInBounds(row);
    Cell* cell = CellFor(row, column);
    if (!cell)
        throw std::out_of_range(QStringLiteral("SidebarListbox: column %1 is outside the list's cells")
                                    .arg(column)
                                    .toStdString());
    if (!cell->record)
        cell->record = std::make_shared<SidebarListboxCellData>();
    return *cell->record;
}

// ---- Scrolling and redraw ----------------------------------------------------

qint64 SidebarListbox::RowsAreaHeight() const
{
    return viewport()->height();
}

qint64 SidebarListbox::MaxScrollPosition() const
{
    // A partly visible row does not count as fitting, so the last row can be scrolled fully into
    // view: 100 rows of 22 points in a height of 230 give 10 fitting rows and a last top row of
    // 90.
    const qint64 fits = RowsAreaHeight() / m_defaultRowHeight;
    return std::max<qint64>(0, RowCount() - fits);
}

void SidebarListbox::SetScrollPosition(qint64 row)
{
    const qint64 clamped = std::clamp<qint64>(row, 0, MaxScrollPosition());
    if (clamped == m_scrollPosition)
        return;
    m_scrollPosition = clamped;
    SyncScrollBars();
    Refresh();
}

void SidebarListbox::SetScrollPositionX(qint64 x)
{
    const qint64 maxX = std::max<qint64>(0, GetTotalColumnWidths() - viewport()->width());
    const qint64 clamped = std::clamp<qint64>(x, 0, maxX);
    if (clamped == m_scrollPositionX)
        return;
    m_scrollPositionX = clamped;
    // The headings have to shift together with the cells.
    SyncHeader();
    SyncScrollBars();
    Refresh();
}

void SidebarListbox::UpdateScrollbar()
{
    if (OnUpdateScrollbar)
        OnUpdateScrollbar();
    // Painting never asks for another paint nor moves the scroll bars.
    if (m_painting)
        return;
    if (RowCount() < m_scrollPosition)
        SetScrollPosition(RowCount());
    // SetScrollPosition returns early when the position is unchanged, so the bars are synced
    // separately below to pick up a new row count.
    SetScrollPosition(m_scrollPosition);
    SyncScrollBars();
    Refresh();
}

void SidebarListbox::SyncScrollBars()
{
    if (m_painting)
        return;
    m_syncingScrollBars = true;
    const qint64 maxTop = MaxScrollPosition();
    m_scrollPosition = std::clamp<qint64>(m_scrollPosition, 0, maxTop);
    QScrollBar* vertical = verticalScrollBar();
    // The range comes before the value because a scroll bar limits its value to the current range.
    vertical->setRange(0, int(maxTop));
    vertical->setPageStep(int(std::max<qint64>(1, RowsAreaHeight() / m_defaultRowHeight)));
    vertical->setValue(int(m_scrollPosition));
    const qint64 maxX = std::max<qint64>(0, GetTotalColumnWidths() - viewport()->width());
    m_scrollPositionX = std::clamp<qint64>(m_scrollPositionX, 0, maxX);
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, int(maxX));
    horizontal->setPageStep(std::max(1, viewport()->width()));
    horizontal->setSingleStep(int(m_defaultRowHeight));
    horizontal->setValue(int(m_scrollPositionX));
    m_syncingScrollBars = false;
}

void SidebarListbox::scrollContentsBy(int dx, int dy)
{
    Q_UNUSED(dx);
    Q_UNUSED(dy);
    if (m_syncingScrollBars)
        return;
    // The bars' values are read directly because they already are a row index and a point offset;
    // the whole area is then redrawn instead of shifting pixels.
    m_scrollPosition = std::clamp<qint64>(verticalScrollBar()->value(), 0, MaxScrollPosition());
    m_scrollPositionX = horizontalScrollBar()->value();
    SyncHeader();
    viewport()->update();
}

void SidebarListbox::SyncHeader()
{
    // The earlier flag is restored at the end, so a call made inside another sync does not lift
    // the outer guard.
    const bool wasSyncing = m_syncingScrollBars;
    m_syncingScrollBars = true;
    m_headerModel->setColumnCount(int(ColumnCount()));
    for (qint64 c = 0; c < ColumnCount(); ++c) {
        const Column& column = m_columns[size_t(c)];
        m_headerModel->setHeaderData(int(c), Qt::Horizontal, column.heading);
        m_header->setSectionResizeMode(int(c), AllowResizableColumns && column.userResizable ? QHeaderView::Interactive
                                                                                             : QHeaderView::Fixed);
        if (m_header->sectionSize(int(c)) != column.widthActual)
            m_header->resizeSection(int(c), int(column.widthActual));
    }
    m_header->setSortIndicatorShown(m_headingIndex >= 0);
    if (m_headingIndex >= 0)
        m_header->setSortIndicator(int(m_headingIndex), ColumnSortDirection(m_headingIndex) < 0
                                                            ? Qt::DescendingOrder
                                                            : Qt::AscendingOrder);
    m_header->setOffset(int(m_scrollPositionX));
    const int headerHeight = m_hasHeader ? m_header->sizeHint().height() : 0;
    setViewportMargins(0, headerHeight, 0, 0);
    m_header->setVisible(m_hasHeader);
    if (m_hasHeader) {
        // Read after the margins are set, since they move the viewport down: with a 24-point
        // header the headings go into the 24 points above its new top.
        const QRect area = viewport()->geometry();
        m_header->setGeometry(area.left(), area.top() - headerHeight, area.width(), headerHeight);
    }
    m_syncingScrollBars = wasSyncing;
}

void SidebarListbox::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Columns given as shares of the room depend on the list's width.
    LayoutColumns();
}

void SidebarListbox::RefreshCell(qint64 row, qint64 column)
{
    if (m_painting)
        return;
    if (row < 0 || column < 0) {
        viewport()->update();
        return;
    }
    // Row 12 with row 10 at the top and a height of 22 starts at 44.
    const qint64 top = (row - m_scrollPosition) * m_defaultRowHeight;
    viewport()->update(int(ColumnLeft(column)), int(top), int(ColumnWidthActual(column)), int(m_defaultRowHeight));
}

void SidebarListbox::Refresh(bool immediately)
{
    if (m_painting)
        return;
    // A repaint happens before the call returns, whereas updates are queued and can be merged; a
    // hidden list just queues one.
    if (immediately && isVisible())
        viewport()->repaint();
    else
        viewport()->update();
}
