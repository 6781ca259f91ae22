/*
 * Tests the menu model: finding items, mirroring their state into menu bars and shortcuts, and
 * passing a choice to its handlers. A choice first refreshes the enabling, then goes from the
 * focused control to the window and on to the application until a handler returns true. A refresh
 * decides enabling and check marks afresh: the model's own rules come first, then the hooks, then
 * the focused control and its parents. The fixture's tests share MenuModel::Main(), so handlers
 * and hooks have to be gone before the next test.
 */
#include "support/QStringPrinter.h"
#include "ui/ControlInterfacesTVL.h"
#include "ui/MenuModel.h"
#include "ui/WindowTVL.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MenuModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The model is shared by the whole process, so items left by other tests are dropped
        // before this menu is built.
        MenuModel::Main().Clear();
        file = MenuModel::Main().AddMenu(QStringLiteral("FileMenu"), QStringLiteral("&File"));
        save = file->AddChild(QStringLiteral("FileSave"), QStringLiteral("Save Game..."),
                              QKeySequence(QStringLiteral("Ctrl+S")));
        file->AddSeparator(QStringLiteral("FileDivider1"));
        quit = file->AddChild(QStringLiteral("FileQuit"), QStringLiteral("Quit"));
    }
    void TearDown() override { MenuModel::Main().Clear(); }

    // The model owns these items; the pointers are good until it is cleared in TearDown.
    MenuModelItem* file = nullptr;
    MenuModelItem* save = nullptr;
    MenuModelItem* quit = nullptr;
};

// Matches the start of the text because an action with a shortcut carries a tab and the key after
// its label. Returns null when nothing matches.
QAction* ActionNamed(QMenu* menu, const QString& textStart)
{
    for (QAction* action : menu->actions()) {
        if (action->text().startsWith(textStart))
            return action;
    }
    return nullptr;
}

} // namespace

TEST_F(MenuModelTest, ItemsAreFoundByNameAndMenuBarsFollowTheirState)
{
    ASSERT_EQ(MenuModel::Main().Find(QStringLiteral("FileSave")), save);
    EXPECT_EQ(MenuModel::Main().Find(QStringLiteral("Nothing")), nullptr);

    QWidget window;
    QMenuBar* bar = MenuModel::Main().CreateMenuBar(&window);
    ASSERT_EQ(bar->actions().size(), 1);
    QMenu* fileMenu = bar->actions().first()->menu();
    ASSERT_NE(fileMenu, nullptr);
    ASSERT_EQ(fileMenu->actions().size(), 3);
    EXPECT_TRUE(fileMenu->actions().at(1)->isSeparator());
    QAction* saveAction = ActionNamed(fileMenu, QStringLiteral("Save Game..."));
    ASSERT_NE(saveAction, nullptr);

    save->SetEnabled(false);
    save->SetChecked(true);
    save->SetText(QStringLiteral("Save"));
    // No refresh is called in between: a change to an item reaches a menu bar that already exists
    // at once.
    EXPECT_FALSE(saveAction->isEnabled());
    EXPECT_TRUE(saveAction->isChecked());
    // The tab shows that the label was replaced whole: the old text, "Save Game...", also starts
    // with "Save" but has no tab there.
    EXPECT_TRUE(saveAction->text().startsWith(QStringLiteral("Save\t")));
    quit->SetVisible(false);
    EXPECT_FALSE(fileMenu->actions().at(2)->isVisible());

    // Children added at run time appear in place; removed ones go.
    MenuModelItem* added = file->AddChild(std::make_unique<MenuModelItem>(QStringLiteral("FileOpen"),
                                                                          QStringLiteral("Open...")), 0);
    // Position 0 puts the new item ahead of Save, so the menu's first action has to be the new
    // one.
    EXPECT_EQ(fileMenu->actions().first()->text(), QStringLiteral("Open..."));
    file->RemoveChild(added);
    EXPECT_EQ(fileMenu->actions().size(), 3);
}

namespace {

// Finds the action through which a window answers a shortcut; InstallShortcutRouter adds these to
// the window itself, not to a menu. Null means that the key is not routed.
QAction* RouterAction(QWidget& window, const QKeySequence& sequence)
{
    for (QAction* action : window.actions()) {
        if (action->shortcut() == sequence)
            return action;
    }
    return nullptr;
}

} // namespace

TEST_F(MenuModelTest, DispatchOrderFocusWindowThenApplication)
{
    QWidget window;
    auto* field = new QWidget(&window);
    QStringList calls;
    MenuModel& model = MenuModel::Main();
    model.AttachAppHandler(QStringLiteral("FileSave"), [&] { calls << "app"; return true; });
    // Returning false hands the choice on to the next level; the application's handler returns
    // true and ends the search.
    model.AttachHandler(&window, QStringLiteral("FileSave"), [&] { calls << "window"; return false; });
    model.AttachHandler(field, QStringLiteral("FileSave"), [&] { calls << "field"; return false; });
    field->setFocusPolicy(Qt::StrongFocus);
    // The window is not shown, so QApplication has no focus widget here; the field is known just
    // as the window's own focus widget, and that has to be enough for the dispatch.
    field->setFocus();

    EXPECT_TRUE(model.Dispatch(save, &window));
    EXPECT_EQ(calls.join(','), QStringLiteral("field,window,app"));

    calls.clear();
    model.DetachAppHandler(QStringLiteral("FileSave"));
    // With the application's handler detached both remaining ones decline, and Dispatch reports
    // that nobody took the choice.
    EXPECT_FALSE(model.Dispatch(save, &window));
    EXPECT_EQ(calls.join(','), QStringLiteral("field,window"));
}

namespace {

// A control that records when the menu update asks it and disables Save.
class EnablingField : public QWidget, public FocusMenuEnablingTVL
{
public:
    EnablingField(const QString& name, QStringList& calls, QWidget* parent)
        : QWidget(parent)
        , m_name(name)
        , m_calls(calls)
    {
    }
    void Event_MenuBarSelected(MenuModel& model) override
    {
        m_calls << m_name;
        // Disables Save whatever was decided before, so a test can tell whether the control had
        // the last word. Save must be in the model, as the result of Find is used unchecked.
        model.Find(QStringLiteral("FileSave"))->SetEnabled(false);
    }

private:
    QString m_name;
    // A reference to the test's own list, so that calls from several controls and from the hook
    // land in one sequence.
    QStringList& m_calls;
};

} // namespace

TEST_F(MenuModelTest, FocusedControlsSetTheirItemsAfterAutomaticEnabling)
{
    QWidget window;
    QStringList calls;
    auto* outer = new EnablingField(QStringLiteral("outer"), calls, &window);
    auto* inner = new EnablingField(QStringLiteral("inner"), calls, outer);
    auto* other = new EnablingField(QStringLiteral("other"), calls, &window);
    MenuModel& model = MenuModel::Main();
    int runs = 0;
    model.AttachHandler(&window, QStringLiteral("FileSave"), [&] { ++runs; return true; });
    model.AddRefreshHook([&](QWidget*) { calls << "hook"; });

    model.RefreshEnabling(&window);
    EXPECT_TRUE(save->Enabled()); // no focus: only the handler counts
    EXPECT_EQ(calls.join(','), QStringLiteral("hook"));

    calls.clear();
    inner->setFocusPolicy(Qt::StrongFocus);
    inner->setFocus();
    // Trigger refreshes first. The window's handler alone would enable Save, but the focused
    // control turns it off afterwards, so the choice is refused and the handler does not run.
    EXPECT_FALSE(model.Trigger(QStringLiteral("FileSave"), &window));
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(save->Enabled());
    // The walk starts at the focused control and climbs through its parents. The sibling named
    // other is not on that path and is not asked.
    EXPECT_EQ(calls.join(','), QStringLiteral("hook,inner,outer"));
    Q_UNUSED(other);
}

TEST_F(MenuModelTest, ShortcutRefreshesEnablingBeforeItRuns)
{
    QWidget window;
    MenuModel& model = MenuModel::Main();
    model.InstallShortcutRouter(&window);
    bool allowed = false;
    int runs = 0;
    model.AttachHandler(&window, QStringLiteral("FileSave"), [&] { ++runs; return true; });
    // Without this the handler attached above would enable Save by itself, and the hook's decision
    // could not be seen.
    save->SetAutoEnabled(false);
    model.AddRefreshHook([&](QWidget* front) {
        EXPECT_EQ(front, &window);
        save->SetEnabled(allowed);
    });
    save->SetEnabled(true); // stale state that the refresh must correct

    QAction* action = RouterAction(window, QKeySequence(QStringLiteral("Ctrl+S")));
    ASSERT_NE(action, nullptr);
    // Save still reads as enabled from before, but the shortcut refreshes first, the hook turns it
    // off and the handler is not called.
    action->trigger();
    EXPECT_EQ(runs, 0);
    allowed = true;
    action->trigger();
    EXPECT_EQ(runs, 1);

    // A shortcut changed at run time moves with it.
    save->SetShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    // The old key has to stop working as well; otherwise both shortcuts would trigger Save.
    EXPECT_EQ(RouterAction(window, QKeySequence(QStringLiteral("Ctrl+S"))), nullptr);
    EXPECT_NE(RouterAction(window, QKeySequence(QStringLiteral("Ctrl+Shift+S"))), nullptr);
}

TEST_F(MenuModelTest, AutoEnabledItemsFollowTheirHandlers)
{
    QWidget window;
    MenuModel& model = MenuModel::Main();
    // Save was built enabled, but with no handler within reach the refresh turns it off.
    model.RefreshEnabling(&window);
    EXPECT_FALSE(save->Enabled());
    model.AttachHandler(&window, QStringLiteral("FileSave"), [] { return true; });
    model.RefreshEnabling(&window);
    EXPECT_TRUE(save->Enabled());
    // Another front window has no handler for it.
    QWidget other;
    // The handler belongs to the first window, so the same item is off again as soon as another
    // window is in front.
    model.RefreshEnabling(&other);
    EXPECT_FALSE(save->Enabled());
}

TEST_F(MenuModelTest, AMenuBarHoldingTheKeyboardServesTheControlItTookTheFocusFrom)
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    MenuModel& model = MenuModel::Main();
    QMenuBar* bar = model.CreateMenuBar(&window);
    QStringList calls;
    model.AttachHandler(field, QStringLiteral("FileSave"), [&] { calls << "field"; return true; });
    window.show();
    // QApplication::focusWidget(), checked below, follows the active window, so the window is
    // activated before the field gets the focus.
    QApplication::setActiveWindow(&window);
    field->setFocus();

    // Alt alone gives the menu bar the keyboard and Qt's focus; a menu opened from
    // there (by its letter) still serves the field.
    QTest::keyPress(field, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(field, Qt::Key_Alt);
    // Without this state the rest would prove nothing: the field would still have the focus and be
    // reached in the ordinary way.
    ASSERT_EQ(QApplication::focusWidget(), bar);
    model.RefreshEnabling(&window);
    EXPECT_TRUE(save->Enabled());
    EXPECT_TRUE(model.Dispatch(save, &window));
    // The handler sits on the field alone, so this entry shows that the model looked past the menu
    // bar to the control that had the focus before.
    EXPECT_EQ(calls.join(','), QStringLiteral("field"));

    // Once the focus has gone on to another control, the field is out of reach.
    other->setFocus();
    model.RefreshEnabling(&window);
    EXPECT_FALSE(save->Enabled());
}

TEST_F(MenuModelTest, ACheckMarkShowsWhatTheModelSaysAfterAChoice)
{
    QWidget window;
    QMenuBar* bar = MenuModel::Main().CreateMenuBar(&window);
    QAction* saveAction = ActionNamed(bar->actions().first()->menu(), QStringLiteral("Save Game..."));
    ASSERT_NE(saveAction, nullptr);
    MenuModel::Main().AttachHandler(&window, QStringLiteral("FileSave"), [] { return true; });
    // A refresh clears check marks that no one sets again, so the hook has to renew this one.
    MenuModel::Main().AddRefreshHook([this](QWidget*) { save->SetChecked(true); });
    save->SetChecked(true);
    // The handler leaves the state alone, so the menu keeps the mark.
    saveAction->trigger();
    EXPECT_TRUE(saveAction->isChecked());
    EXPECT_TRUE(save->Checked());
}

namespace {

// An item that decides its own enabling during the update, with no handler and no hook to do it.
class SelfEnablingItem : public MenuModelItem
{
public:
    using MenuModelItem::MenuModelItem;
    // Called in the course of a refresh, after the item has been turned off, so what it sets here
    // is what remains.
    void Event_MenuBarSelected() override { SetEnabled(true); }
};

} // namespace

TEST_F(MenuModelTest, EachUpdateDecidesEnablingAfresh)
{
    QWidget window;
    MenuModel& model = MenuModel::Main();
    MenuModelItem* find = file->AddChild(QStringLiteral("FindSub"), QStringLiteral("Find"));
    // A submenu's own entry takes its state from its children: Find is on when the EditFind item
    // below it is on, and off when it is off.
    find->SetSubmenu(true);
    find->SetAutoEnabled(false);
    MenuModelItem* findItem = find->AddChild(QStringLiteral("EditFind"), QStringLiteral("Find"));
    findItem->SetAutoEnabled(false);
    MenuModelItem* self = file->AddChild(std::make_unique<SelfEnablingItem>(QString(), QStringLiteral("Other app")));
    self->SetAutoEnabled(false);
    save->SetAutoEnabled(false);
    bool enableFind = false;
    // The hook reads enableFind by reference, so changing the variable takes effect at the next
    // refresh.
    model.AddRefreshHook([&](QWidget*) { findItem->SetEnabled(enableFind); });

    // Built enabled, but nothing enables Save or Find: the update turns them off,
    // and the Find submenu with them; the item that enables itself stays on.
    model.RefreshEnabling(&window);
    EXPECT_FALSE(save->Enabled());
    EXPECT_FALSE(findItem->Enabled());
    EXPECT_FALSE(find->Enabled());
    EXPECT_TRUE(self->Enabled());
    // Trigger also refuses a disabled item that is passed by pointer, not just one looked up by
    // name.
    EXPECT_FALSE(model.Trigger(findItem, &window));

    enableFind = true;
    model.RefreshEnabling(&window);
    EXPECT_TRUE(findItem->Enabled());
    EXPECT_TRUE(find->Enabled());

    // An item a hook enables again reaches the menus once per update, not off
    // and on: the menu bars see only the outcome.
    int changes = 0;
    QObject::connect(&model, &MenuModel::ItemChanged, &window, [&](MenuModelItem* item) {
        if (item == findItem)
            ++changes;
    });
    model.RefreshEnabling(&window);
    // The item was on before, is switched off at the start of the refresh and on again by the
    // hook. Signalling both steps would give 2; a single signal is sent even though the state ends
    // where it began.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(findItem->Enabled());
}

// The game window ticks Full Screen while it is in full screen; when another
// window is in front, its own View menu must not show the game window's tick.
TEST_F(MenuModelTest, CheckMarksAreDecidedAfreshForTheWindowInFront)
{
    MenuModel& model = MenuModel::Main();
    MenuModelItem* view = model.AddMenu(QStringLiteral("ViewMenu"), QStringLiteral("View"));
    MenuModelItem* fullScreen = view->AddChild(QStringLiteral("ViewFullScreen"), QStringLiteral("Full Screen"));
    MenuModelItem* track = view->AddChild(QStringLiteral("MusicAbyss"), QStringLiteral("Abyss"));
    // Exempts the track from the clearing of marks at a refresh; no hook here would tick it again.
    track->SetKeepsCheckMark(true);
    track->SetChecked(true);

    QWidget game;
    QWidget debugLog;
    bool gameFullScreen = true;
    // For another window the hook does nothing at all, so the tick can disappear there just
    // because the refresh clears it first.
    model.AddRefreshHook([&](QWidget* front) {
        if (front == &game)
            fullScreen->SetChecked(gameFullScreen);
    });
    QMenuBar* gameBar = model.CreateMenuBar(&game);
    QMenuBar* logBar = model.CreateMenuBar(&debugLog);
    auto openView = [](QMenuBar* bar) {
        // The fixture's File menu is at 0 and View was added after it, so View is at 1.
        QMenu* menu = bar->actions().at(1)->menu();
        emit menu->aboutToShow(); // what opening the menu does first
        return ActionNamed(menu, QStringLiteral("Full Screen"));
    };

    EXPECT_TRUE(openView(gameBar)->isChecked());
    // Both menu bars mirror the same item, so opening the log's menu unticks it for the game's bar
    // too, until that menu is opened and refreshed for its own window.
    EXPECT_FALSE(openView(logBar)->isChecked()) << "the debug log window is not in full screen";
    gameFullScreen = false;
    // Here the hook itself sets the mark to false, the case of the game window having left full
    // screen.
    EXPECT_FALSE(openView(gameBar)->isChecked());
    // A mark its owner keeps between updates stays.
    EXPECT_TRUE(track->Checked());
}
