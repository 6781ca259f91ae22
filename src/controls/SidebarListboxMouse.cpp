/*
 * Turns Qt's mouse, wheel, focus, menu and drag events into selecting, expanding, editing,
 * resizing, scrolling and reordering in the list. The Qt handlers convert positions and pass them
 * to the Event_ methods, which call the optional callbacks; where a callback returns a bool, true
 * generally means that it has dealt with the event. A press stores its row, its position and
 * whether it was consumed or fell on a selected row, and the following moves and release depend on
 * that state to choose between a click, a column resize and a row drag.
 */
#include "controls/SidebarListbox.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Pixels left of a column's right edge (the edge included) in which a press
// resizes the column.
constexpr qint64 kResizeZone = 2;
// Rows scrolled per wheel notch.
constexpr int kRowsPerNotch = 3;

// A cell's text as one field of a tab-separated line: a tab or line end inside
// it would start a new field or line, so it becomes a space.
QString FieldText(QString text)
{
    for (QChar& c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return text;
}

// Marks a drag as rows of this list, next to the data for other targets. The drop handlers here
// recognise their own drags by the source widget instead.
constexpr const char* kRowDragMime = "application/x-zorvath2-sidebar-rows";

} // namespace

// ---- Handlers ------------------------------------------------------------------

bool SidebarListbox::Event_MouseDown(qint64 x, qint64 y)
{
    LastClickedRow = RowFromXY(x, y);
    LastClickedColumn = ColumnFromXY(x, y, false);
    MouseDownX = x;
    MouseDownY = y;
    qint64 columnX = x;
    for (qint64 c = 0; c < LastClickedColumn; ++c)
        columnX -= ColumnWidthActual(c);
    if (AllowResizableColumns && m_allowResizableColumnsFromRows) {
        qint64 left = -m_scrollPositionX;
        for (qint64 c = 0; c < ColumnCount(); ++c) {
            const qint64 right = left + ColumnWidthActual(c);
            if (x >= left && x <= right) {
                // The column's left edge and the distance from the pointer to its right edge are
                // kept for Event_MouseDrag. For a column from 100 to 180 pressed at 179 they are
                // 100 and 1.
                ColumnDownLocalStart = left;
                ColumnDownDistToEnd = right - x;
                if (ColumnDownDistToEnd <= kResizeZone) {
                    ColumnDownNum = c;
                    // A press that starts a resize returns before OnMouseDown is called, and true
                    // makes mousePressEvent leave the selection alone. If this column may not be
                    // resized, the loop goes on, since a border also belongs to the next column.
                    if (ColumnUserResizable(c)) {
                        CurrentlyResizingColumn = true;
                        return true;
                    }
                }
            }
            left = right;
        }
    }
    return OnMouseDown && OnMouseDown(x, y, columnX, LastClickedRow, LastClickedColumn);
}

void SidebarListbox::Event_MouseDrag(qint64 x, qint64 y, Qt::KeyboardModifiers modifiers)
{
    if (OnMouseDrag)
        OnMouseDrag(x, y);
    if (CurrentlyResizingColumn) {
        // Adding the stored distance keeps the edge from jumping to the pointer: with a left edge
        // of 100 and a distance of 1, dragging to 199 gives 199 - 100 + 1 = 100.
        const qint64 wanted = x - ColumnDownLocalStart + ColumnDownDistToEnd;
        SetColumnWidthActual(ColumnDownNum, std::max(wanted, ColumnMinWidthActual(ColumnDownNum)));
        SetColumnWidths(ColumnWidths());
        // Without this return, resizing a column would also change the row selection.
        return;
    }
    SetSelectionFromXY(x, y, modifiers);
}

void SidebarListbox::Event_MouseUp(qint64 x, qint64 y)
{
    // The resize ends before the callback runs, so OnMouseUp already sees the flag cleared.
    if (CurrentlyResizingColumn) {
        CurrentlyResizingColumn = false;
        viewport()->unsetCursor();
    }
    if (OnMouseUp)
        OnMouseUp(x, y);
}

void SidebarListbox::Event_MouseMove(qint64 x, qint64 y)
{
    if (OnMouseMove)
        OnMouseMove(x, y);
    // While a resize runs the cursor stays as it is, even when the pointer leaves the edge.
    if (!AllowResizableColumns || !m_allowResizableColumnsFromRows || CurrentlyResizingColumn)
        return;
    const qint64 column = ColumnFromXY(x, y, false);
    if (column >= 0 && ColumnLeft(column) + ColumnWidthActual(column) - x <= kResizeZone)
        viewport()->setCursor(Qt::SplitHCursor);
    else
        viewport()->unsetCursor();
}

bool SidebarListbox::Event_MouseWheel(qint64 x, qint64 y, qint64 deltaX, qint64 deltaY)
{
    if (OnMouseWheel && OnMouseWheel(x, y, deltaX, deltaY))
        return true;
    // Vertical deltas are rows and this line sets only the upper limit: 100 rows with 10 visible
    // stop at 100 - 10 + 1 = 91.
    SetScrollPosition(std::min(m_scrollPosition + deltaY, RowCount() - VisibleRowCountTVL() + 1));
    // Horizontal positions are pixels, so each step moves by one row height. Taking the maximum
    // with 0 last matters when the columns are narrower than the list and the limit is negative.
    SetScrollPositionX(std::max<qint64>(0, std::min(m_scrollPositionX + deltaX * RowHeight(),
                                                    GetTotalColumnWidths() - width())));
    UpdateScrollbar();
    return true;
}

// A header row anywhere from the selected row to the new position, both included, blocks the move.
// The beep then returns true, which tells dropEvent that there is nothing left to do.
bool SidebarListbox::Event_DragReorderRows(qint64 newPosition, qint64 parentRow)
{
    const qint64 s = SelectedRowIndex();
    const qint64 from = std::min(s, newPosition);
    const qint64 to = std::max(s, newPosition);
    if (s != newPosition) {
        for (qint64 r = from; r <= to; ++r) {
            if (RowIsHeader(r)) {
                QApplication::beep();
                return true;
            }
        }
    }
    return OnDragReorderRows && OnDragReorderRows(newPosition, parentRow);
}

bool SidebarListbox::Event_DragRow(QMimeData& drag, qint64 row)
{
    // A callback that returns true has filled the data itself, and nothing is added to it here. A
    // false result from this method means that no drag starts.
    if (OnDragRow && OnDragRow(drag, row))
        return true;
    if (CurrentlyResizingColumn || !AllowRowDragging)
        return false;
    QStringList lines;
    // The headings go along only when all rows are selected and the list shows a header, so a
    // partial selection gives plain rows.
    if (SelectedRowCount() == RowCount() && m_hasHeader) {
        QStringList headings;
        for (qint64 c = 0; c < ColumnCount(); ++c)
            headings << FieldText(HeaderAt(c));
        lines << headings.join(QLatin1Char('\t'));
    }
    for (qint64 r = 0; r < RowCount(); ++r) {
        if (!RowSelectedAt(r))
            continue;
        QStringList cells;
        for (qint64 c = 0; c < ColumnCount(); ++c)
            cells << FieldText(CellTextAt(r, c));
        lines << cells.join(QLatin1Char('\t'));
    }
    drag.setText(lines.join(QLatin1Char('\n')));
    return true;
}

bool SidebarListbox::Event_ConstructContextualMenu(QMenu& base, qint64 x, qint64 y)
{
    return OnConstructContextualMenu && OnConstructContextualMenu(base, x, y);
}

void SidebarListbox::Event_CellAction(qint64 row, qint64 column)
{
    if (OnCellAction)
        OnCellAction(row, column);
}

void SidebarListbox::Event_RowExpanded(qint64 row)
{
    if (OnRowExpanded)
        OnRowExpanded(row);
    // Comes after the callback, so that rows it inserts are counted in the scroll range.
    UpdateScrollbar();
    Refresh(true);
}

void SidebarListbox::Event_RowCollapsed(qint64 row)
{
    if (OnRowCollapsed)
        OnRowCollapsed(row);
    UpdateScrollbar();
}

void SidebarListbox::Event_DoublePressed()
{
    if (OnDoublePressed && OnDoublePressed())
        return;
    Handle_DoubleClick();
}

void SidebarListbox::Handle_DoubleClick()
{
    const qint64 selected = SelectedRowIndex();
    if (selected != -1 && AllowExpandableRows && RowTypeForIndex(selected) == 1)
        SetRowExpandedAt(selected, !RowExpandedAt(selected));
    // The cell to edit comes from the last Event_CellPressed, not from the selection. The bounds
    // are checked again because rows or columns may have gone since that press.
    if (RowInBounds(LastCellClickRow) && ColumnInBounds(LastCellClickColumn)) {
        const qint64 type = CellTypeAt(LastCellClickRow, LastCellClickColumn);
        if (type == CellTypeTextField || type == CellTypeTextArea)
            EditCellAt(LastCellClickRow, LastCellClickColumn);
    }
    if (m_lastListIndex != SelectedRowIndex())
        HandleSelectionChanged();
}

// x and y are relative to the cell, not to the rows' area. A hit on the checkbox toggles it and
// returns true, so OnCellPressed is not called and the press does not select the row.
bool SidebarListbox::Event_CellPressed(qint64 row, qint64 column, qint64 x, qint64 y)
{
    LastCellClickColumn = column;
    LastCellClickRow = row;
    if (RowInBounds(row) && CellHasCheckboxTVL(row, column)) {
        const PictureTVL box = GetCheckboxImage(false);
        const qint64 indent = AbsoluteCellIndentTVL(row, column);
        if (x >= indent && x <= indent + box.WidthTVL() + 4) {
            // The box is centred in the row: with a row height of 24 and a box of 14, top is 5 and
            // y from 5 to 19 hits it.
            const qint64 top = qint64((double(m_defaultRowHeight) - box.HeightTVL()) / 2);
            if (y >= top && y <= top + box.HeightTVL()) {
                SetCellCheckboxValueAt(row, column, !CellCheckBoxValueAt(row, column));
                RefreshCell(row, column);
                return true;
            }
        }
    }
    return OnCellPressed && OnCellPressed(row, column, x, y);
}

bool SidebarListbox::ClickWasInCheckbox(qint64 row, qint64 column, qint64 x, qint64 y)
{
    Q_UNUSED(y);
    if (!RowInBounds(row) || column != 0)
        return false;
    // An expandable row keeps its first 20 pixels for the expander, as in mousePressEvent. With a
    // box 14 wide the hit range is 20 to 34 there and 4 to 18 in a plain row.
    const qint64 edge = RowTypeForIndex(row) == 1 ? 20 : 4;
    return x >= edge && x <= edge + GetCheckboxImage(false).WidthTVL();
}

// ---- The framework list's own mouse handling --------------------------------------

void SidebarListbox::ClickSelect(qint64 row, Qt::KeyboardModifiers modifiers)
{
    // A click below the last row clears the selection, unless the list must always have one.
    if (!RowInBounds(row)) {
        if (!RequiresSelection)
            SetSelectedRowIndexBase(-1);
        return;
    }
    const bool multiple = m_rowSelectionType == 1;
    if (multiple && (modifiers & (Qt::ControlModifier | Qt::MetaModifier))) {
        SetRowSelectedAt(row, !RowSelectedAt(row));
    } else if (multiple && modifiers.testFlag(Qt::ShiftModifier) && SelectedRowIndex() != -1) {
        // The anchor is read before the loop, because the loop changes the selection. The flag is
        // up only while the rows are selected one by one; SelectionDidChange follows once for the
        // whole range.
        const qint64 anchor = SelectedRowIndex();
        m_inSelectionHandling = true;
        for (qint64 r = std::min(anchor, row); r <= std::max(anchor, row); ++r)
            SetRowSelectedAt(r, true);
        m_inSelectionHandling = false;
        SelectionDidChange();
    } else {
        SetSelectedRowIndexBase(row);
    }
}

void SidebarListbox::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const qint64 x = qint64(event->position().x());
    const qint64 y = qint64(event->position().y());
    m_pressPos = event->position().toPoint();
    m_pressRow = RowFromXY(x, y);
    // Has to be read before anything below can change the selection: it tells whether this press
    // may become a drag of the selected rows.
    m_pressOnSelected = RowSelectedAt(m_pressRow);
    m_dragStarted = false;
    m_pressConsumed = Event_MouseDown(x, y);
    // Other buttons stop here, so a right click opens a menu without changing the selection
    // through this handler.
    if (m_pressConsumed || event->button() != Qt::LeftButton)
        return;
    const qint64 row = m_pressRow;
    const qint64 column = ColumnFromXY(x, y, false);
    // The first 20 pixels of column 0 are the expander. Subtracting ColumnLeft keeps the zone
    // attached to the column when the list is scrolled sideways.
    if (RowInBounds(row) && AllowExpandableRows && m_rows[size_t(row)].expandable && column == 0 &&
        x - ColumnLeft(0) < 20) {
        SetRowExpandedAt(row, !RowExpandedAt(row));
        return;
    }
    // Converts the position to the cell's own coordinates: row 12 at scroll position 10 with rows
    // of 20 starts at 40, so y = 45 becomes 5.
    if (RowInBounds(row) && ColumnInBounds(column) &&
        Event_CellPressed(row, column, x - ColumnLeft(column), y - (row - m_scrollPosition) * m_defaultRowHeight))
        return;
    // A press on a selected row may start a drag of the selection: the plain
    // click's selection waits for the release.
    if (m_pressOnSelected && event->modifiers() == Qt::NoModifier)
        return;
    ClickSelect(row, event->modifiers());
}

void SidebarListbox::mouseMoveEvent(QMouseEvent* event)
{
    const qint64 x = qint64(event->position().x());
    const qint64 y = qint64(event->position().y());
    if (!(event->buttons() & Qt::LeftButton)) {
        Event_MouseMove(x, y);
        return;
    }
    if (m_dragStarted)
        return;
    // A drag needs a press on a selected row and the platform's minimum distance, so a slightly
    // shaky click remains a click.
    if (!m_pressConsumed && m_pressOnSelected && !CurrentlyResizingColumn &&
        (event->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        StartRowDrag(m_pressRow);
        // If Event_DragRow declined, no drag has begun and the move carries on as an ordinary one.
        if (m_dragStarted)
            return;
    }
    Event_MouseDrag(x, y, event->modifiers());
}

void SidebarListbox::mouseReleaseEvent(QMouseEvent* event)
{
    const qint64 x = qint64(event->position().x());
    const qint64 y = qint64(event->position().y());
    // Carries out the selection that a plain press on a selected row put off. With several rows
    // selected, only a release on the same row without a drag reduces them to that one.
    if (!m_pressConsumed && !m_dragStarted && m_pressOnSelected && event->button() == Qt::LeftButton &&
        RowFromXY(x, y) == m_pressRow)
        ClickSelect(m_pressRow, event->modifiers());
    m_pressOnSelected = false;
    Event_MouseUp(x, y);
}

// This override does not pass the second press to mousePressEvent, so Handle_DoubleClick works
// with the cell stored by the first press.
void SidebarListbox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Event_DoublePressed();
}

void SidebarListbox::wheelEvent(QWheelEvent* event)
{
    // Fine-grained wheels send parts of a notch: they add up to whole rows.
    constexpr int kEighthsPerRow = 120 / kRowsPerNotch;
    m_wheelRemainder += event->angleDelta();
    // A row takes 120 / 3 = 40 units. A delta of 50 scrolls one row and leaves 10 for the next
    // event; the division cuts toward zero, so it works the same in both directions.
    const QPoint rows(m_wheelRemainder.x() / kEighthsPerRow, m_wheelRemainder.y() / kEighthsPerRow);
    m_wheelRemainder -= rows * kEighthsPerRow;
    // Qt reports turning the wheel away from the user as positive, while scroll positions grow
    // downward, hence the minus signs.
    if (!rows.isNull())
        Event_MouseWheel(qint64(event->position().x()), qint64(event->position().y()), -rows.x(), -rows.y());
    event->accept();
}

void SidebarListbox::enterEvent(QEnterEvent* event)
{
    Event_MouseEnter();
    QAbstractScrollArea::enterEvent(event);
}

void SidebarListbox::leaveEvent(QEvent* event)
{
    Event_MouseExit();
    QAbstractScrollArea::leaveEvent(event);
}

void SidebarListbox::focusInEvent(QFocusEvent* event)
{
    // Set before the repaint is requested, so that drawing which reads the flag sees the new
    // state.
    HasFocus = true;
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void SidebarListbox::focusOutEvent(QFocusEvent* event)
{
    HasFocus = false;
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void SidebarListbox::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    // Events of the rows' area arrive here with its own coordinates.
    const QPoint at = event->pos();
    // The menu opens only if the callback returned true and also added something, so no empty menu
    // appears.
    if (Event_ConstructContextualMenu(menu, at.x(), at.y()) && !menu.isEmpty())
        menu.exec(event->globalPos());
    event->accept();
}

// ---- Dragging rows -------------------------------------------------------------------

void SidebarListbox::StartRowDrag(qint64 row)
{
    // The unique_ptr frees the data if the drag is declined; otherwise release() below hands it to
    // the QDrag, which owns it from then on.
    auto mime = std::make_unique<QMimeData>();
    if (!Event_DragRow(*mime, row))
        return;
    // Set before exec(), which returns only when the drag is over: events arriving meanwhile, and
    // mouseMoveEvent afterwards, must see that this press has become a drag.
    m_dragStarted = true;
    mime->setData(QLatin1String(kRowDragMime), QByteArray::number(qint64(reinterpret_cast<quintptr>(this))));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime.release());
    drag->exec(AllowRowReordering ? Qt::CopyAction | Qt::MoveAction : Qt::CopyAction);
}

void SidebarListbox::dragEnterEvent(QDragEnterEvent* event)
{
    if (AllowRowReordering && event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

// Qt asks again on each move, so the condition has to match the one in dragEnterEvent.
void SidebarListbox::dragMoveEvent(QDragMoveEvent* event)
{
    if (AllowRowReordering && event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void SidebarListbox::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
}

void SidebarListbox::dropEvent(QDropEvent* event)
{
    if (!AllowRowReordering || event->source() != this) {
        event->ignore();
        return;
    }
    const QPoint at = event->position().toPoint();
    qint64 target = RowFromXY(at.x(), at.y());
    // A drop below the last row counts as a drop on it. In an empty list the target stays -1 and
    // the bounds check below ends the drop.
    if (target < 0)
        target = RowCount() - 1;
    const qint64 from = SelectedRowIndex();
    event->acceptProposedAction();
    if (!RowInBounds(from) || !RowInBounds(target) || Event_DragReorderRows(target, -1))
        return;
    // Erasing first and inserting at the same target index puts the row exactly there in both
    // directions. From A B C D, moving 0 to 2 gives B C A D and moving 3 to 1 gives A D B C. The
    // target is at most the shortened size, so inserting at the end is valid.
    Row moved = std::move(m_rows[size_t(from)]);
    m_rows.erase(m_rows.begin() + from);
    m_rows.insert(m_rows.begin() + target, std::move(moved));
    Refresh();
}
