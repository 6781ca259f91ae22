#pragma once

#include "controls/TextFieldUndo.h"

#include <QDateTime>
#include <QList>

#include <functional>
#include <optional>

// The framework's date entry field: one date shown as three numeric segments
// (year, month, day) in the order and with the separator of the user's short date
// format. The user works on one segment at a time, the current one, shown
// selected: the focus makes the first segment current, a click the one under it,
// Right, Left, Tab and Shift-Tab the next or previous one; digits are shifted into
// the current segment from the right, Up and Down step it by one (years 1 to
// 9999), Backspace and Delete empty the field. Edit > Cut, Paste, Select All and
// Clear do nothing here; Undo and Copy are the text field's.
//
// Segment codes: 1 year, 2 month, 3 day, 0 none. DateChanged is raised by
// SetCurrentDate (always) and by every step and typed digit; the window hears
// Opening after the field has set itself up, and Action and MenuBarSelected of the
// text field, but neither its focus events nor TextChanged. A menu opening over the
// field keeps the current segment, so Copy from it copies that segment; Cut,
// Paste, Delete and Select All from the context menu are swallowed as from the
// Edit menu.
class DateFieldTVL : public TextFieldUndo
{
    Q_OBJECT
public:
    explicit DateFieldTVL(QWidget* parent = nullptr);

    // A copy of the date (date and time of day); an invalid QDateTime when empty.
    virtual QDateTime GetCurrentDate() const;
    // Copies the date (an invalid one empties the field), raises DateChanged and
    // shows it with the same segment current.
    virtual void SetCurrentDate(const QDateTime& date);
    virtual void Up();
    virtual void Down();

    // The current segment's code (0: none).
    int CurrentSegment() const { return iLastFrameType; }
    // Where a segment stands in the text: its first character and its length.
    int SegmentStart(int code) const;
    int SegmentLength(int code) const;

    // The key handling: True consumes the key. Keys are read by their first
    // character's code (Tab 9, Backspace 8, Delete 127, Escape 27, Enter 3,
    // Return 13, arrows 28 to 31); `shiftDown` is the Shift key's state now.
    bool Event_KeyDown(const QString& key, bool shiftDown);
    // Makes the segment at the character position current (0 outside them all).
    void SelectSegmentAt(int position);

    // The edit commands this field swallows while it has the focus.
    bool _EditCut_Action() override;
    bool _EditPaste_Action() override;
    bool _EditSelectAll_Action() override;
    bool _EditClear_Action() override;

    // Whether the window handles the named event (letter case ignored): something is
    // connected to its signal. The text field's focus events and TextChanged are no
    // events of the date field: it keeps them to itself.
    bool IsEventImplemented(const QString& eventName) const;

    // Test seam: the short date pattern of the user's locale (nullopt: no locale).
    // An empty function goes back to the system locale's.
    static void SetDatePatternForTests(std::function<std::optional<QString>()> pattern);

signals:
    void DateChanged();

protected:
    bool KeyDown(const QString& key) override;
    bool MouseDown(int x, int y) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The field answers its focus and text changes itself; the window hears none.
    void RaiseTextChanged() override {}
    void RaiseFocusReceived() override;
    void RaiseFocusLost() override;
    void RaiseOpening() override;

private:
    void Event_Opening();
    void Event_SelectionChanged();
    void FormatStep();
    void UpdateDateDisplay(int request);
    void SelectSegment(int code);
    int SegmentIndexInOrder(int code) const;
    void StepBy(int direction);
    void TypeDigit(const QString& key);

    QDateTime CurrentDate;
    QList<int> FormatDateOrder{0, 0, 0};
    QString FormatDateSep;
    bool FormatLeadingZeroDay = false;
    bool FormatLeadingZeroMonth = false;
    int iPositionYearStart = 0;
    int iPositionYearLength = 0;
    int iPositionMonthStart = 0;
    int iPositionMonthLength = 0;
    int iPositionDayStart = 0;
    int iPositionDayLength = 0;
    int iLastFrameType = 0;
    bool assigningSelection = false;
    // The key being handled, as the key handling reads it.
    std::optional<QString> m_pendingKey;
    bool m_pendingShift = false;
};
