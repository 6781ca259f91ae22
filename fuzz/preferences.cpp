// The preference file as the program loads it at start-up: the store is
// loaded from the file, then the settings the program reads, and the first
// few keys of the file whatever they are, go through every typed getter.
#include "FuzzSupport.h"

#include "core/CorePreferences.h"
#include "platform/PlistDomain.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::Initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = PlistDomain::DomainFilePath(CorePreferences::kOwnDomainId);
    QDir().mkpath(PlistDomain::DomainFolder());
    // A file set aside by the last input goes, so the folder stays small.
    for (const QString& aside : QDir(PlistDomain::DomainFolder()).entryList({"*.corrupt-*"}, QDir::Files))
        QFile::remove(PlistDomain::DomainFolder() + u'/' + aside);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(reinterpret_cast<const char*>(data), qint64(size));
        f.close();
    }
    CorePreferences::ResetForTests();
    CorePreferences::Load();
    QStringList keys{"AppStoreRateDontAskAgain", "AppStoreRateLastAsk", "CheckUpdatesAtStartup", "FirstUseDate",
                     "HasRated", "MusicVolume", "PrefsTTS", "ProxyPort", "ShowDebugMenu", "SpeechEnabled",
                     "WebNoticesCheckDisabled", "WindowDebugLog", "wndMain"};
    keys += PlistDomain::Contents(CorePreferences::kOwnDomainId).keys().mid(0, 16);
    for (const QString& key : keys) {
        CorePreferences::GetPrefsBoolValue(key);
        CorePreferences::GetPrefsStrValue(key);
        CorePreferences::GetPrefsStrValue(key, true);
        CorePreferences::GetPrefsNumberValue(key);
        CorePreferences::GetPrefsDateValue(key);
        CorePreferences::GetPrefsBinaryValue(key);
        CorePreferences::GetPrefsDictionaryValue(key);
    }
    CorePreferences::ExportReportablePreferences();
    FuzzSupport::EndOfInput();
    return 0;
}
