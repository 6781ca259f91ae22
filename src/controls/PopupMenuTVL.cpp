/*
 * Fills a combo box with tagged, optionally illustrated rows and selects one of them by tag or
 * text. Text, tag and icon live in the combo box's own items, so a row is found again by searching
 * from the top. A selection tries a first search and, when that finds nothing, treats the fallback
 * either as a second search under different rules or as a row index. Pictures arrive as a 1x and a
 * 2x half, and a 2x half gets a pixel ratio that keeps it at the 1x size in points.
 */
#include "controls/PopupMenuTVL.h"

#include "controls/EventQueryTVL.h"

#include <QPixmap>

namespace {

constexpr int kIconPoints = 16;

bool IsNull(const QVariant& value)
{
    return !value.isValid() || value.isNull();
}

// A number, or a text that reads as one.
bool IsNumeric(const QVariant& value)
{
    if (IsNull(value))
        return false;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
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

// A text that is no number converts to 0 here, which matters to FindRow's first search.
double NumberOf(const QVariant& value)
{
    return value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble() : value.toDouble();
}

// Texts compare without regard to case, as every text comparison of the framework.
bool VariantsEqual(const QVariant& a, const QVariant& b)
{
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    return a == b;
}

} // namespace

PopupMenuTVL::PopupMenuTVL(QWidget* parent)
    : QComboBox(parent)
{
}

void PopupMenuTVL::AddRow(const QString& text)
{
    // The combo box shows an ampersand as written, so nothing is doubled.
    addItem(text);
}

double PopupMenuTVL::ScaleFactor() const
{
    if (m_scaleForTests > 0)
        return m_scaleForTests;
    return window()->devicePixelRatioF();
}

void PopupMenuTVL::AddRowWithTagTVL(const QString& text, const QVariant& rowTag, const PictureTVL& icon)
{
    AddRow(text);
    // The new row is taken to be the last one, so an override of AddRow has to append for the tag
    // and icon to land on it.
    const int row = RowCount() - 1;
    SetRowTagAt(row, rowTag);
    if (icon.IsEmpty())
        return;
    QPixmap pixmap;
    if (ScaleFactor() == 2.0 && !icon.Pic2x.isNull()) {
        // The 2x pixels at the 1x picture's size in points.
        pixmap = QPixmap::fromImage(icon.Pic2x);
        // A 2x half 32 pixels wide over a 1x width of 16 gives the ratio 2. The lower bound of 1
        // prevents a division by zero.
        pixmap.setDevicePixelRatio(double(icon.Pic2x.width()) / std::max(1, icon.WidthTVL()));
    } else {
        pixmap = QPixmap::fromImage(icon.Pic);
    }
    setItemIcon(row, QIcon(pixmap));
}

void PopupMenuTVL::PopMenuIconTVL(qint64 index, const QIcon& iconImage)
{
    if (index < 0 || index >= RowCount() || iconImage.isNull())
        return;
    QIcon sized;
    // The icon is requested for both display scales, 16 and 32 pixels wide, so the row has an
    // image ready for either.
    for (double ratio : {1.0, 2.0})
        sized.addPixmap(iconImage.pixmap(QSize(kIconPoints, kIconPoints), ratio));
    setItemIcon(int(index), sized);
}

void PopupMenuTVL::PopMenuIconTVL(qint64 index, const PictureTVL& iconImage)
{
    if (iconImage.IsEmpty())
        return;
    QIcon icon;
    for (const QImage& half : {iconImage.Pic, iconImage.Pic2x}) {
        if (half.isNull())
            continue;
        QPixmap pixmap = QPixmap::fromImage(half);
        pixmap.setDevicePixelRatio(double(half.width()) / std::max(1, iconImage.WidthTVL()));
        icon.addPixmap(pixmap);
    }
    // The other overload tests the row index and brings the icon to its final size.
    PopMenuIconTVL(index, icon);
}

int PopupMenuTVL::FindRow(const QVariant& value, bool byTag, bool fallbackRules) const
{
    for (int row = 0; row < RowCount(); ++row) {
        if (!byTag) {
            if (RowTextAt(row).compare(value.toString(), Qt::CaseInsensitive) == 0)
                return row;
            continue;
        }
        const QVariant tag = RowTagAt(row);
        // The first search passes over untagged rows; the fallback compares them too,
        // and takes the numeric comparison only when both sides are numbers.
        if (!fallbackRules && IsNull(tag))
            continue;
        // One numeric side is enough in the first search: tag 5 matches the text "5", and tag 0
        // matches a text that is no number. The fallback search compares that last pair as
        // variants instead.
        const bool numeric = fallbackRules ? (IsNumeric(tag) && IsNumeric(value))
                                           : (IsNumeric(tag) || IsNumeric(value));
        if (numeric ? NumberOf(tag) == NumberOf(value) : VariantsEqual(tag, value))
            return row;
    }
    return -1;
}

void PopupMenuTVL::SetPopupSelectionTVL(const QVariant& value, bool byTag, const QVariant& fallback,
                                        bool fallbackIsValue)
{
    int row = FindRow(value, byTag, false);
    if (row < 0) {
        if (fallbackIsValue) {
            row = FindRow(fallback, byTag, true);
        } else {
            // A fallback that does not convert to a number becomes 0, the first row.
            const qint64 index = fallback.toLongLong();
            row = index == -2 ? -1 : int(index);
        }
    }
    SetSelectedRowIndex(row);
}

bool PopupMenuTVL::IsEventImplemented(const QString& eventName) const
{
    const QMetaMethod signal =
        EventQueryTVL::SignalOfEvent(*this, eventName, {{"SelectionChanged", "currentIndexChanged"}});
    // An event name without a signal yields an invalid method and so answers false.
    return signal.isValid() && isSignalConnected(signal);
}
