// The typed reads and writes of single preference keys.
#include "core/CorePreferences.h"

#include "base/DebugLog.h"
#include "core/CoreFoundationExtension.h"
#include "util/ExtensionDate.h"

namespace CorePreferences {
namespace {

// An empty appId becomes the own domain and any other id passes through unchanged, so the reads
// and the Boolean write that take an appId share one rule.
QString ownOr(const QString& appId)
{
    return appId.isEmpty() ? kOwnDomainId : appId;
}

// Booleans and text do not count as numbers here, and neither does an invalid QVariant. A stored
// true read through GetPrefsNumberValue therefore gives the key's default, not 1.
bool isNumeric(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return true;
    default: return false;
    }
}

// A registered default counts only when it is itself a QDateTime. One held as text or as a number
// is passed over for the caller's fallback.
QDateTime defaultDate(const QString& key, const QDateTime& fallback)
{
    const QVariant d = GetDefault(key, fallback);
    return d.typeId() == QMetaType::QDateTime ? d.toDateTime() : fallback;
}

std::optional<QVariantMap> defaultDictionary(const QString& key)
{
    // The invalid QVariant keeps "no default" apart from a registered empty dictionary, which
    // comes back as an empty map and not as std::nullopt.
    const QVariant d = GetDefault(key, QVariant());
    if (d.typeId() == QMetaType::QVariantMap)
        return d.toMap();
    return std::nullopt;
}

} // namespace

bool GetPrefsBoolValue(const QString& key, const QString& appId, bool force)
{
    // With `force` the store is read even before Load() has run; a key missing there still ends at
    // the default.
    if (!HasInitialized() && !force)
        return GetDefault(key, false).toBool();
    const QVariant v = AppGetKeyTVL(ownOr(appId), key);
    if (!v.isValid())
        return GetDefault(key, false).toBool();
    // The conversion is QVariant's: a stored 2 gives true and 0 gives false, while text is false
    // only when empty, "0" or "false" in any case.
    return v.toBool();
}

QString GetPrefsStrValue(const QString& key, bool encrypted)
{
    if (!HasInitialized())
        return GetDefault(key, QString()).toString();
    // Enciphered text is stored as data, so it is read through the binary getter. The flag must
    // match the one the key was written with.
    if (encrypted)
        return CPData_Decrypt(GetPrefsBinaryValue(key));
    const QVariant v = AppGetKeyTVL(kOwnDomainId, key);
    if (!v.isValid())
        return GetDefault(key, QString()).toString();
    return v.toString();
}

double GetPrefsNumberValue(const QString& key, const QString& appId)
{
    if (!HasInitialized())
        return GetDefault(key, 0.0).toDouble();
    const QVariant v = AppGetKeyTVL(ownOr(appId), key);
    if (isNumeric(v))
        return v.toDouble();
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        // Blanks around the number are allowed, and the decimal sign must be a point whatever the
        // locale: " 12.5 " gives 12.5, but "12,5" fails and falls through to the default.
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return d;
    }
    return GetDefault(key, 0.0).toDouble();
}

QDateTime GetPrefsDateValue(const QString& key, const QDateTime& defaultValue, const QString& appId)
{
    if (!HasInitialized())
        return defaultValue;
    const QVariant v = AppGetKeyTVL(ownOr(appId), key);
    if (!v.isValid())
        return defaultDate(key, defaultValue);
    // A number is taken as a count of seconds. Dates written by SetPrefsValue are ISO 8601 text
    // and so reach the parser at the end instead.
    if (isNumeric(v))
        return ExtensionDate::NewDateTimeFromLegacyDateTotalSeconds(v.toDouble());
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    return ExtensionDate::ParseTimeStampTVL(v.toString());
}

QByteArray GetPrefsBinaryValue(const QString& key)
{
    if (!HasInitialized())
        return GetDefault(key, QString()).toString().toUtf8();
    const QVariant v = AppGetKeyTVL(kOwnDomainId, key);
    if (!v.isValid())
        return GetDefault(key, QString()).toString().toUtf8();
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    // A value of another kind is given as the UTF-8 bytes of its text, so a stored number 12 reads
    // as the two characters "12".
    return v.toString().toUtf8();
}

std::optional<QVariantMap> GetPrefsDictionaryValue(const QString& key)
{
    if (!HasInitialized())
        return defaultDictionary(key);
    const QVariant v = AppGetKeyTVL(kOwnDomainId, key);
    // The type test covers a missing key as well as a value of the wrong kind; both go to the
    // default.
    if (v.typeId() == QMetaType::QVariantMap)
        return v.toMap();
    return defaultDictionary(key);
}

void SetPrefsValue(const QString& key, const QVariant& value, bool encrypted)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        AppRemoveKeyTVL(kOwnDomainId, key);
        return;
    case QMetaType::Bool:
        SetPrefsBoolValue(key, value.toBool());
        return;
    case QMetaType::QString: {
        const QString text = value.toString();
        if (encrypted)
            SetPrefsBinaryValue(key, CPData_Encrypt(text));
        else if (text.isEmpty())
            AppRemoveKeyTVL(kOwnDomainId, key);
        else
            AppSetKeyTVL(kOwnDomainId, key, text);
        return;
    }
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime();
        // An invalid QDateTime still has the type QDateTime and never reaches the case for an
        // invalid QVariant, so it needs its own test.
        if (!date.isValid())
            AppRemoveKeyTVL(kOwnDomainId, key);
        else
            AppSetKeyTVL(kOwnDomainId, key, ExtensionDate::ISO8601TimeStampTVL(date));
        return;
    }
    case QMetaType::QByteArray:
        SetPrefsBinaryValue(key, value.toByteArray());
        return;
    case QMetaType::QVariantMap:
        // The map arrives as an optional that holds a value, so an empty dictionary is written and
        // does not remove the key.
        SetPrefsDictionaryValue(key, value.toMap());
        return;
    default:
        // Integers and floating-point numbers come through here too. A type without a counterpart
        // among the framework's values is logged, and what the key held before stays.
        if (CoreFoundationExtension::ValueAsCFTVL(value).isNull()) {
            CoreBasicUI::DebugLogTVL(QStringLiteral("Preferences: a value of type %1 cannot be stored under \"%2\".")
                                         .arg(QString::fromLatin1(value.typeName()), key));
            return;
        }
        AppSetKeyTVL(kOwnDomainId, key, value);
        return;
    }
}

// Writing false differs from removing the key: a stored false overrides a default of true, while a
// removal lets that default show again.
void SetPrefsBoolValue(const QString& key, bool value, bool remove, const QString& appId)
{
    const QString domain = ownOr(appId);
    if (remove)
        AppRemoveKeyTVL(domain, key);
    else
        AppSetKeyTVL(domain, key, value);
}

void SetPrefsBinaryValue(const QString& key, const QByteArray& data)
{
    if (data.isEmpty())
        AppRemoveKeyTVL(kOwnDomainId, key);
    else
        AppSetKeyTVL(kOwnDomainId, key, data);
}

void SetPrefsDictionaryValue(const QString& key, const std::optional<QVariantMap>& value)
{
    if (!value)
        AppRemoveKeyTVL(kOwnDomainId, key);
    else
        AppSetKeyTVL(kOwnDomainId, key, *value);
}

} // namespace CorePreferences
