/*
 * Drives the undo text field through simulated keys, clicks and menu commands, then reads back its
 * text, history, signals and the clipboard. The fixture tests put the field in an active window,
 * because the menu model and the menu bar act on whatever holds the focus there. Tests of key
 * filtering, number validation and replacing use a bare field on the stack, which needs neither
 * window nor focus. Clock, link opening, speech and message boxes are swapped for recorders
 * through static setters, so a test that installs one relies on it being removed again before the
 * next test runs.
 */
#include "ControlsTestSupport.h"
#include "MenuWindowTestSupport.h"
#include "app/MenuAccessors.h"
#include "controls/TextControlSupport.h"
#include "controls/TextFieldUndo.h"
#include "game/GameServices.h"
#include "support/PathOfOwnPrograms.h"
#include "ui/MsgBox.h"
#include "ui/MenuModel.h"
#include "ui/WindowTVL.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Stands in for the speech engine and logs calls in the order they arrive, so a test can compare
// the whole sequence, such as "stop" before "speak:two". It offers no voices and hands out a null
// synthesizer, which leaves SystemSpeak and StopAll as the two calls that leave a trace.
class RecordingSpeech : public SpeechEngine
{
public:
    QStringList AvailableVoices() override { return {}; }
    std::unique_ptr<SpeechVoice> MakeSynthesizer(const QString&) override { return nullptr; }
    void SystemSpeak(const QString& text) override { calls << QStringLiteral("speak:") + text; }
    void StopAll() override { calls << QStringLiteral("stop"); }
    QStringList calls;
};

// A field in a shown, active window with the program's menu bar model.
class TextFieldUndoTest : public MenuWindowTest
{
protected:
    void SetUp() override
    {
        MenuWindowTest::SetUp();
        // The order matters: the base class prepares the window first, the field is then placed in
        // it, and only after that is focus requested, since a widget outside an active window does
        // not become the application's focus widget.
        field = new TextFieldUndo;
        Place(field);
        field->setFocus();
    }
    void TearDown() override
    {
        MenuWindowTest::TearDown();
        // These setters are static, so what a test installs outlives its fixture. The lambdas
        // capture locals of the test body by reference; one left in place would let a later test
        // call into a list that no longer exists.
        TextControlSupport::SetTicksForTests(nullptr);
        TextControlSupport::SetOpenLinkForTests(nullptr);
        TextControlSupport::SetSpeechEngineForTests(nullptr);
    }

    TextFieldUndo* field = nullptr;
};

} // namespace

// The opening empty text is the first snapshot, so 25 typed letters make 26. The history holds 21,
// so the five oldest ("" to "abcd") fall out and "abcde" becomes the first. From 25 letters, ten
// menu steps leave 15, nine Ctrl+Z leave 6 and one from the context menu leaves 5. That is 20
// steps for 21 snapshots, because the newest snapshot is the text already shown.
TEST_F(TextFieldUndoTest, TwentyFiveChangesKeepTwentyOneSnapshots)
{
    ASSERT_TRUE(field->HasOpened());
    ASSERT_TRUE(field->HasFocus);
    EXPECT_FALSE(Enabled("EditUndo")); // only the opening text

    QTest::keyClicks(field, QStringLiteral("abcdefghijklmnopqrstuvwxy"));
    ASSERT_EQ(field->History().size(), 21);
    EXPECT_EQ(field->History().first(), QStringLiteral("abcde"));
    EXPECT_TRUE(Enabled("EditUndo"));

    // The menu, Ctrl+Z in the field and the context menu all step through the same history.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(MenuModel::Main().Trigger(QStringLiteral("EditUndo"), window));
    EXPECT_EQ(field->text(), QStringLiteral("abcdefghijklmno"));
    for (int i = 0; i < 9; ++i)
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("abcdef"));
    std::unique_ptr<QMenu> menu(field->CreateContextMenuTVL());
    QAction* undo = menu->findChild<QAction*>(QStringLiteral("edit-undo"));
    ASSERT_NE(undo, nullptr);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(menu->findChild<QAction*>(QStringLiteral("edit-redo")), nullptr);
    undo->trigger();
    EXPECT_EQ(field->text(), QStringLiteral("abcde"));
    // Undo leaves the caret at the end of the restored text, here after the fifth letter.
    EXPECT_EQ(field->cursorPosition(), 5);

    // The 21st step finds nothing left.
    EXPECT_FALSE(Enabled("EditUndo"));
    EXPECT_FALSE(MenuModel::Main().Trigger(QStringLiteral("EditUndo"), window));
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("abcde"));
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); // no redo
    EXPECT_EQ(field->text(), QStringLiteral("abcde"));
}

TEST_F(TextFieldUndoTest, ReadOnlyFieldsAndResetsOfferNoUndo)
{
    field->setText(QStringLiteral("one"));
    field->setText(QStringLiteral("two"));
    // The history now holds "", "one" and "two", so there is something to undo and read-only alone
    // must be what turns the command off.
    field->setReadOnly(true);
    EXPECT_FALSE(Enabled("EditUndo"));
    MenuModel::Main().Trigger(QStringLiteral("EditUndo"), window);
    // Calling the handler directly goes past the menu's enabled check, so the handler has to
    // refuse a read-only field by itself.
    field->_EditUndo_Action();
    EXPECT_EQ(field->text(), QStringLiteral("two"));

    field->setReadOnly(false);
    EXPECT_TRUE(Enabled("EditUndo"));
    // A reset through the window drops the older snapshots but keeps the current text as the sole
    // entry. Undo needs at least two entries, one to leave and one to return to, so it is off
    // again although the field is editable.
    window->ResetUndo();
    EXPECT_EQ(field->History(), QStringList{QStringLiteral("two")});
    EXPECT_FALSE(Enabled("EditUndo"));
}

TEST_F(TextFieldUndoTest, CaseOnlyChangesAndLineEndsAreNotRecorded)
{
    QSignalSpy changed(field, &TextFieldUndo::TextChanged);
    field->setText(QStringLiteral("abc"));
    // Snapshots are compared without regard to case while the change signal is not: "ABC" after
    // "abc" raises TextChanged a second time but adds no entry. The history therefore still ends
    // in "abc" while the field shows "ABC".
    field->setText(QStringLiteral("ABC"));
    EXPECT_EQ(field->History(), QStringList({QString(), QStringLiteral("abc")}));
    EXPECT_EQ(changed.size(), 2);

    // A trailing line end of any of the three kinds is removed before the text settles, so
    // LastText agrees with the visible text and the caret sits at 4, the end of "line", not at a
    // position counted with the removed characters.
    for (const QString& ending : {QStringLiteral("\r\n"), QStringLiteral("\r"), QStringLiteral("\n")}) {
        field->setText(QStringLiteral("line") + ending);
        EXPECT_EQ(field->text(), QStringLiteral("line"));
        EXPECT_EQ(field->LastText(), QStringLiteral("line"));
        EXPECT_EQ(field->cursorPosition(), 4);
    }
}

// The history count at the end follows the texts passed through: "" on opening, "hello world", "
// world" after Cut, " worldhello" after Paste and "" after Clear, which makes five. Copy and
// Select All leave the text alone and so add nothing.
TEST_F(TextFieldUndoTest, EditCommandsWorkFromTheMenuOnTheFocusedField)
{
    field->setText(QStringLiteral("hello world"));
    field->setCursorPosition(0);
    QApplication::clipboard()->clear();
    EXPECT_FALSE(Enabled("EditCut"));
    EXPECT_FALSE(Enabled("EditCopy"));
    EXPECT_FALSE(Enabled("EditPaste")); // nothing to paste
    EXPECT_TRUE(Enabled("EditSelectAll"));

    field->setSelection(0, 5);
    // With a selection present, read-only separates the two commands: Cut would change the text
    // and goes off, Copy only reads it and stays on.
    field->setReadOnly(true);
    EXPECT_FALSE(Enabled("EditCut"));
    EXPECT_TRUE(Enabled("EditCopy"));
    field->setReadOnly(false);
    EXPECT_TRUE(Enabled("EditCopy"));
    EXPECT_TRUE(MenuModel::Main().Trigger(QStringLiteral("EditCopy"), window));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("hello"));
    EXPECT_TRUE(Enabled("EditPaste"));
    EXPECT_TRUE(MenuModel::Main().Trigger(QStringLiteral("EditCut"), window));
    EXPECT_EQ(field->text(), QStringLiteral(" world"));
    field->setCursorPosition(6);
    EXPECT_TRUE(MenuModel::Main().Trigger(QStringLiteral("EditPaste"), window));
    EXPECT_EQ(field->text(), QStringLiteral(" worldhello"));
    EXPECT_TRUE(MenuModel::Main().Trigger(QStringLiteral("EditSelectAll"), window));
    EXPECT_EQ(field->selectedText(), field->text());
    EXPECT_FALSE(Enabled("EditSelectAll")); // everything is already selected
    EXPECT_TRUE(MenuModel::Main().Trigger(QStringLiteral("EditClear"), window));
    EXPECT_TRUE(field->text().isEmpty());
    // Each command went through the field's history.
    EXPECT_EQ(field->History().size(), 5);

    // Another control with the focus: the field's handlers are out of reach.
    other->setFocus();
    // The field still has five snapshots, so it is the focus and not an empty history that turns
    // the command off here.
    EXPECT_FALSE(Enabled("EditUndo"));
}

TEST_F(TextFieldUndoTest, CommandsChosenFromRealMenusActOnTheSelection)
{
    auto speech = std::make_shared<RecordingSpeech>();
    TextControlSupport::SetSpeechEngineForTests(speech);
    field->NumberField = true;
    field->NumberFieldAllowDecimal = true;
    // Both spies are created after the fixture has given the field its focus, so they start at
    // zero. Any focus signal raised while menus open and close below would be counted and fail the
    // checks for empty spies.
    QSignalSpy lost(field, &TextFieldUndo::FocusLost);
    QSignalSpy received(field, &TextFieldUndo::FocusReceived);

    // The context menu offers the field's one history, without a redo.
    QMenu* menu = OpenContextMenu(field);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(PlainMenuTexts(*menu).contains(QStringLiteral("Undo")));
    EXPECT_FALSE(PlainMenuTexts(*menu).contains(QStringLiteral("Redo")));
    menu->close();

    // Opening a menu neither drops the selection nor validates ("007.50" would
    // become "7.5"), also when the keyboard gives the menu bar the focus.
    for (const auto way : {MenuBarWay::Mouse, MenuBarWay::AltLetter, MenuBarWay::AltThenLetter}) {
        // Each pass starts from the same text and clipboard. Without the new "before" a Cut that
        // did nothing in the second pass would still find the "1" left by the first. Had
        // validation run when the menu opened, the text would no longer be "1007.50" with its
        // first character selected, and the Cut could not give "007.50".
        field->setText(QStringLiteral("1007.50"));
        field->setSelection(0, 1);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        ASSERT_TRUE(ChooseFromMenuBar({QStringLiteral("Edit"), QStringLiteral("Cut")}, way)) << WayName(way);
        EXPECT_EQ(field->text(), QStringLiteral("007.50")) << WayName(way);
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1")) << WayName(way);
        EXPECT_EQ(QApplication::focusWidget(), field) << WayName(way);
    }
    // The text is still "007.50" from the last pass, so position 4 with length 2 is the "50"
    // behind the dot. Cutting it leaves "007.", a text that validation would change, which the
    // focus check at the end makes use of.
    field->setSelection(4, 2);
    menu = OpenContextMenu(field);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(field->selectedText(), QStringLiteral("50"));
    ASSERT_TRUE(ChooseFromMenu(menu, QStringLiteral("Cut")));
    EXPECT_EQ(field->text(), QStringLiteral("007."));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("50"));

    // Start Speaking speaks only the selection.
    field->setSelection(0, 1);
    ASSERT_TRUE(ChooseFromMenuBar({"Edit", "Speech", "Start Speaking"}));
    EXPECT_EQ(speech->calls.last(), QStringLiteral("speak:0"));
    EXPECT_TRUE(field->HasFocus);
    EXPECT_TRUE(lost.isEmpty());
    EXPECT_TRUE(received.isEmpty());

    // A real loss of the focus validates and is raised once.
    other->setFocus();
    // Validation had been held back through all the menus. It runs now and turns "007." into "7",
    // and FocusLost arrives together with it, exactly once.
    EXPECT_EQ(field->text(), QStringLiteral("7"));
    EXPECT_EQ(lost.size(), 1);
}

TEST_F(TextFieldUndoTest, AnEditMenuOpenedFromTheKeyboardIsEnabledForTheField)
{
    // From the keyboard the menu bar holds the focus while the Edit menu is open:
    // its items are enabled for the field the focus was lent from all the same, so
    // over a read-only field Cut is off and Copy on, as when opened by mouse.
    field->setText(QStringLiteral("hello world"));
    field->setReadOnly(true);
    for (const auto way : {MenuBarWay::Mouse, MenuBarWay::AltLetter, MenuBarWay::AltThenLetter}) {
        field->setSelection(0, 5);
        // Text on the clipboard means that Paste has something to offer, so a disabled Paste can
        // only come from the field being read-only. It also keeps the "hello" copied in one pass
        // from satisfying the check in the next.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        ASSERT_TRUE(ChooseFromMenuBar({QStringLiteral("Edit")}, way)) << WayName(way);
        QMenu* edit = OpenMenu();
        ASSERT_NE(edit, nullptr) << WayName(way);
        // An item that is not found counts as disabled, which avoids using a null action. The
        // states are read before Copy is chosen, because choosing an item closes the menu.
        const auto enabled = [edit](const char* item) {
            const QAction* action = FindMenuAction(edit->actions(), QLatin1String(item));
            return action && action->isEnabled();
        };
        EXPECT_FALSE(enabled("Cut")) << WayName(way);
        EXPECT_FALSE(enabled("Paste")) << WayName(way);
        EXPECT_FALSE(enabled("Delete")) << WayName(way);
        EXPECT_TRUE(enabled("Copy")) << WayName(way);
        EXPECT_TRUE(enabled("Select All")) << WayName(way);
        ASSERT_TRUE(ChooseFromMenu(edit, QStringLiteral("Copy"))) << WayName(way);
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("hello")) << WayName(way);
        EXPECT_EQ(field->text(), QStringLiteral("hello world")) << WayName(way);
        EXPECT_EQ(QApplication::focusWidget(), field) << WayName(way);
    }
}

TEST_F(TextFieldUndoTest, TheFocusGoingOnFromTheMenuBarIsLost)
{
    field->NumberField = true;
    field->NumberFieldAllowDecimal = true;
    field->setText(QStringLiteral("007.50"));
    // A selection and a text that validation would change are both set up, so either one being
    // touched too early is visible. While the menu bar has the focus "07" stays selected; once the
    // other control takes it, the selection collapses and "007.50" becomes "7.5".
    field->setSelection(1, 2);
    QSignalSpy lost(field, &TextFieldUndo::FocusLost);
    QSignalSpy received(field, &TextFieldUndo::FocusReceived);

    // Alt gives the menu bar the keyboard; a click on another control then takes
    // the focus from the menu bar, and the field has lost it after all.
    PressAndReleaseAlt();
    ASSERT_EQ(QApplication::focusWidget(), window->InstallMenuBarTVL());
    EXPECT_TRUE(lost.isEmpty());
    EXPECT_EQ(field->selectedText(), QStringLiteral("07"));
    QTest::mouseClick(other, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), other);
    EXPECT_FALSE(field->HasFocus);
    EXPECT_EQ(lost.size(), 1);
    EXPECT_EQ(field->text(), QStringLiteral("7.5"));
    EXPECT_FALSE(field->hasSelectedText());

    // Back in the field, the menu bar's round trip raises nothing; Escape gives the
    // focus back.
    QTest::mouseClick(field, Qt::LeftButton);
    // The click brings a real gain of focus, hence one FocusReceived. The count stays at one after
    // Alt and Escape because the field treats the menu bar's turn as a loan and not as a loss
    // followed by a gain.
    EXPECT_EQ(received.size(), 1);
    PressAndReleaseAlt();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(received.size(), 1);
    EXPECT_EQ(lost.size(), 1);
}

// Starting to speak first stops whatever is being spoken, so each start logs a "stop" and then a
// "speak". Without a selection the whole text is spoken; with characters 4 to 6 selected only
// "two" is. The last "stop" comes from the Stop command itself.
TEST_F(TextFieldUndoTest, SpeechUsesTheSharedEngine)
{
    auto speech = std::make_shared<RecordingSpeech>();
    TextControlSupport::SetSpeechEngineForTests(speech);
    field->setText(QStringLiteral("one two"));
    EXPECT_TRUE(Enabled("SpeechStartSpeaking"));
    EXPECT_TRUE(Enabled("SpeechStopSpeaking"));
    MenuModel::Main().Trigger(QStringLiteral("SpeechStartSpeaking"), window);
    field->setSelection(4, 3);
    MenuModel::Main().Trigger(QStringLiteral("SpeechStartSpeaking"), window);
    MenuModel::Main().Trigger(QStringLiteral("SpeechStopSpeaking"), window);
    EXPECT_EQ(speech->calls, QStringList({"stop", "speak:one two", "stop", "speak:two", "stop"}));

    field->clear();
    // An empty field leaves nothing to speak, so the command goes off in the menu bar, yet the
    // context menu still lists both speech items.
    EXPECT_FALSE(Enabled("SpeechStartSpeaking"));
    std::unique_ptr<QMenu> menu(field->CreateContextMenuTVL());
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Start Speaking")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Stop Speaking")));
}

namespace {

// One key press and the state it meets. The selection, if any, starts at the caret, and passes
// says whether the key may change the text.
struct KeyCase
{
    const char* name;
    bool currency;
    bool number;
    bool allowNegative;
    bool allowDecimal;
    bool allowFirstPlus;
    QString text;
    int caret;
    int selectionLength;
    QString key;
    bool passes;
};

} // namespace

TEST(TextFieldUndoKeysTest, ModesFilterTheKeys)
{
    // Currency mode outranks number mode: with both on, a dot passes although decimals are off,
    // and a minus is refused although negatives are allowed. A sign is judged by the caret
    // position, so it passes at 0 even in front of "-5". In the second dot case the selection
    // covers ".5", and the dot about to be replaced still counts as present.
    const QList<KeyCase> cases = {
        {"digit", false, true, false, false, false, "1", 1, 0, "5", true},
        {"minus refused", false, true, false, false, false, "", 0, 0, "-", false},
        {"plus refused", false, true, false, false, false, "", 0, 0, "+", false},
        {"dot refused", false, true, false, false, false, "1", 1, 0, ".", false},
        {"letter refused", false, true, false, false, false, "", 0, 0, "a", false},
        {"space refused", false, true, false, false, false, "", 0, 0, " ", false},
        {"backspace", false, true, false, false, false, "12", 2, 0, "\b", true},
        {"minus at start", false, true, true, false, false, "-5", 0, 0, "-", true},
        {"minus later", false, true, true, false, false, "5", 1, 0, "-", false},
        {"plus at start", false, true, false, false, true, "5", 0, 0, "+", true},
        {"plus later", false, true, false, false, true, "5", 1, 0, "+", false},
        {"first dot", false, true, false, true, false, "1", 1, 0, ".", true},
        {"second dot", false, true, false, true, false, "1.5", 1, 2, ".", false},
        {"currency dot", true, false, false, false, false, "12", 2, 0, ".", true},
        {"currency second dot", true, false, false, false, false, "1.2", 3, 0, ".", false},
        {"currency minus", true, true, true, false, false, "", 0, 0, "-", false},
        {"currency before number", true, true, false, false, false, "1", 1, 0, ".", true},
        {"plain field", false, false, false, false, false, "", 0, 0, "x", true},
    };
    for (const KeyCase& c : cases) {
        TextFieldUndo field;
        field.CurrencyField = c.currency;
        field.NumberField = c.number;
        field.NumberFieldAllowNegative = c.allowNegative;
        field.NumberFieldAllowDecimal = c.allowDecimal;
        field.NumberFieldAllowFirstPlus = c.allowFirstPlus;
        field.setText(c.text);
        // Setting the text moves the caret to the end, so caret and selection have to be set
        // afterwards.
        field.setCursorPosition(c.caret);
        if (c.selectionLength > 0)
            field.setSelection(c.caret, c.selectionLength);
        const QString before = field.text();
        // The character travels in the event's text with key code 0; Backspace alone gets a real
        // code, which the line edit needs to delete. Whether the key passed is read from the text
        // having changed, so each passing case must be one where the key makes a difference:
        // Backspace turns "12" into "1".
        QKeyEvent press(QEvent::KeyPress, c.key == "\b" ? Qt::Key_Backspace : 0, Qt::NoModifier, c.key);
        QApplication::sendEvent(&field, &press);
        EXPECT_EQ(field.text() != before, c.passes) << c.name;
    }
}

namespace {

class SwallowingField : public TextFieldUndo
{
public:
    bool swallowAll = false;

protected:
    // Returning true means the key has been dealt with and goes no further, so "x" never reaches
    // the text unless the override lets it through.
    bool KeyDown(const QString& key) override { return swallowAll || key == QLatin1String("x"); }
};

} // namespace

TEST(TextFieldUndoKeysTest, EnterRaisesActionAndKeyDownComesFirst)
{
    SwallowingField field;
    field.CaptureEnterKey = true;
    QSignalSpy actions(&field, &TextFieldUndo::Action);
    QSignalSpy returns(&field, &QLineEdit::returnPressed);
    // With capturing on, Enter raises Action in place of the line edit's own returnPressed, so one
    // press must not show up in both spies.
    QTest::keyClick(&field, Qt::Key_Enter);
    QTest::keyClick(&field, Qt::Key_C, Qt::ControlModifier); // code 3, but not Enter
    EXPECT_EQ(actions.size(), 1);
    EXPECT_EQ(returns.size(), 0);
    QTest::keyClicks(&field, QStringLiteral("axb"));
    EXPECT_EQ(field.text(), QStringLiteral("ab"));
    field.swallowAll = true; // KeyDown comes before the capture
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(actions.size(), 1);
}

// Without negatives "-12.7" gives "12": the sign goes and the fraction is cut. With them "-3.7"
// gives "-4", so whole numbers round down, not towards zero. Decimals lose trailing zeros ("2.50"
// to "2.5"), and text after a leading number is dropped. Currency rounds to two places ("3.999" to
// "4.00") and wins when both modes are on, so "7" becomes "7.00". With neither mode the text stays
// as it is.
TEST(TextFieldUndoValidationTest, NumberAndCurrencyTexts)
{
    struct Case
    {
        bool currency;
        bool number;
        bool allowNegative;
        bool allowDecimal;
        bool allowEmpty;
        QString text;
        QString expected;
    };
    const QList<Case> cases = {
        {false, true, false, false, false, "-12.7", "12"},
        {false, true, true, false, false, "-3.7", "-4"},
        {false, true, false, true, false, "2.50", "2.5"},
        {false, true, false, false, false, "12abc", "12"},
        {false, true, false, false, true, "", ""},
        {false, true, false, false, true, "abc", "0"}, // only an empty text stays empty
        {false, true, false, false, false, "", "0"},
        {true, false, false, false, false, "12.5", "12.50"},
        {true, false, false, false, false, "abc", "0.00"},
        {true, false, false, false, false, "3.999", "4.00"},
        {true, true, false, false, false, "7", "7.00"},
        {false, false, false, false, false, "text", "text"},
    };
    for (const Case& c : cases) {
        TextFieldUndo field;
        field.CurrencyField = c.currency;
        field.NumberField = c.number;
        field.NumberFieldAllowNegative = c.allowNegative;
        field.NumberFieldAllowDecimal = c.allowDecimal;
        field.NumberFieldAllowEmpty = c.allowEmpty;
        field.setText(c.text);
        field.ValidateFieldTVL();
        EXPECT_EQ(field.text(), c.expected) << c.text.toStdString();
    }
}

TEST_F(TextFieldUndoTest, LosingTheFocusCollapsesTheSelectionAndValidates)
{
    QSignalSpy lost(field, &TextFieldUndo::FocusLost);
    field->NumberField = true;
    field->setText(QStringLiteral("12"));
    // Selecting one character from position 1 puts the caret at 2. The check for 1 afterwards
    // shows that the selection collapses to its start and not to where the caret was.
    field->setSelection(1, 1);
    const int recorded = int(field->History().size());
    other->setFocus();
    EXPECT_FALSE(field->HasFocus);
    EXPECT_EQ(lost.size(), 1);
    EXPECT_FALSE(field->hasSelectedText());
    EXPECT_EQ(field->cursorPosition(), 1);
    EXPECT_EQ(field->History().size(), recorded); // unchanged text is not set again

    field->setFocus();
    // Here validation does change the text, from "7.9" to "7", and the corrected text enters the
    // history like any other change.
    field->setText(QStringLiteral("7.9"));
    other->setFocus();
    EXPECT_EQ(field->text(), QStringLiteral("7"));
    EXPECT_EQ(field->History().last(), QStringLiteral("7"));
}

TEST_F(TextFieldUndoTest, QuickPressesPairUp)
{
    // Five readings serve five presses, so a press may read the clock once; a second reading would
    // run the list dry. The 20 between 1030 and 1050 is shorter than the 30 that pairs, which
    // shows that a used press is what prevents a pair there. The press at 1200 follows 1080, which
    // is used as well.
    QList<double> ticks = {1000, 1030, 1050, 1080, 1200};
    TextControlSupport::SetTicksForTests([&ticks] { return ticks.takeFirst(); });
    QSignalSpy doubles(field, &TextFieldUndo::DoublePressed);
    for (int i = 0; i < 5; ++i)
        QTest::mousePress(field, Qt::LeftButton, {}, QPoint(5, 5));
    // 1030 pairs with 1000; 1050 cannot pair with a used press; 1080 pairs with 1050.
    EXPECT_EQ(doubles.size(), 2);
}

TEST_F(TextFieldUndoTest, UrlFieldsOpenOnlyWebAndMailLinks)
{
    QList<QUrl> opened;
    TextControlSupport::SetOpenLinkForTests([&opened](const QUrl& url) { opened.append(url); });
    field->URLField = true;
    struct Case
    {
        QString text;
        QString expected; // empty: nothing opens
    };
    const QList<Case> cases = {
        {"support@example.com", "mailto:support@example.com"},
        {"www.example.com/page", "http://www.example.com/page"},
        {"https://example.com/a", "https://example.com/a"},
        {"file:///etc/passwd", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        opened.clear();
        field->setText(c.text);
        QTest::mouseClick(field, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
        if (c.expected.isEmpty())
            EXPECT_TRUE(opened.isEmpty()) << c.text.toStdString();
        else
            EXPECT_EQ(opened, QList<QUrl>{QUrl(c.expected)}) << c.text.toStdString();
        // The blue text belongs to the field's mode and not to its content, so it also holds for
        // texts that open nothing.
        EXPECT_EQ(field->palette().color(QPalette::Text), QColor(0, 0, 255));
    }
    // A plain click edits: it opens nothing.
    opened.clear();
    field->setText(QStringLiteral("example.com"));
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(opened.isEmpty());
}

// A link field Ctrl+clicked on a desktop where no browser can be started:
// the player is told so and given the address.
TEST_F(TextFieldUndoTest, AUrlFieldWithNoBrowserGivesItsAddressInABox)
{
    QStringList messages;
    CoreBasicUI::SetMsgBoxInterceptor([&messages](const QString& text) { messages << text; });
    PathOfOwnPrograms noBrowser;
    ASSERT_TRUE(noBrowser.isValid());
    field->URLField = true;
    field->setText(QStringLiteral("https://example.com/a"));
    QTest::mouseClick(field, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
    // The message need not arrive within the click itself, so the test keeps processing events
    // until it does, for up to five seconds.
    const bool shown = QTest::qWaitFor([&] { return !messages.isEmpty(); }, 5000);
    // The interceptor refers to the local list and has to go before the assertion: a failed ASSERT
    // returns from the test at once and would leave it installed.
    CoreBasicUI::SetMsgBoxInterceptor({});
    ASSERT_TRUE(shown);
    EXPECT_EQ(messages, QStringList {QStringLiteral("No web browser could be opened to show the page.\n\n"
                                                    "Please open this address yourself:\nhttps://example.com/a")});
}

// Matching ignores case, and the search resumes behind the inserted text. "aXa" with "a" replaced
// by "ab" thus ends as "abXab"; looking at the new "ab" again would find its "a" forever. Resuming
// directly behind it also catches neighbours, so "aaaa" becomes "bb".
TEST(TextFieldUndoReplaceTest, ReplacingGoesOnAfterEachReplacement)
{
    TextFieldUndo field;
    field.setText(QStringLiteral("aXa"));
    field.StyleReplaceAll(QStringLiteral("A"), QStringLiteral("ab"));
    EXPECT_EQ(field.text(), QStringLiteral("abXab"));
    field.setText(QStringLiteral("aaaa")); // adjacent matches
    field.StyleReplaceAll(QStringLiteral("aa"), QStringLiteral("b"));
    EXPECT_EQ(field.text(), QStringLiteral("bb"));
    field.setText(QStringLiteral("abXab"));
    field.StyleReplaceAll(QString(), QStringLiteral("z")); // would never end
    EXPECT_EQ(field.text(), QStringLiteral("abXab"));
    // The single replacement takes the first match and stops, leaving the second "ab" in place.
    field.StyleReplace(QStringLiteral("AB"), QStringLiteral("c"));
    EXPECT_EQ(field.text(), QStringLiteral("cXab"));
    field.setReadOnly(true);
    field.StyleReplaceAll(QStringLiteral("x"), QStringLiteral("y"));
    EXPECT_EQ(field.text(), QStringLiteral("cXab"));

    field.setReadOnly(false);
    field.AllowFocusRing = false;
    // Switching to password mode must leave the other settings as they were, so the focus ring is
    // turned off beforehand to show that it is not put back to a default.
    field.SetPassword(true);
    EXPECT_TRUE(field.Password());
    EXPECT_FALSE(field.AllowFocusRing);
    EXPECT_FALSE(field.isReadOnly());
}
