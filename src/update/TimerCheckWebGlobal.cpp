/*
 * Runs the periodic checks from the timer's own timeout. Both conditions are read afresh at each
 * firing, so a changed preference counts from the next one without restarting the timer.
 */
#include "update/TimerCheckWebGlobal.h"

#include "base/StartupState.h"
#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "update/WebNotices.h"

TimerCheckWebGlobal::TimerCheckWebGlobal(QObject* parent)
    : QTimer(parent)
{
    connect(this, &QTimer::timeout, this, &TimerCheckWebGlobal::Action);
}

void TimerCheckWebGlobal::Action()
{
    // A firing during start-up is dropped, not postponed.
    if (!Startup::ApplicationStartupHandled)
        return;
    if (UpdateCheckWanted())
        CoreBasicUI::ShowCheckForUpdates(QString(), true);
    if (NoticeCheckWanted())
        CoreWhiteLabel::CheckForWebNotices();
}

bool TimerCheckWebGlobal::UpdateCheckWanted()
{
    const bool allowed = !Startup::xStartupOptions || Startup::xStartupOptions->UpdateCheckingAllowed;
    return allowed && CorePreferences::GetPrefsBoolValue(CorePreferences::kCheckUpdatesAtStartupKey);
}

bool TimerCheckWebGlobal::NoticeCheckWanted()
{
    const bool allowed = !Startup::xStartupOptions || Startup::xStartupOptions->WebNoticeCheckingAllowed;
    // This preference switches its check off, so it is negated, unlike the one for updates.
    return allowed && !CorePreferences::GetPrefsBoolValue(CorePreferences::kWebNoticesCheckDisabledKey);
}
