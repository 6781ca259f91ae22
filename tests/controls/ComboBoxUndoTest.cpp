/*
 * Tests an editable combo box that keeps snapshots of its text, the newest last, and undoes by
 * dropping the newest and putting back the one before it. Typing and SetText add snapshots; a
 * change made while the box's signals are blocked comes to light only at a focus loss or a history
 * reset. The plain tests drive the box directly, through HandleItem, key clicks and sent events.
 * The fixture tests put it beside another control in a window with a menu bar, where menus, lists
 * and other windows take the keyboard from it.
 */
#include "ControlsTestSupport.h"
#include "MenuWindowTestSupport.h"

#include "controls/ComboBoxUndo.h"
#include "controls/TextControlSupport.h"
#include "game/GameServices.h"
#include "ui/ExtensionRectControl.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Notes each speak and stop call in order as a string instead of making a sound, so a test can
// compare the whole sequence at once. The tests hold it by shared_ptr, so the calls can still be
// read after the engine has been taken out of TextControlSupport.
class FakeSpeech : public SpeechEngine
{
public:
    QStringList calls;
    QStringList AvailableVoices() override { return {}; }
    std::unique_ptr<SpeechVoice> MakeSynthesizer(const QString&) override { return nullptr; }
    void SystemSpeak(const QString& text) override { calls << QStringLiteral("speak ") + text; }
    void StopAll() override { calls << QStringLiteral("stop"); }
};

// The text with the selection in brackets, or a caret "|".
QString Marked(const ComboBoxUndo& box)
{
    // Works on a copy of the text. The closing bracket goes in first, because inserting the
    // opening one would shift the end position: "abcde" with start 1 and length 2 becomes "abc]de"
    // and then "a[bc]de".
    QString text = box.Text();
    const int start = box.SelectionStart();
    const int length = box.SelectionLength();
    if (length == 0)
        return text.insert(start, '|');
    return text.insert(start + length, ']').insert(start, '[');
}

// The start is set before the length that counts from it; a length of 0 leaves only a caret at the
// start.
void Select(ComboBoxUndo& box, int start, int length)
{
    box.SetSelectionStart(start);
    box.SetSelectionLength(length);
}

// Changes the text without the box's notification, as a change it never saw.
void SetTextSilently(ComboBoxUndo& box, const QString& text)
{
    // Blocks all signals of the box until the function returns. The tests then expect the box to
    // find the difference by itself and to raise TextChanged late, at the next focus loss or
    // history reset.
    const QSignalBlocker quiet(&box);
    box.SetText(text);
}

// Hands the event straight to the box, whose handlers have run when this returns. The
// application's real focus does not move, so no window has to be shown.
void SendFocus(ComboBoxUndo& box, QEvent::Type type)
{
    QFocusEvent event(type, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(&box, &event);
}

// The menu's items as "text" or "text (off)", submenus in braces.
QString MenuText(const QMenu& menu)
{
    QStringList items;
    for (QAction* action : menu.actions()) {
        // Separators are sorted out first, then submenus, which are written by a recursive call.
        // Only plain items can get " (off)"; a disabled submenu would look the same as an enabled
        // one.
        if (action->isSeparator())
            items << QStringLiteral("-");
        else if (action->menu())
            items << action->text() + QStringLiteral(" {") + MenuText(*action->menu()) + QStringLiteral("}");
        else
            items << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
    }
    return items.join(QStringLiteral(", "));
}

} // namespace

TEST(ComboBoxUndo, UndoStepsBackThroughTheUsersEdits)
{
    // A new box already holds the empty text as its first snapshot, so that the first typed letter
    // can be undone. Undo must never remove this last remaining entry.
    ComboBoxUndo box;
    EXPECT_EQ(box.UndoHistory(), QStringList{QString()});
    box.HandleItem(QStringLiteral("Undo")); // one entry: nothing to undo
    EXPECT_EQ(box.UndoHistory(), QStringList{QString()});

    QTest::keyClicks(&box, QStringLiteral("ab"));
    EXPECT_EQ(box.UndoHistory(), (QStringList{"", "a", "ab"}));
    // The spy starts after the typing, so the one signal it counts is that of the undo. Putting
    // "a" back must not be recorded as a new snapshot, or repeated undos would go back and forth
    // between two texts.
    QSignalSpy changed(&box, &ComboBoxUndo::TextChanged);
    box.HandleItem(QStringLiteral("Undo"));
    EXPECT_EQ(Marked(box), QStringLiteral("a|"));
    EXPECT_EQ(box.UndoHistory(), (QStringList{"", "a"}));
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(box.LastChangedText(), QStringLiteral("a"));

    // At most 21 snapshots, the oldest dropped first.
    QTest::keyClicks(&box, QStringLiteral("cdefghijklmnopqrstuvwxyz"));
    // The undo left "" and "a", and the 24 letters from c to z add one snapshot each, which makes
    // 26. With a limit of 21 the five oldest go: "", "a", "ac", "acd" and "acde", so "acdef" is
    // now the first.
    EXPECT_EQ(box.UndoHistory().size(), ComboBoxUndo::kMaxUndoSnapshots);
    EXPECT_EQ(box.UndoHistory().constLast(), QStringLiteral("acdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(box.UndoHistory().constFirst(), QStringLiteral("acdef"));
}

TEST(ComboBoxUndo, FocusLossAndUndoResetFindUnreportedChanges)
{
    ComboBoxUndo box;
    // All three signals write to the same list, so that their order is tested along with their
    // number.
    QStringList events;
    QObject::connect(&box, &ComboBoxUndo::TextChanged, [&] { events << QStringLiteral("changed"); });
    QObject::connect(&box, &ComboBoxUndo::FocusLost, [&] { events << QStringLiteral("lost"); });
    QObject::connect(&box, &ComboBoxUndo::FocusReceived, [&] { events << QStringLiteral("received"); });

    SendFocus(box, QEvent::FocusIn);
    SendFocus(box, QEvent::FocusOut);
    EXPECT_EQ(events.join('|'), QStringLiteral("received|lost"));

    events.clear();
    SendFocus(box, QEvent::FocusIn);
    // The change must be reported before the loss, so that a handler of FocusLost finds the new
    // text already announced and in the history.
    SetTextSilently(box, QStringLiteral("quiet"));
    SendFocus(box, QEvent::FocusOut);
    EXPECT_EQ(events.join('|'), QStringLiteral("received|changed|lost"));
    EXPECT_EQ(box.UndoHistory(), (QStringList{"", "quiet"}));
    EXPECT_FALSE(box.HasFocusTVL());

    // The window's undo reset: ResetHistory, then the check, on every undo control.
    QWidget window;
    auto* inWindow = new ComboBoxUndo(&window);
    QTest::keyClicks(inWindow, QStringLiteral("x"));
    SetTextSilently(*inWindow, QStringLiteral("y"));
    QSignalSpy changed(inWindow, &ComboBoxUndo::TextChanged);
    // Before this call the history holds "" and "x", while "y" has gone unseen. The reset must
    // leave "y" as the only snapshot, so that there is nothing to undo, and still report the
    // unseen change once.
    ExtensionRectControl::ResetUndoHistoriesTVL(ExtensionRectControl::ControlListTVL(&window));
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(inWindow->UndoHistory(), QStringList{QStringLiteral("y")});
    EXPECT_EQ(inWindow->LastChangedText(), QStringLiteral("y"));
}

TEST(ComboBoxUndo, ContextMenuEnablingIsReadWhenBuilt)
{
    struct Case {
        QString text;
        int start, length;
        bool clipboardText;
        QString menu;
    };
    const QString speechOn = QStringLiteral("Speech {Start Speaking, Stop Speaking}");
    // Cut, Copy and Delete need a selection, and Paste needs text on the clipboard. Select All is
    // off when the text is empty or wholly selected already. Undo needs a second snapshot, which
    // setting "abc" creates and setting the empty text does not. Start Speaking needs some text,
    // while Stop Speaking is on even in an empty box.
    const Case cases[] = {
        {"", 0, 0, false,
         "Undo (off), -, Cut (off), Copy (off), Paste (off), Delete (off), -, Select All (off), -, "
         "Speech {Start Speaking (off), Stop Speaking}"},
        {"abc", 1, 1, true, "Undo, -, Cut, Copy, Paste, Delete, -, Select All, -, " + speechOn},
        {"abc", 0, 3, false, "Undo, -, Cut, Copy, Paste (off), Delete, -, Select All (off), -, " + speechOn},
        {"abc", 3, 0, false, "Undo, -, Cut (off), Copy (off), Paste (off), Delete (off), -, Select All, -, " + speechOn},
    };
    for (const Case& c : cases) {
        ComboBoxUndo box;
        box.SetText(c.text);
        Select(box, c.start, c.length);
        // The clipboard belongs to the whole application, so each row sets or clears it; text left
        // there by an earlier row or test would turn Paste on.
        if (c.clipboardText)
            QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
        else
            QGuiApplication::clipboard()->clear();
        QMenu menu;
        // The menu takes the enabling of its items from the box at this call, so the text,
        // selection and clipboard must be in place before it.
        box.PopulateBase(menu);
        EXPECT_EQ(MenuText(menu), c.menu) << c.text.toStdString() << " " << c.start << "+" << c.length;
    }
}

TEST(ComboBoxUndo, EditCommandsOnTheSelection)
{
    struct Case {
        const char* command;
        int start, length;
        QString clipboardBefore;
        QString marked;         // text and selection afterwards
        QString clipboardAfter;
    };
    // With nothing selected, Cut and Copy leave the text alone but empty the clipboard, whereas
    // Delete never touches the clipboard. Paste leaves the inserted text selected, so "XY" over
    // "bc" gives "a[XY]de"; pasting an empty text just removes the selection. An unknown command
    // changes nothing.
    const Case cases[] = {
        {"Cut", 1, 2, "x", "a|de", "bc"},
        {"Cut", 2, 0, "x", "ab|cde", ""},
        {"Copy", 1, 2, "x", "a[bc]de", "bc"},
        {"Copy", 2, 0, "x", "ab|cde", ""},
        {"Paste", 1, 2, "XY", "a[XY]de", "XY"},
        {"Paste", 1, 2, "", "a|de", ""},
        {"Delete", 1, 3, "x", "a|e", "x"},
        {"Delete", 2, 0, "x", "ab|cde", "x"},
        {"Select All", 2, 0, "x", "[abcde]", "x"},
        {"Nothing", 1, 1, "x", "a[b]cde", "x"},
    };
    for (const Case& c : cases) {
        ComboBoxUndo box;
        box.SetText(QStringLiteral("abcde"));
        Select(box, c.start, c.length);
        QGuiApplication::clipboard()->setText(c.clipboardBefore);
        box.HandleItem(QString::fromLatin1(c.command));
        EXPECT_EQ(Marked(box), c.marked) << c.command << " " << c.start << "+" << c.length;
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.clipboardAfter) << c.command;
    }
}

TEST(ComboBoxUndo, SpeechSpeaksTheSelectionOrTheWholeText)
{
    auto speech = std::make_shared<FakeSpeech>();
    ComboBoxUndo box;
    TextControlSupport::SetSpeechEngineForTests(speech);
    box.SetText(QStringLiteral("hello world"));
    // Start 6 and length 5 pick "world" out of "hello world"; the later length of 0 makes the box
    // speak the whole text. Each start first stops what is being spoken, which is why three
    // commands give five calls.
    Select(box, 6, 5);
    box.HandleItem(QStringLiteral("Start Speaking"));
    Select(box, 0, 0);
    box.HandleItem(QStringLiteral("Start Speaking"));
    box.HandleItem(QStringLiteral("Stop Speaking"));
    // The engine is state shared through TextControlSupport, so it is taken out before the result
    // is compared; otherwise later tests would go on speaking into this fake.
    TextControlSupport::SetSpeechEngineForTests(nullptr);
    EXPECT_EQ(speech->calls.join('|'), QStringLiteral("stop|speak world|stop|speak hello world|stop"));
}

TEST(ComboBoxUndo, MouseKeysAndRows)
{
    QWidget window;
    auto* box = new ComboBoxUndo(&window);
    box->setGeometry(10, 10, 150, 26);
    auto* other = new QLineEdit(&window);
    other->setGeometry(10, 50, 150, 26);
    window.show();
    // A widget holds the keyboard focus only in the active window, so the window is activated and
    // waited for before any check of the focus.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // A primary click focuses the box, then goes to the window; unhandled it is not consumed.
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton, {}, QPoint(5, 5));
    // The click lands on the inner line edit, yet the box as a whole must count as focused. No
    // mouse handler is set at this point.
    EXPECT_TRUE(box->HasFocusTVL());
    QList<QPoint> presses;
    box->OnMouseDown = [&](int x, int y) {
        presses << QPoint(x, y);
        return true;
    };
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(presses.size(), 1);
    // The press is made in the coordinates of the inner line edit but must be reported in those of
    // the box, so the expected point is mapped from one to the other.
    EXPECT_EQ(presses.at(0), box->lineEdit()->mapTo(box, QPoint(5, 5)));

    // A key the window answers True for is consumed; without a handler it is typed.
    QTest::keyClicks(box, QStringLiteral("a"));
    box->OnKeyDown = [](const QString& key) { return key == QStringLiteral("b"); };
    // The handler answers true only for "b", which is swallowed, while "c" goes on to the text
    // after the "a" typed before the handler was set: "ac".
    QTest::keyClicks(box, QStringLiteral("bc"));
    EXPECT_EQ(box->Text(), QStringLiteral("ac"));

    // A contextual click focuses the box first, shows its menu and is consumed,
    // also when the menu is dismissed; the window's MouseDown does not hear it.
    other->setFocus();
    ASSERT_FALSE(box->HasFocusTVL());
    // Both keep these starting values if no menu comes up, so that the expectations after the
    // click then fail.
    QString shownMenu;
    bool focusedWhenShown = false;
    // The menu runs its own event loop inside the right click, so the timer has to be set before
    // the click. It fires in that loop, notes what is shown and closes the menu; without it the
    // click would not return.
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // For an empty menu value(0) gives null, where at(0) would be out of range, so the
            // test fails on an empty text and not by a crash.
            shownMenu = menu->actions().value(0) ? menu->actions().at(0)->text() : QString();
            focusedWhenShown = box->HasFocusTVL();
            menu->close();
        }
    });
    QTest::mouseClick(box->lineEdit(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(shownMenu, QStringLiteral("Undo"));
    EXPECT_TRUE(focusedWhenShown);
    EXPECT_EQ(presses.size(), 1);

    box->AddRowWithTagTVL(QStringLiteral("Row"), 42);
    // Without a role itemData reads Qt::UserRole, so the tag must be stored under that role for
    // other code to find it.
    EXPECT_EQ(box->itemData(0), QVariant(42));
}

namespace {

// Gives each test a new box that has the keyboard focus. The window, the other control and the
// helpers that open and choose from menus are inherited.
class ComboBoxUndoMenuTest : public MenuWindowTest
{
protected:
    void SetUp() override
    {
        MenuWindowTest::SetUp();
        box = new ComboBoxUndo;
        Place(box);
        box->setFocus();
    }
    // Right-clicks the box and chooses the item of its menu, which runs modally.
    bool ChooseFromContextMenu(const QString& item)
    {
        bool chosen = false;
        // Queued before the press, because the press returns only when the menu has closed; the
        // choice is made from within the menu's own loop. The result stays false if the item could
        // not be chosen.
        QTimer::singleShot(0, [&] { chosen = ChooseFromMenu(OpenMenu(), item); });
        QTest::mousePress(box->lineEdit(), Qt::RightButton, {}, QPoint(4, 4));
        return chosen;
    }

    ComboBoxUndo* box = nullptr;
};

} // namespace

TEST_F(ComboBoxUndoMenuTest, CtrlZTheContextMenuAndTheEditMenuShareOneHistory)
{
    // Typing gives the snapshots "", "x", "xy" and "xyz". The keyboard, the context menu and the
    // Edit menu then take one step each off this same list, which brings back the empty text and
    // leaves Undo disabled.
    QTest::keyClicks(box, QStringLiteral("xyz"));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), QStringLiteral("xy"));
    // Tried while "xyz" has just been undone, so a redo would show. The key must not pass for a
    // plain Ctrl+Z either, which would give "x".
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); // no redo
    EXPECT_EQ(box->Text(), QStringLiteral("xy"));
    ASSERT_TRUE(ChooseFromContextMenu(QStringLiteral("Undo")));
    EXPECT_EQ(box->Text(), QStringLiteral("x"));
    ASSERT_TRUE(ChooseFromMenuBar({QStringLiteral("Edit"), QStringLiteral("Undo")}));
    EXPECT_EQ(box->Text(), QString());
    EXPECT_FALSE(Enabled("EditUndo"));
}

TEST_F(ComboBoxUndoMenuTest, EditMenuCommandsActOnTheSelection)
{
    auto speech = std::make_shared<FakeSpeech>();
    TextControlSupport::SetSpeechEngineForTests(speech);
    box->SetText(QStringLiteral("hello world"));
    // Both spies start while the box has the focus and watch all six menu choices below: using the
    // menu bar must count neither as losing the focus nor as getting it back.
    QSignalSpy lost(box, &ComboBoxUndo::FocusLost);
    QSignalSpy received(box, &ComboBoxUndo::FocusReceived);
    Select(*box, 6, 5);
    ASSERT_TRUE(ChooseFromMenuBar({"Edit", "Speech", "Start Speaking"}));
    // Speaking must leave the selection as it was, since this Cut relies on "world" still being
    // selected.
    ASSERT_TRUE(ChooseFromMenuBar({QStringLiteral("Edit"), QStringLiteral("Cut")}));
    TextControlSupport::SetSpeechEngineForTests(nullptr);
    EXPECT_EQ(Marked(*box), QStringLiteral("hello |"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("world"));
    EXPECT_EQ(speech->calls.join('|'), QStringLiteral("stop|speak world"));
    EXPECT_FALSE(Enabled("EditCut")); // nothing selected now
    EXPECT_TRUE(Enabled("EditSelectAll"));

    // From the keyboard, which gives the menu bar the focus, as by mouse; Delete
    // leaves the clipboard alone.
    struct Case {
        MenuBarWay way;
        const char* command;
        QString clipboardAfter;
    };
    const Case cases[] = {
        {MenuBarWay::AltLetter, "Cut", "wor"},
        {MenuBarWay::AltThenLetter, "Cut", "wor"},
        {MenuBarWay::Mouse, "Delete", "before"},
        {MenuBarWay::AltLetter, "Delete", "before"},
    };
    for (const Case& c : cases) {
        box->SetText(QStringLiteral("hello world"));
        // Start 6 and length 3 select "wor", so removing it leaves "hello ld" with the caret at 6.
        // The clipboard text "before" then shows whether the command wrote to it.
        Select(*box, 6, 3);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        ASSERT_TRUE(ChooseFromMenuBar({QStringLiteral("Edit"), QString::fromLatin1(c.command)}, c.way))
            << c.command << " " << WayName(c.way);
        EXPECT_EQ(Marked(*box), QStringLiteral("hello |ld")) << c.command << " " << WayName(c.way);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.clipboardAfter) << c.command << " " << WayName(c.way);
    }
    EXPECT_TRUE(lost.isEmpty());
    EXPECT_TRUE(received.isEmpty());

    // The menu bar taking the keyboard (Alt) and a click on another control: the box
    // has lost the focus after all, once, and reports the change it never saw.
    QSignalSpy changed(box, &ComboBoxUndo::TextChanged);
    SetTextSilently(*box, QStringLiteral("unseen"));
    PressAndReleaseAlt();
    EXPECT_TRUE(lost.isEmpty());
    QTest::mouseClick(other, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), other);
    EXPECT_FALSE(box->HasFocusTVL());
    EXPECT_EQ(lost.size(), 1);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(box->UndoHistory().last(), QStringLiteral("unseen"));
}

TEST_F(ComboBoxUndoMenuTest, TheBoxsOwnListIsNoLossOfTheFocus)
{
    box->addItems({QStringLiteral("alpha"), QStringLiteral("beta")});
    // The spies start after the rows are added, so a change of text brought about by filling the
    // list is not counted.
    QSignalSpy lost(box, &ComboBoxUndo::FocusLost);
    QSignalSpy received(box, &ComboBoxUndo::FocusReceived);
    QSignalSpy changed(box, &ComboBoxUndo::TextChanged);

    // The list opens by a click on the arrow, by Alt+Down or by F4, and takes the
    // keyboard focus while it is open; it closes by Escape, or by choosing a row,
    // which puts the row's text in the box.
    enum class Open { Arrow, AltDown, F4 };
    const auto openList = [this](Open way) {
        switch (way) {
        case Open::Arrow:
            // Aims at the arrow at the right end of the box, 6 pixels in from the edge and halfway
            // down.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
            break;
        case Open::AltDown:
            QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
            break;
        case Open::F4:
            QTest::keyClick(box, Qt::Key_F4);
            break;
        }
        // Visible alone is not enough: the list must also be the active popup, the one that
        // receives the input.
        return box->view()->isVisible() && QApplication::activePopupWidget() == box->view()->window();
    };
    struct Case {
        Open way;
        const char* name;
        QString chosen; // empty: Escape
    };
    const Case cases[] = {
        {Open::Arrow, "arrow", {}},
        {Open::AltDown, "Alt+Down", {}},
        {Open::F4, "F4", {}},
        {Open::Arrow, "arrow", QStringLiteral("beta")},
        {Open::F4, "F4", QStringLiteral("alpha")},
    };
    for (const Case& c : cases) {
        box->SetText(QStringLiteral("hello world"));
        Select(*box, 6, 5);
        // Setting the text above can itself raise TextChanged, so changes are counted from here.
        // Losses and gains of the focus are compared with 0 instead, because none may occur in any
        // row.
        const qsizetype changesBefore = changed.size();
        ASSERT_TRUE(openList(c.way)) << c.name;
        if (c.chosen.isEmpty()) {
            // Sent to the widget that has the focus, which is now in the open list and not the
            // box, as a real key press would be.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            // Pointed at first, as a person's mouse moves onto the row.
            const QModelIndex row = box->model()->index(box->findText(c.chosen), 0);
            // visualRect answers in the coordinates of the viewport, so both mouse events go to
            // the viewport and not to the view around it.
            const QPoint at = box->view()->visualRect(row).center();
            QTest::mouseMove(box->view()->viewport(), at);
            QTest::mouseClick(box->view()->viewport(), Qt::LeftButton, {}, at);
        }
        ASSERT_FALSE(box->view()->isVisible()) << c.name << " " << c.chosen.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), box) << c.name;
        EXPECT_TRUE(box->HasFocusTVL()) << c.name;
        // Escape must leave even the selection as it was and report nothing. Choosing a row must
        // report a change, but the number of signals is left open, hence "greater than".
        if (c.chosen.isEmpty()) {
            EXPECT_EQ(Marked(*box), QStringLiteral("hello [world]")) << c.name;
            EXPECT_EQ(changed.size(), changesBefore) << c.name;
        } else {
            EXPECT_EQ(box->Text(), c.chosen) << c.name;
            EXPECT_GT(changed.size(), changesBefore) << c.name;
        }
        EXPECT_EQ(lost.size(), 0) << c.name << " " << c.chosen.toStdString();
        EXPECT_EQ(received.size(), 0) << c.name << " " << c.chosen.toStdString();
    }

    // A click on another control after the list has closed is a loss of the focus:
    // once, with the change the box never saw.
    SetTextSilently(*box, QStringLiteral("unseen"));
    const qsizetype changesBefore = changed.size();
    QTest::mouseClick(other, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), other);
    EXPECT_FALSE(box->HasFocusTVL());
    // Counted from the start of the test, so this also rules out a loss reported late for one of
    // the five list openings above.
    EXPECT_EQ(lost.size(), 1);
    EXPECT_EQ(received.size(), 0);
    EXPECT_EQ(changed.size(), changesBefore + 1);
    EXPECT_EQ(box->UndoHistory().last(), QStringLiteral("unseen"));
}

// Only a popup of the box's own borrows the focus. Another box's list taking the
// keyboard, or another window, takes the focus for real: the box reports the
// loss at once, with the change it never saw, and the focus coming back later.
TEST_F(ComboBoxUndoMenuTest, AnotherListOrWindowTakingTheFocusIsALoss)
{
    // Shares its parent with the other control, so that both boxes are in one window and it is the
    // popup, not a change of window, that takes the focus.
    auto* foreign = new QComboBox(other->parentWidget());
    foreign->addItems({QStringLiteral("one"), QStringLiteral("two")});
    foreign->show();
    QWidget otherWindow;
    auto* field = new QLineEdit(&otherWindow);
    QSignalSpy lost(box, &ComboBoxUndo::FocusLost);
    QSignalSpy received(box, &ComboBoxUndo::FocusReceived);
    QSignalSpy changed(box, &ComboBoxUndo::TextChanged);

    enum class Taker { AnotherList, AnotherWindow };
    const struct {
        Taker taker;
        const char* name;
    } cases[] = {{Taker::AnotherList, "another box's list"}, {Taker::AnotherWindow, "another window"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(QApplication::focusWidget(), box);
        ASSERT_TRUE(box->HasFocusTVL());
        const qsizetype lostBefore = lost.size();
        const qsizetype receivedBefore = received.size();
        const qsizetype changesBefore = changed.size();
        // The name of the row serves as the text, so each row brings one the box has not seen; the
        // same text twice would be no change and raise no signal.
        SetTextSilently(*box, QString::fromLatin1(c.name));

        if (c.taker == Taker::AnotherList) {
            foreign->showPopup();
            // Checked before the box is judged: a failure here means that the focus did not move,
            // not that the box missed its loss.
            ASSERT_EQ(QApplication::activePopupWidget(), foreign->view()->window());
            ASSERT_EQ(QApplication::focusWidget(), foreign->view());
        } else {
            otherWindow.show();
            QApplication::setActiveWindow(&otherWindow);
            field->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), field);
        }
        EXPECT_FALSE(box->HasFocusTVL());
        EXPECT_EQ(lost.size(), lostBefore + 1);
        EXPECT_EQ(changed.size(), changesBefore + 1);
        EXPECT_EQ(box->UndoHistory().last(), QString::fromLatin1(c.name));

        // Each taker gives the focus back in its own way: Escape closes the list, while the other
        // window is hidden and the first one made active again. The box must end up focused, as
        // the next row starts from that.
        if (c.taker == Taker::AnotherList) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            ASSERT_FALSE(foreign->view()->isVisible());
        } else {
            otherWindow.hide();
            QApplication::setActiveWindow(window);
        }
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_TRUE(box->HasFocusTVL());
        EXPECT_EQ(received.size(), receivedBefore + 1);
        // Compared with the same mark as before, so the returning focus must not bring a second
        // loss with it.
        EXPECT_EQ(lost.size(), lostBefore + 1);
    }
}

TEST(ComboBoxUndo, EventsCountAsImplementedWhenTheWindowHandlesThem)
{
    ComboBoxUndo box;
    // No handler is set and no signal connected yet, so events the box does raise are answered
    // like the unknown "Nothing".
    for (const char* event : {"MouseDown", "KeyDown", "TextChanged", "FocusLost", "Nothing"})
        EXPECT_FALSE(box.IsEventImplemented(QLatin1String(event))) << event;
    // A handler counts by being set, even though this one returns false. For a signal it is a
    // connection that counts, which the spy makes for TextChanged but not for FocusLost. Names are
    // matched without regard to case, as "mousedown" shows.
    box.OnMouseDown = [](int, int) { return false; };
    QSignalSpy changed(&box, &ComboBoxUndo::TextChanged);
    EXPECT_TRUE(box.IsEventImplemented(QStringLiteral("mousedown")));
    EXPECT_TRUE(box.IsEventImplemented(QStringLiteral("TextChanged")));
    EXPECT_FALSE(box.IsEventImplemented(QStringLiteral("KeyDown")));
    EXPECT_FALSE(box.IsEventImplemented(QStringLiteral("FocusLost")));
}
