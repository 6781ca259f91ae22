#include "update/WebNotices.h"

#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "core/DebugLog.h"
#include "util/HTTPSocketTVL.h"

WebNotices::WebNotices(QObject* parent)
    : QObject(parent)
{
}

namespace CoreWhiteLabel {

void CheckForWebNotices()
{
    if (!xWebNoticeChecker || xWebNoticeChecker->LikelyBusy)
        return;
    CoreBasicUI::DebugLogTVL(QStringLiteral("Announcements are not available in this build."));
}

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
