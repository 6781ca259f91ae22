#include "UpdateTestSupport.h"

#include "base/StartupState.h"
#include "update/TimerCheckWebGlobal.h"
#include "update/WebNotices.h"

namespace {

class RecordingChecker : public QObject, public CoreBasicUI::UpdateCheckerInterface {
public:
    bool LikelyBusy() const override { return false; }
    // Keeps the inverse of showAll, so true means that the check was asked to stay quiet.
    void SetShowAllNotices(bool showAll) override { silent = !showAll; }
    void Get(const QString&) override { ++requests; }
    int requests = 0;
    bool silent = false;
};

} // namespace

using TimerCheckWebGlobalTest = UpdateTest;

TEST_F(TimerCheckWebGlobalTest, EachFiringReadsBothSettings)
{
    // The server address goes nowhere: only whether a request starts counts.
    CorePreferences::SetPrefsValue(CoreWhiteLabel::kServerBaseURLKey, QStringLiteral("https://127.0.0.1:9"));
    const struct {
        const char* name;
        bool startupHandled;
        bool checkUpdates;
        bool noticesDisabled;
        bool updateRuns;
        bool noticesRun;
    } cases[] = {
        {"defaults", true, true, false, true, true},
        {"updates off", true, false, false, false, true},
        {"announcements off", true, true, true, true, false},
        {"both off", true, false, true, false, false},
        {"start-up not finished", false, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingChecker checker;
        CoreBasicUI::xUpdateChecker = &checker;
        // A new object for each row, so that a request still pending from the row before cannot
        // make this one look busy.
        CoreWhiteLabel::xWebNoticeChecker = std::make_unique<WebNotices>();
        Startup::ApplicationStartupHandled = c.startupHandled;
        CorePreferences::SetPrefsBoolValue("CheckUpdatesAtStartup", c.checkUpdates);
        CorePreferences::SetPrefsBoolValue("WebNoticesCheckDisabled", c.noticesDisabled);

        TimerCheckWebGlobal timer;
        timer.Action();
        EXPECT_EQ(checker.requests, c.updateRuns ? 1 : 0);
        EXPECT_TRUE(!c.updateRuns || checker.silent) << "the background form";
        // Read before the event loop runs again, so the request to the unreachable address has not
        // yet had time to fail and clear the busy state.
        EXPECT_EQ(CoreWhiteLabel::xWebNoticeChecker->LikelyBusy(), c.noticesRun);

        CoreWhiteLabel::xWebNoticeChecker.reset();
        // The checker is a local of this pass, so the global pointer must not outlive it.
        CoreBasicUI::xUpdateChecker = nullptr;
    }
    Startup::ApplicationStartupHandled = false;
}
