/*
 * Checks how a list orders its rows, both by asking the row comparison directly and by pressing or
 * clicking headings and reading the cells back. The comparison answers in two parts: its return
 * value says whether it decided at all, and the order goes out through the last argument. The
 * comparison tests refill one list for each case, while the sorting tests go on from the order
 * left by the sort before, so their steps cannot be swapped. The type-ahead test also replaces the
 * shared tick source and gives it back at its end.
 */
#include "ListTestSupport.h"

#include <QDateTime>
#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Reads the column in the current row order, so one comparison with a string list checks the order
// and the number of rows together.
QStringList Column(SidebarListbox& list, qint64 column)
{
    QStringList texts;
    for (qint64 r = 0; r < list.RowCount(); ++r)
        texts << list.CellTextAt(r, column);
    return texts;
}

} // namespace

TEST(SidebarListboxSorting, ComparesNumericTextByValueAndLeavesOtherTextToTheList)
{
    SidebarListbox list;
    // "9" against "abc" gives 1, which puts a number after a text. "2.5" and "2.50" differ as
    // texts but tie by value.
    const struct {
        QString a, b;
        bool compared;
        qint64 result;
    } cases[] = {
        {"10", "9", true, 1}, {"9", "abc", true, 1}, {"2.5", "2.50", true, 0}, {"abc", "abd", false, 0},
    };
    for (const auto& c : cases) {
        list.RemoveAllRows();
        list.AddRow(c.a);
        list.AddRow(c.b);
        qint64 result = 0;
        EXPECT_EQ(list.Event_RowComparison(0, 1, 0, result), c.compared) << c.a.toStdString();
        if (c.compared) {
            EXPECT_EQ(result, c.result) << c.a.toStdString() << " vs " << c.b.toStdString();
        }
    }
}

TEST(SidebarListboxSorting, ComparesCellTagsByKind)
{
    SidebarListbox list;
    // Both rows carry the text "x", so only the tags can tell them apart.
    list.CompareRowsCellTag = true;
    const QDateTime early(QDate(2020, 1, 1), QTime(8, 0));
    const QDateTime late(QDate(2021, 1, 1), QTime(8, 0));
    // The string "2" comes before the number 10, which is an order by value: as texts, "10" would
    // come first. "apple" before "Banana" shows that case is ignored, since by character code a
    // capital B precedes a small a.
    const struct {
        QVariant a, b;
        bool compared;
        qint64 result;
    } cases[] = {
        {QVariant(), QVariant(), false, 0},
        {early, late, true, -1},
        {late, late, true, 0},
        {early, QVariant(5), true, -1},          // dates first
        {QVariant(), early, true, 1},            // nil after a date
        {QVariant(), QVariant("text"), true, -1}, // nil before anything else
        {QVariant(true), QVariant(false), true, 1},
        {QVariant(2), QVariant(10), true, -1},
        {QVariant("2"), QVariant(10), true, -1},
        {QVariant("apple"), QVariant("Banana"), true, -1},
    };
    for (const auto& c : cases) {
        list.RemoveAllRows();
        list.AddRowWithCellTagsTVL("x", {c.a});
        list.AddRowWithCellTagsTVL("x", {c.b});
        qint64 result = 0;
        EXPECT_EQ(list.Event_RowComparison(0, 1, 0, result), c.compared) << c.a.toString().toStdString();
        if (c.compared) {
            EXPECT_EQ(result, c.result) << c.a.toString().toStdString() << " vs " << c.b.toString().toStdString();
        }
    }
    // The user's comparison decides alone.
    list.OnRowComparison = [](qint64, qint64, qint64, qint64& result) {
        // 7 is not one of the usual -1, 0 and 1, so reading it back shows that the handler's value
        // passes through unchanged. The tags left by the last case would have given -1.
        result = 7;
        return true;
    };
    qint64 result = 0;
    EXPECT_TRUE(list.Event_RowComparison(0, 1, 0, result));
    EXPECT_EQ(result, 7);
}

TEST(SidebarListboxSorting, PressingAHeadingSortsStablyAndRowsKeepTheirRecords)
{
    SidebarListbox list;
    list.SetColumnCount(2);
    const struct {
        const char* name;
        const char* size;
    } rows[] = {{"b", "10"}, {"a", "9"}, {"c", "10"}, {"d", "1"}};
    for (const auto& r : rows) {
        list.AddRow(QStringList{r.name, r.size});
        // Each tag names the row it was put on, so a sort that moved the texts without their
        // records would show up below.
        list.SetRowTagAt(list.LastAddedRowIndex(), QString("tag ") + r.name);
    }
    list.PressHeader(1);
    EXPECT_EQ(list.SortingColumn(), 1);
    EXPECT_EQ(list.HeadingIndex(), 1);
    // Equal sizes keep their order (b before c).
    EXPECT_EQ(Column(list, 0), (QStringList{"d", "a", "b", "c"}));
    EXPECT_EQ(list.RowTagAt(0), QVariant("tag d"));
    // Pressing the sorting column again does nothing.
    list.PressHeader(1);
    EXPECT_EQ(Column(list, 0), (QStringList{"d", "a", "b", "c"}));
    list.SetColumnSortDirection(1, -1);
    list.Sort();
    // This is not the ascending order turned round, which would be c, b, a, d: the tied rows b and
    // c keep their order downwards too.
    EXPECT_EQ(Column(list, 0), (QStringList{"b", "c", "a", "d"}));

    // A heading press the user takes does not sort.
    list.OnHeaderPressed = [](qint64) { return true; };
    // Column 0 sorted upwards would read a, b, c, d, so the unchanged order shows that the press
    // was taken.
    list.PressHeader(0);
    EXPECT_EQ(Column(list, 0), (QStringList{"b", "c", "a", "d"}));

    // Setting the sort column past the last column clears it and the heading.
    list.SetSortingColumn(5);
    EXPECT_EQ(list.SortingColumn(), -1);
    EXPECT_EQ(list.HeadingIndex(), -1);
    list.SetHeadingIndex(1);
    EXPECT_EQ(list.SortingColumn(), 1);
}

TEST(SidebarListboxSorting, AContradictoryComparisonLosesNoRow)
{
    SidebarListbox list;
    QStringList texts;
    for (int i = 0; i < 37; ++i)
        texts << QString::number(i);
    list.AddAllRows(texts);
    int calls = 0;
    list.OnRowComparison = [&](qint64, qint64, qint64, qint64& result) {
        // The answers run 0, 1, -1 and start again, so the same pair can be judged differently
        // each time. The sort must still end and keep all 37 rows.
        result = (++calls % 3) - 1; // -1, 0, 1 regardless of the rows
        return true;
    };
    list.SetSortingColumn(0);
    list.Sort();
    QStringList after = Column(list, 0);
    // No order can be expected after such a sort, so both lists are sorted as texts and only their
    // contents are compared.
    std::sort(after.begin(), after.end());
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(after, texts);
}

TEST(SidebarListboxSorting, TypeAheadSearchesTheSortingColumn)
{
    SidebarListbox::SetTicksForTests([] { return 0; });
    SidebarListbox list;
    list.SetColumnCount(3);
    list.SearchOnKeydown = true;
    list.AddRow(QStringList{"x", "y", "zeta"});
    list.AddRow(QStringList{"zed", "y", "a"});
    list.DefaultSearchColumn = 7; // beyond the columns: the last one
    EXPECT_TRUE(list.Event_KeyDown("z"));
    EXPECT_EQ(list.SelectedRowIndex(), 0);
    // The clock jumps by 1000 ticks so that the second "z" can stand as a search of its own
    // instead of continuing the first.
    SidebarListbox::SetTicksForTests([] { return 1000; });
    list.SetSortingColumn(0);
    EXPECT_TRUE(list.Event_KeyDown("z"));
    EXPECT_EQ(list.CellTextAt(list.SelectedRowIndex(), 0), "zed");
    // Without this the fixed 1000 would stay behind for tests that run later in the same process.
    SidebarListbox::SetTicksForTests({});
}

TEST(SidebarListboxSorting, ClickingAHeadingSortsAndClickingItAgainReverses)
{
    auto list = MakeShownList(300, 200);
    list->SetColumnCount(2);
    list->SetHasHeader(true);
    list->SetHeaderAt(0, "Name");
    list->SetHeaderAt(1, "Size");
    list->SetColumnWidths("150,150");
    list->AddRow(QStringList{"b", "2"});
    list->AddRow(QStringList{"a", "10"});
    list->AddRow(QStringList{"c", "1"});
    QHeaderView* header = list->HeaderView();
    ASSERT_TRUE(header->isVisible());
    // The point lies 20 pixels inside the second section, away from the boundary, where a header
    // takes a press as the start of a resize.
    const QPoint size(header->sectionViewportPosition(1) + 20, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, size);
    EXPECT_EQ(Column(*list, 1), (QStringList{"1", "2", "10"}));
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, size);
    // A second click reverses the order, whereas a second PressHeader call for the sorting column
    // leaves it alone.
    EXPECT_EQ(Column(*list, 1), (QStringList{"10", "2", "1"}));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
}
