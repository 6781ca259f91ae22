#include "app/Startup.h"

#include "app/App.h"
#include "base/DebugLog.h"
#include "base/TimerUpdateDebugLog.h"
#include "bugreport/BugReporter.h"
#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "update/TimerCheckWebGlobal.h"
#include "update/WebNotices.h"
#include "util/GlobalMethods.h"


namespace Startup {

std::unique_ptr<TimerCheckWebGlobal> xTimerCheckGlobalWeb;

// Twelve hours: how often the running program repeats the web checks.
constexpr int kWebCheckPeriodMs = 43200000;

bool LoadEssentials(const StartupOptionsTVL& options)
{
    xStartupOptions = std::make_unique<StartupOptionsTVL>(options);
    // Forced: the store is not loaded yet, so the stored value is read directly.
    CachedDebugMode = CorePreferences::GetPrefsBoolValue(QStringLiteral("ShowDebugMenu"), QString(), true);
    // Outside debugging mode the terminal stays quiet; the log keeps every line.
    CoreBasicUI::SetTerminalEcho(CachedDebugMode);
    GlobalMethods::MasterRandom = std::make_unique<QRandomGenerator>(QRandomGenerator::securelySeeded());
    // The debug log needs its timer before the first line is written.
    CoreBasicUI::CreateDebugLogTimer();
    // The Window menu follows the open windows from now on.
    CoreBasicUI::InstallWindowMenuTVL();
    BugReporter::Initialize();
    return true;
}

void Finalize()
{
    const StartupOptionsTVL options = xStartupOptions ? *xStartupOptions : StartupOptionsTVL{};

    xTimerCheckGlobalWeb = std::make_unique<TimerCheckWebGlobal>();

    const bool checkUpdates = TimerCheckWebGlobal::UpdateCheckWanted();
    if (checkUpdates)
        CoreBasicUI::ShowCheckForUpdates(QString(), true);

    if (options.AllowAskToRate)
        CoreBasicUI::AskToRate();

    const bool checkNotices = TimerCheckWebGlobal::NoticeCheckWanted();
    if (checkNotices)
        CoreWhiteLabel::CheckForWebNotices();
    // Either check keeps the 12-hour timer going; each firing reads both
    // settings again, so turning announcements off does not stop update checks.
    if (checkUpdates || checkNotices) {
        xTimerCheckGlobalWeb->setInterval(kWebCheckPeriodMs);
        xTimerCheckGlobalWeb->setSingleShot(false);
        xTimerCheckGlobalWeb->start();
    }

    ApplicationStartupHandled = true;
    if (App* app = App::instance())
        app->EventLoadedPrefs();
}

void ResetForTests()
{
    CachedDebugMode = false;
    ApplicationStartupHandled = false;
    HaltedDocuments.clear();
    xStartupOptions.reset();
    xTimerCheckGlobalWeb.reset();
    ResetEnvironment();
}

} // namespace Startup
