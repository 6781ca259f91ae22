/*
 * Exercises a text area through keys, mouse, menus, clipboard and changes of focus, as well as by
 * direct calls. The fixture puts the area into an active window with a menu bar and a second
 * control, because menu states and focus need them; tests of text rules alone use a bare area.
 * Undo has two forms here: a multi-line area relies on its document, while a single-line one holds
 * a snapshot of its own. Validation runs when the focus is lost, so several tests move the focus
 * and then read the text.
 */
#include "ControlsTestSupport.h"
#include "MenuWindowTestSupport.h"
#include "app/MenuAccessors.h"
#include "controls/TextAreaUndo.h"
#include "controls/TextControlSupport.h"
#include "ui/MenuModel.h"
#include "ui/WindowTVL.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// An area in a shown, active window with the program's menu bar model.
class TextAreaUndoTest : public MenuWindowTest
{
protected:
    void SetUp() override
    {
        // The base comes first because Place needs its window, and the focus comes last because
        // the area has to be in that window to take it.
        MenuWindowTest::SetUp();
        area = new TextAreaUndo;
        Place(area, QSize(400, 300));
        area->setFocus();
    }
    void TearDown() override
    {
        MenuWindowTest::TearDown();
        // The tick source is not part of the fixture. Left in place, it would go on to the next
        // test with a reference to a local list of this one.
        TextControlSupport::SetTicksForTests(nullptr);
    }
    // The anchor goes to the start and the caret to the end of the selection, which matters to
    // tests that check where the caret lands when it collapses.
    void Select(int start, int length)
    {
        QTextCursor cursor = area->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        // textCursor() returns a copy, so the selection takes effect only when the cursor is
        // handed back.
        area->setTextCursor(cursor);
    }

    TextAreaUndo* area = nullptr;
};

} // namespace

TEST_F(TextAreaUndoTest, MultiLineAreasUndoWithTheirDocument)
{
    ASSERT_TRUE(area->HasOpened());
    EXPECT_FALSE(Enabled("EditUndo"));
    EXPECT_TRUE(Enabled("EditFind"));
    QTest::keyClicks(area, QStringLiteral("hello"));
    EXPECT_TRUE(Enabled("EditUndo"));
    // Qt joins letters typed in a row into one undo step, so a single undo removes all of "hello".
    EXPECT_TRUE(Trigger("EditUndo"));
    EXPECT_TRUE(area->Text().isEmpty());
    EXPECT_FALSE(Enabled("EditUndo"));

    QTest::keyClicks(area, QStringLiteral("again"));
    // The key has to reach the same history as the menu command.
    QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(area->Text().isEmpty());

    QTest::keyClicks(area, QStringLiteral("kept"));
    area->setReadOnly(true);
    EXPECT_FALSE(Enabled("EditUndo"));
    EXPECT_FALSE(Enabled("EditFind"));
    // Calling the action directly goes past the disabled menu item, so the action itself has to
    // refuse on a read-only area.
    area->_EditUndo_Action();
    EXPECT_EQ(area->Text(), QStringLiteral("kept"));
    // A multi-line area keeps no snapshots of its own.
    area->ResetHistory();
    EXPECT_TRUE(area->UndoString().isEmpty());
}

TEST_F(TextAreaUndoTest, SingleLineAreasKeepOneSnapshotAndTakeNoLineEnds)
{
    TextAreaUndo single;
    single.SetMultiLine(false);
    single.SetAllowStyledText(false);
    single.SetText(QStringLiteral("one"));
    // Opening takes the first snapshot, so the line mode and the text have to be set before it.
    single.EnsureOpened();
    EXPECT_EQ(single.UndoString(), QStringList{QStringLiteral("one")});
    // The three lists run side by side with one entry for each snapshot. With styled text off the
    // second entry is empty, and "-1" stands for a paragraph with no alignment of its own.
    EXPECT_EQ(single.UndoStringBinary(), QStringList{QString()});
    EXPECT_EQ(single.UndoStringParagraphAlignments(), QStringList{QStringLiteral("-1")});
    EXPECT_EQ(single.LastText(), QStringLiteral("one"));

    QStringList events;
    QObject::connect(&single, &TextAreaUndo::Action, [&events] { events << "action"; });
    QObject::connect(&single, &TextAreaUndo::TextChanged, [&events] { events << "changed"; });
    single.SetText(QStringLiteral("two"));
    // A text set by code leaves nothing to undo, so the action below must not bring "one" back.
    EXPECT_FALSE(single.CanUndo());
    single._EditUndo_Action();
    EXPECT_EQ(single.Text(), QStringLiteral("two"));

    events.clear();
    QTest::keyClick(&single, Qt::Key_Return);
    // Return raises the action and nothing else: no line end goes in, and no change is reported.
    EXPECT_EQ(events, QStringList{"action"});
    EXPECT_EQ(single.Text(), QStringLiteral("two"));

    // A line end that arrives with the text counts as Return and is cut off, in any of the three
    // forms. The caret ends up behind the 5 letters of "three".
    for (const QString& ending : {QStringLiteral("\r\n"), QStringLiteral("\r"), QStringLiteral("\n")}) {
        events.clear();
        single.SetText(QStringLiteral("three") + ending);
        EXPECT_EQ(single.Text(), QStringLiteral("three"));
        EXPECT_EQ(single.textCursor().position(), 5);
        EXPECT_TRUE(events.contains("action"));
        // Setting the text can report more than one change, so the action is compared with the
        // last of them, which has to come after it.
        EXPECT_LT(events.indexOf("action"), events.lastIndexOf("changed"));
    }
}

TEST_F(TextAreaUndoTest, EditCommandsWorkFromTheMenu)
{
    area->SetText(QStringLiteral("alpha beta"));
    // The clipboard is shared by the whole program, so text left by another test could otherwise
    // enable Paste.
    QApplication::clipboard()->clear();
    EXPECT_FALSE(Enabled("EditPaste")); // nothing to paste
    EXPECT_FALSE(Enabled("EditCopy")); // nothing selected
    EXPECT_FALSE(Enabled("EditCut"));
    Select(0, 5);
    area->setReadOnly(true);
    // Cut would change the text and is refused on a read-only area, while Copy only reads it and
    // stays available.
    EXPECT_FALSE(Enabled("EditCut"));
    EXPECT_TRUE(Enabled("EditCopy"));
    area->setReadOnly(false);
    EXPECT_TRUE(Trigger("EditCopy"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("alpha"));
    EXPECT_TRUE(Enabled("EditPaste"));
    EXPECT_TRUE(Trigger("EditCut"));
    EXPECT_EQ(area->Text(), QStringLiteral(" beta"));
    // The caret is moved first so that the pasted word is appended; after the cut it stood at the
    // start.
    area->moveCursor(QTextCursor::End);
    EXPECT_TRUE(Trigger("EditPaste"));
    EXPECT_EQ(area->Text(), QStringLiteral(" betaalpha"));
    Select(0, 1);
    EXPECT_TRUE(Trigger("EditClear"));
    EXPECT_EQ(area->Text(), QStringLiteral("betaalpha"));
    EXPECT_TRUE(Trigger("EditSelectAll"));
    // Select All is off when everything is selected already, and below also when there is no text
    // to select.
    EXPECT_FALSE(Enabled("EditSelectAll"));
    area->clear();
    EXPECT_FALSE(Enabled("EditSelectAll"));
    EXPECT_FALSE(Enabled("SpeechStartSpeaking"));
    // Stopping stays available with an empty area, whereas starting needs some text.
    EXPECT_TRUE(Enabled("SpeechStopSpeaking"));
}

TEST_F(TextAreaUndoTest, CommandsChosenFromRealMenusActOnTheSelection)
{
    // With this on, validation would turn "1234.5" into "1234.50", so an unchanged text shows that
    // none took place.
    area->CurrencyField = true;
    area->SetText(QStringLiteral("1234.5"));
    // The spies are made after the area got its focus, so that first event is not counted.
    QSignalSpy lost(area, &TextAreaUndo::FocusLost);
    QSignalSpy received(area, &TextAreaUndo::FocusReceived);

    // Opening the context menu neither drops the selection nor validates.
    Select(2, 2);
    QMenu* menu = OpenContextMenu(area->viewport());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(area->SelectedText(), QStringLiteral("34"));
    EXPECT_EQ(area->Text(), QStringLiteral("1234.5"));
    ASSERT_TRUE(ChooseFromMenu(menu, QStringLiteral("Cut")));
    EXPECT_EQ(area->Text(), QStringLiteral("12.5"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("34"));

    // The same from the menu bar, also when the keyboard gives it the focus.
    for (const auto way : {MenuBarWay::Mouse, MenuBarWay::AltLetter, MenuBarWay::AltThenLetter}) {
        // The previous round cut the "9" away, so text and selection are set up again for each
        // way.
        area->SetText(QStringLiteral("92.5"));
        Select(0, 1);
        ASSERT_TRUE(ChooseFromMenuBar({QStringLiteral("Edit"), QStringLiteral("Cut")}, way)) << WayName(way);
        EXPECT_EQ(area->Text(), QStringLiteral("2.5")) << WayName(way);
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("9")) << WayName(way);
        EXPECT_EQ(QApplication::focusWidget(), area) << WayName(way);
    }
    // A menu takes the keyboard for a while, but the area must treat the focus as its own
    // throughout, or the selection would collapse before Cut could use it.
    EXPECT_TRUE(area->HasFocus);
    EXPECT_TRUE(lost.isEmpty());
    EXPECT_TRUE(received.isEmpty());

    // A real loss of the focus validates and is raised once, also when the menu bar
    // took the keyboard (Alt) and a click then gives the focus to another control.
    Select(0, 1);
    PressAndReleaseAlt();
    // Alt alone only moves the keyboard to the menu bar, which is not yet a loss.
    EXPECT_TRUE(lost.isEmpty());
    QTest::mouseClick(other, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), other);
    EXPECT_FALSE(area->HasFocus);
    EXPECT_FALSE(area->textCursor().hasSelection());
    // The "2.5" left by the last round is validated only now, and the single event shows that Alt
    // and the click together count as one loss.
    EXPECT_EQ(area->Text(), QStringLiteral("2.50"));
    EXPECT_EQ(lost.size(), 1);
}

TEST(TextAreaUndoMenuTest, MenuActionNamesIgnoreCase)
{
    TextAreaUndo area;
    area.SetText(QStringLiteral("abc"));
    area.HandleMenuAction(QStringLiteral("select all"));
    EXPECT_EQ(area.SelectedText(), QStringLiteral("abc"));
    // This removes the text selected by the call before, so the order of the two matters.
    area.HandleMenuAction(QStringLiteral("DELETE"));
    EXPECT_TRUE(area.Text().isEmpty());
}

TEST_F(TextAreaUndoTest, FindSearchesWrapsAndBeepsWhenNothingMatches)
{
    area->SetText(QStringLiteral("one two one two"));
    // The search starts from the caret, so it has to be at the start for the first match to be the
    // one at 4. The other "two" is at 12.
    area->moveCursor(QTextCursor::Start);
    EXPECT_TRUE(Trigger("EditFind"));
    TextFieldUndo* find = area->FindFieldTVL();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    EXPECT_TRUE(find->hasFocus());
    QTest::keyClicks(find, QStringLiteral("two"));
    QTest::keyClick(find, Qt::Key_Return);
    EXPECT_EQ(area->textCursor().selectionStart(), 4);
    EXPECT_TRUE(Trigger("FindNext"));
    EXPECT_EQ(area->textCursor().selectionStart(), 12);
    EXPECT_TRUE(Trigger("FindNext")); // wraps to the start
    EXPECT_EQ(area->textCursor().selectionStart(), 4);
    EXPECT_TRUE(Trigger("FindPrevious")); // wraps to the end
    EXPECT_EQ(area->textCursor().selectionStart(), 12);

    find->setText(QStringLiteral("three"));
    EXPECT_FALSE(area->FindTVL(true));
    // A search without a match must leave the selection where it was.
    EXPECT_EQ(area->textCursor().selectionStart(), 12);
}

TEST_F(TextAreaUndoTest, QuickPressesPairUp)
{
    QList<double> ticks = {1000, 1060, 1070, 1200, 1261};
    // Each reading uses up one entry, so the area may ask for the time only once per press: five
    // presses, five values.
    TextControlSupport::SetTicksForTests([&ticks] { return ticks.takeFirst(); });
    QSignalSpy doubles(area, &TextAreaUndo::DoubleClick);
    for (int i = 0; i < 5; ++i)
        QTest::mousePress(area->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    // 1060 pairs with 1000 (60 ticks); 1070 follows a pair; 1261 is 61 after 1200.
    EXPECT_EQ(doubles.size(), 1);
}

TEST_F(TextAreaUndoTest, LosingTheFocusCollapsesUnlessKeptAndValidates)
{
    area->SetText(QStringLiteral("0123456789"));
    Select(2, 5);
    other->setFocus();
    EXPECT_FALSE(area->HasFocus);
    EXPECT_FALSE(area->textCursor().hasSelection());
    // The caret stood at 7, so 2 shows that the selection collapses to its start and not to the
    // caret.
    EXPECT_EQ(area->textCursor().position(), 2);

    area->setFocus();
    // The focus is taken back first, so that the next loss is a real one with the new setting in
    // force.
    area->SetKeepSelectionOnLosingFocus(true);
    Select(2, 5);
    other->setFocus();
    EXPECT_EQ(area->SelectedText(), QStringLiteral("23456"));

    area->setFocus();
    area->CurrencyField = true;
    area->SetText(QStringLiteral("12.5"));
    other->setFocus();
    EXPECT_EQ(area->Text(), QStringLiteral("12.50"));
}

TEST(TextAreaUndoValidationTest, NumberAndCurrencyTexts)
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
        bool changes;
    };
    // Whole numbers go down to the next one below: with negatives allowed, -3.7 becomes -4;
    // without them the sign is lost first, and 3.7 becomes 3. Currency rounds to two decimals, so
    // 3.999 gives 4.00. In the last case both modes are on and currency wins.
    const QList<Case> cases = {
        {true, false, false, false, false, "12.5", "12.50", true},
        {true, false, false, false, false, "letters", "0.00", true},
        {true, false, false, false, false, "3.999", "4.00", true},
        {true, false, false, false, false, "7.00", "7.00", false},
        {false, true, false, false, false, "-3.7", "3", true},
        {false, true, false, false, false, "12ab", "12", true},
        {false, true, true, false, false, "-3.7", "-4", true},
        {false, true, false, true, false, "2.50", "2.5", true},
        {false, true, false, true, false, "1.005", "1", true}, // two decimals at most: 1.00
        {false, true, false, false, true, "", "", false},
        {false, true, false, false, true, "abc", "0", true}, // only an empty text stays empty
        {true, true, false, false, false, "5", "5.00", true},
    };
    for (const Case& c : cases) {
        TextAreaUndo area;
        area.CurrencyField = c.currency;
        area.NumberField = c.number;
        area.NumberFieldAllowNegative = c.allowNegative;
        area.NumberFieldAllowDecimal = c.allowDecimal;
        area.NumberFieldAllowEmpty = c.allowEmpty;
        area.SetText(c.text);
        // The spy starts after SetText, so it counts only what validation does. A text already in
        // its final form, such as "7.00", must not report a change.
        QSignalSpy changed(&area, &TextAreaUndo::TextChanged);
        area.ValidateFieldTVL();
        EXPECT_EQ(area.Text(), c.expected) << c.text.toStdString();
        EXPECT_EQ(!changed.isEmpty(), c.changes) << c.text.toStdString();
    }
}

TEST(TextAreaUndoKeysTest, ModesFilterTheKeys)
{
    struct Case
    {
        const char* name;
        bool currency;
        bool number;
        bool allowNegative;
        bool allowDecimal;
        QString text;
        // The caret matters as well as the text: a minus passes before the "1" at 0 but not behind
        // it at 1.
        int caret;
        QString key;
        bool passes;
    };
    const QList<Case> cases = {
        {"currency digit", true, false, false, false, "1", 1, "2", true},
        {"currency first dot", true, false, false, false, "1", 1, ".", true},
        {"currency second dot", true, false, false, false, "1.2", 3, ".", false},
        {"currency minus", true, false, false, false, "", 0, "-", false},
        {"currency comma", true, false, false, false, "1", 1, ",", false},
        {"currency letter", true, false, false, false, "1", 1, "a", false},
        {"number minus at start", false, true, true, false, "1", 0, "-", true},
        {"number minus later", false, true, true, false, "1", 1, "-", false},
        {"number minus not allowed", false, true, false, false, "", 0, "-", false},
        {"number dot allowed", false, true, false, true, "1", 1, ".", true},
        {"number dot refused", false, true, false, false, "1", 1, ".", false},
    };
    for (const Case& c : cases) {
        TextAreaUndo area;
        area.CurrencyField = c.currency;
        area.NumberField = c.number;
        area.NumberFieldAllowNegative = c.allowNegative;
        area.NumberFieldAllowDecimal = c.allowDecimal;
        area.SetText(c.text);
        QTextCursor cursor = area.textCursor();
        cursor.setPosition(c.caret);
        area.setTextCursor(cursor);
        // The key code is 0, so only the text of the event tells the filter what was typed.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, c.key);
        // The event goes straight to the area, which therefore needs neither a window nor the
        // focus.
        QApplication::sendEvent(&area, &press);
        EXPECT_EQ(area.Text() != c.text, c.passes) << c.name;
    }
    TextAreaUndo area;
    area.NumberField = true;
    area.SetText(QStringLiteral("12"));
    area.moveCursor(QTextCursor::End);
    // Backspace types none of the allowed characters, but editing keys have to get through the
    // filter all the same.
    QTest::keyClick(&area, Qt::Key_Backspace);
    EXPECT_EQ(area.Text(), QStringLiteral("1"));
}

TEST(TextAreaUndoStylesTest, ReplacingKeepsTheStyleAroundIt)
{
    TextAreaUndo area;
    area.setHtml(QStringLiteral("<p><b>bold</b> cat <i>italic</i></p>"));
    // The search ignores case, so "CAT" finds "cat". The new word is as long as the old one, which
    // keeps "italic" at 9 to 15.
    area.StyleReplace(QStringLiteral("CAT"), QStringLiteral("dog"));
    EXPECT_EQ(area.Text(), QStringLiteral("bold dog italic"));
    QTextCursor cursor = area.textCursor();
    cursor.setPosition(0);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    area.setTextCursor(cursor);
    EXPECT_TRUE(area.SelBold());
    cursor.setPosition(9);
    cursor.setPosition(15, QTextCursor::KeepAnchor);
    area.setTextCursor(cursor);
    EXPECT_TRUE(area.SelItalic());
    EXPECT_FALSE(area.SelBold());

    // With no selection the style getters answer nothing, and setters do nothing.
    cursor.setPosition(2);
    area.setTextCursor(cursor);
    EXPECT_FALSE(area.SelBold());
    EXPECT_EQ(area.SelAlignment(), TextAreaUndo::AlignLeft);
    area.SetSelUnderline(true);
    // Selecting the whole text afterwards would reveal an underline that the call without a
    // selection had left anywhere.
    cursor.setPosition(0);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    area.setTextCursor(cursor);
    EXPECT_FALSE(area.SelUnderline());

    area.SetText(QStringLiteral("a-a"));
    // The new text contains the searched one, so the search has to go on behind each insertion;
    // otherwise it would keep finding its own result.
    area.StyleReplaceAll(QStringLiteral("a"), QStringLiteral("aa"));
    EXPECT_EQ(area.Text(), QStringLiteral("aa-aa"));
    area.StyleReplaceAll(QString(), QStringLiteral("x")); // would never end
    area.StyleReplace(QStringLiteral("zzz"), QStringLiteral("x"));
    area.setReadOnly(true);
    // The text holds an "a" to find, so it stays the same only because the area is read-only.
    area.StyleReplaceAll(QStringLiteral("a"), QStringLiteral("b"));
    EXPECT_EQ(area.Text(), QStringLiteral("aa-aa"));
}

TEST(TextAreaUndoStylesTest, ParagraphAlignmentsReadAndWriteAsCodes)
{
    TextAreaUndo area;
    area.setHtml(QStringLiteral("<p align=left>l</p><p align=center>c</p><p>d</p><p align=right>r</p>"));
    // The codes are 0 for left, 1 for centre and 2 for right. A paragraph with no alignment of its
    // own gives -1, which is kept apart from an explicit left.
    EXPECT_EQ(area.ParaghraphAlignments(), QList<qint64>({0, 1, -1, 2}));

    area.SetText(QStringLiteral("one\ntwo\nthree"));
    // A list shorter than the text leaves the remaining paragraphs as they were.
    area.SetParaghraphAlignments({2});
    EXPECT_EQ(area.ParaghraphAlignments(), QList<qint64>({2, -1, -1}));
    // 7 is not a code, so the first paragraph keeps its 2, and the two values beyond the third
    // paragraph are ignored.
    area.SetParaghraphAlignments({7, 1, 0, 2, 2});
    EXPECT_EQ(area.ParaghraphAlignments(), QList<qint64>({2, 1, 0}));
}

TEST(TextAreaUndoSelectionTest, SavedSelectionsComeBackWithinTheText)
{
    TextAreaUndo area;
    area.SetText(QStringLiteral("0123456789"));
    area.RestoreSelectionTVL(); // nothing saved yet: caret at 0
    EXPECT_EQ(area.textCursor().position(), 0);
    EXPECT_FALSE(area.textCursor().hasSelection());

    QTextCursor cursor = area.textCursor();
    cursor.setPosition(6);
    cursor.setPosition(9, QTextCursor::KeepAnchor);
    area.setTextCursor(cursor);
    area.SaveSelectionTVL();
    EXPECT_EQ(area.SavedSelStart, 6);
    EXPECT_EQ(area.SavedSelLength, 3);
    area.SetText(QStringLiteral("01234567"));
    area.RestoreSelectionTVL();
    // The saved range would run from 6 to 9, but the text now ends at 8, so two of the three
    // characters are selected.
    EXPECT_EQ(area.SelectedText(), QStringLiteral("67"));
    area.SetText(QStringLiteral("012"));
    area.RestoreSelectionTVL();
    // The saved start of 6 is past the end of the text, so the caret stops at 3 and nothing is
    // left to select.
    EXPECT_EQ(area.textCursor().position(), 3);
    EXPECT_FALSE(area.textCursor().hasSelection());
}
