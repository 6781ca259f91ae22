/*
 * Converts property-list values to QVariant and back. Each function switches on the kind or type
 * of its argument and calls itself for the elements of lists and maps, so nested values keep their
 * structure. The two directions are not exact mirrors: FromVariant folds the integer widths into
 * one kind, and turns what it cannot represent into null without reporting it.
 */
#include "core/PreferenceConversion.h"

#include <limits>

namespace PreferenceConversion {

QVariant ToVariant(const PlistValue& value)
{
    using Kind = PlistValue::Kind;
    switch (value.kind()) {
    case Kind::Null: return QVariant();
    case Kind::Text: return value.toText();
    case Kind::Integer: return QVariant(qlonglong(value.toInteger()));
    case Kind::Real: return value.toReal();
    case Kind::Boolean: return value.toBool();
    // The instant stays the same, only its time zone changes; FromVariant passes a date on without
    // turning it back.
    case Kind::Date: return value.toDate().toLocalTime();
    case Kind::Data: return value.toData();
    case Kind::Array: {
        QVariantList list;
        for (const auto& item : value.toArray())
            list.append(ToVariant(item));
        return list;
    }
    case Kind::Dictionary: {
        QVariantMap map;
        // Held in a local so that cbegin and cend belong to the same container.
        const auto entries = value.toDictionary();
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            map.insert(it.key(), ToVariant(it.value()));
        return map;
    }
    }
    return QVariant();
}

PlistValue FromVariant(const QVariant& value)
{
    if (!value.isValid())
        return PlistValue();
    switch (value.typeId()) {
    // Kept apart from the integer types so that true stays a boolean instead of becoming 1.
    case QMetaType::Bool: return PlistValue(value.toBool());
    case QMetaType::Double:
    case QMetaType::Float: return PlistValue(value.toDouble());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return PlistValue(qint64(value.toLongLong()));
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong v = value.toULongLong();
        // The integer kind is signed: 9223372036854775807 passes, but 9223372036854775808 would
        // turn negative in the cast, so it becomes null.
        if (v > qulonglong(std::numeric_limits<qint64>::max()))
            return PlistValue();
        return PlistValue(qint64(v));
    }
    case QMetaType::QString: return PlistValue(value.toString());
    case QMetaType::QByteArray: return PlistValue(value.toByteArray());
    case QMetaType::QDateTime: {
        const QDateTime d = value.toDateTime();
        return d.isValid() ? PlistValue(d) : PlistValue();
    }
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        PlistValue::Array items;
        for (const QVariant& item : value.toList()) {
            const PlistValue converted = FromVariant(item);
            // Later items move up: a list of 1, an invalid QVariant and 3 becomes 1 and 3. If none
            // is left, the result is an empty array.
            if (!converted.isNull())
                items.append(converted);
        }
        return PlistValue(items);
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        PlistValue::Dictionary entries;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            const PlistValue converted = FromVariant(it.value());
            if (!converted.isNull())
                entries.insert(it.key(), converted);
        }
        return PlistValue(entries);
    }
    default: return PlistValue();
    }
}

} // namespace PreferenceConversion
