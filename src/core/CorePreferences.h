#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// The program's settings, kept in the preference domain of its application id
// (a property-list file, written through at every change). In memory this
// module holds only the defaults and whether the store has been loaded; until
// Load() has run every getter but the forced Boolean read answers from the
// defaults.
namespace CorePreferences {

inline const QString kOwnDomainId = QStringLiteral("com.tavrelsw.ZorvathII");
inline const QString kGlobalDomainId = QStringLiteral("NSGlobalDomain");

// Keys that several parts of the program read or write.
// The update and notice checks: check at launch, notices off, the last check's
// outcome and time, and the version the player chose to skip.
inline const QString kCheckUpdatesAtStartupKey = QStringLiteral("CheckUpdatesAtStartup");
inline const QString kWebNoticesCheckDisabledKey = QStringLiteral("WebNoticesCheckDisabled");
inline const QString kSoftwareUpdateLastMsgKey = QStringLiteral("SoftwareUpdateLastMsg");
inline const QString kSoftwareUpdateLastCheckKey = QStringLiteral("SoftwareUpdateLastCheck");
inline const QString kSoftwareUpdateIgnoreVersionKey = QStringLiteral("SoftwareUpdateIgnoreVersion");
// The rating prompt: the first day of use, the last time it asked, and the
// player's answers.
inline const QString kFirstUseDateKey = QStringLiteral("FirstUseDate");
inline const QString kRateLastAskKey = QStringLiteral("AppStoreRateLastAsk");
inline const QString kRateDontAskAgainKey = QStringLiteral("AppStoreRateDontAskAgain");
inline const QString kHasRatedKey = QStringLiteral("HasRated");

// Loads the store once: registers the defaults (the framework's, then the
// game's), synchronises, marks the store loaded, runs the game's load hook and
// writes "FirstUseDate" and "NSApplicationShowExceptions". A second call does nothing.
void Load();
// Writes "LastVersion" and "LastSKU", runs the game's save hook and synchronises.
void Save();
bool HasInitialized();
// Synchronises the own domain with the disk (logs when that fails).
void Synchronize();

void SetupGlobalDefaults();
void SetPrefsDefaultValue(const QString& key, const QVariant& value);
QVariant GetDefault(const QString& key, const QVariant& fallback);
// Creates the (empty) defaults dictionary when there is none yet; the
// debugging-mode query may run before Load.
void EnsureDefaultsDictionary();

// Typed reads. A missing or unusable value gives the key's default, else the
// getter's own fallback (empty text, False, 0, the given date, empty bytes).
// An empty appId means the own domain; "NSGlobalDomain" the user's global one.
bool GetPrefsBoolValue(const QString& key, const QString& appId = {}, bool force = false);
QString GetPrefsStrValue(const QString& key, bool encrypted = false);
double GetPrefsNumberValue(const QString& key, const QString& appId = {});
// An invalid QDateTime stands for "no date".
QDateTime GetPrefsDateValue(const QString& key, const QDateTime& defaultValue = {}, const QString& appId = {});
QByteArray GetPrefsBinaryValue(const QString& key);
std::optional<QVariantMap> GetPrefsDictionaryValue(const QString& key);

// Writes one key of the own domain and synchronises at once. The value's type
// picks the stored kind: bool -> boolean, QString -> text (enciphered as data
// when `encrypted`), QDateTime -> ISO 8601 text, QByteArray -> data,
// QVariantMap -> dictionary, integers -> integer, floating point -> real.
// An empty text, an invalid date, empty bytes or an invalid QVariant remove the key.
void SetPrefsValue(const QString& key, const QVariant& value, bool encrypted = false);
// The Boolean setter: `remove` removes the key whatever the value. An empty
// appId means the own domain.
void SetPrefsBoolValue(const QString& key, bool value, bool remove = false, const QString& appId = {});
void SetPrefsBinaryValue(const QString& key, const QByteArray& data);
// std::nullopt removes the key.
void SetPrefsDictionaryValue(const QString& key, const std::optional<QVariantMap>& value);

// Low-level access to a domain. The value is converted to and from the
// framework's values; an invalid QVariant means "no value".
QVariant AppGetKeyTVL(const QString& appId, const QString& key);
bool AppSetKeyTVL(const QString& appId, const QString& key, const QVariant& value);
bool AppRemoveKeyTVL(const QString& appId, const QString& key);
bool SynchronizeTVL(const QString& appId, bool anyUser = false, bool anyHost = true);

// The property-list XML of a dictionary.
QByteArray FWDictToNativeStr(const QVariantMap& value);

// The own domain as property-list XML, limited to keys that carry no personal
// data (no paths, bookmarks or proxy settings): what a bug report may carry.
QByteArray ExportReportablePreferences();
// The keys ExportReportablePreferences may include.
const QStringList& ReportablePreferenceKeys();

// The cipher of enciphered text values (Blowfish, CBC, random IV in front,
// PKCS#7 filling) with the build's key. Decrypt gives the empty text for bytes
// that do not decipher.
QByteArray CPData_Encrypt(const QString& text);
QString CPData_Decrypt(const QByteArray& bytes);

// Test seam: forgets the loaded store, the defaults and every domain read so
// far, so that the next Load() starts afresh from the current XDG_CONFIG_HOME.
void ResetForTests();

} // namespace CorePreferences
