/*
 * Tests a date field that shows a date as year, month and day segments, one of which can be
 * current and selected while the field has the focus. The fixture puts the field in a window
 * beside a second control and feeds it a locale pattern that tests can swap. Keys, clicks and menu
 * commands then go in, and the tests read back the date, the text with its selection and the
 * DateChanged signals. Segments are numbered 1 for year, 2 for month and 3 for day whatever their
 * order on display, with 0 for no current segment. SelectSegmentAt, by contrast, takes a position
 * in the text.
 */
#include "ControlsTestSupport.h"
#include "MenuWindowTestSupport.h"

#include "app/MenuAccessors.h"
#include "controls/DateFieldTVL.h"
#include "ui/MenuModel.h"
#include "ui/WindowTVL.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Has a time of day that is not midnight, so a test can tell whether an edit of the date keeps the
// time.
const QDateTime kMarch5(QDate(2024, 3, 5), QTime(10, 20, 30), Qt::LocalTime);

// The text with the selection in brackets, or a caret "|".
QString Marked(const QLineEdit& field)
{
    QString text = field.text();
    if (!field.hasSelectedText())
        return text.insert(field.cursorPosition(), '|');
    const int start = field.selectionStart();
    // The closing bracket goes in first, because the opening one would shift every later position
    // by one. With start 3 and length 2, "03/05/2024" becomes "03/05]/2024" and then
    // "03/[05]/2024".
    return text.insert(start + int(field.selectedText().size()), ']').insert(start, '[');
}

// A date field in a shown, active window with the program's menu model, a
// second control to take the focus, and the locale pattern "M/d/yy".
class DateFieldTest : public MenuWindowTest
{
protected:
    // Installs the pattern before the field exists, then gives the focus to the other control
    // before setting the date. Tests thus begin with an unfocused field that shows kMarch5 and has
    // no current segment.
    void SetUp() override
    {
        DateFieldTVL::SetDatePatternForTests([this] { return pattern; });
        MenuWindowTest::SetUp();
        field = new DateFieldTVL;
        Place(field);
        other->setFocus();
        field->SetCurrentDate(kMarch5);
    }
    void TearDown() override
    {
        MenuWindowTest::TearDown();
        // The function set in SetUp reads this fixture's pattern, so it must not stay installed
        // once the fixture is gone.
        DateFieldTVL::SetDatePatternForTests(nullptr);
    }
    // Sends the key straight to the field, whether or not it has the focus.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(field, key, modifiers);
    }
    void Keys(const QString& keys) { QTest::keyClicks(field, keys); }

    // Read through the function at the time of each call, so assigning here is enough to change
    // it. An empty optional plays a system without a locale pattern.
    std::optional<QString> pattern = QStringLiteral("M/d/yy");
    DateFieldTVL* field = nullptr;
};

} // namespace

TEST_F(DateFieldTest, TextAndSegmentsFollowTheLocalePattern)
{
    struct Case {
        std::optional<QString> pattern;
        QDate date;
        QString text;
        QList<int> yearMonthDay; // start and length of the year, month and day
    };
    const QDate march5(2024, 3, 5);
    // The pattern decides order and separator, not the digit count: "yy. M. d." gives
    // "2024.03.05", without its spaces and last dot. A pattern with a month name falls back to
    // slashes, and "M/d" gets the year added at the end. Without any pattern the parts are not
    // padded, as in "3/5/2024". Year 987 is padded to 0987, while 12345 keeps five digits and
    // makes its segment 5 long.
    const Case cases[] = {
        {"M/d/yy", march5, "03/05/2024", {6, 4, 0, 2, 3, 2}},
        {"dd.MM.y", march5, "05.03.2024", {6, 4, 3, 2, 0, 2}},
        {"y-MM-dd", march5, "2024-03-05", {0, 4, 5, 2, 8, 2}},
        {"yy. M. d.", march5, "2024.03.05", {0, 4, 5, 2, 8, 2}},
        {"d MMMM y", march5, "05/03/2024", {6, 4, 3, 2, 0, 2}},
        {"M/d", march5, "03/05/2024", {6, 4, 0, 2, 3, 2}},
        {"d, M: y", march5, "05:03:2024", {6, 4, 3, 2, 0, 2}},
        {std::nullopt, march5, "3/5/2024", {4, 4, 0, 1, 2, 1}},
        {"M/d/yy", QDate(987, 3, 5), "03/05/0987", {6, 4, 0, 2, 3, 2}},
        {"d.M.y", QDate(12345, 3, 5), "05.03.12345", {6, 5, 3, 2, 0, 2}},
    };
    for (const Case& c : cases) {
        pattern = c.pattern;
        // Set again after each change of pattern, so that the text is built with the new one.
        field->SetCurrentDate(QDateTime(c.date, QTime(10, 0)));
        const QString what = c.pattern.value_or(QStringLiteral("(no locale)"));
        EXPECT_EQ(field->text(), c.text) << what.toStdString();
        const QList<int> positions{field->SegmentStart(1), field->SegmentLength(1), field->SegmentStart(2),
                                   field->SegmentLength(2), field->SegmentStart(3), field->SegmentLength(3)};
        EXPECT_EQ(positions, c.yearMonthDay) << what.toStdString();
    }
}

TEST_F(DateFieldTest, FocusCaretsAndClicksChooseTheSegment)
{
    // Expected to stay empty: the field handles gaining the focus without raising this signal of
    // its base class.
    QSignalSpy windowHears(field, &TextFieldUndo::FocusReceived);
    field->setFocus();
    // Taking the focus selects the first segment on display, which is the month in this pattern.
    EXPECT_EQ(Marked(*field), QStringLiteral("[03]/05/2024"));
    EXPECT_TRUE(windowHears.isEmpty());

    // Every caret position falls in one segment, both ends included.
    const QString expected[] = {"[03]/05/2024", "[03]/05/2024", "[03]/05/2024", "03/[05]/2024", "03/[05]/2024",
                                "03/[05]/2024", "03/05/[2024]", "03/05/[2024]", "03/05/[2024]", "03/05/[2024]",
                                "03/05/[2024]"};
    // The text has 10 characters and so 11 caret positions. A position beside a separator goes to
    // the segment it touches: 2 is still the month, 3 already the day.
    for (int caret = 0; caret <= 10; ++caret) {
        field->setCursorPosition(caret);
        EXPECT_EQ(Marked(*field), expected[caret]) << caret;
    }

    // A click selects the segment under it; the click itself places no caret.
    const auto xOf = [&](int position) {
        for (int x = 0; x < field->width(); ++x)
            if (field->cursorPositionAt(QPoint(x, field->height() / 2)) == position)
                return x;
        return -1;
    };
    field->clearFocus();
    EXPECT_EQ(Marked(*field), QStringLiteral("|03/05/2024"));
    // Losing the focus drops both the selection and the current segment.
    EXPECT_EQ(field->CurrentSegment(), 0);
    // Position 4 lies between the two digits of the day, and 9 further down within the year.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(xOf(4), field->height() / 2));
    EXPECT_TRUE(field->HasFocus);
    EXPECT_EQ(Marked(*field), QStringLiteral("03/[05]/2024"));
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(xOf(9), field->height() / 2));
    EXPECT_EQ(Marked(*field), QStringLiteral("03/05/[2024]"));
}

TEST_F(DateFieldTest, TypedDigitsShiftIntoTheSegment)
{
    struct Case {
        const char* what;
        QDate start;
        int segment;
        QString keys;
        QDate expected;
    };
    // A typed digit is put after the segment's digits and the first digit drops out. If the result
    // is too large, the new digit stands alone, and a 0 then counts as 1. For day 15 and keys
    // "05", 0 makes 50, which is too large, so the day becomes 01; 5 then makes 15 again. A new
    // month or year also lowers a day it does not have, as 31 March becomes 30 April.
    const Case cases[] = {
        {"month 03 of 31 March, 4: April, day lowered", {2024, 3, 31}, 2, "4", {2024, 4, 30}},
        {"month 05, 0: 50 too large, 0 taken as 1", {2024, 5, 5}, 2, "0", {2024, 1, 5}},
        {"month 01, 2: 12", {2024, 1, 5}, 2, "2", {2024, 12, 5}},
        {"day 15 of 30 days, 7: 57 too large", {2024, 4, 15}, 3, "7", {2024, 4, 7}},
        {"day 15, 0 then 5", {2024, 4, 15}, 3, "05", {2024, 4, 15}},
        {"day 02, 9: 29 of a leap February", {2024, 2, 2}, 3, "9", {2024, 2, 29}},
        {"day 03 of March, 1: the 31st", {2024, 3, 3}, 3, "1", {2024, 3, 31}},
        {"day 03 of April, 1: no 31 April, so the 1st", {2024, 4, 3}, 3, "1", {2024, 4, 1}},
        {"day 01 of April, 3: the 13th", {2024, 4, 1}, 3, "3", {2024, 4, 13}},
        {"year 29 February 2024, 1 9 9 9", {2024, 2, 29}, 1, "1999", {1999, 2, 28}},
        {"year 2000, 0: taken as 1", {2000, 6, 1}, 1, "0", {1, 6, 1}},
        {"letters and punctuation change nothing", {2024, 3, 5}, 3, "a-. ", {2024, 3, 5}},
    };
    field->setFocus();
    QSignalSpy windowHearsText(field, &TextFieldUndo::TextChanged);
    for (const Case& c : cases) {
        field->SetCurrentDate(QDateTime(c.start, QTime(10, 20, 30)));
        field->SelectSegmentAt(field->SegmentStart(c.segment));
        // Created after the date is set, so that it counts only what the keys raise.
        QSignalSpy changed(field, &DateFieldTVL::DateChanged);
        Keys(c.keys);
        EXPECT_EQ(field->GetCurrentDate().date(), c.expected) << c.what;
        EXPECT_EQ(field->GetCurrentDate().time(), QTime(10, 20, 30)) << c.what;
        EXPECT_EQ(field->CurrentSegment(), c.segment) << c.what;
        EXPECT_EQ(field->selectedText().size(), field->SegmentLength(c.segment)) << c.what;
        qsizetype digits = 0;
        for (const QChar ch : c.keys)
            digits += ch.isDigit() ? 1 : 0;
        // One signal for each digit, even if the date ends where it began: "05" on the 15th counts
        // two. Other characters count none.
        EXPECT_EQ(changed.size(), digits) << c.what;
    }
    // Year 2024 keys 1 9 9 9 go through 241, 2419, 4199 and 1999 (28 February 241 first).
    field->SetCurrentDate(QDateTime(QDate(2024, 2, 29), QTime(10, 0)));
    field->SelectSegmentAt(field->SegmentStart(1));
    QStringList texts;
    for (const QString key : {"1", "9", "9", "9"}) {
        Keys(key);
        texts << field->text();
    }
    EXPECT_EQ(texts.join(' '), QStringLiteral("02/28/0241 02/28/2419 02/28/4199 02/28/1999"));
    EXPECT_TRUE(windowHearsText.isEmpty()); // the field keeps its text changes to itself

    // DateChanged comes after the display shows the new date.
    field->SelectSegmentAt(0);
    QString shownAtChange;
    QObject::connect(field, &DateFieldTVL::DateChanged, [&] { shownAtChange = Marked(*field); });
    // Month 02 with a 4 would be 24, so it becomes 04. The handler must already see the new month,
    // selected.
    Keys(QStringLiteral("4"));
    EXPECT_EQ(shownAtChange, QStringLiteral("[04]/28/1999"));
}

TEST_F(DateFieldTest, ArrowsTabAndBackspace)
{
    field->setFocus();
    Key(Qt::Key_Right);
    EXPECT_EQ(Marked(*field), QStringLiteral("03/[05]/2024"));
    // Within the field Tab moves from segment to segment, as Right does; only at the last one does
    // it leave the field.
    Key(Qt::Key_Tab);
    EXPECT_EQ(Marked(*field), QStringLiteral("03/05/[2024]"));
    Key(Qt::Key_Right); // at the last segment: swallowed
    EXPECT_EQ(Marked(*field), QStringLiteral("03/05/[2024]"));
    EXPECT_TRUE(field->hasFocus());
    Key(Qt::Key_Left);
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Marked(*field), QStringLiteral("[03]/05/2024"));
    Key(Qt::Key_Left); // at the first segment: swallowed
    EXPECT_EQ(Marked(*field), QStringLiteral("[03]/05/2024"));
    Key(Qt::Key_Backtab, Qt::ShiftModifier); // Shift-Tab at the first segment moves the focus back
    EXPECT_FALSE(field->hasFocus());

    field->setFocus();
    field->SelectSegmentAt(9);
    Key(Qt::Key_Tab); // Tab at the last segment moves the focus on
    EXPECT_FALSE(field->hasFocus());

    // Backspace and Delete empty the field and raise DateChanged each time; an empty
    // field declines Tab and swallows digits.
    field->setFocus();
    QSignalSpy changed(field, &DateFieldTVL::DateChanged);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QString());
    EXPECT_FALSE(field->GetCurrentDate().isValid());
    Key(Qt::Key_Delete);
    // The second signal comes from Delete on a field that was already empty.
    EXPECT_EQ(changed.size(), 2);
    Keys(QStringLiteral("7"));
    EXPECT_EQ(field->text(), QString());
    // With no date there is nothing to step, so Up must not make one up.
    Key(Qt::Key_Up);
    EXPECT_FALSE(field->GetCurrentDate().isValid());
    Key(Qt::Key_Tab);
    EXPECT_FALSE(field->hasFocus());

    // A date given to a focused empty field that had no current segment: any key
    // only shows it again.
    field->SetCurrentDate(kMarch5); // without the focus: no current segment
    // Emptied before it gets the focus, so that gaining the focus finds no segment to make
    // current. The date set afterwards does not choose one either.
    field->SetCurrentDate(QDateTime());
    field->setFocus();
    field->SetCurrentDate(kMarch5);
    EXPECT_EQ(field->CurrentSegment(), 0);
    // Each key would normally move, step or type. Here neither the date nor the missing segment
    // may change.
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Right, Qt::Key_Up, Qt::Key_7}) {
        Key(key);
        EXPECT_EQ(field->CurrentSegment(), 0) << key;
        EXPECT_EQ(field->GetCurrentDate(), kMarch5) << key;
    }
}

TEST_F(DateFieldTest, UpAndDownStepTheCurrentSegment)
{
    field->setFocus();
    field->SetCurrentDate(QDateTime(QDate(2024, 3, 31), QTime(10, 20, 30)));
    field->SelectSegmentAt(4);
    QStringList seen;
    // Records the date and the text at the moment of the signal, to show which of them is updated
    // first.
    QObject::connect(field, &DateFieldTVL::DateChanged, [&] {
        seen << field->GetCurrentDate().date().toString(Qt::ISODate) + QStringLiteral(" shown ") + field->text();
    });
    Key(Qt::Key_Up);
    // When stepping, the signal comes before the display is refreshed: the date is already 1 April
    // while the text still shows 31 March. Typed digits do it the other way round. Stepping the
    // day also runs on into the next month instead of staying within March.
    EXPECT_EQ(seen.join('|'), QStringLiteral("2024-04-01 shown 03/31/2024"));
    EXPECT_EQ(Marked(*field), QStringLiteral("04/[01]/2024"));

    // Position 8 is inside the year.
    field->SelectSegmentAt(8);
    field->Down();
    EXPECT_EQ(field->GetCurrentDate(), QDateTime(QDate(2023, 4, 1), QTime(10, 20, 30)));
    EXPECT_EQ(Marked(*field), QStringLiteral("04/01/[2023]"));

    // Months step by the calendar, the day held within the new month.
    struct MonthStep {
        QDate start;
        bool up;
        QDate expected;
    };
    // 31 January goes up to 29 February, since 2024 is a leap year. December and January carry
    // over into the neighbouring year.
    for (const MonthStep& step : {MonthStep{{2024, 1, 31}, true, {2024, 2, 29}},
                                  MonthStep{{2024, 3, 5}, false, {2024, 2, 5}},
                                  MonthStep{{2024, 12, 5}, true, {2025, 1, 5}},
                                  MonthStep{{2024, 1, 5}, false, {2023, 12, 5}}}) {
        field->SetCurrentDate(QDateTime(step.start, QTime(10, 0)));
        field->SelectSegmentAt(0);
        Key(step.up ? Qt::Key_Up : Qt::Key_Down);
        EXPECT_EQ(field->GetCurrentDate().date(), step.expected) << step.start.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(field->CurrentSegment(), 2);
    }

    // Years stay within 1 to 9999: a step beyond changes and raises nothing.
    for (const auto& [year, up] : {std::pair{9999, true}, std::pair{1, false}}) {
        field->SetCurrentDate(QDateTime(QDate(year, 6, 1), QTime(10, 0)));
        field->SelectSegmentAt(8);
        // Must stay empty, as a refused step is not a change.
        QSignalSpy changed(field, &DateFieldTVL::DateChanged);
        up ? field->Up() : field->Down();
        EXPECT_EQ(field->GetCurrentDate().date(), QDate(year, 6, 1));
        EXPECT_TRUE(changed.isEmpty());
    }

    // Without a current segment Up asks for the focus and steps the day.
    other->setFocus();
    // Setting the date while the other control has the focus leaves no current segment, which is
    // the state Up() is tested in.
    field->SetCurrentDate(kMarch5);
    field->Up();
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->GetCurrentDate().date(), QDate(2024, 3, 6));
    EXPECT_EQ(Marked(*field), QStringLiteral("03/[06]/2024"));

    // The date handed out and the one handed in are copies.
    QDateTime given = kMarch5;
    field->SetCurrentDate(given);
    // Changes only the test's own value; the field must still hold the date it was given.
    given = given.addDays(3);
    QDateTime taken = field->GetCurrentDate();
    taken = taken.addDays(5);
    EXPECT_EQ(field->GetCurrentDate(), kMarch5);
}

TEST_F(DateFieldTest, EditCommandsAreSwallowedExceptCopyAndUndo)
{
    field->setFocus();
    for (const char* command : {"EditCut", "EditPaste", "EditSelectAll", "EditClear"}) {
        // Refilled for every command: a cut that got through would overwrite this text, and a
        // paste would put it into the field.
        QApplication::clipboard()->setText(QStringLiteral("12/12/2012"));
        // Trigger returns true although nothing changes, so a swallowed command still counts as
        // handled.
        EXPECT_TRUE(MenuModel::Main().Trigger(QString::fromLatin1(command), window)) << command;
        EXPECT_EQ(Marked(*field), QStringLiteral("[03]/05/2024")) << command;
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("12/12/2012")) << command;
    }
    EXPECT_TRUE(MenuModel::Main().Trigger(QStringLiteral("EditCopy"), window));
    // Only the selected month is copied, not the whole date.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("03"));
}

TEST_F(DateFieldTest, RealMenusKeepTheCurrentSegment)
{
    field->setFocus();
    field->SelectSegmentAt(4);
    QApplication::clipboard()->setText(QStringLiteral("12/12/2012"));

    // The context menu's Cut is swallowed as Edit > Cut is; the day stays current.
    QMenu* menu = OpenContextMenu(field, QPoint(field->width() / 2, field->height() / 2));
    ASSERT_NE(menu, nullptr);
    // Taken with the menu already open, so the comparison below covers just what choosing Cut
    // does.
    const QString shown = Marked(*field);
    ASSERT_TRUE(ChooseFromMenu(menu, QStringLiteral("Cut")));
    EXPECT_EQ(Marked(*field), shown);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("12/12/2012"));
    EXPECT_EQ(field->GetCurrentDate(), kMarch5);

    // From the menu bar, also when the keyboard gives it the focus, Cut is swallowed
    // and Copy copies the segment that was current before the menu opened.
    for (const auto way : {MenuBarWay::Mouse, MenuBarWay::AltLetter, MenuBarWay::AltThenLetter}) {
        // The year is used because it is not the segment that gaining the focus selects. If the
        // trip through the menu bar lost the current segment, the month would show up instead.
        field->SelectSegmentAt(9);
        QApplication::clipboard()->setText(QStringLiteral("12/12/2012"));
        ASSERT_TRUE(ChooseFromMenuBar({QStringLiteral("Edit"), QStringLiteral("Cut")}, way)) << WayName(way);
        EXPECT_EQ(Marked(*field), QStringLiteral("03/05/[2024]")) << WayName(way);
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("12/12/2012")) << WayName(way);
        ASSERT_TRUE(ChooseFromMenuBar({QStringLiteral("Edit"), QStringLiteral("Copy")}, way)) << WayName(way);
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("2024")) << WayName(way);
        EXPECT_EQ(field->CurrentSegment(), 1) << WayName(way);
        EXPECT_EQ(Marked(*field), QStringLiteral("03/05/[2024]")) << WayName(way);
    }

    // The menu bar taking the keyboard (Alt) and a click on another control: the
    // field has lost the focus, and no segment is current.
    PressAndReleaseAlt();
    // Alt alone does not end the editing: the year stays current until another control really
    // takes the focus.
    EXPECT_EQ(field->CurrentSegment(), 1);
    QTest::mouseClick(other, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), other);
    EXPECT_FALSE(field->HasFocus);
    EXPECT_EQ(field->CurrentSegment(), 0);
    EXPECT_FALSE(field->hasSelectedText());
}

TEST_F(DateFieldTest, OnlyTheEventsTheWindowHearsCountAsImplemented)
{
    // Plays the window that listens. It is a plain QObject, as only the connections matter here.
    QObject window;
    for (const char* event : {"DateChanged", "Opening", "FocusReceived"})
        EXPECT_FALSE(field->IsEventImplemented(QLatin1String(event))) << event;
    QObject::connect(field, &DateFieldTVL::DateChanged, &window, [] {});
    QObject::connect(field, &TextFieldUndo::Opening, &window, [] {});
    // The text field's own events reach no window of a date field.
    QObject::connect(field, &TextFieldUndo::FocusReceived, &window, [] {});
    QObject::connect(field, &TextFieldUndo::TextChanged, &window, [] {});
    EXPECT_TRUE(field->IsEventImplemented(QStringLiteral("datechanged")));
    EXPECT_TRUE(field->IsEventImplemented(QStringLiteral("Opening")));
    EXPECT_FALSE(field->IsEventImplemented(QStringLiteral("FocusReceived")));
    EXPECT_FALSE(field->IsEventImplemented(QStringLiteral("TextChanged")));
}

TEST_F(DateFieldTest, OpeningShowsTodayBeforeTheWindowHearsIt)
{
    QWidget holder;
    // Needs a field that has never been shown, with a holder of its own, since Opening is raised
    // when the holder is shown.
    auto* fresh = new DateFieldTVL(&holder);
    // Plays text left over from a layout, which today's date must replace before the handler runs.
    fresh->setText(QStringLiteral("from the layout"));
    QString seen;
    QObject::connect(fresh, &TextFieldUndo::Opening, [&] { seen = fresh->text(); });
    holder.show();
    const QDate today = QDate::currentDate();
    // Month and day are padded to two digits, following the fixture's "M/d/yy" pattern.
    EXPECT_EQ(seen, QStringLiteral("%1/%2/%3").arg(today.month(), 2, 10, QChar('0')).arg(today.day(), 2, 10, QChar('0')).arg(today.year()));
    EXPECT_EQ(fresh->GetCurrentDate().date(), today);
    EXPECT_TRUE(fresh->alignment() & Qt::AlignRight);
    // The field shows a date but has not been given the focus, so no segment is current.
    EXPECT_EQ(fresh->CurrentSegment(), 0);
}
