/*
 * Pins down what the list keeps about its rows and columns: bounds, the records beside the rows,
 * the scroll position, the sort column and the column widths. Most tests fill a list in memory and
 * read it back after each change; those on scrolling and geometry use a shown list, because there
 * its size counts. Rows and records have to stay in step whichever way a row is added, and
 * reaching a record without a row throws std::out_of_range. Indexes are those at the time of the
 * call, so a row put in at the top shifts the later ones.
 */
#include "ListTestSupport.h"

#include <QImage>

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

// Only the first of the two images holds pixels, the second is null. The size lets a test
// recognise its picture by the width.
PictureTVL SmallPicture(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return PictureTVL(image, QImage());
}

} // namespace

TEST(SidebarListbox, BoundsTests)
{
    SidebarListbox list;
    EXPECT_FALSE(list.RowInBounds(0));
    list.AddRow(QStringList{"a"});
    list.AddRow(QStringList{"b"});
    // The rows were added with one text each, so column 1 is in bounds below although no text was
    // ever given for it.
    list.SetColumnCount(2);
    struct {
        qint64 row, column;
        bool rowIn, columnIn, cellIn;
    } cases[] = {
        {0, 0, true, true, true},    {1, 1, true, true, true},      {2, 0, false, true, false},
        {-1, 0, false, true, false}, {0, 2, true, false, false},    {0, -1, true, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(list.RowInBounds(c.row), c.rowIn) << c.row;
        EXPECT_EQ(list.ColumnInBounds(c.column), c.columnIn) << c.column;
        EXPECT_EQ(list.CellInBounds(c.row, c.column), c.cellIn) << c.row << "," << c.column;
    }
    // This read answers false for a row that does not exist, unlike the record reads, which throw.
    EXPECT_FALSE(list.RowIsHeader(-1));
    EXPECT_FALSE(list.RowIsHeader(2));
}

TEST(SidebarListbox, RowsAddedByEveryRouteCarryTheirRecord)
{
    SidebarListbox list;
    list.SetColumnCount(2);
    const PictureTVL picture = SmallPicture(8);
    list.AddRowSmartTVL("header", true, QVariant("tag"), picture, 0);
    list.AddExpandableRowSmartTVL("folder", false, QVariant(7));
    // The 12 comes back below as the alignment offset of the row's first cell.
    list.AddRowAt(0, "top", 12);
    list.AddAllRows({"bulk"});
    list.AddRowWithCellTagsTVL("tagged", {QVariant(1), QVariant(2)});

    // "top" went in at 0, so the smart rows moved down by one.
    EXPECT_EQ(list.CellTextAt(0, 0), "top");
    EXPECT_EQ(list.CellAlignmentOffsetAt(0, 0), 12);
    EXPECT_TRUE(list.RowIsHeader(1));
    // The true passed for this row sets the header flag alone and leaves the cell's own bold off.
    EXPECT_FALSE(list.CellBoldAt(1, 0));
    EXPECT_EQ(list.RowTagAt(1), QVariant("tag"));
    EXPECT_EQ(list.RowTypeForIndex(1), 0);
    // The assertion ends the test if the picture is gone, because the next line dereferences the
    // optional.
    ASSERT_TRUE(list.RowPictureRetina(1).has_value());
    EXPECT_EQ(list.RowPictureRetina(1)->WidthTVL(), 8);
    // The expandable route is the one that gives type 1; the header row and the bulk row have type
    // 0.
    EXPECT_EQ(list.RowTypeForIndex(2), 1);
    EXPECT_EQ(list.RowTagAt(2), QVariant(7));
    // A row added in bulk gets its empty record on first use, and keeps it.
    EXPECT_EQ(list.RowTypeForIndex(3), 0);
    EXPECT_FALSE(list.RowTagAt(3).isValid());
    list.SetRowTagAt(3, "later");
    EXPECT_EQ(list.RowTagAt(3), QVariant("later"));
    // Cell tags and cell values are separate fields; the row tag stays empty.
    EXPECT_EQ(list.CellTagAt(4, 0), QVariant(1));
    EXPECT_EQ(list.CellTagAt(4, 1), QVariant(2));
    EXPECT_FALSE(list.CellDataAt(4, 0).isValid());
    EXPECT_FALSE(list.RowTagAt(4).isValid());
}

// The records exist only for rows of the list: reaching one outside fails and
// leaves nothing behind, while the plain cell reads still answer empty.
TEST(SidebarListbox, RecordsOutsideTheListFailAndCreateNothing)
{
    SidebarListbox list;
    list.AddAllRows({"a", "b"});
    // With two rows, 2 and 5 lie past the end and -1 before the start. The last two cases use a
    // valid row with a column out of reach, -1 and 65. Wrapping the calls lets one loop run them,
    // and a failure prints the position in this table.
    const std::function<void()> reaches[] = {
        [&] { list.RowTagAt(2); },
        [&] { list.SetRowTagAt(-1, "lost"); },
        [&] { list.RowTypeForIndex(2); },
        [&] { list.SetRowLevelTVL(-1, 2); },
        [&] { list.RowPictureRetina(5); },
        [&] { list.CellTagAt(2, 0); },
        [&] { list.SetCellDataAt(-1, 0, 1); },
        [&] { list.CellTagAt(0, -1); },
        [&] { list.SetCellHasCheckBoxTVL(0, 65, true); },
    };
    for (size_t i = 0; i < std::size(reaches); ++i)
        EXPECT_THROW(reaches[i](), std::out_of_range) << "case " << i;
    EXPECT_EQ(list.RowCount(), 2);
    // The new row takes index 2, which several of the failed calls asked for, so a leftover record
    // would surface here.
    list.AddRow(QStringList{"c"});
    EXPECT_FALSE(list.RowTagAt(2).isValid()) << "nothing was kept for the row before it existed";
    EXPECT_EQ(list.RowLevelTVL(2), 0);
    EXPECT_EQ(list.CellTextAt(7, 0), "");
    EXPECT_FALSE(list.CellHasCheckboxTVL(7, 0));
}

TEST(SidebarListbox, HeaderFlagIsKeptApartFromEveryCell)
{
    SidebarListbox list;
    QStringList texts;
    // One row gets more texts than it can hold: column 64 still reads back, while 65 and above are
    // dropped without an error.
    for (int i = 0; i < 70; ++i)
        texts << QString::number(i);
    list.AddRowWithColumnsTVL(texts);
    EXPECT_EQ(list.CellTextAt(0, 64), "64");
    EXPECT_EQ(list.CellTextAt(0, 65), "");

    // A cell in a far column written in bold does not make a header, and a
    // header row leaves every cell's bold alone.
    list.SetCellBoldAt(0, 60, true);
    EXPECT_FALSE(list.RowIsHeader(0));
    list.AddRow(QStringList{"h"});
    list.SetRowIsHeader(1, true);
    EXPECT_TRUE(list.RowIsHeader(1));
    EXPECT_FALSE(list.CellBoldAt(1, 60));
    EXPECT_FALSE(list.CellBoldAt(1, 0));
}

TEST(SidebarListbox, OpeningGivesFreshRecordsAndTakesTheListFont)
{
    SidebarListbox list;
    list.SetHasHeader(true);
    list.SetColumnCount(2);
    list.AddRowSmartTVL("a", false, QVariant("old"));
    list.SetFontSize(12.5);
    list.SetCellTextFont(QString());
    int openings = 0;
    list.OnOpening = [&] {
        ++openings;
        // The tag "old" was set before opening, so finding none here shows that the records are
        // replaced before the handler runs.
        EXPECT_FALSE(list.RowTagAt(0).isValid());
    };
    list.EnsureOpened();
    // Opening happens once, so a repeated call must not raise the event again.
    list.EnsureOpened();
    EXPECT_EQ(openings, 1);
    // The size of 12.5 comes back as a whole number, and the half is not rounded up.
    EXPECT_EQ(list.CellFontSize(), 12);
    EXPECT_EQ(list.CellTextFont(), "System");
    EXPECT_EQ(list.ColumnMinWidthActual(0), 20);
    EXPECT_EQ(list.ColumnMinWidthActual(1), 20);
}

TEST(SidebarListbox, RemovingRowsKeepsTheScrollPositionInRange)
{
    auto list = MakeShownList(120, 100);
    for (int i = 0; i < 20; ++i)
        list->AddRow(QString::number(i));
    list->SetScrollPosition(100);
    // Five rows stay in view at the end, so the highest position for 20 rows is 20 - 5 = 15, and
    // 100 is cut to that.
    EXPECT_EQ(list->ScrollPosition(), 15);
    int updates = 0;
    list->OnUpdateScrollbar = [&] { ++updates; };
    // Taking away the last row lowers the highest position by one each time, down to 10 - 5 = 5,
    // and each removal raises one update.
    for (int i = 0; i < 10; ++i)
        list->RemoveAt(list->LastRowIndex());
    EXPECT_EQ(list->RowCount(), 10);
    EXPECT_EQ(list->ScrollPosition(), 5);
    EXPECT_EQ(updates, 10);
    list->SetScrollPosition(-3);
    EXPECT_EQ(list->ScrollPosition(), 0);
    updates = 0;
    // Emptying the list raises a single update, not one for each of the ten rows.
    list->RemoveAllRows();
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_EQ(list->ScrollPosition(), 0);
    EXPECT_EQ(updates, 1);
}

TEST(SidebarListbox, CheckboxValueRaisesCellActionOnEverySet)
{
    SidebarListbox list;
    list.AddRow(QStringList{"a"});
    std::vector<std::pair<qint64, qint64>> actions;
    list.OnCellAction = [&](qint64 r, qint64 c) { actions.emplace_back(r, c); };
    list.SetCellCheckboxValueAt(0, 0, true);
    // The cell already holds true here, so the second recorded action shows that the event does
    // not depend on a change.
    list.SetCellCheckboxValueAt(0, 0, true);
    EXPECT_TRUE(list.CellCheckBoxValueAt(0, 0));
    EXPECT_EQ(actions.size(), 2u);
}

TEST(SidebarListbox, ColumnCountClearsAVanishingSortColumn)
{
    SidebarListbox list;
    list.SetColumnCount(5);
    list.SetSortingColumn(3);
    // A refused count must change nothing, so the old count and sort column are read again after
    // each throw.
    for (qint64 tooFew : {0, -1}) {
        EXPECT_THROW(list.SetColumnCount(tooFew), std::out_of_range) << tooFew;
        EXPECT_EQ(list.ColumnCount(), 5);
        EXPECT_EQ(list.SortingColumn(), 3);
    }
    // Four columns still include column 3, the last one, so it goes on sorting; with two it no
    // longer exists.
    list.SetColumnCount(4);
    EXPECT_EQ(list.SortingColumn(), 3);
    list.SetColumnCount(2);
    EXPECT_EQ(list.SortingColumn(), -1);
    EXPECT_EQ(list.HeadingIndex(), -1);
}

TEST(SidebarListbox, ColumnGeometry)
{
    auto list = MakeShownList(400, 100);
    list->SetColumnCount(3);
    // The widths add up to 420, more than the list's 400, and are kept as given instead of being
    // squeezed to fit.
    list->SetColumnWidths("100,20,300");
    EXPECT_EQ(list->GetActualColumnWidths(0), "100,20,300");
    // The argument is a lower limit for each width, so only the 20 is raised.
    EXPECT_EQ(list->GetActualColumnWidths(50), "100,50,300");
    EXPECT_EQ(list->GetTotalColumnWidths(), 420);
    // A boundary belongs to the column on its left.
    EXPECT_EQ(list->ColumnFromXY(0, 0), 0);
    EXPECT_EQ(list->ColumnFromXY(100, 0), 0);
    // Column 1 covers 101 to 120 and column 2 goes on to 420, the total width. One pixel further
    // belongs to no column.
    EXPECT_EQ(list->ColumnFromXY(101, 0), 1);
    EXPECT_EQ(list->ColumnFromXY(420, 0), 2);
    EXPECT_EQ(list->ColumnFromXY(421, 0), -1);

    // Fitting an empty list: (width - 4) or (heading + 12), plus 4; the minimum
    // wins over the maximum; column 0 of an expandable list gets 13 more.
    list->SetColumnMaxWidthActual(1, 100);
    list->SetColumnMinWidthActual(1, 150);
    list->AllowExpandableRows = true;
    list->AdjustColumnWidths();
    // Column 0 gives (100 - 4) + 4 = 100 before its extra 13. Column 1 is raised to its minimum of
    // 150 although its maximum is 100, and column 2 comes back to 300.
    EXPECT_EQ(list->ColumnWidthActual(0), 100 + 13);
    EXPECT_EQ(list->ColumnWidthActual(1), 150);
    EXPECT_EQ(list->ColumnWidthActual(2), 300);
}
