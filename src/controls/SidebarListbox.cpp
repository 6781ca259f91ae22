#include "controls/SidebarListbox.h"

#include "ui/MenuModel.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>

#include <algorithm>
#include <cmath>

namespace {

// Columns that the row operations may address beyond the column count (texts
// given to AddRowWithColumnsTVL and cell tags), as the framework's list keeps them.
constexpr qint64 kMaxCellColumns = 65;
constexpr qint64 kHeaderMinColumnWidth = 20;

} // namespace

SidebarListbox::SidebarListbox(QWidget* parent) : QAbstractScrollArea(parent)
{
    m_columns.resize(1);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setAcceptDrops(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(1);

    m_headerModel = new QStandardItemModel(0, 1, this);
    m_header = new QHeaderView(Qt::Horizontal, this);
    m_header->setModel(m_headerModel);
    m_header->setSectionsClickable(true);
    m_header->setStretchLastSection(false);
    m_header->setHighlightSections(false);
    m_header->hide();
    connect(m_header, &QHeaderView::sectionClicked, this, [this](int column) {
        if (Event_HeaderPressed(column))
            return;
        if (column == m_sortingColumn)
            m_columns[size_t(column)].sortDirection = -m_columns[size_t(column)].sortDirection;
        m_headingIndex = column;
        m_sortingColumn = column;
        Sort();
    });
    // Edit > Select All reaches the list while it has the focus.
    MenuModel::Main().AttachHandler(this, QStringLiteral("EditSelectAll"), [this] { return _EditSelectAll_Action(); });
    connect(m_header, &QHeaderView::sectionResized, this, [this](int column, int, int newSize) {
        if (m_syncingScrollBars || !ColumnInBounds(column))
            return;
        SetColumnWidthActual(column, newSize);
    });
}

SidebarListbox::~SidebarListbox() = default;

// ---- Properties --------------------------------------------------------------

void SidebarListbox::SetBackgroundStyle(qint64 style)
{
    m_backgroundStyle = style;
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
    m_fontSize = float(size);
    SetCellFontSize(qint64(size));
}

void SidebarListbox::SetDefaultRowHeight(qint64 height)
{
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
    m_opened = true;
    m_dragHighlightRow = -1;
    for (Row& row : m_rows)
        row.record = std::make_shared<SidebarListboxData>();
    if (m_hasHeader) {
        for (Column& column : m_columns)
            column.minWidth = kHeaderMinColumnWidth;
        LayoutColumns();
    }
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
    EnsureOpened();
    SyncHeader();
    SyncScrollBars();
    QAbstractScrollArea::showEvent(event);
}

// ---- Records -----------------------------------------------------------------

SidebarListboxData& SidebarListbox::PrivateRowData(qint64 row)
{
    if (!RowInBounds(row)) {
        // Nothing outside the list is created; a throw-away record answers.
        static SidebarListboxData scratch;
        scratch = SidebarListboxData();
        return scratch;
    }
    SidebarListboxDataRef& record = m_rows[size_t(row)].record;
    if (!record)
        record = std::make_shared<SidebarListboxData>();
    return *record;
}

void SidebarListbox::SetPrivateRowData(qint64 row, SidebarListboxDataRef record)
{
    if (RowInBounds(row))
        m_rows[size_t(row)].record = std::move(record);
}

SidebarListbox::Cell* SidebarListbox::CellFor(qint64 row, qint64 column)
{
    if (!RowInBounds(row) || column < 0 || column >= std::max(kMaxCellColumns, ColumnCount()))
        return nullptr;
    std::vector<Cell>& cells = m_rows[size_t(row)].cells;
    if (qint64(cells.size()) <= column)
        cells.resize(size_t(column) + 1);
    return &cells[size_t(column)];
}

const SidebarListbox::Cell* SidebarListbox::CellFor(qint64 row, qint64 column) const
{
    if (!RowInBounds(row) || column < 0)
        return nullptr;
    const std::vector<Cell>& cells = m_rows[size_t(row)].cells;
    return column < qint64(cells.size()) ? &cells[size_t(column)] : nullptr;
}

SidebarListboxCellData& SidebarListbox::PrivateCellData(qint64 row, qint64 column)
{
    Cell* cell = CellFor(row, column);
    if (!cell) {
        static SidebarListboxCellData scratch;
        scratch = SidebarListboxCellData();
        return scratch;
    }
    if (!cell->record)
        cell->record = std::make_shared<SidebarListboxCellData>();
    return *cell->record;
}

// ---- Rows --------------------------------------------------------------------

bool SidebarListbox::RowInBounds(qint64 row) const
{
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

qint64 SidebarListbox::InsertRowBase(qint64 position, const QString& text, bool expandable)
{
    // Rows added while a row expands become its children, in order, below it.
    qint64 depth = 0;
    if (position < 0 && m_expandingRow >= 0 && RowInBounds(m_expandingRow)) {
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
    if (m_dragHighlightRow >= position)
        ++m_dragHighlightRow;
    m_lastAddedRow = position;
    return position;
}

void SidebarListbox::AddRowBase(const QStringList& texts)
{
    const qint64 row = InsertRowBase(-1, texts.value(0), false);
    for (qint64 i = 1; i < texts.size(); ++i)
        SetCellTextAt(row, i, texts[i]);
    SyncScrollBars();
    Refresh();
}

void SidebarListbox::AddAllRows(const QStringList& texts)
{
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
    const qint64 target = InsertRowBase(row, text, false);
    SetPrivateRowData(target, std::make_shared<SidebarListboxData>(std::nullopt, 0, QVariant()));
    SetCellAlignmentOffsetAt(target, 0, indent);
    UpdateScrollbar();
    RedrawRow(m_lastAddedRow);
}

void SidebarListbox::AddExpandableRow(const QString& text)
{
    const qint64 target = InsertRowBase(-1, text, true);
    SetCellAlignmentOffsetAt(target, 0, 0);
    SetPrivateRowData(target, std::make_shared<SidebarListboxData>(std::nullopt, 1, QVariant()));
    UpdateScrollbar();
    RedrawRow(m_lastAddedRow);
}

void SidebarListbox::AddRowSmartTVL(const QString& text, bool isHeader, const QVariant& tag,
                                    const std::optional<PictureTVL>& picture, qint64 indent)
{
    const qint64 target = InsertRowBase(-1, text, false);
    SetCellAlignmentOffsetAt(target, 0, indent);
    SetPrivateRowData(target, std::make_shared<SidebarListboxData>(picture, 0, tag));
    m_rows[size_t(target)].header = isHeader;
    UpdateScrollbar();
    RedrawRow(m_lastAddedRow);
}

void SidebarListbox::InsertRowSmartTVL(qint64 row, const QString& text, bool isHeader, const QVariant& tag,
                                       const std::optional<PictureTVL>& picture, qint64 indent)
{
    const qint64 target = InsertRowBase(row, text, false);
    SetPrivateRowData(target, std::make_shared<SidebarListboxData>(picture, 0, tag));
    m_rows[size_t(target)].header = isHeader;
    SetCellAlignmentOffsetAt(target, 0, indent);
    UpdateScrollbar();
    RedrawRow(m_lastAddedRow);
}

void SidebarListbox::AddExpandableRowSmartTVL(const QString& text, bool isHeader, const QVariant& tag,
                                              const std::optional<PictureTVL>& picture, qint64 indent)
{
    const qint64 target = InsertRowBase(-1, text, true);
    SetCellAlignmentOffsetAt(target, 0, indent);
    SetPrivateRowData(target, std::make_shared<SidebarListboxData>(picture, 1, tag));
    m_rows[size_t(target)].header = isHeader;
    UpdateScrollbar();
    RedrawRow(m_lastAddedRow);
}

void SidebarListbox::AddExpandableRowAt(qint64 row, const QString& text, bool isHeader, const QVariant& tag,
                                        const std::optional<PictureTVL>& picture, qint64 indent)
{
    const qint64 target = InsertRowBase(row, text, true);
    SetPrivateRowData(target, std::make_shared<SidebarListboxData>(picture, 1, tag));
    m_rows[size_t(target)].header = isHeader;
    SetCellAlignmentOffsetAt(target, 0, indent);
    UpdateScrollbar();
}

void SidebarListbox::AddRowWithColumnsTVL(const QStringList& texts)
{
    if (texts.isEmpty())
        return;
    AddRow(texts[0]);
    const qint64 target = m_lastAddedRow;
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

void SidebarListbox::RemoveRowAt(qint64 row)
{
    if (!RowInBounds(row))
        return;
    const bool wasSelected = m_rows[size_t(row)].selected;
    m_rows.erase(m_rows.begin() + row);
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
    if (RowExpandedAt(row))
        SetRowExpandedAt(row, false);
    RemoveRowAt(row);
    SetScrollPosition(std::min(m_scrollPosition, RowCount()));
    UpdateScrollbar();
}

void SidebarListbox::RemoveAllRows()
{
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

std::optional<PictureTVL> SidebarListbox::RowPictureRetina(qint64 row)
{
    SidebarListboxData& record = PrivateRowData(row);
    if (!record.RowPicture && OnRowPictureRequested) {
        std::optional<PictureTVL> picture = OnRowPictureRequested(row);
        if (picture && !picture->IsEmpty() && RowInBounds(row))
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

void SidebarListbox::SetRowExpandedAt(qint64 row, bool expanded)
{
    if (!RowInBounds(row) || m_rows[size_t(row)].expanded == expanded || !m_rows[size_t(row)].expandable)
        return;
    m_rows[size_t(row)].expanded = expanded;
    if (expanded) {
        // The handler adds the row's children; they go in below it.
        const qint64 savedRow = m_expandingRow;
        const qint64 savedCursor = m_insertCursor;
        m_expandingRow = row;
        m_insertCursor = row + 1;
        Event_RowExpanded(row);
        m_expandingRow = savedRow;
        m_insertCursor = savedCursor;
    } else {
        const qint64 depth = m_rows[size_t(row)].depth;
        qint64 end = row + 1;
        while (end < RowCount() && m_rows[size_t(end)].depth > depth)
            ++end;
        bool selectionChanged = false;
        for (qint64 r = row + 1; r < end; ++r)
            selectionChanged = selectionChanged || m_rows[size_t(r)].selected;
        m_rows.erase(m_rows.begin() + row + 1, m_rows.begin() + end);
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
    return cell && cell->record && cell->record->HasCheckbox;
}

void SidebarListbox::SetCellHasCheckBoxTVL(qint64 row, qint64 column, bool has)
{
    PrivateCellData(row, column).HasCheckbox = has;
    RefreshCell(row, column);
}

void SidebarListbox::EditCellAt(qint64 row, qint64 column)
{
    if (!CellInBounds(row, column))
        return;
    if (m_editor)
        m_editor->deleteLater();
    auto* editor = new QLineEdit(viewport());
    m_editor = editor;
    const qint64 top = (row - m_scrollPosition) * RowHeight();
    const qint64 left = ColumnLeft(column) + AbsoluteCellTextIndentTVL(row, column);
    editor->setGeometry(int(left), int(top), int(std::max<qint64>(20, ColumnWidthActual(column) -
                                                                       AbsoluteCellTextIndentTVL(row, column))),
                        int(RowHeight()));
    editor->setText(CellTextAt(row, column));
    editor->selectAll();
    auto commit = [this, editor, row, column] {
        if (m_editor != editor)
            return;
        m_editor.clear();
        const QString text = editor->text();
        editor->deleteLater();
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

// ---- Columns -----------------------------------------------------------------

void SidebarListbox::SetColumnCount(qint64 count)
{
    if (count < 1)
        return;
    if (count < ColumnCount() && (m_headingIndex > count - 1 || m_sortingColumn > count - 1)) {
        SetHeadingIndex(-1);
        SetSortingColumn(-1);
    }
    m_columns.resize(size_t(count));
    LayoutColumns();
    Refresh();
}

QString SidebarListbox::ColumnWidths() const
{
    QStringList specs;
    for (const Column& column : m_columns)
        specs << column.widthSpec;
    return specs.join(QLatin1Char(','));
}

void SidebarListbox::SetColumnWidths(const QString& widths)
{
    const QStringList specs = widths.split(QLatin1Char(','));
    for (qint64 i = 0; i < ColumnCount(); ++i)
        m_columns[size_t(i)].widthSpec = specs.value(i).trimmed();
    LayoutColumns();
    Refresh();
}

void SidebarListbox::LayoutColumns()
{
    const double available = viewport()->width() > 0 ? viewport()->width() : width();
    double fixed = 0;
    int flexible = 0;
    std::vector<double> widths(m_columns.size(), -1);
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const QString spec = m_columns[i].widthSpec;
        bool ok = false;
        if (spec.endsWith(QLatin1Char('%'))) {
            const double percent = spec.chopped(1).toDouble(&ok);
            if (ok)
                widths[i] = available * percent / 100;
        } else if (!spec.isEmpty() && spec != QLatin1String("*")) {
            const double points = spec.toDouble(&ok);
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

void SidebarListbox::SetColumnWidthActual(qint64 column, qint64 width)
{
    if (!ColumnInBounds(column))
        return;
    m_columns[size_t(column)].widthSpec = QString::number(width);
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
        m_columns[size_t(column)].sortDirection = direction < 0 ? -1 : 1;
        SyncHeader();
    }
}

qint64 SidebarListbox::ColumnLeft(qint64 column) const
{
    qint64 left = -m_scrollPositionX;
    for (qint64 j = 0; j < column && j < ColumnCount(); ++j)
        left += m_columns[size_t(j)].widthActual;
    return left;
}

void SidebarListbox::AdjustColumnWidths()
{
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
            if (OnGetCustomCellWidth && OnGetCustomCellWidth(r, c, custom)) {
                w = std::max(w, custom);
                continue;
            }
            g.Bold = CellBoldAt(r, c);
            w = qint64(std::max(double(w), g.TextWidth(CellTextAt(r, c)) + double(AbsoluteCellTextIndentTVL(r, c)) + 4));
        }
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

qint64 SidebarListbox::VisibleRowCountTVL() const
{
    return qint64(std::floor(double(height()) / double(m_defaultRowHeight)));
}

qint64 SidebarListbox::ColumnFromXY(qint64 x, qint64 y, bool frameworkTest) const
{
    Q_UNUSED(y);
    if (frameworkTest)
        return m_header->logicalIndexAt(int(x));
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
    if (x < 0 || y < 0 || x >= viewport()->width() || y >= viewport()->height())
        return -1;
    const qint64 row = m_scrollPosition + y / m_defaultRowHeight;
    return RowInBounds(row) ? row : -1;
}

// ---- Scrolling and redraw ----------------------------------------------------

qint64 SidebarListbox::RowsAreaHeight() const
{
    return viewport()->height();
}

qint64 SidebarListbox::MaxScrollPosition() const
{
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
    m_scrollPosition = std::clamp<qint64>(verticalScrollBar()->value(), 0, MaxScrollPosition());
    m_scrollPositionX = horizontalScrollBar()->value();
    SyncHeader();
    viewport()->update();
}

void SidebarListbox::SyncHeader()
{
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
        const QRect area = viewport()->geometry();
        m_header->setGeometry(area.left(), area.top() - headerHeight, area.width(), headerHeight);
    }
    m_syncingScrollBars = wasSyncing;
}

void SidebarListbox::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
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
    const qint64 top = (row - m_scrollPosition) * m_defaultRowHeight;
    viewport()->update(int(ColumnLeft(column)), int(top), int(ColumnWidthActual(column)), int(m_defaultRowHeight));
}

void SidebarListbox::Refresh(bool immediately)
{
    if (m_painting)
        return;
    if (immediately && isVisible())
        viewport()->repaint();
    else
        viewport()->update();
}
