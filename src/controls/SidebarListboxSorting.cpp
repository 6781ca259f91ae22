/*
 * Sorts the rows by one column and keeps the header in step with the column chosen. A press on a
 * header stores the column and calls Sort, unless OnHeaderPressed takes over. Sort orders row
 * indexes first, asking Event_RowComparison about pairs and falling back to the cell text, and
 * moves the rows once the order is complete.
 */
#include "controls/SidebarListbox.h"

#include <QDateTime>

#include <vector>

namespace {

// Text counts as a number when all of it parses apart from outer spaces: " 12 " does, "12 kg" does
// not. Booleans and dates are absent because Event_RowComparison deals with them earlier.
bool IsNumericVariant(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    case QMetaType::QString: {
        bool ok = false;
        value.toString().trimmed().toDouble(&ok);
        return ok;
    }
    default:
        return false;
    }
}

bool IsNumericText(const QString& text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

// Text that is no number counts as 0, so in a mixed column "abc" sorts before 5 and after -5.
double NumberOf(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0;
}

double NumberOfVariant(const QVariant& value)
{
    return value.typeId() == QMetaType::QString ? NumberOf(value.toString()) : value.toDouble();
}

qint64 Order(double a, double b)
{
    return a > b ? 1 : (a < b ? -1 : 0);
}

// A bottom-up merge sort of indexes. It only ever asks `before(a, b)` and
// moves indexes between two buffers, so a comparison that contradicts itself
// gives some order of the same rows, never a lost or repeated row; equal rows
// keep their order.
template <typename Less>
std::vector<qint64> MergeSortIndexes(qint64 count, Less before)
{
    std::vector<qint64> a(size_t(std::max<qint64>(0, count)));
    for (qint64 i = 0; i < count; ++i)
        a[size_t(i)] = i;
    std::vector<qint64> b(a.size());
    // Each pass merges neighbouring sorted runs into runs twice as long: 5 indexes take widths 1,
    // 2 and 4. A run without a partner is still copied, since b must be complete before the swap.
    for (size_t width = 1; width < a.size(); width *= 2) {
        for (size_t lo = 0; lo < a.size(); lo += 2 * width) {
            const size_t mid = std::min(lo + width, a.size());
            const size_t hi = std::min(lo + 2 * width, a.size());
            size_t i = lo;
            size_t j = mid;
            size_t k = lo;
            while (i < mid && j < hi)
                b[k++] = before(a[j], a[i]) ? a[j++] : a[i++];
            while (i < mid)
                b[k++] = a[i++];
            while (j < hi)
                b[k++] = a[j++];
        }
        a.swap(b);
    }
    return a;
}

} // namespace

bool SidebarListbox::Event_HeaderPressed(qint64 column)
{
    return OnHeaderPressed && OnHeaderPressed(column);
}

void SidebarListbox::PressHeader(qint64 column)
{
    if (column == m_sortingColumn)
        return;
    m_headingIndex = column;
    m_sortingColumn = column;
    SyncHeader();
    // The column is stored before the handler runs, so the handler can already read it or sort by
    // itself; returning true skips the sort below.
    if (Event_HeaderPressed(column))
        return;
    Sort();
}

void SidebarListbox::SetSortingColumn(qint64 column)
{
    if (column == m_sortingColumn)
        return;
    // A column past the last one becomes -1, which Sort takes as nothing to do. This method moves
    // no rows itself.
    if (column > ColumnCount() - 1) {
        SetSortingColumn(-1);
        return;
    }
    m_headingIndex = column;
    m_sortingColumn = column;
    SyncHeader();
}

void SidebarListbox::SetHeadingIndex(qint64 column)
{
    m_headingIndex = column;
    m_sortingColumn = column;
    SyncHeader();
}

// Sets result above 0 when row1 belongs after row2, before the sort direction is applied.
// Returning false means undecided and makes Sort compare the texts. The order of the tag tests
// matters, because a missing tag sorts after a date, counts as false next to a boolean and comes
// before other values.
bool SidebarListbox::Event_RowComparison(qint64 row1, qint64 row2, qint64 column, qint64& result)
{
    if (OnRowComparison && OnRowComparison(row1, row2, column, result))
        return true;
    if (column == -1)
        return false;
    if (CompareRowsCellTag) {
        const QVariant t1 = CellTagAt(row1, column);
        const QVariant t2 = CellTagAt(row2, column);
        const bool nil1 = !t1.isValid() || t1.isNull();
        const bool nil2 = !t2.isValid() || t2.isNull();
        if (nil1 && nil2)
            return false;
        const bool date1 = t1.typeId() == QMetaType::QDateTime;
        const bool date2 = t2.typeId() == QMetaType::QDateTime;
        if (date1 || date2) {
            if (!date1)
                result = 1;
            else if (!date2)
                result = -1;
            else
                result = t1.toDateTime() > t2.toDateTime() ? 1 : (t1.toDateTime() < t2.toDateTime() ? -1 : 0);
            return true;
        }
        if (t1.typeId() == QMetaType::Bool || t2.typeId() == QMetaType::Bool) {
            const bool b1 = t1.toBool();
            const bool b2 = t2.toBool();
            result = b1 == b2 ? 0 : (b1 ? 1 : -1);
            return true;
        }
        if (nil1 || nil2) {
            result = nil1 ? -1 : 1;
            return true;
        }
        if (IsNumericVariant(t1) || IsNumericVariant(t2)) {
            result = Order(NumberOfVariant(t1), NumberOfVariant(t2));
            return true;
        }
        const int compared = t1.toString().compare(t2.toString(), Qt::CaseInsensitive);
        result = compared < 0 ? -1 : (compared > 0 ? 1 : 0);
        return true;
    }
    const QString s1 = CellTextAt(row1, column);
    const QString s2 = CellTextAt(row2, column);
    // One numeric text is enough to compare as numbers. Texts 9 and 10 then give -1, where a text
    // comparison would put 10 first.
    if (!IsNumericText(s1) && !IsNumericText(s2))
        return false;
    result = Order(NumberOf(s1), NumberOf(s2));
    return true;
}

void SidebarListbox::Sort()
{
    const qint64 column = m_sortingColumn;
    if (!ColumnInBounds(column) || RowCount() < 2)
        return;
    const qint64 direction = ColumnSortDirection(column);
    // The rows stay in place while they are compared, so a and b remain indexes into the present
    // list. A direction of -1 turns a result of 1 into -1 and puts a first, while equal rows stay
    // equal either way.
    const std::vector<qint64> order = MergeSortIndexes(RowCount(), [&](qint64 a, qint64 b) {
        qint64 result = 0;
        if (!Event_RowComparison(a, b, column, result)) {
            const int compared = CellTextAt(a, column).compare(CellTextAt(b, column), Qt::CaseInsensitive);
            result = compared < 0 ? -1 : (compared > 0 ? 1 : 0);
        }
        return result * direction < 0;
    });
    // A comparison handler that added or removed rows leaves the order unusable.
    if (qint64(order.size()) != RowCount())
        return;
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    qint64 newHighlight = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        // The highlight is an index and has to be found in the new order: if row 4 is highlighted
        // and order[1] is 4, it becomes 1. Selection and records move inside the row and need no
        // such step.
        if (order[i] == m_dragHighlightRow)
            newHighlight = qint64(i);
        sorted.push_back(std::move(m_rows[size_t(order[i])]));
    }
    m_rows = std::move(sorted);
    if (m_dragHighlightRow >= 0)
        m_dragHighlightRow = newHighlight;
    SyncHeader();
    Refresh();
}
