#include "ListTestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

TEST(SidebarListboxMouse, RowsDragOutAsTabSeparatedText)
{
    auto list = MakeShownList(300, 200);
    list->SetColumnCount(2);
    list->SetHasHeader(true);
    list->SetHeaderAt(0, "Time");
    list->SetHeaderAt(1, "Message");
    list->SetRowSelectionType(1);
    list->AllowRowDragging = true;
    list->AddRow(QStringList{"10:00", "two\tfields"});
    list->AddRow(QStringList{"10:01", "two\r\nlines"});
    list->AddRow(QString("Older"));

    // Every row selected: the headings come first; tabs and line ends inside a
    // cell become spaces, so each row stays one line of two fields.
    for (qint64 r = 0; r < 3; ++r)
        list->SetRowSelectedAt(r, true);
    QMimeData drag;
    ASSERT_TRUE(list->Event_DragRow(drag, 0));
    EXPECT_EQ(drag.text(), "Time\tMessage\n10:00\ttwo fields\n10:01\ttwo  lines\nOlder\t");

    list->SetRowSelectedAt(2, false);
    ASSERT_TRUE(list->Event_DragRow(drag, 0));
    EXPECT_EQ(drag.text(), "10:00\ttwo fields\n10:01\ttwo  lines");

    // No drag without row dragging or during a column resize, unless the user fills it.
    list->AllowRowDragging = false;
    EXPECT_FALSE(list->Event_DragRow(drag, 0));
    list->OnDragRow = [](QMimeData& d, qint64) {
        d.setText("mine");
        return true;
    };
    EXPECT_TRUE(list->Event_DragRow(drag, 0));
    EXPECT_EQ(drag.text(), "mine");
}

TEST(SidebarListboxMouse, ReorderAcrossAHeaderRowIsRefused)
{
    SidebarListbox list;
    for (const char* text : {"a", "b", "c", "d"})
        list.AddRow(QString(text));
    list.SetRowIsHeader(2, true);
    list.SetSelectedRowIndex(1);
    EXPECT_TRUE(list.Event_DragReorderRows(3, -1));
    EXPECT_FALSE(list.Event_DragReorderRows(0, -1));
    list.SetSelectedRowIndex(3);
    EXPECT_TRUE(list.Event_DragReorderRows(0, -1));
}

TEST(SidebarListboxMouse, APressOnACheckboxTogglesIt)
{
    auto list = MakeShownList();
    list->AddRow(QString("task"));
    list->SetCellHasCheckBoxTVL(0, 0, true);
    int actions = 0;
    int presses = 0;
    list->OnCellAction = [&](qint64, qint64) { ++actions; };
    list->OnCellPressed = [&](qint64, qint64, qint64, qint64) {
        ++presses;
        return false;
    };
    // The box (16 points) starts at the indent 4 and its hit area reaches 4 past it;
    // in a 20-point row it spans y 2 to 18.
    const struct {
        qint64 x, y;
        bool toggles;
    } cases[] = {{4, 10, true}, {24, 2, true}, {25, 10, false}, {10, 19, false}, {3, 10, false}};
    bool value = false;
    for (const auto& c : cases) {
        const bool handled = list->Event_CellPressed(0, 0, c.x, c.y);
        EXPECT_EQ(handled, c.toggles) << c.x << "," << c.y;
        if (c.toggles)
            value = !value;
        EXPECT_EQ(list->CellCheckBoxValueAt(0, 0), value) << c.x << "," << c.y;
    }
    EXPECT_EQ(actions, 2);
    EXPECT_EQ(presses, 3);
    EXPECT_EQ(list->LastCellClickRow, 0);
}

TEST(SidebarListboxMouse, ColumnsResizeByDraggingTheirEdgeInsideTheRows)
{
    auto list = MakeShownList(400, 200);
    list->SetColumnCount(3);
    list->SetColumnWidths("100,100,100");
    list->AllowResizableColumns = true;
    list->SetAllowResizableColumnsFromRows(true);
    list->SetColumnMinWidthActual(0, 40);
    int userDowns = 0;
    list->OnMouseDown = [&](qint64, qint64, qint64, qint64, qint64) {
        ++userDowns;
        return false;
    };
    // Three points left of the edge: no resize, the user hears of the press.
    EXPECT_FALSE(list->Event_MouseDown(97, 5));
    EXPECT_FALSE(list->CurrentlyResizingColumn);
    EXPECT_EQ(userDowns, 1);

    EXPECT_TRUE(list->Event_MouseDown(98, 5));
    EXPECT_TRUE(list->CurrentlyResizingColumn);
    EXPECT_EQ(userDowns, 1);
    list->Event_MouseDrag(150, 5);
    EXPECT_EQ(list->ColumnWidthActual(0), 152);
    list->Event_MouseDrag(10, 5);
    EXPECT_EQ(list->ColumnWidthActual(0), 40);
    list->Event_MouseUp(10, 5);
    EXPECT_FALSE(list->CurrentlyResizingColumn);

    // A column that does not resize keeps its width.
    list->SetColumnUserResizable(1, false);
    EXPECT_FALSE(list->Event_MouseDown(140, 5));
    EXPECT_FALSE(list->CurrentlyResizingColumn);
}

TEST(SidebarListboxMouse, TheWheelScrollsWithinTheRows)
{
    auto list = MakeShownList(120, 100);
    for (int i = 0; i < 12; ++i)
        list->AddRow(QString::number(i));
    EXPECT_TRUE(list->Event_MouseWheel(0, 0, 0, 3));
    EXPECT_EQ(list->ScrollPosition(), 3);
    EXPECT_TRUE(list->Event_MouseWheel(0, 0, 0, 30));
    EXPECT_EQ(list->ScrollPosition(), 12 - list->viewport()->height() / 20);
    EXPECT_TRUE(list->Event_MouseWheel(0, 0, 0, -30));
    EXPECT_EQ(list->ScrollPosition(), 0);
    // Columns narrower than the list do not scroll sideways.
    EXPECT_TRUE(list->Event_MouseWheel(0, 0, 5, 0));
    EXPECT_EQ(list->ScrollPositionX(), 0);

    // Parts of a notch add up: a notch is three rows.
    for (int i = 0; i < 4; ++i) {
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -30), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &wheel);
    }
    EXPECT_EQ(list->ScrollPosition(), 3);
}

TEST(SidebarListboxMouse, DoublePressExpandsAndOpensEditors)
{
    auto list = MakeShownList();
    list->AllowExpandableRows = true;
    list->AddExpandableRow("folder");
    list->OnRowExpanded = [&](qint64 row) {
        list->AddRow(QString("child 1"));
        list->AddRow(QString("child 2"));
        EXPECT_EQ(row, 0);
    };
    list->AddRow(QString("after"));
    list->SetSelectedRowIndex(0);
    list->Event_DoublePressed();
    EXPECT_TRUE(list->RowExpandedAt(0));
    EXPECT_EQ(list->RowCount(), 4);
    EXPECT_EQ(list->CellTextAt(1, 0), "child 1");
    EXPECT_EQ(list->CellTextAt(3, 0), "after");
    list->Event_DoublePressed();
    EXPECT_FALSE(list->RowExpandedAt(0));
    EXPECT_EQ(list->RowCount(), 2);

    // A double press that handled itself skips the list's own handling.
    list->OnDoublePressed = [] { return true; };
    list->Event_DoublePressed();
    EXPECT_FALSE(list->RowExpandedAt(0));
}

TEST(SidebarListboxMouse, DoublePressOnATextCellEditsIt)
{
    auto list = MakeShownList();
    list->SetColumnCount(2);
    list->AddRow(QStringList{"name", "value"});
    list->SetCellTypeAt(0, 1, SidebarListbox::CellTypeTextField);
    std::vector<std::pair<qint64, qint64>> actions;
    list->OnCellAction = [&](qint64 r, qint64 c) { actions.emplace_back(r, c); };
    // A press on a plain cell opens nothing.
    list->Event_CellPressed(0, 0, 10, 10);
    list->Event_DoublePressed();
    EXPECT_FALSE(list->viewport()->findChild<QLineEdit*>());

    list->Event_CellPressed(0, 1, 10, 10);
    list->Event_DoublePressed();
    auto* editor = list->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), "value");
    editor->setText("changed");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(list->CellTextAt(0, 1), "changed");
    EXPECT_EQ(actions, (std::vector<std::pair<qint64, qint64>>{{0, 1}}));
}

TEST(SidebarListboxMouse, AnEditedCellKeepsToItsRowWhileRowsMove)
{
    auto list = MakeShownList();
    list->SetColumnCount(2);
    list->AddRow(QStringList{"a", "first"});
    list->AddRow(QStringList{"b", "second"});
    list->SetCellTypeAt(1, 1, SidebarListbox::CellTypeTextField);
    std::vector<std::pair<qint64, qint64>> actions;
    list->OnCellAction = [&](qint64 r, qint64 c) { actions.emplace_back(r, c); };
    auto edit = [&](qint64 row, const QString& text) {
        list->EditCellAt(row, 1);
        auto* editor = list->viewport()->findChild<QLineEdit*>();
        EXPECT_TRUE(editor);
        if (editor)
            editor->setText(text);
        return editor;
    };

    // A row added above while the editor is open: the text goes to the row it was opened on.
    QLineEdit* editor = edit(1, "changed");
    list->AddRowAt(0, "new", 0);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(list->CellTextAt(2, 1), "changed");
    EXPECT_EQ(list->CellTextAt(1, 1), "first");
    EXPECT_EQ(actions, (std::vector<std::pair<qint64, qint64>>{{2, 1}}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Its row removed meanwhile: the text goes nowhere.
    editor = edit(2, "lost");
    list->RemoveAt(2);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(list->RowCount(), 2);
    EXPECT_EQ(list->CellTextAt(0, 1), QString());
    EXPECT_EQ(list->CellTextAt(1, 1), "first");
    EXPECT_EQ(actions.size(), 1u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The list closed with the editor open and focused: the edit is dropped.
    list->activateWindow();
    edit(1, "dropped")->setFocus();
    QApplication::processEvents();
    list.reset();
    EXPECT_EQ(actions.size(), 1u);
}
