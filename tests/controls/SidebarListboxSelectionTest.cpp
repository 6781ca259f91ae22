#include "ListTestSupport.h"

#include "ui/MenuModel.h"
#include "ui/WindowTVL.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kUp(QChar(30));
const QString kDown(QChar(31));
const QString kRight(QChar(29));

// Rows: 0 "Fruit" (header), 1 "apple", 2 "Banana", 3 "Nuts" (header), 4 "bob",
// 5 "bobby"; several rows may be selected.
std::unique_ptr<SidebarListbox> MakeList()
{
    auto list = MakeShownList(120, 200);
    list->SetRowSelectionType(1);
    list->AddRowSmartTVL("Fruit", true);
    list->AddRow(QString("apple"));
    list->AddRow(QString("Banana"));
    list->AddRowSmartTVL("Nuts", true);
    list->AddRow(QString("bob"));
    list->AddRow(QString("bobby"));
    return list;
}

std::vector<qint64> Selected(const SidebarListbox& list)
{
    std::vector<qint64> rows;
    for (qint64 r = 0; r < list.RowCount(); ++r)
        if (list.RowSelectedAt(r))
            rows.push_back(r);
    return rows;
}

struct TickGuard {
    qint64 now = 1000;
    TickGuard() { SidebarListbox::SetTicksForTests([this] { return now; }); }
    ~TickGuard() { SidebarListbox::SetTicksForTests({}); }
};

} // namespace

TEST(SidebarListboxSelection, ArrowKeysStepOverHeaderRows)
{
    auto list = MakeList();
    int userKeys = 0;
    list->OnKeyDown = [&](const QString&) {
        ++userKeys;
        return false;
    };
    // Nothing selected: handled, nothing changes.
    EXPECT_TRUE(list->Event_KeyDown(kDown));
    EXPECT_EQ(list->SelectedRowIndex(), -1);

    const struct {
        std::vector<qint64> before;
        QString key;
        Qt::KeyboardModifiers modifiers;
        std::vector<qint64> after;
    } cases[] = {
        {{1}, kUp, Qt::NoModifier, {1}},             // only a header above
        {{2}, kDown, Qt::NoModifier, {4}},           // over the header row 3
        {{1, 4}, kDown, Qt::NoModifier, {5}},        // from the last selected row
        {{2, 5}, kUp, Qt::NoModifier, {1}},          // from the first selected row
        {{2}, kDown, Qt::ShiftModifier, {2, 4}},     // extends
        {{4}, kUp, Qt::ShiftModifier, {2, 4}},
        {{5}, kDown, Qt::NoModifier, {5}},           // nothing below
    };
    for (const auto& c : cases) {
        list->SetSelectedRowIndex(-1);
        for (qint64 r : c.before)
            list->SetRowSelectedAt(r, true);
        EXPECT_TRUE(list->Event_KeyDown(c.key, c.modifiers));
        EXPECT_EQ(Selected(*list), c.after) << "from " << c.before.front();
    }
    EXPECT_EQ(userKeys, 0);

    // Right and left arrows without a selection go to the user.
    list->SetSelectedRowIndex(-1);
    EXPECT_FALSE(list->Event_KeyDown(kRight));
    EXPECT_EQ(userKeys, 1);
}

TEST(SidebarListboxSelection, TypedPrefixSelectsTheFirstMatchingRow)
{
    TickGuard ticks;
    auto list = MakeList();
    list->SearchOnKeydown = true;
    const struct {
        qint64 wait;
        QString key;
        Qt::KeyboardModifiers modifiers;
        bool handled;
        qint64 selected;
    } steps[] = {
        {100, "b", Qt::NoModifier, true, 2},      // Banana, any letter case
        {10, "o", Qt::NoModifier, true, 4},       // bo
        {10, "b", Qt::NoModifier, true, 4},       // bob
        {5, "b", Qt::NoModifier, false, 4},       // the same letter within 20 ticks counts once
        {25, "b", Qt::NoModifier, true, 5},       // bobb
        {60, "a", Qt::NoModifier, true, 1},       // a pause starts a new prefix
        {100, "n", Qt::NoModifier, false, -1},    // "Nuts" is a header row: no match clears
        {100, "a", Qt::ControlModifier, false, -1}, // a shortcut is not searched
    };
    for (const auto& s : steps) {
        ticks.now += s.wait;
        EXPECT_EQ(list->Event_KeyDown(s.key, s.modifiers), s.handled) << s.key.toStdString();
        EXPECT_EQ(list->SelectedRowIndex(), s.selected) << s.key.toStdString();
    }
    // With a selection required a failed search keeps it.
    list->RequiresSelection = true;
    list->SetSelectedRowIndex(2);
    ticks.now += 100;
    EXPECT_FALSE(list->Event_KeyDown("z"));
    EXPECT_EQ(list->SelectedRowIndex(), 2);
}

TEST(SidebarListboxSelection, HeaderRowsNeverStaySelected)
{
    auto list = MakeList();
    int notices = 0;
    list->OnSelectionChanged = [&] { ++notices; };

    // The setter refuses header rows and rows outside the list.
    list->SetSelectedRowIndex(1);
    list->SetSelectedRowIndex(3);
    list->SetSelectedRowIndex(99);
    EXPECT_EQ(Selected(*list), std::vector<qint64>{1});

    // Selected through the list box (as a click does) together with an ordinary
    // row: the header row is dropped and the users hear once.
    notices = 0;
    list->SetRowSelectedAt(3, true);
    EXPECT_EQ(Selected(*list), std::vector<qint64>{1});
    EXPECT_EQ(notices, 1);

    // A header row alone: cleared, or moved to the first ordinary row.
    list->SetSelectedRowIndex(-1);
    notices = 0;
    list->SetRowSelectedAt(0, true);
    EXPECT_TRUE(Selected(*list).empty());
    list->RequiresSelection = true;
    list->SetRowSelectedAt(3, true);
    EXPECT_EQ(Selected(*list), std::vector<qint64>{1});
    EXPECT_EQ(list->LastListIndex(), 1);
}

TEST(SidebarListboxSelection, SelectAllTakesEveryOrdinaryRowWithOneNotice)
{
    auto list = MakeList();
    int notices = 0;
    list->OnSelectionChanged = [&] { ++notices; };
    list->SetRowSelectionType(0);
    EXPECT_FALSE(list->_EditSelectAll_Action());
    list->SetRowSelectionType(1);
    EXPECT_TRUE(list->_EditSelectAll_Action());
    EXPECT_EQ(Selected(*list), (std::vector<qint64>{1, 2, 4, 5}));
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(list->_EditSelectAll_Action());
    EXPECT_EQ(notices, 1);

    // Held back while paused; resuming replays nothing.
    list->SelectionChangedPause();
    list->SetSelectedRowIndex(2);
    list->SelectionChangedResume();
    EXPECT_EQ(notices, 1);
    list->SelectionChangedExecute();
    EXPECT_EQ(notices, 2);
}

TEST(SidebarListboxSelection, SelectAllIsEnabledWhileTheFocusedListHasRowsAndSeveralSelections)
{
    MenuModel& model = MenuModel::Main();
    model.Clear();
    MenuModelItem* edit = model.AddMenu("EditMenu", "Edit");
    MenuModelItem* selectAll = edit->AddChild("EditSelectAll", "Select All");
    WindowTVL::SetActivationForTests([] { return true; }, [] {});
    auto* window = new WindowTVL;
    auto* list = new SidebarListbox(window);
    window->setCentralWidget(list);
    window->Show();
    QApplication::setActiveWindow(window);
    list->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), list);
    const struct {
        qint64 rows, selectionType;
        bool enabled;
    } cases[] = {{0, 1, false}, {2, 0, false}, {2, 1, true}};
    for (const auto& c : cases) {
        list->RemoveAllRows();
        for (qint64 i = 0; i < c.rows; ++i)
            list->AddRow(QString("row"));
        list->SetRowSelectionType(c.selectionType);
        model.RefreshEnabling(window);
        EXPECT_EQ(selectAll->Enabled(), c.enabled) << c.rows << " rows, type " << c.selectionType;
    }
    // The command reaches the focused list.
    EXPECT_TRUE(model.Trigger("EditSelectAll", window));
    EXPECT_EQ(list->SelectedRowCount(), 2);
    delete window;
    WindowTVL::SetActivationForTests({}, {});
    model.Clear();
}

TEST(SidebarListboxSelection, SelectionByTagFallsBack)
{
    auto list = MakeList();
    list->SetRowTagAt(2, "b");
    list->SetRowTagAt(4, "b");
    list->SetRowTagAt(0, "header");
    list->SetListboxSelection("x", "b", -1);
    EXPECT_EQ(list->SelectedRowIndex(), 2);
    // The first match is a header row: refused, and the second tag is not tried.
    list->SetListboxSelection("header", "b", 5);
    EXPECT_EQ(list->SelectedRowIndex(), 2);
    list->SetListboxSelection("x", "y", -1);
    EXPECT_EQ(list->SelectedRowIndex(), -1);
}

TEST(SidebarListboxSelection, ClicksSelectRowsButNeverAHeader)
{
    auto list = MakeList();
    auto click = [&](qint64 row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, QPoint(50, int(row) * 20 + 10));
    };
    click(1);
    EXPECT_EQ(Selected(*list), std::vector<qint64>{1});
    click(4, Qt::ControlModifier);
    EXPECT_EQ(Selected(*list), (std::vector<qint64>{1, 4}));
    // A plain click on a selected row makes it the only one on release.
    click(4);
    EXPECT_EQ(Selected(*list), std::vector<qint64>{4});
    click(1, Qt::ShiftModifier);
    EXPECT_EQ(Selected(*list), (std::vector<qint64>{1, 2, 4}));
    click(3);
    EXPECT_TRUE(Selected(*list).empty());
    click(8);
    EXPECT_TRUE(Selected(*list).empty());
}
