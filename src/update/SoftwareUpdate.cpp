#include "update/SoftwareUpdate.h"

#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "util/HTTPSocketTVL.h"

namespace CoreWhiteLabel {

QString ServerBaseURL()
{
    const QString stored = CorePreferences::GetPrefsStrValue(kServerBaseURLKey);
    return stored.isEmpty() ? HTTPSocketTVL::DefaultServerBaseURL() : stored;
}

QString UpdateCheckURL()
{
    // The stand-in checker sends nothing; the real one adds the query.
    return ServerBaseURL();
}

void SoftwareUpdateProgress(int value, int maximum, bool busy, const QString& status)
{
    Q_UNUSED(value);
    Q_UNUSED(maximum);
    Q_UNUSED(busy);
    Q_UNUSED(status);
}

void InstallUpdateServices()
{
    CoreBasicUI::EntryPointServices& services = CoreBasicUI::Services();
    services.updateCheckURL = UpdateCheckURL;
    services.softwareUpdateProgress = SoftwareUpdateProgress;
}

} // namespace CoreWhiteLabel
