#include "update/WebNotices.h"

#include "core/DebugLog.h"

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

QString UpdateCheckURL()
{
    // The stand-in checker sends nothing; the real one builds the address from
    // the server base URL preference.
    return QStringLiteral(ZV_SERVER_BASE_URL);
}

void SoftwareUpdateProgress(int value, int maximum, bool busy, const QString& status)
{
    Q_UNUSED(value);
    Q_UNUSED(maximum);
    Q_UNUSED(busy);
    Q_UNUSED(status);
}

} // namespace CoreWhiteLabel
