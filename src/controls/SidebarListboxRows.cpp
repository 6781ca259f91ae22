// The rows and cells of the sidebar list: adding and removing rows with their
// records, the per-row and per-cell attributes, and the cell editor.
#include "controls/SidebarListbox.h"

#include <QLineEdit>

#include <algorithm>

// ---- Rows --------------------------------------------------------------------

bool SidebarListbox::RowInBounds(qint64 row) const
{
    // With no rows RowCount() - 1 is -1, so even row 0 fails. Callers rely on the -1 for "nothing
    // selected" or "not found" being refused here.
    return row >= 0 && row <= RowCount() - 1;
}

bool SidebarListbox::ColumnInBounds(qint64 column) const
{
    return column >= 0 && column <= ColumnCount() - 1;
}

bool SidebarListbox::CellInBounds(qint64 row, qint64 column) const
{
    return RowInBounds(row) && ColumnInBounds(column);
}

// Inserts one row and returns the index it ended up at, which can differ from the position asked
// for. A negative position appends, or takes the next child slot while a row expands; one past the
// end appends too. The row starts with a single cell, and nothing is repainted: callers do that,
// so bulk additions can do it once.
qint64 SidebarListbox::InsertRowBase(qint64 position, const QString& text, bool expandable)
{
    // Rows added while a row expands become its children, in order, below it.
    qint64 depth = 0;
    if (position < 0 && m_expandingRow >= 0 && RowInBounds(m_expandingRow)) {
        // With row 4 expanding, the cursor starts at 5, so the first child goes to 5 and the
        // second to 6, each one level deeper than the parent. Appended below unrelated rows, they
        // would not be found by a later collapse.
        position = m_insertCursor++;
        depth = m_rows[size_t(m_expandingRow)].depth + 1;
    }
    if (position < 0 || position > RowCount())
        position = RowCount();
    Row row;
    row.cells.resize(1);
    row.cells[0].text = text;
    row.expandable = expandable;
    row.depth = depth;
    m_rows.insert(m_rows.begin() + position, std::move(row));
    // The highlight follows its row: with a highlight on 3, an insert at 0 to 3 moves it to 4. The
    // -1 for no highlight is below any position and stays.
    if (m_dragHighlightRow >= position)
        ++m_dragHighlightRow;
    // Holds the final index, not the one asked for, because methods such as AddRowWithCellTagsTVL
    // read it straight after adding.
    m_lastAddedRow = position;
    return position;
}

void SidebarListbox::InsertRecordRow(qint64 position, const QString& text, bool expandable, bool isHeader,
                                     const QVariant& tag, const std::optional<PictureTVL>& picture, qint64 indent,
                                     bool redraw)
{
    // The later steps need the returned index, since position may be -1 or past the end.
    const qint64 target = InsertRowBase(position, text, expandable);
    SetCellAlignmentOffsetAt(target, 0, indent);
    // Each row gets a record of its own. Rows sharing one would change together, and EditCellAt
    // could not tell them apart, as it finds a row by its record.
    SetPrivateRowData(target, std::make_shared<SidebarListboxData>(picture, expandable ? 1 : 0, tag));
    m_rows[size_t(target)].header = isHeader;
    UpdateScrollbar();
    if (redraw)
        RedrawRow(m_lastAddedRow);
}

void SidebarListbox::AddRowBase(const QStringList& texts)
{
    // For an empty list value(0) gives an empty string, so this adds a blank row where AddRow adds
    // none.
    const qint64 row = InsertRowBase(-1, texts.value(0), false);
    for (qint64 i = 1; i < texts.size(); ++i)
        SetCellTextAt(row, i, texts[i]);
    SyncScrollBars();
    Refresh();
}

void SidebarListbox::AddAllRows(const QStringList& texts)
{
    // Room is made once, so the rows are not moved again and again while the list grows. The
    // scroll bars and the view are likewise updated once, after the loop.
    m_rows.reserve(m_rows.size() + size_t(texts.size()));
    for (const QString& text : texts)
        InsertRowBase(-1, text, false);
    SyncScrollBars();
    Refresh();
}

void SidebarListbox::RedrawRow(qint64 row)
{
    RefreshCell(row, -1);
}

void SidebarListbox::AddRow(const QStringList& texts)
{
    // Without any text there is no row to add, and nothing else changes.
    if (texts.isEmpty())
        return;
    const qint64 target = InsertRowBase(-1, texts[0], false);
    for (qint64 i = 1; i < texts.size(); ++i)
        SetCellTextAt(target, i, texts[i]);
    SetCellAlignmentOffsetAt(target, 0, 0);
    SetPrivateRowData(target, std::make_shared<SidebarListboxData>(std::nullopt, 0, QVariant()));
    UpdateScrollbar();
    RedrawRow(m_lastAddedRow);
}

void SidebarListbox::AddRowAt(qint64 row, const QString& text, qint64 indent)
{
    InsertRecordRow(row, text, false, false, QVariant(), std::nullopt, indent, true);
}

void SidebarListbox::AddExpandableRow(const QString& text)
{
    InsertRecordRow(-1, text, true, false, QVariant(), std::nullopt, 0, true);
}

void SidebarListbox::AddRowSmartTVL(const QString& text, bool isHeader, const QVariant& tag,
                                    const std::optional<PictureTVL>& picture, qint64 indent)
{
    InsertRecordRow(-1, text, false, isHeader, tag, picture, indent, true);
}

void SidebarListbox::InsertRowSmartTVL(qint64 row, const QString& text, bool isHeader, const QVariant& tag,
                                       const std::optional<PictureTVL>& picture, qint64 indent)
{
    InsertRecordRow(row, text, false, isHeader, tag, picture, indent, true);
}

void SidebarListbox::AddExpandableRowSmartTVL(const QString& text, bool isHeader, const QVariant& tag,
                                              const std::optional<PictureTVL>& picture, qint64 indent)
{
    InsertRecordRow(-1, text, true, isHeader, tag, picture, indent, true);
}

void SidebarListbox::AddExpandableRowAt(qint64 row, const QString& text, bool isHeader, const QVariant& tag,
                                        const std::optional<PictureTVL>& picture, qint64 indent)
{
    InsertRecordRow(row, text, true, isHeader, tag, picture, indent, false);
}

void SidebarListbox::AddRowWithColumnsTVL(const QStringList& texts)
{
    if (texts.isEmpty())
        return;
    AddRow(texts[0]);
    const qint64 target = m_lastAddedRow;
    // Column 0 was filled by AddRow. Texts from index kMaxCellColumns on are dropped: with a limit
    // of 4, six texts would fill columns 0 to 3.
    for (qint64 j = 1; j < std::min<qint64>(texts.size(), kMaxCellColumns); ++j)
        SetCellTextAt(target, j, texts[j]);
}

void SidebarListbox::AddRowWithCellTagsTVL(const QString& text, const QVariantList& cellTags)
{
    AddRow(text);
    for (qint64 i = 0; i < cellTags.size(); ++i)
        SetCellTagAt(m_lastAddedRow, i, cellTags[i]);
}

void SidebarListbox::AddRowWithRowTagAndCellTagsTVL(const QString& text, const QVariant& rowTag,
                                                    const QVariantList& cellTags)
{
    AddRow(text);
    SetRowTagAt(m_lastAddedRow, rowTag);
    for (qint64 i = 0; i < cellTags.size(); ++i)
        SetCellTagAt(m_lastAddedRow, i, cellTags[i]);
}

// Removes just this row and leaves the children of an expanded one in place, which is why RemoveAt
// collapses first.
void SidebarListbox::RemoveRowAt(qint64 row)
{
    if (!RowInBounds(row))
        return;
    // Read before the erase, because the flag goes with the row. The event comes last, so its
    // handler finds the list and the highlight already adjusted.
    const bool wasSelected = m_rows[size_t(row)].selected;
    m_rows.erase(m_rows.begin() + row);
    // Removing row 2 clears a highlight on 2, turns one on 5 into 4 and leaves one on 1 alone.
    if (m_dragHighlightRow == row)
        m_dragHighlightRow = -1;
    else if (m_dragHighlightRow > row)
        --m_dragHighlightRow;
    if (m_lastAddedRow >= RowCount())
        m_lastAddedRow = RowCount() - 1;
    SyncScrollBars();
    Refresh();
    if (wasSelected)
        SelectionDidChange();
}

void SidebarListbox::RemoveAt(qint64 row)
{
    // The collapse erases the descendants, which would otherwise stay behind without their parent.
    // It erases below row only, so the index still fits for the removal that follows.
    if (RowExpandedAt(row))
        SetRowExpandedAt(row, false);
    RemoveRowAt(row);
    // A collapse can take many rows away at once, so the old scroll position may lie past the new
    // end.
    SetScrollPosition(std::min(m_scrollPosition, RowCount()));
    UpdateScrollbar();
}

void SidebarListbox::RemoveAllRows()
{
    // Counted while the rows still exist; clearing a list without a selection raises no event.
    const bool hadSelection = SelectedRowCount() > 0;
    SetScrollPosition(0);
    m_rows.clear();
    m_lastAddedRow = -1;
    m_dragHighlightRow = -1;
    if (hadSelection)
        SelectionDidChange();
    UpdateScrollbar();
}

// ---- Row attributes ----------------------------------------------------------

bool SidebarListbox::RowIsHeader(qint64 row) const
{
    return RowInBounds(row) && m_rows[size_t(row)].header;
}

void SidebarListbox::SetRowIsHeader(qint64 row, bool isHeader)
{
    if (!RowInBounds(row))
        return;
    m_rows[size_t(row)].header = isHeader;
    RedrawRow(row);
}

qint64 SidebarListbox::RowTypeForIndex(qint64 row)
{
    return PrivateRowData(row).RowType;
}

QVariant SidebarListbox::RowTagAt(qint64 row)
{
    return PrivateRowData(row).RowTag;
}

// Writes through the reference that PrivateRowData returns. No repaint is requested, unlike in the
// colour, level and picture setters.
void SidebarListbox::SetRowTagAt(qint64 row, const QVariant& tag)
{
    PrivateRowData(row).RowTag = tag;
}

bool SidebarListbox::RowShowCount(qint64 row)
{
    return PrivateRowData(row).RowShowCount;
}

void SidebarListbox::SetRowShowCount(qint64 row, bool show)
{
    PrivateRowData(row).RowShowCount = show;
    RedrawRow(row);
    Refresh(true);
}

QVariant SidebarListbox::RowCountBoxValue(qint64 row)
{
    return PrivateRowData(row).RowCountBoxValue;
}

void SidebarListbox::SetRowCountBoxValue(qint64 row, const QVariant& value)
{
    SidebarListboxData& record = PrivateRowData(row);
    record.RowCountBoxValue = value;
    // The value is stored in any case, but a hidden count needs no repaint; SetRowShowCount
    // repaints when it turns the count on.
    if (record.RowShowCount) {
        RedrawRow(row);
        Refresh(true);
    }
}

QColor SidebarListbox::RowTextColor(qint64 row)
{
    return PrivateRowData(row).RowTextColor;
}

void SidebarListbox::SetRowTextColor(qint64 row, const QColor& colour)
{
    PrivateRowData(row).RowTextColor = colour;
    RedrawRow(row);
}

bool SidebarListbox::UseAltRowTextColor(qint64 row)
{
    return PrivateRowData(row).UseAltRowTextColor;
}

void SidebarListbox::SetUseAltRowTextColor(qint64 row, bool use)
{
    PrivateRowData(row).UseAltRowTextColor = use;
    RedrawRow(row);
}

qint64 SidebarListbox::RowLevelTVL(qint64 row)
{
    return PrivateRowData(row).RowLevel;
}

void SidebarListbox::SetRowLevelTVL(qint64 row, qint64 level)
{
    PrivateRowData(row).RowLevel = level;
    RedrawRow(row);
}

// Asks the handler for the picture on first use and keeps it in the record. An empty or absent
// answer is not kept, so the handler is asked again next time.
std::optional<PictureTVL> SidebarListbox::RowPictureRetina(qint64 row)
{
    SidebarListboxData& record = PrivateRowData(row);
    if (!record.RowPicture && OnRowPictureRequested) {
        std::optional<PictureTVL> picture = OnRowPictureRequested(row);
        // The handler may have removed the row: the picture then stays unkept.
        if (!RowInBounds(row))
            return picture;
        // Looks the record up again instead of using the reference from before the handler ran,
        // which may have changed the rows.
        if (picture && !picture->IsEmpty())
            PrivateRowData(row).RowPicture = std::move(picture);
    }
    return PrivateRowData(row).RowPicture;
}

void SidebarListbox::SetRowPictureRetina(qint64 row, const std::optional<PictureTVL>& picture)
{
    PrivateRowData(row).RowPicture = picture;
    RefreshCell(row, 0);
}

bool SidebarListbox::RowExpandedAt(qint64 row) const
{
    return RowInBounds(row) && m_rows[size_t(row)].expanded;
}

// Does nothing when the row is out of range, not expandable or already in the wanted state.
// Collapsed children are not kept anywhere: their tags and selection are lost, and the next
// expansion has to build them anew.
void SidebarListbox::SetRowExpandedAt(qint64 row, bool expanded)
{
    if (!RowInBounds(row) || m_rows[size_t(row)].expanded == expanded || !m_rows[size_t(row)].expandable)
        return;
    m_rows[size_t(row)].expanded = expanded;
    if (expanded) {
        // The handler adds the row's children; they go in below it.
        const qint64 savedRow = m_expandingRow;
        const qint64 savedCursor = m_insertCursor;
        // InsertRowBase reads these two for rows added at a negative position. They are set only
        // around the event, so that later additions go to the end of the list again.
        m_expandingRow = row;
        m_insertCursor = row + 1;
        Event_RowExpanded(row);
        m_expandingRow = savedRow;
        m_insertCursor = savedCursor;
    } else {
        // The descendants are the unbroken run of deeper rows below this one. With depths 0, 1, 2,
        // 1, 0, collapsing row 0 stops at row 4 and erases rows 1 to 3.
        const qint64 depth = m_rows[size_t(row)].depth;
        qint64 end = row + 1;
        while (end < RowCount() && m_rows[size_t(end)].depth > depth)
            ++end;
        // Has to be found out while the rows are still there; the notice itself waits until
        // Event_RowCollapsed is done.
        bool selectionChanged = false;
        for (qint64 r = row + 1; r < end; ++r)
            selectionChanged = selectionChanged || m_rows[size_t(r)].selected;
        m_rows.erase(m_rows.begin() + row + 1, m_rows.begin() + end);
        // A highlight on an erased row is cleared, and one further down moves up by the number
        // erased: with row 0 and end 4, a highlight on 4 becomes 4 - 3 = 1.
        if (m_dragHighlightRow > row)
            m_dragHighlightRow = m_dragHighlightRow < end ? -1 : m_dragHighlightRow - (end - row - 1);
        SyncScrollBars();
        Event_RowCollapsed(row);
        if (selectionChanged)
            SelectionDidChange();
    }
}

// ---- Cells -------------------------------------------------------------------

QString SidebarListbox::CellTextAt(qint64 row, qint64 column) const
{
    // A missing cell reads as empty text, so sorting and searching need no check of their own.
    const Cell* cell = CellFor(row, column);
    return cell ? cell->text : QString();
}

void SidebarListbox::SetCellTextAt(qint64 row, qint64 column, const QString& text)
{
    if (Cell* cell = CellFor(row, column)) {
        cell->text = text;
        RefreshCell(row, column);
    }
}

// Writes the getter and setter for one boolean member of Cell, so that these flags behave alike:
// reading a missing cell gives false and writing one does nothing. Both names must also be
// declared in the class.
#define ZV_CELL_FLAG(Getter, Setter, field)                                \
    bool SidebarListbox::Getter(qint64 row, qint64 column) const          \
    {                                                                      \
        const Cell* cell = CellFor(row, column);                           \
        return cell && cell->field;                                        \
    }                                                                      \
    void SidebarListbox::Setter(qint64 row, qint64 column, bool value)     \
    {                                                                      \
        if (Cell* cell = CellFor(row, column)) {                           \
            cell->field = value;                                           \
            RefreshCell(row, column);                                      \
        }                                                                  \
    }
ZV_CELL_FLAG(CellBoldAt, SetCellBoldAt, bold)
ZV_CELL_FLAG(CellItalicAt, SetCellItalicAt, italic)
ZV_CELL_FLAG(CellUnderlineAt, SetCellUnderlineAt, underline)
#undef ZV_CELL_FLAG

qint64 SidebarListbox::CellAlignmentOffsetAt(qint64 row, qint64 column) const
{
    const Cell* cell = CellFor(row, column);
    return cell ? cell->alignmentOffset : 0;
}

void SidebarListbox::SetCellAlignmentOffsetAt(qint64 row, qint64 column, qint64 offset)
{
    // Asks for no repaint; InsertRecordRow and AddRow set the offset before their own redraw step.
    if (Cell* cell = CellFor(row, column))
        cell->alignmentOffset = offset;
}

qint64 SidebarListbox::CellAlignmentAt(qint64 row, qint64 column) const
{
    const Cell* cell = CellFor(row, column);
    return cell ? cell->alignment : qint64(AlignDefault);
}

void SidebarListbox::SetCellAlignmentAt(qint64 row, qint64 column, qint64 alignment)
{
    if (Cell* cell = CellFor(row, column)) {
        cell->alignment = alignment;
        RefreshCell(row, column);
    }
}

qint64 SidebarListbox::CellTypeAt(qint64 row, qint64 column) const
{
    const Cell* cell = CellFor(row, column);
    return cell ? cell->type : qint64(CellTypeDefault);
}

void SidebarListbox::SetCellTypeAt(qint64 row, qint64 column, qint64 type)
{
    if (Cell* cell = CellFor(row, column)) {
        cell->type = type;
        RefreshCell(row, column);
    }
}

bool SidebarListbox::CellCheckBoxValueAt(qint64 row, qint64 column) const
{
    const Cell* cell = CellFor(row, column);
    return cell && cell->checked;
}

void SidebarListbox::SetCellCheckboxValueAt(qint64 row, qint64 column, bool value)
{
    if (Cell* cell = CellFor(row, column))
        cell->checked = value;
    // Runs even when the value is unchanged, so a handler must not set the same cell again without
    // a condition, or it would call itself endlessly.
    if (OnCellAction)
        OnCellAction(row, column);
}

QVariant SidebarListbox::CellTagAt(qint64 row, qint64 column)
{
    return PrivateCellData(row, column).Tag;
}

void SidebarListbox::SetCellTagAt(qint64 row, qint64 column, const QVariant& tag)
{
    PrivateCellData(row, column).Tag = tag;
}

QVariant SidebarListbox::CellDataAt(qint64 row, qint64 column)
{
    return PrivateCellData(row, column).Data;
}

void SidebarListbox::SetCellDataAt(qint64 row, qint64 column, const QVariant& value)
{
    PrivateCellData(row, column).Data = value;
}

bool SidebarListbox::CellHasCheckboxTVL(qint64 row, qint64 column) const
{
    const Cell* cell = CellFor(row, column);
    // Reads the cell's record directly instead of through PrivateCellData, which lets the method
    // be const. A cell without a record has no checkbox.
    return cell && cell->record && cell->record->HasCheckbox;
}

void SidebarListbox::SetCellHasCheckBoxTVL(qint64 row, qint64 column, bool has)
{
    PrivateCellData(row, column).HasCheckbox = has;
    RefreshCell(row, column);
}

// Opens a line editor over the cell and returns at once; the text is stored later, when the editor
// reports that editing has finished. m_editor names the current editor, and opening another drops
// the text of the one before.
void SidebarListbox::EditCellAt(qint64 row, qint64 column)
{
    if (!CellInBounds(row, column))
        return;
    if (m_editor)
        m_editor->deleteLater();
    auto* editor = new QLineEdit(viewport());
    m_editor = editor;
    // Counted from the first visible row: row 7 at scroll position 5 with rows 20 high starts at
    // 40. The indent moves the left edge and narrows the width by the same amount, but never below
    // 20.
    const qint64 top = (row - m_scrollPosition) * RowHeight();
    const qint64 left = ColumnLeft(column) + AbsoluteCellTextIndentTVL(row, column);
    editor->setGeometry(int(left), int(top), int(std::max<qint64>(20, ColumnWidthActual(column) -
                                                                       AbsoluteCellTextIndentTVL(row, column))),
                        int(RowHeight()));
    editor->setText(CellTextAt(row, column));
    editor->selectAll();
    // Rows can move while the editor is open (a sort, a row added above): the
    // text goes to the row the editor was opened on, found by its record, and
    // nowhere once that row is gone.
    PrivateRowData(row);
    // The call above is made for its effect: AddRowBase and AddAllRows set no record, and the
    // search below needs one. Holding the shared pointer keeps the record alive, so no other
    // record can take its address while the editor is open.
    const SidebarListboxDataRef record = m_rows[size_t(row)].record;
    auto commit = [this, editor, record, column] {
        // Qt can emit editingFinished on Return and again when the focus is lost. The first run
        // clears m_editor, so a second one stops here, as does one from a replaced editor.
        if (m_editor != editor)
            return;
        m_editor.clear();
        const QString text = editor->text();
        // Deletion is deferred because this runs inside a signal of the editor itself.
        editor->deleteLater();
        const auto found = std::find_if(m_rows.begin(), m_rows.end(),
                                        [&](const Row& r) { return r.record == record; });
        const qint64 row = found == m_rows.end() ? -1 : qint64(found - m_rows.begin());
        // The -1 for a vanished row fails this test, and so does a column that no longer exists.
        if (CellInBounds(row, column)) {
            SetCellTextAt(row, column, text);
            Event_CellAction(row, column);
        }
        setFocus();
    };
    connect(editor, &QLineEdit::editingFinished, this, commit);
    editor->show();
    editor->setFocus();
}
