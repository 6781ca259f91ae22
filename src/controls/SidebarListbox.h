#pragma once

#include "controls/ListGraphicsTVL.h"
#include "controls/SidebarListboxData.h"
#include "ui/ControlInterfacesTVL.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class QHeaderView;
class QLineEdit;
class QMenu;
class QMimeData;
class QStandardItemModel;

// The framework's list control for source lists and logs. It keeps its rows
// itself, paints every cell itself in one of nine background styles (also the
// empty rows below the last one), scrolls by whole rows and handles its own
// keys; a QHeaderView draws the column headings.
//
// Rows can be header rows (kept out of the selection), carry a row record
// (picture, count box, own text colour, level, the caller's tag) and cell
// records (checkbox, the caller's tag, a second value). Typed keys search the
// rows, a pressed heading sorts them, columns resize by dragging their edges
// inside the rows and selected rows drag out as tab-separated text.
//
// Its events reach the window that places it through the On... members; an
// empty member is an event without a handler (a Boolean answer then counts as
// False). Row and cell operations make no bounds test of their own beyond not
// failing: an index outside the list reads as empty and writes nothing. The
// operations on the row and cell records (the tags, cell data, count box, row
// text colour, level, row type and picture, and setting a cell's checkbox) are
// the exception: outside the list they throw std::out_of_range and create
// nothing. Callers that must tell test first with RowInBounds, ColumnInBounds or
// CellInBounds.
class SidebarListbox : public QAbstractScrollArea, public FocusMenuEnablingTVL
{
    Q_OBJECT
public:
    explicit SidebarListbox(QWidget* parent = nullptr);
    ~SidebarListbox() override;

    // Background styles.
    enum Style : qint64 {
        StyleDefault = 0,
        StyleStriped = 1,
        StyleSourcesList = 2,
        StyleDark = 3,
        StyleDuranium = 4,
        StyleDuraniumVariant = 5,
        StyleStripedVariant = 6,
        StyleMessagesApp = 7,
        StyleMinimalOrDark = 8,
        StyleMinimalRounded = 9,
    };
    // Cell types and alignments of the framework list.
    enum CellType { CellTypeDefault = 0, CellTypeNormal = 1, CellTypeCheckBox = 2, CellTypeTextField = 3,
                    CellTypeTextArea = 4 };
    enum Alignment { AlignDefault = 0, AlignLeft = 1, AlignCenter = 2, AlignRight = 3, AlignDecimal = 4 };

    // ---- Properties ---------------------------------------------------------
    qint64 BackgroundStyle() const { return m_backgroundStyle; }
    void SetBackgroundStyle(qint64 style);
    bool HasRightBorder() const { return m_hasRightBorder; }
    void SetHasRightBorder(bool value);
    bool ShowGridLines() const { return m_showGridLines; }
    void SetShowGridLines(bool value);
    bool RoundedRowCorners() const { return m_roundedRowCorners; }
    void SetRoundedRowCorners(bool value);
    QString CellTextFont() const { return m_cellTextFont; }
    void SetCellTextFont(const QString& font);
    qint64 CellFontSize() const { return m_cellFontSize; }
    void SetCellFontSize(qint64 size);
    bool AllowResizableColumnsFromRows() const { return m_allowResizableColumnsFromRows; }
    void SetAllowResizableColumnsFromRows(bool value) { m_allowResizableColumnsFromRows = value; }

    bool SearchOnKeydown = false;
    qint64 DefaultSearchColumn = 0;
    qint64 CustomRowPictureColumn = 0;
    bool HasFocus = false;
    bool SkipDefaultIndent = false;
    bool MouseWithinBounds = false;
    qint64 LastClickedRow = -1;
    qint64 LastClickedColumn = -1;
    QColor TextShadowColor = QColor(0, 0, 0);
    bool TextShadowEnabled = false;
    bool CompareRowsCellTag = false;
    QString SmallTextFontFont;
    double SmallTextFontSize = 0;
    QColor SmallTextShadowColor = QColor(0, 0, 0);
    bool SmallTextShadowEnabled = false;
    QColor SmallTextColor = QColor(0, 0, 0);
    bool InvertRowPicturesInDarkMode = false;
    QColor EvenRowColor = QColor(0xF2, 0xF2, 0xF2);
    QColor OddRowColor = QColor(0xFF, 0xFF, 0xFF);

    // ---- The framework list's own properties ------------------------------
    // The list's font ("System" or empty: the application's font; size 0: the
    // default size). Setting FontSize also sets CellFontSize (truncated).
    QString FontName() const { return m_fontName; }
    void SetFontName(const QString& name);
    double FontSize() const { return m_fontSize; }
    void SetFontSize(double size);
    qint64 DefaultRowHeight() const { return m_defaultRowHeight; }
    void SetDefaultRowHeight(qint64 height);
    qint64 RowHeight() const { return m_defaultRowHeight; }
    // 0 single row, 1 several rows.
    qint64 RowSelectionType() const { return m_rowSelectionType; }
    void SetRowSelectionType(qint64 type) { m_rowSelectionType = type; }
    bool RequiresSelection = false;
    bool AllowExpandableRows = false;
    bool AllowResizableColumns = false;
    bool AllowRowDragging = false;
    bool AllowRowReordering = false;
    bool HasHeader() const { return m_hasHeader; }
    void SetHasHeader(bool has);

    // ---- Opening -------------------------------------------------------------
    // Runs once, at the first show or when called: gives every row a fresh record,
    // sets the column minimum widths under a header, takes the list's font as the
    // cell font when none is set, updates the scroll bar and raises Opening.
    void EnsureOpened();
    bool HasOpened() const { return m_opened; }

    // ---- Rows -------------------------------------------------------------------
    qint64 RowCount() const { return qint64(m_rows.size()); }
    qint64 LastAddedRowIndex() const { return m_lastAddedRow; }
    qint64 LastRowIndex() const { return RowCount() - 1; }
    bool RowInBounds(qint64 row) const;
    bool ColumnInBounds(qint64 column) const;
    bool CellInBounds(qint64 row, qint64 column) const;

    // The framework's add: appends a row whose cells hold the texts, without the
    // list's set-up (no record until first use).
    void AddRowBase(const QStringList& texts);
    // Appends one row per text, in order (the framework's AddAllRows).
    void AddAllRows(const QStringList& texts);
    // The list's adds: each gives the row a fresh record and updates the scroll bar.
    void AddRow(const QStringList& texts);
    void AddRow(const QString& text) { AddRow(QStringList{text}); }
    void AddRowAt(qint64 row, const QString& text, qint64 indent = 0);
    void AddExpandableRow(const QString& text);
    void AddRowSmartTVL(const QString& text, bool isHeader, const QVariant& tag = {},
                        const std::optional<PictureTVL>& picture = std::nullopt, qint64 indent = 0);
    void InsertRowSmartTVL(qint64 row, const QString& text, bool isHeader, const QVariant& tag = {},
                           const std::optional<PictureTVL>& picture = std::nullopt, qint64 indent = 0);
    void AddExpandableRowSmartTVL(const QString& text, bool isHeader, const QVariant& tag = {},
                                  const std::optional<PictureTVL>& picture = std::nullopt, qint64 indent = 0);
    void AddExpandableRowAt(qint64 row, const QString& text, bool isHeader, const QVariant& tag = {},
                            const std::optional<PictureTVL>& picture = std::nullopt, qint64 indent = 0);
    // Columns 0 to 64 get the texts; later texts are dropped.
    void AddRowWithColumnsTVL(const QStringList& texts);
    void AddRowWithCellTagsTVL(const QString& text, const QVariantList& cellTags);
    void AddRowWithRowTagAndCellTagsTVL(const QString& text, const QVariant& rowTag, const QVariantList& cellTags);
    // Removes one row (collapsing it first), keeping the scroll position in range.
    void RemoveAt(qint64 row);
    void RemoveAllRows();
    // The framework's plain removal: no collapse, clamp or scroll-bar update.
    void RemoveRowAt(qint64 row);

    // ---- Row attributes -----------------------------------------------------------
    bool RowIsHeader(qint64 row) const;
    void SetRowIsHeader(qint64 row, bool isHeader);
    qint64 RowTypeForIndex(qint64 row);
    QVariant RowTagAt(qint64 row);
    void SetRowTagAt(qint64 row, const QVariant& tag);
    bool RowShowCount(qint64 row);
    void SetRowShowCount(qint64 row, bool show);
    QVariant RowCountBoxValue(qint64 row);
    void SetRowCountBoxValue(qint64 row, const QVariant& value);
    QColor RowTextColor(qint64 row);
    void SetRowTextColor(qint64 row, const QColor& colour);
    bool UseAltRowTextColor(qint64 row);
    void SetUseAltRowTextColor(qint64 row, bool use);
    qint64 RowLevelTVL(qint64 row);
    void SetRowLevelTVL(qint64 row, qint64 level);
    // The row picture; when the row has none, RowPictureRequested is asked and a
    // picture it gives is kept.
    std::optional<PictureTVL> RowPictureRetina(qint64 row);
    void SetRowPictureRetina(qint64 row, const std::optional<PictureTVL>& picture);
    bool RowExpandedAt(qint64 row) const;
    void SetRowExpandedAt(qint64 row, bool expanded);

    // ---- Cells ----------------------------------------------------------------------
    QString CellTextAt(qint64 row, qint64 column) const;
    void SetCellTextAt(qint64 row, qint64 column, const QString& text);
    bool CellBoldAt(qint64 row, qint64 column) const;
    void SetCellBoldAt(qint64 row, qint64 column, bool value);
    bool CellItalicAt(qint64 row, qint64 column) const;
    void SetCellItalicAt(qint64 row, qint64 column, bool value);
    bool CellUnderlineAt(qint64 row, qint64 column) const;
    void SetCellUnderlineAt(qint64 row, qint64 column, bool value);
    qint64 CellAlignmentOffsetAt(qint64 row, qint64 column) const;
    void SetCellAlignmentOffsetAt(qint64 row, qint64 column, qint64 offset);
    qint64 CellAlignmentAt(qint64 row, qint64 column) const;
    void SetCellAlignmentAt(qint64 row, qint64 column, qint64 alignment);
    qint64 CellTypeAt(qint64 row, qint64 column) const;
    void SetCellTypeAt(qint64 row, qint64 column, qint64 type);
    bool CellCheckBoxValueAt(qint64 row, qint64 column) const;
    // Stores the value and raises CellAction, also when the value is unchanged.
    void SetCellCheckboxValueAt(qint64 row, qint64 column, bool value);
    QVariant CellTagAt(qint64 row, qint64 column);
    void SetCellTagAt(qint64 row, qint64 column, const QVariant& tag);
    QVariant CellDataAt(qint64 row, qint64 column);
    void SetCellDataAt(qint64 row, qint64 column, const QVariant& value);
    bool CellHasCheckboxTVL(qint64 row, qint64 column) const;
    void SetCellHasCheckBoxTVL(qint64 row, qint64 column, bool has);
    // Opens an editor over the cell; its text goes into the cell on Return or
    // when the editor loses the focus, and CellAction is raised.
    void EditCellAt(qint64 row, qint64 column);

    // ---- Columns ----------------------------------------------------------------------
    qint64 ColumnCount() const { return qint64(m_columns.size()); }
    // At least 1 (fewer throws std::out_of_range and changes nothing); a heading
    // or sort column that would go is cleared first.
    void SetColumnCount(qint64 count);
    // The widths as given: a comma list of points, "NN%" or "*" / empty (a share
    // of the room left).
    QString ColumnWidths() const;
    void SetColumnWidths(const QString& widths);
    qint64 ColumnWidthActual(qint64 column) const;
    void SetColumnWidthActual(qint64 column, qint64 width);
    qint64 ColumnMinWidthActual(qint64 column) const;
    void SetColumnMinWidthActual(qint64 column, qint64 width);
    qint64 ColumnMaxWidthActual(qint64 column) const;
    void SetColumnMaxWidthActual(qint64 column, qint64 width);
    bool ColumnUserResizable(qint64 column) const;
    void SetColumnUserResizable(qint64 column, bool resizable);
    qint64 ColumnAlignmentAt(qint64 column) const;
    void SetColumnAlignmentAt(qint64 column, qint64 alignment);
    QString HeaderAt(qint64 column) const;
    void SetHeaderAt(qint64 column, const QString& text);
    void AdjustColumnWidths();
    QString GetActualColumnWidths(qint64 minimum) const;
    qint64 GetTotalColumnWidths() const;
    qint64 VisibleRowCountTVL() const;
    // The column under x (its left edge included, its right edge too); -1 when
    // none. With `frameworkTest` the header view's own hit test is used.
    qint64 ColumnFromXY(qint64 x, qint64 y, bool frameworkTest = false) const;
    // The row under the point (in the rows' area), -1 when none.
    qint64 RowFromXY(qint64 x, qint64 y) const;

    // ---- Sorting ---------------------------------------------------------------------
    qint64 SortingColumn() const { return m_sortingColumn; }
    void SetSortingColumn(qint64 column);
    qint64 HeadingIndex() const { return m_headingIndex; }
    void SetHeadingIndex(qint64 column);
    // Sorts by the column unless it already is the sorting column.
    void PressHeader(qint64 column);
    // 1 ascending, -1 descending.
    qint64 ColumnSortDirection(qint64 column) const;
    void SetColumnSortDirection(qint64 column, qint64 direction);
    // Sorts the rows by SortingColumn (nothing when it is -1).
    void Sort();

    // ---- Selection ----------------------------------------------------------------------
    bool RowSelectedAt(qint64 row) const;
    void SetRowSelectedAt(qint64 row, bool selected);
    // The first selected row, -1 when none. Setting refuses header rows and rows
    // outside the list; -1 clears the selection.
    qint64 SelectedRowIndex() const;
    void SetSelectedRowIndex(qint64 row);
    qint64 SelectedRowCount() const;
    qint64 SelEndIndex() const;
    qint64 LastListIndex() const { return m_lastListIndex; }
    void SetHighlightRow(qint64 row);
    qint64 GetHighlightRow() const { return m_dragHighlightRow; }
    void SelectionChangedPause() { m_suspendChangedEvents = true; }
    void SelectionChangedResume() { m_suspendChangedEvents = false; }
    void SelectionChangedExecute();
    void SetListboxSelection(const QVariant& firstTag, const QVariant& secondTag, qint64 fallbackRow);
    void SetSelectionFromXY(qint64 x, qint64 y, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Edit > Select All: every row that is not a header row (several-row lists only).
    bool _EditSelectAll_Action();
    // The menu update while the list has the focus: Select All is enabled when the
    // list has rows and allows several selected rows.
    void Event_MenuBarSelected(MenuModel& model) override;

    // ---- Scrolling and redraw ------------------------------------------------------------
    // The top row shown; kept within the rows.
    qint64 ScrollPosition() const { return m_scrollPosition; }
    void SetScrollPosition(qint64 row);
    qint64 ScrollPositionX() const { return m_scrollPositionX; }
    void SetScrollPositionX(qint64 x);
    // Raises UpdateScrollbar, keeps the scroll position within the rows and asks
    // for a redraw (not while painting).
    virtual void UpdateScrollbar();
    void RefreshCell(qint64 row, qint64 column);
    void Refresh(bool immediately = false);

    // ---- Painting -------------------------------------------------------------------------
    // Paints one cell completely (the cell-background handler); always True.
    bool Event_PaintCellBackground(ListGraphicsTVL& g, qint64 row, qint64 column);
    // The framework's own cell-text paint: nothing is drawn.
    bool Event_PaintCellText(ListGraphicsTVL& g, qint64 row, qint64 column, qint64 x, qint64 y);
    virtual void SetProperListTextStyle(ListGraphicsTVL& g, qint64 row, qint64 column);
    void PaintCellText(ListGraphicsTVL& g, qint64 row, qint64 column, bool skipEvent);
    // Whether the cell shows less than its whole text: the text has more than
    // one line, or its line is wider than the cell's room and ends in an ellipsis.
    bool CellTextIsCutTVL(qint64 row, qint64 column);
    PictureTVL GetCheckboxImage(bool checked) const;
    virtual qint64 AbsoluteCellIndentTVL(qint64 row, qint64 column);
    virtual qint64 AbsoluteCellExtrasWidthTVL(qint64 row, qint64 column);
    virtual qint64 AbsoluteCellTextIndentTVL(qint64 row, qint64 column);
    virtual qint64 AbsoluteCellTextRightIndentTVL(qint64 row, qint64 column);
    qint64 GetRowCellIndent(qint64 row, qint64 column) const;
    // A vertical blend over the whole context, then a line across its top row.
    static void PaintGradient(ListGraphicsTVL& g, const QColor& lineColor, const QColor& topColor,
                              const QColor& bottomColor);
    // Paints the visible rows (and the empty rows below the last one) into the
    // painter, as a paint of the rows' area does.
    void PaintRows(QPainter& painter);

    void PaintBackground_Striped(ListGraphicsTVL& g, qint64 row, qint64 column, bool variant);
    void PaintBackground_Default(ListGraphicsTVL& g, qint64 row, qint64 column);
    void PaintBackground_Minimal(ListGraphicsTVL& g, qint64 row, qint64 column);
    void PaintBackground_MessagesApp(ListGraphicsTVL& g, qint64 row, qint64 column);
    void PaintBackground_SourcesList(ListGraphicsTVL& g, qint64 row, qint64 column);
    void PaintBackground_SourcesListLegacy(ListGraphicsTVL& g, qint64 row, qint64 column);
    void PaintBackground_MinimalRounded(ListGraphicsTVL& g, qint64 row, qint64 column);
    void PaintBackground_Dark(ListGraphicsTVL& g, qint64 row, qint64 column);
    void PaintBackground_Duranium(ListGraphicsTVL& g, qint64 row, qint64 column, bool variant);

    // ---- Handlers of the framework list's events --------------------------------------------
    bool Event_KeyDown(const QString& key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Event_KeyUp(const QString& key);
    void Event_SelectionChanged();
    bool Event_HeaderPressed(qint64 column);
    bool Event_RowComparison(qint64 row1, qint64 row2, qint64 column, qint64& result);
    bool Event_MouseDown(qint64 x, qint64 y);
    void Event_MouseDrag(qint64 x, qint64 y, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Event_MouseUp(qint64 x, qint64 y);
    void Event_MouseMove(qint64 x, qint64 y);
    void Event_MouseEnter() { MouseWithinBounds = true; }
    void Event_MouseExit() { MouseWithinBounds = false; }
    bool Event_MouseWheel(qint64 x, qint64 y, qint64 deltaX, qint64 deltaY);
    bool Event_DragReorderRows(qint64 newPosition, qint64 parentRow);
    bool Event_DragRow(QMimeData& drag, qint64 row);
    bool Event_ConstructContextualMenu(QMenu& base, qint64 x, qint64 y);
    void Event_CellAction(qint64 row, qint64 column);
    void Event_RowExpanded(qint64 row);
    void Event_RowCollapsed(qint64 row);
    void Event_DoublePressed();
    bool Event_CellPressed(qint64 row, qint64 column, qint64 x, qint64 y);
    // The current resize drag of a column.
    bool CurrentlyResizingColumn = false;
    qint64 ColumnDownNum = 0;
    qint64 ColumnDownLocalStart = 0;
    qint64 ColumnDownDistToEnd = 0;
    qint64 LastCellClickRow = 0;
    qint64 LastCellClickColumn = 0;
    qint64 MouseDownX = 0;
    qint64 MouseDownY = 0;

    // ---- Events to the window that places the list ---------------------------------------
    std::function<bool(const QString& key)> OnKeyDown;
    std::function<void()> OnSelectionChanged;
    std::function<void()> OnOpening;
    std::function<bool(ListGraphicsTVL& g, qint64 row, qint64 column, qint64 x, qint64 y)> OnPaintCellText;
    std::function<bool(ListGraphicsTVL& g, qint64 row, qint64 column)> OnPaintCellBackground;
    std::function<std::optional<PictureTVL>(qint64 row)> OnRowPictureRequested;
    std::function<bool(qint64 newPosition, qint64 parentRow)> OnDragReorderRows;
    std::function<bool(qint64 x, qint64 y, qint64 columnX, qint64 row, qint64 column)> OnMouseDown;
    std::function<void(qint64 x, qint64 y)> OnMouseUp;
    std::function<void(qint64 x, qint64 y)> OnMouseDrag;
    std::function<void(qint64 row)> OnRowCollapsed;
    std::function<bool(QMimeData& drag, qint64 row)> OnDragRow;
    std::function<bool(qint64 row1, qint64 row2, qint64 column, qint64& result)> OnRowComparison;
    std::function<bool(qint64 row, qint64 column, qint64& width)> OnGetCustomCellWidth;
    std::function<void(qint64 x, qint64 y)> OnMouseMove;
    std::function<bool(QMenu& base, qint64 x, qint64 y)> OnConstructContextualMenu;
    std::function<bool(qint64 column)> OnHeaderPressed;
    std::function<void(qint64 row)> OnRowExpanded;
    std::function<void(const QString& key)> OnKeyUp;
    std::function<void(qint64 row, qint64 column)> OnCellAction;
    std::function<void()> OnUpdateScrollbar;
    std::function<bool(qint64 x, qint64 y, qint64 deltaX, qint64 deltaY)> OnMouseWheel;
    std::function<bool()> OnDoublePressed;
    std::function<bool(qint64 row, qint64 column, qint64 x, qint64 y)> OnCellPressed;

    // ---- Test seams --------------------------------------------------------------------
    // The tick counter (1/60 s) of the type-ahead search.
    static void SetTicksForTests(std::function<qint64()> ticks);
    // Whether the list counts as active (its window in front); unset: ask Qt.
    void SetActiveForTests(std::optional<bool> active) { m_activeForTests = active; }

    QHeaderView* HeaderView() const { return m_header; }

    // The list's state as the painting asks for it.
    bool ListActive() const;
    bool ListFocused() const;
    bool IsDarkMode() const;
    bool RowHighlighted(qint64 row) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct Cell {
        QString text;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        qint64 alignmentOffset = 0;
        qint64 alignment = AlignDefault;
        qint64 type = CellTypeDefault;
        bool checked = false;
        SidebarListboxCellDataRef record;
    };
    struct Row {
        std::vector<Cell> cells;
        SidebarListboxDataRef record;
        bool selected = false;
        bool expanded = false;
        bool expandable = false;
        // The header flag lives with the row, apart from every cell.
        bool header = false;
        qint64 depth = 0;
    };
    struct Column {
        QString givenWidth;
        qint64 widthActual = 100;
        qint64 minWidth = -1;
        qint64 maxWidth = -1;
        bool userResizable = true;
        qint64 alignment = AlignDefault;
        QString heading;
        qint64 sortDirection = 1;
    };

    // Columns that the row operations may address beyond the column count (texts
    // given to AddRowWithColumnsTVL and cell tags), as the framework's list keeps them.
    static constexpr qint64 kMaxCellColumns = 65;

    // Records, made on first use.
    SidebarListboxData& PrivateRowData(qint64 row);
    void SetPrivateRowData(qint64 row, SidebarListboxDataRef record);
    SidebarListboxCellData& PrivateCellData(qint64 row, qint64 column);
    void ThrowUnlessRowInBounds(qint64 row) const;
    Cell* CellFor(qint64 row, qint64 column);
    const Cell* CellFor(qint64 row, qint64 column) const;
    // Inserts a bare row (the framework's add) and answers its index.
    qint64 InsertRowBase(qint64 position, const QString& text, bool expandable);
    // Inserts a row with its record (picture, tag), first-cell indent and header
    // mark, updates the scroll bar and, with `redraw`, redraws the row added last.
    void InsertRecordRow(qint64 position, const QString& text, bool expandable, bool isHeader, const QVariant& tag,
                         const std::optional<PictureTVL>& picture, qint64 indent, bool redraw);
    void RedrawRow(qint64 row);

    // Selection.
    bool HandleKeyDownSearch(const QString& key, Qt::KeyboardModifiers modifiers);
    void HandleSelectionChanged();
    // The framework's own report of a changed selection.
    void SelectionDidChange();
    void SetSelectedRowIndexBase(qint64 row);
    void RaiseSelectionChanged();

    // Mouse.
    void Handle_DoubleClick();
    bool ClickWasInCheckbox(qint64 row, qint64 column, qint64 x, qint64 y);
    void ClickSelect(qint64 row, Qt::KeyboardModifiers modifiers);
    void StartRowDrag(qint64 row);
    qint64 ColumnLeft(qint64 column) const;

    // Painting.
    void PaintCountBox(ListGraphicsTVL& g, qint64 row, qint64 left, qint64& right);
    void PaintDisclosureTriangle(ListGraphicsTVL& g, qint64 row);
    // Active and enabled (the text style's test, without the enclosing controls).
    bool ListActiveAndEnabled() const;
    QColor HighlightColour() const;
    QColor InactiveHighlightColour() const;

    // Layout.
    void LayoutColumns();
    void SyncHeader();
    void SyncScrollBars();
    qint64 MaxScrollPosition() const;
    qint64 RowsAreaHeight() const;

    std::vector<Row> m_rows;
    std::vector<Column> m_columns;
    qint64 m_backgroundStyle = 0;
    bool m_hasRightBorder = false;
    bool m_showGridLines = false;
    bool m_roundedRowCorners = false;
    QString m_cellTextFont;
    qint64 m_cellFontSize = 0;
    bool m_allowResizableColumnsFromRows = false;
    QString m_fontName = QStringLiteral("System");
    double m_fontSize = 0;
    qint64 m_defaultRowHeight = 22;
    qint64 m_rowSelectionType = 0;
    bool m_hasHeader = false;
    qint64 m_sortingColumn = -1;
    qint64 m_headingIndex = -1;
    qint64 m_lastAddedRow = -1;
    qint64 m_scrollPosition = 0;
    qint64 m_scrollPositionX = 0;
    qint64 m_dragHighlightRow = -1;
    qint64 m_lastListIndex = -1;
    bool m_suspendChangedEvents = false;
    bool m_inSelectionHandling = false;
    QString m_lastKeyPressed;
    qint64 m_lastKeyPressedAt = 0;
    bool m_opened = false;
    bool m_painting = false;
    bool m_syncingScrollBars = false;
    qint64 m_expandingRow = -1;
    qint64 m_insertCursor = -1;
    std::optional<bool> m_activeForTests;
    // Mouse press state of the framework list.
    bool m_pressConsumed = false;
    qint64 m_pressRow = -1;
    QPoint m_pressPos;
    bool m_dragStarted = false;
    bool m_pressOnSelected = false;
    QPoint m_wheelRemainder;
    QHeaderView* m_header = nullptr;
    QStandardItemModel* m_headerModel = nullptr;
    QPointer<QLineEdit> m_editor;
};
