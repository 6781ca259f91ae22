#include "update/WebNotices.h"

#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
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

} // namespace CoreWhiteLabel
