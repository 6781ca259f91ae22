/*
 * Turns clicks, keys and calls into changes of the rows' selected flags and reports them. Changes
 * go through SetRowSelectedAt for one row or SetSelectedRowIndexBase for the whole list, and both
 * end in SelectionDidChange. From there HandleSelectionChanged takes headers out of the selection
 * before OnSelectionChanged runs. Two flags hold events back: m_inSelectionHandling during that
 * clean-up and m_suspendChangedEvents during Select All. Keys are tried as arrows first, then by
 * OnKeyDown, then by a search that keeps its prefix between presses.
 */
#include "controls/SidebarListbox.h"

#include "ui/MenuModel.h"

#include <QElapsedTimer>
#include <QKeyEvent>

#include <algorithm>
#include <cmath>

namespace {

// KeyText produces these codes and Event_KeyDown compares against them. OnKeyDown receives them
// too, so changing a value also changes what its handlers see.
constexpr QChar kEnter(3);
constexpr QChar kBackspace(8);
constexpr QChar kReturn(13);
constexpr QChar kLeftArrow(28);
constexpr QChar kRightArrow(29);
constexpr QChar kUpArrow(30);
constexpr QChar kDownArrow(31);
constexpr QChar kDelete(127);

// A held key repeats into the search once per this many ticks; a pause this
// long starts a new prefix.
constexpr qint64 kRepeatTicks = 20;
constexpr qint64 kNewPrefixTicks = 60;

// An empty function means that the real clock is used. The static inside the function is built on
// first use, so it is ready whatever the order of start-up.
std::function<qint64()>& ticksOverride()
{
    static std::function<qint64()> ticks;
    return ticks;
}

qint64 Ticks()
{
    if (ticksOverride())
        return ticksOverride()();
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    // Milliseconds become sixtieths of a second: 500 ms gives 500 * 60 / 1000 = 30. Dividing first
    // would lose the part below a full second.
    return clock.elapsed() * 60 / 1000;
}

// The key as text, with the framework's codes for the keys that have none.
QString KeyText(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up: return QString(kUpArrow);
    case Qt::Key_Down: return QString(kDownArrow);
    case Qt::Key_Left: return QString(kLeftArrow);
    case Qt::Key_Right: return QString(kRightArrow);
    case Qt::Key_Return: return QString(kReturn);
    case Qt::Key_Enter: return QString(kEnter);
    case Qt::Key_Backspace: return QString(kBackspace);
    case Qt::Key_Delete: return QString(kDelete);
    case Qt::Key_Tab: return QString(QChar(9));
    case Qt::Key_Escape: return QString(QChar(27));
    // A key without text, such as Shift alone, gives an empty string, which keyPressEvent does not
    // pass to Event_KeyDown.
    default: return event->text();
    }
}

} // namespace

void SidebarListbox::SetTicksForTests(std::function<qint64()> ticks)
{
    ticksOverride() = std::move(ticks);
}

// ---- The framework's selection -----------------------------------------------

bool SidebarListbox::RowSelectedAt(qint64 row) const
{
    return RowInBounds(row) && m_rows[size_t(row)].selected;
}

void SidebarListbox::SetRowSelectedAt(qint64 row, bool selected)
{
    if (!RowInBounds(row) || m_rows[size_t(row)].selected == selected)
        return;
    // Unless the selection type is 1, one row at most stays selected, so the others are cleared
    // first. Deselecting touches just the given row.
    if (selected && m_rowSelectionType != 1) {
        for (Row& r : m_rows)
            r.selected = false;
    }
    m_rows[size_t(row)].selected = selected;
    Refresh();
    SelectionDidChange();
}

qint64 SidebarListbox::SelectedRowIndex() const
{
    for (qint64 r = 0; r < RowCount(); ++r) {
        if (m_rows[size_t(r)].selected)
            return r;
    }
    return -1;
}

qint64 SidebarListbox::SelectedRowCount() const
{
    return qint64(std::count_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.selected; }));
}

// Makes row the sole selection. An index without a row, such as -1, matches nothing and so clears
// it. Headers are not refused here; SetSelectedRowIndex does that.
void SidebarListbox::SetSelectedRowIndexBase(qint64 row)
{
    bool changed = false;
    for (qint64 r = 0; r < RowCount(); ++r) {
        const bool want = r == row;
        if (m_rows[size_t(r)].selected != want) {
            m_rows[size_t(r)].selected = want;
            changed = true;
        }
    }
    // Selecting the same row again raises no event and leaves the scroll position alone.
    if (!changed)
        return;
    // Keep the selected row in view.
    if (RowInBounds(row)) {
        // Scrolls no further than needed: with room for 10 rows and scroll position 0, row 12
        // gives 12 - 10 + 1 = 3, so rows 3 to 12 show. The minimum of 1 covers a view lower than
        // one row.
        const qint64 fits = std::max<qint64>(1, RowsAreaHeight() / m_defaultRowHeight);
        if (row < m_scrollPosition)
            SetScrollPosition(row);
        else if (row >= m_scrollPosition + fits)
            SetScrollPosition(row - fits + 1);
    }
    Refresh();
    SelectionDidChange();
}

void SidebarListbox::SetSelectedRowIndex(qint64 row)
{
    if (row == -1) {
        SetSelectedRowIndexBase(-1);
        return;
    }
    // A header or a missing row is refused without clearing, so the present selection stays.
    if (!RowInBounds(row) || RowIsHeader(row))
        return;
    SetSelectedRowIndexBase(row);
}

// Searches from the end, so together with SelectedRowIndex it gives both ends of a selection,
// which may have gaps. The down key starts here, the up key at the other end.
qint64 SidebarListbox::SelEndIndex() const
{
    for (qint64 r = RowCount() - 1; r >= 0; --r) {
        if (m_rows[size_t(r)].selected)
            return r;
    }
    return -1;
}

void SidebarListbox::SetHighlightRow(qint64 row)
{
    m_dragHighlightRow = row;
    RefreshCell(-1, -1);
}

void SidebarListbox::SelectionChangedExecute()
{
    RaiseSelectionChanged();
}

void SidebarListbox::RaiseSelectionChanged()
{
    if (OnSelectionChanged)
        OnSelectionChanged();
}

void SidebarListbox::SelectionDidChange()
{
    // Changes that the selection handling makes itself are not reported back to
    // it: it tells the users once, when it is done.
    if (m_inSelectionHandling)
        return;
    Event_SelectionChanged();
}

void SidebarListbox::Event_SelectionChanged()
{
    HandleSelectionChanged();
}

// Brings the selection into order, then tells the users. If ordinary rows are selected, headers
// among them are dropped. If only headers are, the first ordinary row is selected when
// RequiresSelection is set, otherwise the selection is cleared, and a second run does the telling.
void SidebarListbox::HandleSelectionChanged()
{
    if (m_suspendChangedEvents)
        return;
    // Puts the flag back on each way out, the early returns included. It restores the old value
    // rather than false, so an inner run does not lift the protection of an outer one.
    struct Guard {
        bool& flag;
        bool saved;
        explicit Guard(bool& f) : flag(f), saved(f) { flag = true; }
        ~Guard() { flag = saved; }
    };
    bool runAgain = false;
    {
        Guard guard(m_inSelectionHandling);
        UpdateScrollbar();
        const qint64 selected = SelectedRowIndex();
        if (!RowInBounds(selected)) {
            if (selected != -1)
                SetSelectedRowIndex(-1);
            RaiseSelectionChanged();
            m_lastListIndex = SelectedRowIndex();
            return;
        }
        if (SelectedRowCount() <= 0) {
            RaiseSelectionChanged();
            m_lastListIndex = SelectedRowIndex();
            return;
        }
        std::vector<qint64> headers;
        std::vector<qint64> ordinary;
        for (qint64 r = 0; r < RowCount(); ++r) {
            if (!RowSelectedAt(r))
                continue;
            (RowIsHeader(r) ? headers : ordinary).push_back(r);
        }
        if (ordinary.empty()) {
            // Kept to see whether anything moved. In a list of nothing but headers no row can be
            // picked, the index stays the same and no second run follows, which would otherwise
            // repeat without end.
            const qint64 before = SelectedRowIndex();
            if (RequiresSelection) {
                for (qint64 r = 0; r < RowCount(); ++r) {
                    if (!RowIsHeader(r)) {
                        SetSelectedRowIndex(r);
                        break;
                    }
                }
            } else {
                SetSelectedRowIndex(-1);
            }
            // The change made here is reported as a new selection change, which
            // runs this procedure again and tells the users.
            runAgain = SelectedRowIndex() != before;
        } else {
            for (qint64 r : headers)
                SetRowSelectedAt(r, false);
            // The flag is still set here, so a selection change made by the handler raises no
            // further event. m_lastListIndex is read afterwards and therefore includes that
            // change.
            RaiseSelectionChanged();
            m_lastListIndex = SelectedRowIndex();
        }
    }
    // Stands outside the block so that the guard has given the flag back first. The second run
    // finds an ordinary row or nothing selected, so it does not ask for a third.
    if (runAgain)
        HandleSelectionChanged();
}

// ---- Keyboard ------------------------------------------------------------------

bool SidebarListbox::Event_KeyDown(const QString& key, Qt::KeyboardModifiers modifiers)
{
    const QChar c = key.isEmpty() ? QChar() : key.at(0);
    const qint64 sel = SelectedRowIndex();
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    if (c == kUpArrow) {
        // Without a selection there is no starting point. The key still counts as handled, so
        // neither OnKeyDown nor the search sees it.
        if (sel == -1)
            return true;
        // Headers are stepped over: from row 5 with a header at 4, the key goes to 3. If only
        // headers lie above, nothing changes.
        for (qint64 n = sel - 1; n >= 0; --n) {
            if (RowIsHeader(n))
                continue;
            if (shift) {
                SetRowSelectedAt(n, true);
                if (SelectedRowIndex() < m_scrollPosition)
                    SetScrollPosition(SelectedRowIndex());
            } else {
                SetSelectedRowIndex(n);
            }
            break;
        }
        return true;
    }
    if (c == kDownArrow) {
        if (sel == -1)
            return true;
        for (qint64 i = SelEndIndex() + 1; i <= RowCount() - 1; ++i) {
            if (RowIsHeader(i))
                continue;
            if (shift) {
                SetRowSelectedAt(i, true);
                const qint64 visible = qint64(std::floor(double(height()) / double(m_defaultRowHeight)));
                // The scroll position that puts row i on the last visible line: a height of 200
                // with rows 20 high shows 10, so row 12 gives 12 - 10 + 1 = 3.
                const qint64 h = i - visible + 1;
                // A position above the first row is the first row.
                if (h < SelEndIndex())
                    SetScrollPosition(std::max<qint64>(0, h));
            } else {
                SetSelectedRowIndex(i);
            }
            break;
        }
        return true;
    }
    // With nothing selected, the right and left keys go on to OnKeyDown and then to the search,
    // which refuses them.
    if (c == kRightArrow && sel != -1) {
        SetRowExpandedAt(sel, true);
        return true;
    }
    if (c == kLeftArrow && sel != -1) {
        SetRowExpandedAt(sel, false);
        return true;
    }
    if (OnKeyDown && OnKeyDown(key))
        return true;
    if (!SearchOnKeydown)
        return false;
    return HandleKeyDownSearch(key, modifiers);
}

// Selects the first ordinary row whose text starts with the letters typed so far, ignoring case.
// It returns true for a match only; otherwise the caller treats the key as not taken.
bool SidebarListbox::HandleKeyDownSearch(const QString& key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (key.isEmpty())
        return false;
    const QChar c = key.at(0);
    if (c == kEnter || c == kReturn || c == kBackspace || c == kLeftArrow || c == kRightArrow || c == kDownArrow ||
        c == kUpArrow || c == kDelete)
        return false;
    qint64 column = m_sortingColumn;
    if (column == -1)
        column = DefaultSearchColumn;
    if (column == -1)
        column = 0;
    // The sorted column comes first, then DefaultSearchColumn, then 0. With 3 columns, a
    // DefaultSearchColumn of 5 becomes 2. The inner max keeps the range valid for std::clamp when
    // there are no columns.
    column = std::clamp<qint64>(column, 0, std::max<qint64>(0, ColumnCount() - 1));

    const qint64 d = Ticks() - m_lastKeyPressedAt;
    // After an "a", another one 10 ticks later is ignored, 30 ticks later makes "aa", and 70 ticks
    // later starts over with "a". An ignored repeat does not touch m_lastKeyPressedAt, so a held
    // key gets through again once 20 ticks have passed.
    if (d < kRepeatTicks && !m_lastKeyPressed.isEmpty() &&
        key.compare(m_lastKeyPressed.right(1), Qt::CaseInsensitive) == 0)
        return false;
    if (d < kNewPrefixTicks)
        m_lastKeyPressed += key;
    else
        m_lastKeyPressed = key;
    m_lastKeyPressedAt = Ticks();

    const QString prefix = m_lastKeyPressed.toLower();
    for (qint64 r = 0; r < RowCount(); ++r) {
        if (RowIsHeader(r))
            continue;
        if (CellTextAt(r, column).left(m_lastKeyPressed.size()).toLower() == prefix) {
            SetSelectedRowIndex(r);
            return true;
        }
    }
    // The prefix is kept after a miss, so letters typed in time still add to it.
    if (!RequiresSelection)
        SetSelectedRowIndex(-1);
    return false;
}

void SidebarListbox::Event_KeyUp(const QString& key)
{
    UpdateScrollbar();
    if (OnKeyUp)
        OnKeyUp(key);
}

void SidebarListbox::keyPressEvent(QKeyEvent* event)
{
    const QString key = KeyText(event);
    if (!key.isEmpty() && Event_KeyDown(key, event->modifiers())) {
        event->accept();
        return;
    }
    // What the list does not take: page keys scroll, the rest goes on.
    switch (event->key()) {
    case Qt::Key_PageUp: SetScrollPosition(m_scrollPosition - std::max<qint64>(1, RowsAreaHeight() / m_defaultRowHeight)); break;
    case Qt::Key_PageDown: SetScrollPosition(m_scrollPosition + std::max<qint64>(1, RowsAreaHeight() / m_defaultRowHeight)); break;
    case Qt::Key_Home: SetScrollPosition(0); break;
    case Qt::Key_End: SetScrollPosition(RowCount()); break;
    default: event->ignore(); return;
    }
    event->accept();
}

void SidebarListbox::keyReleaseEvent(QKeyEvent* event)
{
    const QString key = KeyText(event);
    // A held key also sends releases between its repeats; leaving them out makes OnKeyUp run for
    // the real release.
    if (!event->isAutoRepeat() && !key.isEmpty())
        Event_KeyUp(key);
    event->ignore();
}

// ---- Select All and selection by position or tag ------------------------------------

bool SidebarListbox::_EditSelectAll_Action()
{
    if (m_rowSelectionType != 1)
        return false;
    // Without this, each SetRowSelectedAt would run the whole selection handling.
    // HandleSelectionChanged returns at once while the flag is set, and one event follows at the
    // end if any row was added.
    const bool saved = m_suspendChangedEvents;
    m_suspendChangedEvents = true;
    bool changed = false;
    for (qint64 r = 0; r < RowCount(); ++r) {
        if (!RowIsHeader(r) && !RowSelectedAt(r)) {
            SetRowSelectedAt(r, true);
            changed = true;
        }
    }
    m_suspendChangedEvents = saved;
    if (changed)
        RaiseSelectionChanged();
    return true;
}

void SidebarListbox::Event_MenuBarSelected(MenuModel& model)
{
    model.SetItemEnabled(QStringLiteral("EditSelectAll"), RowCount() > 0 && m_rowSelectionType == 1);
}

void SidebarListbox::SetSelectionFromXY(qint64 x, qint64 y, Qt::KeyboardModifiers modifiers)
{
    const qint64 row = RowFromXY(x, y);
    if (!RowInBounds(row) || RowIsHeader(row) || row == SelectedRowIndex())
        return;
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        const qint64 sel = SelectedRowIndex();
        // The range leaves out the row already selected: from row 3, a click on 6 adds 4 to 6, and
        // one on 1 adds 1 and 2. Without a selection sel is -1, so the range starts at 0.
        const qint64 from = row < sel ? row : sel + 1;
        const qint64 to = row < sel ? sel - 1 : row;
        for (qint64 r = from; r <= to; ++r) {
            if (!RowIsHeader(r))
                SetRowSelectedAt(r, true);
        }
    } else if (modifiers & (Qt::ControlModifier | Qt::MetaModifier)) {
        SetRowSelectedAt(row, !RowSelectedAt(row));
    } else {
        SetSelectedRowIndex(row);
    }
}

void SidebarListbox::SetListboxSelection(const QVariant& firstTag, const QVariant& secondTag, qint64 fallbackRow)
{
    // The whole list is searched for the first tag before the second is tried, so the first wins
    // even when the other's row stands higher. A fallback of -1 clears the selection.
    for (const QVariant& tag : {firstTag, secondTag}) {
        for (qint64 r = 0; r < RowCount(); ++r) {
            if (RowTagAt(r) == tag) {
                SetSelectedRowIndex(r);
                return;
            }
        }
    }
    SetSelectedRowIndex(fallbackRow);
}
