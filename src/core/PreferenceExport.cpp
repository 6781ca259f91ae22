// Preferences as property-list text: the plain dictionary conversion and the
// export of the own domain that a bug report may carry.
#include "core/CorePreferences.h"

#include "core/CoreFoundationExtension.h"
#include "platform/PlistDomain.h"

namespace CorePreferences {

QByteArray FWDictToNativeStr(const QVariantMap& value)
{
    return CoreFoundationExtension::ValueAsCFTVL(value).toXml();
}

const QStringList& ReportablePreferenceKeys()
{
    // Settings and states only: never a path, a bookmark, a proxy address or
    // port, or anything else that says where the user keeps things.
    static const QStringList keys = {
        QStringLiteral("AppStoreRateDontAskAgain"),
        QStringLiteral("AppStoreRateLastAsk"),
        QStringLiteral("CheckUpdatesAtStartup"),
        QStringLiteral("EnableLiveSearch"),
        QStringLiteral("FirstUseDate"),
        QStringLiteral("HasRated"),
        QStringLiteral("LastSKU"),
        QStringLiteral("LastVersion"),
        QStringLiteral("MusicVolume"),
        QStringLiteral("NSApplicationShowExceptions"),
        QStringLiteral("PrefsTTS"),
        QStringLiteral("ResolveFileLocationsExtensively"),
        QStringLiteral("ShowDebugMenu"),
        QStringLiteral("ShowUnsupportedWarning"),
        QStringLiteral("SoftwareUpdateIgnoreVersion"),
        QStringLiteral("SoftwareUpdateLastCheck"),
        QStringLiteral("SoftwareUpdateLastMsg"),
        QStringLiteral("SpeechEnabled"),
        QStringLiteral("WebNoticesCheckDisabled"),
        QStringLiteral("WindowDebugLog"),
        QStringLiteral("WindowPreferences"),
    };
    return keys;
}

QByteArray ExportReportablePreferences()
{
    const PlistValue::Dictionary all = PlistDomain::Contents(kOwnDomainId);
    PlistValue::Dictionary allowed;
    for (const QString& key : ReportablePreferenceKeys()) {
        const auto it = all.constFind(key);
        // Only plain values: data could hold anything.
        if (it != all.cend() && it->kind() != PlistValue::Kind::Data)
            allowed.insert(key, *it);
    }
    return PlistValue(allowed).toXml();
}

} // namespace CorePreferences
