/*
 * Shows one date as year, month and day segments in the order of the system's short date pattern
 * and edits it segment by segment. CurrentDate is the source: keys, steps and typed digits change
 * it, then UpdateDateDisplay rebuilds the text, the segment positions and the selection.
 * iLastFrameType holds the active segment's code, 0 for none, and decides what a digit or a step
 * acts on. While assigningSelection is set, Event_SelectionChanged ignores the signals raised by
 * the field's own updates. A segment stays active only while the field has the focus.
 */
#include "controls/DateFieldTVL.h"

#include "controls/DrawnControlLook.h"
#include "controls/EventQueryTVL.h"
#include "controls/TextControlSupport.h"
#include "util/ExtensionDate.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>

#include <algorithm>

namespace {

// The segment codes must stay consecutive from kYear to kDay, because Event_KeyDown recognises an
// active segment by that range.
constexpr int kNone = 0;
constexpr int kYear = 1;
constexpr int kMonth = 2;
constexpr int kDay = 3;

// Display-update requests besides the segment codes.
constexpr int kFirstSegment = -1;
constexpr int kNextSegment = -2;
constexpr int kPreviousSegment = -3;

constexpr int kFirstYear = 1;
// The largest year that fits the four characters of the year segment.
constexpr int kLastYear = 9999;

// Returned by reference so that the setter can replace the function held in the static.
std::function<std::optional<QString>()>& PatternForTests()
{
    static std::function<std::optional<QString>()> pattern;
    return pattern;
}

// The system locale always yields a value, so only a pattern function set for tests can lead to
// FormatStep's branch without a pattern.
std::optional<QString> ShortDatePattern()
{
    if (PatternForTests())
        return PatternForTests()();
    return QLocale::system().dateFormat(QLocale::ShortFormat);
}

int DaysInMonthOf(int year, int month)
{
    // Uses the first of the month because that day exists in every month, while the current day
    // may not, such as 31 in April.
    return ExtensionDate::DaysInMonth(QDateTime(QDate(year, month, 1), QTime(0, 0)));
}

} // namespace

DateFieldTVL::DateFieldTVL(QWidget* parent)
    : TextFieldUndo(parent)
{
    // Both signals are needed: moving the caret with nothing selected changes the position but not
    // the selection.
    connect(this, &QLineEdit::selectionChanged, this, &DateFieldTVL::Event_SelectionChanged);
    connect(this, &QLineEdit::cursorPositionChanged, this, &DateFieldTVL::Event_SelectionChanged);
}

void DateFieldTVL::SetDatePatternForTests(std::function<std::optional<QString>()> pattern)
{
    PatternForTests() = std::move(pattern);
}

void DateFieldTVL::Event_Opening()
{
    // Set directly and not through SetCurrentDate, so opening raises no DateChanged.
    CurrentDate = QDateTime::currentDateTime();
    setReadOnly(false);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    UpdateDateDisplay(kNone);
}

QDateTime DateFieldTVL::GetCurrentDate() const
{
    return CurrentDate;
}

void DateFieldTVL::SetCurrentDate(const QDateTime& date)
{
    // Raised even when the date is unchanged, and before the display is rebuilt: a handler sees
    // the new CurrentDate but still the old text.
    CurrentDate = date.isValid() ? date : QDateTime();
    emit DateChanged();
    UpdateDateDisplay(iLastFrameType);
}

int DateFieldTVL::SegmentStart(int code) const
{
    switch (code) {
    case kYear:
        return iPositionYearStart;
    case kMonth:
        return iPositionMonthStart;
    case kDay:
        return iPositionDayStart;
    default:
        return 0;
    }
}

int DateFieldTVL::SegmentLength(int code) const
{
    switch (code) {
    case kYear:
        return iPositionYearLength;
    case kMonth:
        return iPositionMonthLength;
    case kDay:
        return iPositionDayLength;
    default:
        return 0;
    }
}

int DateFieldTVL::SegmentIndexInOrder(int code) const
{
    // Gives 0 to 2 for a segment and -1 for kNone.
    return int(FormatDateOrder.indexOf(code));
}

void DateFieldTVL::FormatStep()
{
    const std::optional<QString> pattern = ShortDatePattern();
    FormatDateSep = QStringLiteral("/");
    if (!pattern) {
        FormatLeadingZeroDay = false;
        FormatLeadingZeroMonth = false;
        FormatDateOrder = {kMonth, kDay, kYear};
        return;
    }
    // With a locale day and month always get two digits, whatever the pattern says.
    FormatLeadingZeroDay = true;
    FormatLeadingZeroMonth = true;
    FormatDateOrder.clear();
    // Repeated letters count once: dd.MM.yyyy gives day, month, year.
    const auto appendOnce = [this](int code) {
        if (!FormatDateOrder.contains(code))
            FormatDateOrder.append(code);
    };
    for (const QChar c : *pattern) {
        const QChar lower = c.toLower();
        if (lower == QLatin1Char('y'))
            appendOnce(kYear);
        else if (lower == QLatin1Char('m'))
            appendOnce(kMonth);
        else if (lower == QLatin1Char('d'))
            appendOnce(kDay);
        else if (QStringLiteral("\\-:./,").contains(c))
            FormatDateSep = c; // the last separator of the pattern wins
    }
    // Adds whatever the pattern lacks, so the order always has three entries, as
    // UpdateDateDisplay's indexing requires. A pattern of MM/yyyy ends up as month, year, day.
    for (int code : {kYear, kMonth, kDay})
        appendOnce(code);
}

void DateFieldTVL::UpdateDateDisplay(int request)
{
    // The previous value is restored at each exit, so a nested call does not lift a guard its
    // caller has set.
    const bool keep = assigningSelection;
    assigningSelection = true;
    // An empty date leaves the active segment and positions untouched; if the field still has the
    // focus when a date is set, the same segment is selected again.
    if (!CurrentDate.isValid()) {
        setText(QString());
        assigningSelection = keep;
        return;
    }
    FormatStep();
    const QDate date = CurrentDate.date();
    const auto segmentText = [&](int code) {
        switch (code) {
        case kYear:
            return QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
        case kMonth:
            return QString::number(date.month()).rightJustified(FormatLeadingZeroMonth ? 2 : 1, QLatin1Char('0'));
        default:
            return QString::number(date.day()).rightJustified(FormatLeadingZeroDay ? 2 : 1, QLatin1Char('0'));
        }
    };
    // With day, month, year order and a dot, 5 March 2024 becomes 05.03.2024: the day starts at 0
    // with length 2, the month at 3 with length 2 and the year at 6 with length 4.
    QStringList parts;
    int position = 0;
    for (int i = 0; i < 3; ++i) {
        const int code = FormatDateOrder.at(i);
        const QString part = segmentText(code);
        int& start = code == kYear ? iPositionYearStart : code == kMonth ? iPositionMonthStart : iPositionDayStart;
        int& length = code == kYear ? iPositionYearLength : code == kMonth ? iPositionMonthLength : iPositionDayLength;
        start = position;
        length = int(part.size());
        parts << part;
        position += length + (i < 2 ? int(FormatDateSep.size()) : 0);
    }
    setText(parts.join(FormatDateSep));

    // Relative requests count from the active segment's place in the order. Stepping past either
    // end finds no entry and gives kNone.
    int code = request;
    if (request == kFirstSegment)
        code = FormatDateOrder.at(0);
    else if (request == kNextSegment)
        code = FormatDateOrder.value(SegmentIndexInOrder(iLastFrameType) + 1, kNone);
    else if (request == kPreviousSegment)
        code = FormatDateOrder.value(SegmentIndexInOrder(iLastFrameType) - 1, kNone);
    // Without the focus the requested segment is dropped, so callers that want one selected must
    // take the focus first.
    if (HasFocus) {
        SelectSegment(code);
        iLastFrameType = code;
    } else {
        setCursorPosition(0);
        iLastFrameType = kNone;
    }
    assigningSelection = keep;
}

void DateFieldTVL::SelectSegment(int code)
{
    // Moving the caret to 0 also removes any selection, which is how no active segment is shown.
    const int length = SegmentLength(code);
    if (code == kNone || length == 0)
        setCursorPosition(0);
    else
        setSelection(SegmentStart(code), length);
}

void DateFieldTVL::Event_SelectionChanged()
{
    if (assigningSelection)
        return;
    const bool keep = assigningSelection;
    if (!HasFocus) {
        assigningSelection = true;
        setCursorPosition(0);
        iLastFrameType = kNone;
        assigningSelection = keep;
        return;
    }
    // Only the start of a selection counts; the ranges include both ends.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    int code = kNone;
    // In 05.03.2024 the ranges are 0 to 2 for the day, 3 to 5 for the month and 6 to 10 for the
    // year, so a caret at 2, just before the dot, still means the day.
    for (int candidate : {kDay, kMonth, kYear}) {
        if (start >= SegmentStart(candidate) && start <= SegmentStart(candidate) + SegmentLength(candidate)) {
            code = candidate;
            break;
        }
    }
    iLastFrameType = code;
    // Widens a bare caret or a partial selection to the whole segment. A selection that already
    // matches is left alone.
    if (start != SegmentStart(code) || int(selectedText().size()) != SegmentLength(code)) {
        assigningSelection = true;
        SelectSegment(code);
        assigningSelection = keep;
    }
}

void DateFieldTVL::StepBy(int direction)
{
    if (!CurrentDate.isValid())
        return;
    if (iLastFrameType == kNone) {
        // The focus comes first: without it UpdateDateDisplay would reset the segment to none and
        // the switch below would return without a step.
        SetFocus();
        UpdateDateDisplay(kDay);
    }
    QDateTime next;
    switch (iLastFrameType) {
    case kYear:
        next = CurrentDate.addYears(direction);
        break;
    case kMonth:
        // Qt shortens the day when the target month lacks it, so 31 January 2024 plus one month is
        // 29 February. Steps also carry over: a day after 31 January is 1 February.
        next = CurrentDate.addMonths(direction);
        break;
    case kDay:
        next = CurrentDate.addDays(direction);
        break;
    default:
        return;
    }
    // Typed dates stay within these years, and so do steps.
    if (next.date().year() < kFirstYear || next.date().year() > kLastYear)
        return;
    CurrentDate = next;
    emit DateChanged();
    UpdateDateDisplay(iLastFrameType);
}

void DateFieldTVL::Up()
{
    StepBy(1);
}

void DateFieldTVL::Down()
{
    StepBy(-1);
}

void DateFieldTVL::TypeDigit(const QString& key)
{
    // The digit is shifted in from the right of the segment as shown: the last two
    // characters count (four for the year). Too large starts afresh with the digit
    // alone, and 0 is taken as 1.
    const QString shifted = selectedText() + key;
    const int digit = key.toInt();
    const QDate date = CurrentDate.date();
    int year = date.year();
    int month = date.month();
    int day = date.day();
    // With the day shown as 05, typing 1 makes 051, whose last two characters, 51, exceed the
    // month's length, so the day becomes 1. Typing 2 next turns 01 into 012 and gives 12. For the
    // year, 2024 followed by 5 gives 0245.
    const auto candidate = [&](int keep, int largest) {
        int value = shifted.right(keep).toInt();
        if (value > largest)
            value = digit;
        return value == 0 ? 1 : value;
    };
    switch (iLastFrameType) {
    case kDay:
        day = candidate(2, ExtensionDate::DaysInMonth(CurrentDate));
        break;
    case kMonth:
        month = candidate(2, 12);
        // Keeps the date valid: day 31 becomes 30 when the month changes to 4.
        day = std::min(day, DaysInMonthOf(year, month));
        break;
    case kYear:
        year = candidate(4, kLastYear);
        // Needed for 29 February: typing a year that is not a leap year brings the day down to 28.
        day = std::min(day, DaysInMonthOf(year, month));
        break;
    default:
        return;
    }
    const QTime time = CurrentDate.time();
    // The time of day is kept to the second; milliseconds are dropped and the result is in local
    // time.
    CurrentDate = QDateTime(QDate(year, month, day), QTime(time.hour(), time.minute(), time.second()), Qt::LocalTime);
    // The display must be rebuilt before the next digit, because the shift reads the selected
    // text. Here it also precedes the signal, so a handler sees the new text.
    UpdateDateDisplay(iLastFrameType);
    emit DateChanged();
}

// True means the field has dealt with the key, false leaves it to the caller. The key's first
// character is tested by code: 28 and 29 go to the previous and next segment, 30 and 31 step up
// and down, and 8 and 127 empty the field.
bool DateFieldTVL::Event_KeyDown(const QString& key, bool shiftDown)
{
    int code = key.isEmpty() ? 0 : key.at(0).unicode();
    bool fromTab = false;
    if (code == 9) {
        // An empty field has no segments to walk through, so Tab is declined and the focus can
        // move on.
        if (text().isEmpty())
            return false;
        // Tab is handled as a segment move from here on; fromTab matters only at the two ends.
        code = shiftDown ? 28 : 29;
        fromTab = true;
    }
    // Comes before the test for an active segment, so the field can be emptied without one.
    if (code == 8 || code == 127) {
        SetCurrentDate(QDateTime());
        return true;
    }
    if (code == 27 || code == 3 || code == 13)
        return false;
    // This is -1 without an active segment, but the test below returns first, so the switch sees
    // only 0 to 2.
    const int index = SegmentIndexInOrder(iLastFrameType);
    if (iLastFrameType < kYear || iLastFrameType > kDay) {
        UpdateDateDisplay(kNone);
        return true;
    }
    switch (code) {
    case 29:
        if (index < 2) {
            UpdateDateDisplay(kNextSegment);
            return true;
        }
        // At the last segment a plain move is swallowed and the segment stays, while Tab answers
        // false so that the focus leaves the field.
        return !fromTab;
    case 28:
        if (index != 0) {
            UpdateDateDisplay(kPreviousSegment);
            return true;
        }
        return !fromTab;
    case 30:
        Up();
        return true;
    case 31:
        Down();
        return true;
    default:
        break;
    }
    if (CurrentDate.isValid() && TextControlSupport::IsDigitKey(key))
        TypeDigit(key);
    // Keys without effect, such as letters, also count as consumed, which keeps text that is not
    // part of the date out of the field.
    return true;
}

void DateFieldTVL::SelectSegmentAt(int position)
{
    // The same inclusive ranges as in Event_SelectionChanged, applied to the clicked position.
    for (int code : {kDay, kMonth, kYear}) {
        if (position >= SegmentStart(code) && position <= SegmentStart(code) + SegmentLength(code)) {
            UpdateDateDisplay(code);
            return;
        }
    }
    UpdateDateDisplay(kNone);
}

bool DateFieldTVL::KeyDown(const QString& key)
{
    // During a key press event the stored key and Shift state are used. A direct call has none
    // stored, so its own argument and the keyboard's present state count.
    const bool shift = m_pendingKey ? m_pendingShift
                                    : bool(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
    return Event_KeyDown(m_pendingKey.value_or(key), shift);
}

void DateFieldTVL::keyPressEvent(QKeyEvent* event)
{
    // The text field hands its key handler the key's text, which Qt leaves empty
    // for the arrows; the field reads every key by its code.
    m_pendingKey = DrawnControlLook::KeyTextTVL(event);
    m_pendingShift = event->modifiers() & Qt::ShiftModifier;
    TextFieldUndo::keyPressEvent(event);
    // Cleared so that a later direct call to KeyDown does not reuse this key.
    m_pendingKey.reset();
}

bool DateFieldTVL::event(QEvent* event)
{
    // Tab and Shift-Tab move between the segments; only a declined one moves the
    // focus on, as a field that does not take tabs would.
    if (event->type() == QEvent::KeyPress) {
        // QWidget::event turns Tab into a focus change before keyPressEvent can see it, so it has
        // to be caught here. With Ctrl or Alt held it goes on to the base class.
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Shift-Tab may arrive as Backtab or as Tab with Shift, so either form counts.
            const bool shift = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            if (!Event_KeyDown(QString(QChar(9)), shift))
                focusNextPrevChild(!shift);
            return true;
        }
    }
    return TextFieldUndo::event(event);
}

bool DateFieldTVL::MouseDown(int x, int y)
{
    // Taking the focus selects the first segment; the clicked one must therefore be selected
    // afterwards.
    if (!HasFocus)
        SetFocus();
    SelectSegmentAt(cursorPositionAt(QPoint(x, y)));
    return true;
}

bool DateFieldTVL::IsEventImplemented(const QString& eventName) const
{
    const QMetaMethod signal = EventQueryTVL::SignalOfEvent(
        *this, eventName, {{"DateChanged"}, {"Opening"}, {"Action"}, {"MenuBarSelected"}, {"DoublePressed"}});
    return signal.isValid() && isSignalConnected(signal);
}

void DateFieldTVL::RaiseOpening()
{
    // The window hears Opening after the field has set itself up.
    Event_Opening();
    emit Opening();
}

void DateFieldTVL::RaiseFocusReceived()
{
    // HasFocus must already be true when this runs, otherwise the display falls back to no
    // segment.
    UpdateDateDisplay(kFirstSegment);
}

void DateFieldTVL::RaiseFocusLost()
{
    // Deactivates the segment and puts the caret at 0, so returning to the field begins at the
    // first segment again.
    UpdateDateDisplay(kNone);
}

bool DateFieldTVL::_EditCut_Action()
{
    // This and the three commands below answer true and change nothing: the text has to match
    // CurrentDate, and the selection has to be a whole segment.
    return true;
}

bool DateFieldTVL::_EditPaste_Action()
{
    return true;
}

bool DateFieldTVL::_EditSelectAll_Action()
{
    return true;
}

bool DateFieldTVL::_EditClear_Action()
{
    return true;
}
