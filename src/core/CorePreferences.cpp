#include "core/CorePreferences.h"

#include "base/DebugLog.h"
#include "core/CoreFoundationExtension.h"
#include "core/LocalPreferences.h"
#include "platform/PlistDomain.h"

namespace CorePreferences {
namespace {

struct StoreState {
    std::optional<QVariantMap> defaults;
    bool initialized = false;
    // Each failure line is logged once a run: a full disk or a lock held
    // elsewhere fails every change, and a slider makes many.
    bool syncFailureLogged = false;
    bool fallbackFailureLogged = false;
};

void logOnce(bool& logged, const QString& line)
{
    if (logged)
        return;
    logged = true;
    CoreBasicUI::DebugLogTVL(line);
}

StoreState& state()
{
    static StoreState s;
    return s;
}

// The any-application domain: what every application of the user sees.
QString resolveForRead(const QString& appId)
{
    return appId.isEmpty() || appId == kGlobalDomainId ? kGlobalDomainId : appId;
}

} // namespace

bool HasInitialized()
{
    return state().initialized;
}

void EnsureDefaultsDictionary()
{
    if (!state().defaults)
        state().defaults = QVariantMap();
}

void SetPrefsDefaultValue(const QString& key, const QVariant& value)
{
    EnsureDefaultsDictionary();
    state().defaults->insert(key, value);
}

QVariant GetDefault(const QString& key, const QVariant& fallback)
{
    const auto& defaults = state().defaults;
    if (!defaults)
        return fallback;
    const auto it = defaults->constFind(key);
    return it == defaults->cend() ? fallback : it.value();
}

void SetupGlobalDefaults()
{
    SetPrefsDefaultValue(kCheckUpdatesAtStartupKey, true);
    SetPrefsDefaultValue(QStringLiteral("ShowUnsupportedWarning"), true);
    SetPrefsDefaultValue(QStringLiteral("ShowDebugMenu"), false);
    SetPrefsDefaultValue(QStringLiteral("EnableLiveSearch"), true);
    SetPrefsDefaultValue(QStringLiteral("ProxyPort"), QVariant(qlonglong(80)));
    SetPrefsDefaultValue(QStringLiteral("ResolveFileLocationsExtensively"), false);
    SetPrefsDefaultValue(kFirstUseDateKey, QDateTime::currentDateTime());
    SetPrefsDefaultValue(kSoftwareUpdateLastMsgKey, QStringLiteral("Not checked."));
}

void Load()
{
    auto& s = state();
    if (s.initialized)
        return;
    s.defaults = QVariantMap();
    SetupGlobalDefaults();
    LocalPreferences::SetupLocalDefaults();
    Synchronize();
    s.initialized = true;
    LocalPreferences::LoadLocalPreferences();

    const QDateTime now = QDateTime::currentDateTime();
    QDateTime firstUse = GetPrefsDateValue(kFirstUseDateKey, now, QString());
    // A stored date that no longer reads is replaced, not deleted: the rating
    // prompt counts its days from it.
    if (!firstUse.isValid())
        firstUse = now;
    SetPrefsValue(kFirstUseDateKey, firstUse);
    SetPrefsBoolValue(QStringLiteral("NSApplicationShowExceptions"), true, false, QString());
}

void Save()
{
    SetPrefsValue(QStringLiteral("LastVersion"), QStringLiteral(ZV_APP_VERSION));
    SetPrefsValue(QStringLiteral("LastSKU"), QStringLiteral("Zorvath II"));
    LocalPreferences::SaveLocalPreferences();
    // The program quits after this write: nothing would retry it later.
    PlistDomain::EndBusyBackoff(kOwnDomainId);
    Synchronize();
}

void Synchronize()
{
    if (SynchronizeTVL(kOwnDomainId, false, true))
        return;
    // The second path: one more attempt to bring the file up to date. Not when
    // another program held the lock for the whole wait: a second wait would
    // only freeze the program as long again; the change stays in memory and
    // goes with the next write.
    if (PlistDomain::LockWasBusy(kOwnDomainId) || !PlistDomain::Synchronize(kOwnDomainId))
        logOnce(state().fallbackFailureLogged,
                QStringLiteral("NSUserDefaultsMBS: Failed to synchronize preferences between RAM and disk."));
}

bool SynchronizeTVL(const QString& appId, bool anyUser, bool anyHost)
{
    // There is one user and one host per configuration folder.
    Q_UNUSED(anyUser);
    Q_UNUSED(anyHost);
    const QString domain = appId.isEmpty() ? kGlobalDomainId : appId;
    if (!PlistDomain::Synchronize(domain)) {
        logOnce(state().syncFailureLogged,
                QStringLiteral("CFPreferencesMBS: Failed to synchronize preferences between RAM and disk."));
        return false;
    }
    return true;
}

QVariant AppGetKeyTVL(const QString& appId, const QString& key)
{
    const PlistValue stored = PlistDomain::Value(resolveForRead(appId), key);
    if (stored.isNull())
        return QVariant();
    return CoreFoundationExtension::ValueAsFWTVL(stored);
}

bool AppSetKeyTVL(const QString& appId, const QString& key, const QVariant& value)
{
    // A value that has no property-list form removes the key, as setting
    // "no value" does.
    PlistDomain::SetValue(appId, key, CoreFoundationExtension::ValueAsCFTVL(value));
    return SynchronizeTVL(appId, false, true);
}

bool AppRemoveKeyTVL(const QString& appId, const QString& key)
{
    PlistDomain::SetValue(appId, key, PlistValue());
    return SynchronizeTVL(appId, false, true);
}

void ResetForTests()
{
    state() = StoreState();
    PlistDomain::ResetForTests();
}

} // namespace CorePreferences
