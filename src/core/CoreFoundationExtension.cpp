/*
 * Converts between typed property-list values and QVariants, and renders such values as text for
 * display. Both general conversions leave the type mapping to PreferenceConversion; on the way in,
 * lists and maps are first brought to one form. CorePreferences passes its stored values through
 * here in both directions, so a null result has a meaning there: it removes the key. The functions
 * keep no state between calls.
 */
#include "core/CoreFoundationExtension.h"

#include "base/DebugLog.h"
#include "core/CoreBasicUI.h"
#include "core/PreferenceConversion.h"
#include "util/ExtensionDate.h"
#include "util/UniversalExtension.h"

#include <QSequentialIterable>
#include <QStringList>

namespace CoreFoundationExtension {
namespace {

// Falls back to a word when the kind has no name, so that log lines and messages do not show a
// blank type.
QString TypeDescription(const PlistValue& value)
{
    const QString name = PlistValue::kindName(value.kind());
    return name.isEmpty() ? QStringLiteral("null") : name;
}

// Text, bytes and maps are ruled out by type before Qt is asked, so that they are not split into
// elements should Qt offer them as sequences.
bool IsList(const QVariant& value)
{
    const int id = value.metaType().id();
    return id != QMetaType::QString && id != QMetaType::QByteArray && id != QMetaType::QVariantMap
        && id != QMetaType::QVariantHash && value.canView<QSequentialIterable>();
}

// Lists of any element type become QVariantLists, to any depth, so that the
// store's conversion sees one list form.
QVariant Normalised(const QVariant& value)
{
    if (IsList(value)) {
        QVariantList items;
        for (const QVariant& item : UniversalExtension::ArrayValueTVL(value))
            items << Normalised(item);
        return items;
    }
    // Rebuilt even when it is a QVariantMap already, because its values may hold lists that need
    // the same treatment. A hash comes out in key order.
    if (value.metaType().id() == QMetaType::QVariantMap || value.metaType().id() == QMetaType::QVariantHash) {
        QVariantMap map;
        const QVariantMap source = value.toMap();
        for (auto it = source.cbegin(); it != source.cend(); ++it)
            map.insert(it.key(), Normalised(it.value()));
        return map;
    }
    return value;
}

} // namespace

QVariant ValueAsFWTVL(const PlistValue& value)
{
    // AppGetKeyTVL returns before calling this for a key that is not stored, so absent preferences
    // do not fill the log.
    if (value.isNull()) {
        CoreBasicUI::DebugLogTVL(QStringLiteral("Unhandled FWDictFromCFDict() of type: ") + TypeDescription(value));
        return {};
    }
    return PreferenceConversion::ToVariant(value);
}

PlistValue ValueAsCFTVL(const QVariant& value)
{
    // A value already in its final form skips the conversion, which keeps its kind exactly as the
    // caller chose it.
    if (value.metaType() == QMetaType::fromType<PlistValue>())
        return value.value<PlistValue>();
    return PreferenceConversion::FromVariant(Normalised(value));
}

QDateTime ToFWDateTVL(const PlistValue& value)
{
    if (value.kind() != PlistValue::Kind::Date)
        return {};
    // Only the presentation changes: 12:00 UTC becomes 14:00 in a zone two hours ahead, still the
    // same instant.
    return value.toDate().toLocalTime();
}

PlistValue ValueAsCFDateTVL(const QDateTime& date)
{
    return date.isValid() ? PlistValue(date) : PlistValue();
}

QString ToStringTVL(const PlistValue& value, const QString& unused, bool showMessage, bool typeOnFailure)
{
    Q_UNUSED(unused);
    using Kind = PlistValue::Kind;
    // The kinds that can be shown return from inside the switch; only Null breaks out to the
    // failure handling below it.
    switch (value.kind()) {
    case Kind::Text:
        return UniversalExtension::EnsureUTF8EncodingTVL(value.toText());
    case Kind::Integer:
        return QString::number(value.toInteger());
    case Kind::Real:
        return UniversalExtension::Double2StrTVL(value.toReal(), false, -1);
    case Kind::Boolean:
        return UniversalExtension::ToEnglishTVL(value.toBool());
    case Kind::Date: {
        const QDateTime date = ToFWDateTVL(value);
        return date.isValid() ? ExtensionDate::ISO8601TimeStampTVL(date) : QString();
    }
    case Kind::Data: {
        QStringList pairs;
        // The cast matters where char is signed: byte 0xFF would otherwise widen to a negative
        // number. The bytes 0x0A and 0xFF give "0A FF", the padding supplying the leading zero,
        // and empty data gives an empty string.
        for (const char byte : value.toData())
            pairs << UniversalExtension::HexPadTVL(QString::number(static_cast<uchar>(byte), 16).toUpper());
        return pairs.join(u' ');
    }
    case Kind::Array:
    case Kind::Dictionary:
        return QString::fromUtf8(value.toXml());
    case Kind::Null:
        break;
    }
    // The message is an extra and does not alter the result, which depends on typeOnFailure alone.
    // The XML is cut to 512 characters to limit the size of the box.
    if (showMessage) {
        CoreBasicUI::MsgBoxTVL(
            QStringLiteral("CFObjectMBS.ToStringTVL() was not able to convert an object to a string.\n\n")
            + QStringLiteral("Type: ") + TypeDescription(value) + u'\n' + QStringLiteral("Type ID: ")
            + QString::number(static_cast<int>(value.kind())) + u'\n' + QStringLiteral("XML: ")
            + QString::fromUtf8(value.toXml()).left(512));
    }
    return typeOnFailure ? u'[' + TypeDescription(value) + u']' : QString();
}

} // namespace CoreFoundationExtension
