#include "update/TimerCheckWebGlobal.h"

#include "app/StartupState.h"
#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "update/SoftwareUpdate.h"
#include "update/WebNotices.h"

TimerCheckWebGlobal::TimerCheckWebGlobal(QObject* parent)
    : QTimer(parent)
{
    connect(this, &QTimer::timeout, this, &TimerCheckWebGlobal::Action);
}

void TimerCheckWebGlobal::Action()
{
    if (!Startup::ApplicationStartupHandled)
        return;
    const bool updatesAllowed = !Startup::xStartupOptions || Startup::xStartupOptions->UpdateCheckingAllowed;
    const bool noticesAllowed = !Startup::xStartupOptions || Startup::xStartupOptions->WebNoticeCheckingAllowed;
    if (updatesAllowed && CorePreferences::GetPrefsBoolValue(CoreWhiteLabel::kCheckUpdatesAtStartupKey))
        CoreBasicUI::ShowCheckForUpdates(QString(), true);
    if (noticesAllowed && !CorePreferences::GetPrefsBoolValue(CoreWhiteLabel::kWebNoticesCheckDisabledKey))
        CoreWhiteLabel::CheckForWebNotices();
}
