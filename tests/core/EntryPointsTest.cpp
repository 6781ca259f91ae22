/*
 * Drives the entry points for update checks, the rating prompt and button focus with fakes in
 * place of the network and windows. The fixture installs callbacks in Services() that record
 * progress and count rating windows, while tests set xUpdateChecker and the connection state
 * themselves. These are globals, so TearDown puts them back before the next test. Each table row
 * clears what the row before recorded, then compares messages, requests or stored dates.
 */
#include "PrefsTestFixture.h"

#include "core/NetworkReachability.h"

#include <QWidget>

using namespace CoreBasicUI;

namespace {

// Stands in for the real update checker: it sends nothing, notes each URL asked for, and is as
// busy as the test says.
class FakeChecker : public QObject, public UpdateCheckerInterface {
public:
    bool LikelyBusy() const override { return busy; }
    void SetShowAllNotices(bool showAll) override { showAllNotices = showAll; }
    void Get(const QString& url) override { requests << url; }

    bool busy = false;
    bool showAllNotices = false;
    QStringList requests;
};

const QString kNoConnection = "Cannot check for updates without an internet connection.\n\n"
                              "Please connect to the internet and try again.";
const QString kDamaged = "Cannot check for updates as this copy of Zorvath II is damaged.\n\n"
                         "Please redownload this product from our web site.";
const QString kBusy = "Cannot check for updates while another update checking process is still active.";

class EntryPointsTest : public PrefsTest {
protected:
    void SetUp() override
    {
        PrefsTest::SetUp();
        Services().updateCheckURL = [] { return QStringLiteral("https://127.0.0.1/check"); };
        Services().softwareUpdateProgress = [this](int v, int max, bool busy, const QString& status) {
            // The flag is formatted as a number, so a first busy report reads "0/100 1
            // Checking...".
            progress << QStringLiteral("%1/%2 %3 %4").arg(v).arg(max).arg(busy).arg(status);
        };
        Services().newRateWindow = [this] {
            ++rateWindowsShown;
            auto* w = new QWidget;
            // A closed window deletes itself; the QPointer then turns null, which keeps the delete
            // in TearDown from freeing it twice.
            w->setAttribute(Qt::WA_DeleteOnClose);
            rateWindow = w;
            return w;
        };
    }
    void TearDown() override
    {
        delete rateWindow.data();
        // The callbacks capture this fixture, so they must not stay installed once it is
        // destroyed.
        Services() = EntryPointServices();
        // The pointer may still hold the address of a checker local to the test body, which is
        // already gone here.
        xUpdateChecker = nullptr;
        SetInternetConnectionForTests(std::nullopt);
        PrefsTest::TearDown();
    }

    QStringList progress;
    int rateWindowsShown = 0;
    QPointer<QWidget> rateWindow;
};

} // namespace

TEST_F(EntryPointsTest, CheckForUpdatesMessagesAndRequests)
{
    FakeChecker checker;
    // Being silent hides the offline and busy messages but not the one about a missing checker.
    // Offline stops only a check the user asked for, whereas busy stops both kinds.
    const struct {
        const char* name;
        bool online;
        bool hasChecker;
        bool busy;
        bool silent;
        QString message;
        bool sent;
    } cases[] = {
        {"asked, offline", false, true, false, false, kNoConnection, false},
        {"background, offline: sent anyway", false, true, false, true, {}, true},
        {"asked, no checker", true, false, false, false, kDamaged, false},
        {"background, no checker", true, false, false, true, kDamaged, false},
        {"asked, busy", true, true, true, false, kBusy, false},
        {"background, busy: nothing shown", true, true, true, true, {}, false},
        {"asked, idle", true, true, false, false, {}, true},
        {"background, idle", true, true, false, true, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        progress.clear();
        checker.requests.clear();
        checker.busy = c.busy;
        SetInternetConnectionForTests(c.online);
        xUpdateChecker = c.hasChecker ? &checker : nullptr;
        // With an empty URL the request goes to the one that Services().updateCheckURL returns.
        ShowCheckForUpdates(QString(), c.silent);
        EXPECT_EQ(messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(checker.requests, c.sent ? QStringList{"https://127.0.0.1/check"} : QStringList());
        if (c.sent) {
            EXPECT_EQ(checker.showAllNotices, !c.silent);
            EXPECT_EQ(progress, QStringList{"0/100 1 Checking..."});
        }
    }
}

TEST(InternetConnection, OnlyADisconnectedStatusMeansNoConnection)
{
    using R = QNetworkInformation::Reachability;
    // Unknown counts as connected, as do Local and Site, although none of them promises access to
    // the internet.
    const struct {
        R reachability;
        bool connected;
    } cases[] = {
        {R::Disconnected, false}, {R::Unknown, true}, {R::Local, true}, {R::Site, true}, {R::Online, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.reachability));
        EXPECT_EQ(ReachabilityCountsAsConnected(c.reachability), c.connected);
    }
}

TEST_F(EntryPointsTest, RatingPromptIsDueFourteenDaysAfterFirstUseOrLastAsk)
{
    const QDateTime now = QDateTime::currentDateTime();
    // The first two rows bracket the limit of 14 days; the extra minute keeps the second one due
    // despite dates being stored in whole seconds. In the "asked" rows first use is 400 days back,
    // so only the last ask can hold the prompt off.
    const struct {
        const char* name;
        QDateTime firstUse;
        QDateTime lastAsk;
        bool rated;
        bool dontAsk;
        bool shown;
    } cases[] = {
        {"first use 13 days ago", now.addDays(-13), {}, false, false, false},
        {"first use 14 days and a minute ago", now.addDays(-14).addSecs(-60), {}, false, false, true},
        {"asked 10 days ago", now.addDays(-400), now.addDays(-10), false, false, false},
        {"asked 15 days ago", now.addDays(-400), now.addDays(-15), false, false, true},
        {"rated", now.addDays(-400), {}, true, false, false},
        {"don't ask again", now.addDays(-400), {}, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The loaded state and the file both go before the new file is written, so no date or flag
        // from the previous row survives into this Load.
        CorePreferences::ResetForTests();
        QFile::remove(domainFile());
        PlistValue::Dictionary stored{{"FirstUseDate", PlistValue(c.firstUse.toString(Qt::ISODate))},
                                      {"HasRated", PlistValue(c.rated)},
                                      {"AppStoreRateDontAskAgain", PlistValue(c.dontAsk)}};
        if (c.lastAsk.isValid())
            stored.insert("AppStoreRateLastAsk", PlistValue(c.lastAsk.toString(Qt::ISODate)));
        writeDomainFile(stored);
        CorePreferences::Load();
        rateWindowsShown = 0;
        AskToRate();
        EXPECT_EQ(rateWindowsShown, c.shown ? 1 : 0);
        const QDateTime lastAsk = CorePreferences::GetPrefsDateValue("AppStoreRateLastAsk");
        // Showing the prompt stores the time of asking, which starts the next 14 days; otherwise
        // the stored date must stay untouched. The expected date goes through ISO text too, since
        // that drops the milliseconds the file never had.
        if (c.shown)
            EXPECT_LE(lastAsk.secsTo(QDateTime::currentDateTime()), 2);
        else
            EXPECT_EQ(lastAsk, c.lastAsk.isValid() ? QDateTime::fromString(c.lastAsk.toString(Qt::ISODate), Qt::ISODate)
                                                   : QDateTime());
        // rateWindow remembers only the latest window, so one left over from this row would be out
        // of TearDown's reach after the next.
        delete rateWindow.data();
    }
}

TEST_F(EntryPointsTest, NoFirstUseDateMeansNoPrompt)
{
    CorePreferences::Load();
    // Load stores a first-use date by itself; an invalid date removes it again, which is the only
    // way to reach this case here.
    CorePreferences::SetPrefsValue("FirstUseDate", QDateTime());
    AskToRate();
    EXPECT_EQ(rateWindowsShown, 0);
}

TEST_F(EntryPointsTest, ButtonsAcceptFocusOnlyForFullKeyboardAccess)
{
    CorePreferences::Load();
    // Only 3 turns focus on, so 2 shows that a nonzero mode is not enough. A mode of -1 stands for
    // no setting and is written as an empty PlistValue.
    for (const auto& [mode, expected] : {std::pair{-1, false}, {0, false}, {2, false}, {3, true}}) {
        SCOPED_TRACE(mode);
        // Written after Load and without another one, so ButtonsAcceptFocus has to notice a change
        // in the global domain while running.
        PlistDomain::SetValue(CorePreferences::kGlobalDomainId, "AppleKeyboardUIMode",
                              mode < 0 ? PlistValue() : PlistValue(mode));
        EXPECT_EQ(ButtonsAcceptFocus(), expected);
    }
}
