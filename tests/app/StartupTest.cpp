#include "AppTestSupport.h"
#include "MakersServerTestSupport.h"

#include "base/ProductText.h"
#include "bugreport/BugReporter.h"
#include "game/wndMain.h"
#include "platform/SecurityScopedBookmark.h"
#include "controls/MenuWindowTestSupport.h"
#include "support/BoxVisitor.h"
#include "support/ConnectProxy.h"
#include "support/TlsFixtureServer.h"
#include "ui/HTMLViewerTVL.h"
#include "ui/WindowTurns.h"
#include "update/LegacyUpdateEngine.h"
#include "update/SoftwareUpdate.h"
#include "update/TimerCheckWebGlobal.h"
#include "update/wndRate.h"
#include "update/wndUpdateAvailable.h"
#include "update/wndWebNotice.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <cerrno>
#include <stdexcept>

using namespace std::chrono_literals;

using StartupTest = AppFixture;

TEST_F(StartupTest, ASuccessfulStartOpensTheTitleScreenAndMarksStartUpHandled)
{
    app->Event_Opening();

    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join("|"));
    EXPECT_EQ(forcedQuits, 0);
    EXPECT_TRUE(Startup::ApplicationStartupHandled);
    ASSERT_TRUE(Startup::xStartupOptions);
    EXPECT_TRUE(Startup::xStartupOptions->CheckInventory);
    EXPECT_TRUE(logHas("Debugging Enabled: Zorvath II"));

    const QList<wndMain*> games = openWindows<wndMain>();
    ASSERT_EQ(games.size(), 1);
    EXPECT_EQ(games[0]->SceneID, 2);
    EXPECT_EQ(games[0]->saveHealth, 100);
    EXPECT_EQ(games[0]->saveIQPoints, 50);
    EXPECT_EQ(games[0]->TextSpeed, 12000);

    ASSERT_TRUE(HelpAbout() && HelpHelp());
    EXPECT_EQ(HelpAbout()->Text(), "About Zorvath II");
    EXPECT_EQ(HelpHelp()->Text(), "Zorvath II Help");
    EXPECT_TRUE(CoreWhiteLabel::xWebNoticeChecker);
    EXPECT_TRUE(qobject_cast<LegacyUpdateEngine*>(CoreBasicUI::xUpdateChecker.data()));
    // With the announcements check turned off the 12-hour timer exists but never runs.
    ASSERT_TRUE(Startup::xTimerCheckGlobalWeb);
    EXPECT_FALSE(Startup::xTimerCheckGlobalWeb->isActive());
    EXPECT_TRUE(GlobalMethods::MasterRandom);
    EXPECT_EQ(GlobalMethods::xHomeStatic, QDir::homePath());
    EXPECT_EQ(GlobalMethods::xHomeURL, QUrl::fromLocalFile(QDir::homePath()));
}

// The timer runs when either check ran at start-up: turning announcements off
// must not stop the periodic update check.
TEST_F(StartupTest, TheWebCheckTimerRunsWhenEitherCheckIsOn)
{
    for (const auto& [checkUpdates, noticesDisabled] : {std::pair{false, false}, std::pair{true, true}}) {
        resetStartup();
        CorePreferences::SetPrefsValue(QStringLiteral("CheckUpdatesAtStartup"), checkUpdates);
        CorePreferences::SetPrefsValue(QStringLiteral("WebNoticesCheckDisabled"), noticesDisabled);
        CorePreferences::ResetForTests();
        app->Event_Opening();
        ASSERT_TRUE(Startup::xTimerCheckGlobalWeb);
        EXPECT_TRUE(Startup::xTimerCheckGlobalWeb->isActive()) << checkUpdates;
        EXPECT_FALSE(Startup::xTimerCheckGlobalWeb->isSingleShot());
        EXPECT_EQ(Startup::xTimerCheckGlobalWeb->interval(), 43200000);
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
    }
}

TEST_F(StartupTest, DebuggingModeIsReadFromTheStoreBeforeItIsLoaded)
{
    CorePreferences::SetPrefsValue(QStringLiteral("ShowDebugMenu"), true);
    CorePreferences::ResetForTests();
    ASSERT_FALSE(CorePreferences::HasInitialized());
    Startup::LoadEssentials(StartupOptionsTVL{});
    EXPECT_TRUE(Startup::CachedDebugMode);
    EXPECT_TRUE(GlobalMethods::DebuggingEnabledTVL());
    EXPECT_TRUE(BugReporter::xBugReporterBuffer);
}

// Each failing check shows its own one message (a header, a blank line, a
// detail), App.AppInitFailed adds none, and the program quits without a game
// window and without opening the documents that were waiting.
TEST_F(StartupTest, AFailingCheckShowsItsOneMessageAndQuitsWithoutAGameWindow)
{
    const struct {
        const char* what;
        std::function<void(Startup::Environment&)> breakIt;
        QString message;
        QString logLine;
    } cases[] = {
        {"free space",
         [](Startup::Environment& env) {
             env.FreeBytes = [] { return qint64(99999999); };
             env.VolumeName = [] { return QStringLiteral("Data"); };
         },
         "A minium of 100 MB of free hard drive space is required on the startup disk \"Data\" to use Zorvath II."
         "\n\nPlease free up disk space and try again.",
         "Failed to launch: Insufficient boot volume free disk space!"},
        {"executable",
         [](Startup::Environment& env) { env.ExecutableFile = [] { return QStringLiteral("/nonexistent/zorvath2"); }; },
         "This application was unable to find the executable file from where it was launched.\n\nPlease report "
         "this error to Tavrel Software, Inc. along with details about the installation of this application.",
         "This application was unable to find the executable file from where it was launched."},
        {"build date",
         [](Startup::Environment& env) { env.BuildDate = [] { return QDateTime(); }; },
         "Unable to determine build date for this application.\n\nPlease redownload this program.",
         "Unable to determine build date for this application."},
        {"home folder",
         [](Startup::Environment& env) { env.HomeFolder = [] { return QString(); }; },
         "Zorvath II  could not launch as the user home folder could not be found.\n\nPlease check the security "
         "perferences to ensure this app has permission to access the home folder.",
         QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetStartup();
        CoreWhiteLabel::xWebNoticeChecker.reset();
        CoreBasicUI::DebugLogClear();
        messages.clear();
        forcedQuits = 0;
        c.breakIt(Startup::CurrentEnvironment());
        app->OpenDocument(QStringLiteral("/tmp/waiting.zv2"));

        app->Event_Opening();

        EXPECT_EQ(messages, QStringList{c.message});
        EXPECT_EQ(forcedQuits, 1);
        EXPECT_TRUE(openWindows<wndMain>().isEmpty());
        EXPECT_FALSE(Startup::ApplicationStartupHandled);
        EXPECT_EQ(Startup::HaltedDocuments, QStringList{"/tmp/waiting.zv2"});
        if (c.logLine.isEmpty()) {
            EXPECT_FALSE(CoreBasicUI::DebugLogLines().join("\n").contains("home folder"));
        } else {
            EXPECT_TRUE(logHas(c.logLine));
        }
    }
    // The free-space check stops before the announcements checker is made.
    resetStartup();
    CoreWhiteLabel::xWebNoticeChecker.reset();
    Startup::CurrentEnvironment().FreeBytes = [] { return qint64(99999999); };
    app->Event_Opening();
    EXPECT_FALSE(CoreWhiteLabel::xWebNoticeChecker);
}

// A home folder that does not exist is reported as such, not as a volume
// without free space (the free space of a path that does not exist is unknown).
TEST_F(StartupTest, AMissingHomeFolderIsReportedAsMissing)
{
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QByteArray(dataDirs.path().toUtf8() + "/no such home"));
    Startup::ResetEnvironment();
    EXPECT_GE(Startup::CurrentEnvironment().FreeBytes(), 0) << "the root volume stands in for one that cannot be read";
    EXPECT_FALSE(Startup::CurrentEnvironment().VolumeName().isEmpty());
    Startup::CurrentEnvironment().FreeBytes = [] { return qint64(1) << 40; };
    app->Event_Opening();
    qputenv("HOME", home);
    GlobalMethods::xHomeStatic.clear();

    EXPECT_EQ(messages, QStringList{"Zorvath II  could not launch as the user home folder could not be found.\n\n"
                                    "Please check the security perferences to ensure this app has permission to "
                                    "access the home folder."});
    EXPECT_EQ(forcedQuits, 1);
}

TEST_F(StartupTest, ExactlyTheMinimumFreeSpaceIsEnough)
{
    Startup::CurrentEnvironment().FreeBytes = [] { return Startup::kMinimumFreeBytes; };
    app->Event_Opening();
    EXPECT_EQ(messages, QStringList());
    EXPECT_TRUE(Startup::ApplicationStartupHandled);
}

TEST_F(StartupTest, AStoredHomeBookmarkReplacesTheHomeFolder)
{
    QTemporaryDir elsewhere;
    std::optional<SecurityScopedBookmark::Error> error;
    const QByteArray bookmark = SecurityScopedBookmark::CreateBookmarkData(elsewhere.path(), error);
    ASSERT_FALSE(bookmark.isEmpty());
    CorePreferences::SetPrefsValue(QStringLiteral("GlobalHomeBookmark"), bookmark);
    CorePreferences::ResetForTests();

    app->Event_Opening();

    EXPECT_EQ(messages, QStringList());
    EXPECT_EQ(QFileInfo(GlobalMethods::xHomeStatic).canonicalFilePath(), QFileInfo(elsewhere.path()).canonicalFilePath());
    EXPECT_EQ(GlobalMethods::xHomeURL, QUrl::fromLocalFile(GlobalMethods::xHomeStatic));
    EXPECT_EQ(CorePreferences::GetPrefsBinaryValue(QStringLiteral("GlobalHomeBookmark")), bookmark);
}

// A bookmark that does not resolve to a folder (garbage, its folder is gone, it
// names a file) is removed and logged, and the real home folder is used: the
// start-up goes on, and the next launch does not meet it again.
TEST_F(StartupTest, ABookmarkThatDoesNotResolveIsDroppedOnce)
{
    QByteArray gone;
    {
        QTemporaryDir vanished;
        std::optional<SecurityScopedBookmark::Error> error;
        gone = SecurityScopedBookmark::CreateBookmarkData(vanished.path(), error);
    }
    QTemporaryDir keep;
    QFile plainFile(keep.filePath("not-a-folder"));
    ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
    plainFile.close();
    std::optional<SecurityScopedBookmark::Error> error;
    const QByteArray toAFile = SecurityScopedBookmark::CreateBookmarkData(plainFile.fileName(), error);
    ASSERT_FALSE(toAFile.isEmpty());

    for (const QByteArray& bad : {QByteArray("\x00\x01 not a bookmark", 19), gone, toAFile}) {
        CorePreferences::ResetForTests();
        CorePreferences::SetPrefsValue(QStringLiteral("GlobalHomeBookmark"), bad);
        CorePreferences::ResetForTests();
        resetStartup();
        CoreBasicUI::DebugLogClear();

        app->Event_Opening();

        EXPECT_EQ(messages, QStringList());
        EXPECT_TRUE(Startup::ApplicationStartupHandled);
        EXPECT_EQ(GlobalMethods::xHomeStatic, QDir::homePath());
        EXPECT_EQ(CoreBasicUI::DebugLogLines().filter("bookmark").size(), 1);
        // Gone from the stored domain too, so the next launch does not meet it.
        CorePreferences::ResetForTests();
        CorePreferences::Load();
        EXPECT_TRUE(CorePreferences::GetPrefsBinaryValue(QStringLiteral("GlobalHomeBookmark")).isEmpty());
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
    }
}

TEST_F(StartupTest, OptionsRemoveTheHelpItemsTheyExclude)
{
    StartupOptionsTVL options;
    options.HasOnlineHelp = false;
    options.UpdateCheckingAllowed = false;
    ASSERT_TRUE(Startup::LoadEssentials(options));
    // Without the divider the online-help removal still goes on.
    HelpMenu()->RemoveChild(HelpDividerSection4());
    ASSERT_TRUE(Startup::StandardInitialize());

    EXPECT_EQ(HelpHelp(), nullptr);
    EXPECT_EQ(HelpDividerSection4(), nullptr);
    EXPECT_EQ(HelpCheckForUpdates(), nullptr);
    EXPECT_FALSE(CoreBasicUI::xUpdateChecker);
    EXPECT_TRUE(CoreWhiteLabel::xWebNoticeChecker) << "made whatever the options say";
    EXPECT_EQ(HelpAbout()->Text(), "About Zorvath II");
}

// The maker's-apps submenu and the crash-log check are side features: their
// failure is logged and never stops the start-up.
TEST_F(StartupTest, AFailingSideFeatureIsLoggedAndStartUpGoesOn)
{
    Startup::CurrentEnvironment().StartupExtras = [] { throw std::runtime_error("no applications folder"); };
    app->Event_Opening();
    EXPECT_EQ(messages, QStringList());
    EXPECT_TRUE(Startup::ApplicationStartupHandled);
    EXPECT_EQ(openWindows<wndMain>().size(), 1);
    EXPECT_TRUE(logHas("Start-up: the maker's apps menu failed: no applications folder"));
}

// The program opens the title in the first part of start-up and leaves the side
// checks, the queued documents and Finalize for after the title's first frame.
TEST_F(StartupTest, TheTitleOpensBeforeTheSideChecksAndFinalize)
{
    int extras = 0;
    Startup::CurrentEnvironment().StartupExtras = [&extras] { ++extras; };
    app->OpenCommandLineDocuments({QStringLiteral("/tmp/waiting.zv2")});

    QWidget* title = app->OpenTitleScreen();
    ASSERT_TRUE(title);
    EXPECT_EQ(openWindows<wndMain>(), QList<wndMain*>{qobject_cast<wndMain*>(title)});
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(extras, 0);
    EXPECT_FALSE(Startup::ApplicationStartupHandled);
    EXPECT_FALSE(Startup::xTimerCheckGlobalWeb);
    EXPECT_EQ(messages, QStringList()) << "the queued document waits";

    app->FinishOpening();
    EXPECT_EQ(extras, 1);
    EXPECT_TRUE(Startup::ApplicationStartupHandled);
    EXPECT_TRUE(Startup::xTimerCheckGlobalWeb);
    EXPECT_EQ(openWindows<wndMain>().size(), 1);
    // The queued (missing) document was opened and reported.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("waiting.zv2"));
}

// At the end of start-up the silent update check asks the maker's server (here
// the fixture server) and the rating prompt shows when it is due; with the
// check turned off and a recent first use, neither happens.
TEST_F(StartupTest, TheLaunchChecksForUpdatesAndAsksForARatingWhenDue)
{
    TlsFixtureServer server;
    ASSERT_TRUE(server.Start()) << server.ErrorString().toStdString();
    const QString checkPath = QStringLiteral("/postback/versioncheck.php");
    server.Route(checkPath, TlsFixtureServer::Reply{});

    for (const bool due : {true, false}) {
        SCOPED_TRACE(due ? "due" : "not due");
        resetStartup();
        forgetUpdateChecker();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        server.ClearRequests();
        CorePreferences::SetPrefsValue(CoreWhiteLabel::kServerBaseURLKey, server.BaseUrl());
        CorePreferences::SetPrefsValue(QStringLiteral("CheckUpdatesAtStartup"), due);
        CorePreferences::SetPrefsValue(QStringLiteral("FirstUseDate"),
                                       QDateTime::currentDateTime().addDays(due ? -20 : -1));
        CorePreferences::ResetForTests();
        app->Event_Opening();
        EXPECT_EQ(openWindows<wndRate>().size(), due ? 1 : 0);
        if (due) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !server.RequestsTo(checkPath).isEmpty(); }, 10000));
            const QUrlQuery query(server.RequestsTo(checkPath).value(0).query);
            EXPECT_EQ(query.queryItemValue("appversion"), "3.3");
        } else {
            EXPECT_FALSE(CoreBasicUI::xUpdateChecker
                         && dynamic_cast<CoreBasicUI::UpdateCheckerInterface*>(CoreBasicUI::xUpdateChecker.data())
                                ->LikelyBusy());
        }
        for (wndRate* w : openWindows<wndRate>())
            w->close();
        for (wndMain* w : openWindows<wndMain>()) {
            w->ClosingForRespawn = true;
            w->close();
        }
    }
    EXPECT_EQ(server.RequestsTo(checkPath).size(), 0) << "no check when it is turned off";
}

// When the server has news and the rating prompt is due, the update window,
// the announcement and the rating prompt open one at a time after the game
// window's first frame: the next one when the one before it closes.
namespace {

// The maker's server has news at start-up.
class StartupWithNewsTest : public MakersServerFixture {
protected:
    void SetUp() override
    {
        MakersServerFixture::SetUp();
        ServeNews("https://127.0.0.1/dl/Zorvath.zip");
        CorePreferences::SetPrefsValue(CorePreferences::kWebNoticesCheckDisabledKey, false);
        // An earlier test may have made a rating due, asked for one or had it
        // answered, checked for updates or seen the notice.
        for (const QString& key : {CorePreferences::kFirstUseDateKey, CorePreferences::kRateLastAskKey,
                                   CorePreferences::kHasRatedKey, CorePreferences::kRateDontAskAgainKey,
                                   CorePreferences::kSoftwareUpdateLastMsgKey, wndWebNotice::kAcknowledgedKey,
                                   wndWebNotice::kIgnoredKey})
            CorePreferences::AppRemoveKeyTVL(CorePreferences::kOwnDomainId, key);
        CorePreferences::ResetForTests();
        CoreBasicUI::SetInternetConnectionForTests(true);
    }

    void TearDown() override
    {
        CloseGameWindows();
        MakersServerFixture::TearDown();
    }
};

} // namespace

TEST_F(StartupWithNewsTest, TheMakersWindowsAtStartComeOneAtATime)
{
    CorePreferences::SetPrefsValue(QStringLiteral("FirstUseDate"), QDateTime::currentDateTime().addDays(-20));
    CorePreferences::ResetForTests();
    app->Event_Opening();
    QWidget* game = openWindows<wndMain>().value(0);
    ASSERT_TRUE(game);
    auto makers = [this] {
        QList<WindowTVL*> open;
        for (WindowTVL* w : openWindows<wndRate>())
            open << w;
        for (WindowTVL* w : openWindows<wndWebNotice>())
            open << w;
        for (WindowTVL* w : openWindows<wndUpdateAvailable>())
            open << w;
        return open;
    };
    // Both answers are in once two windows wait their turn.
    ASSERT_TRUE(QTest::qWaitFor([] { return WindowTurns::WaitingTVL() == 2; }, 10000))
        << server.RequestsTo("/postback/checkannouncements.php").size();
    QTest::qWait(100);
    QStringList seen;
    for (int turn = 0; turn < 3; ++turn) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return makers().size() == 1; }, 5000)) << "turn " << turn;
        QTest::qWait(50);
        const QList<WindowTVL*> open = makers();
        ASSERT_EQ(open.size(), 1) << "turn " << turn;
        seen << open.first()->metaObject()->className();
        // Each opens over the game window.
        EXPECT_EQ(open.first()->PlacementOwnerTVL(), game);
        open.first()->close();
    }
    EXPECT_EQ(seen.size(), 3);
    EXPECT_TRUE(seen.contains("wndRate") && seen.contains("wndWebNotice") && seen.contains("wndUpdateAvailable"))
        << seen.join(' ').toStdString();
    QTest::qWait(50);
    EXPECT_TRUE(makers().isEmpty());
    EXPECT_EQ(WindowTurns::WaitingTVL(), 0);
}

// A full temporary folder at start-up, where the release notes and the
// announcement are written to be shown: one box says so and names the
// folder, however the two pages fail together (the second while the box for
// the first is open). The update window says in the notes' place that they
// could not be shown; the announcement, which there was nothing to show of,
// does not open, is not recorded as seen and shows at the next check that
// can write it.
TEST_F(StartupWithNewsTest, AFullTemporaryFolderIsToldInOneBoxAndTheNoticeWaits)
{
    QTemporaryDir full;
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", full.path().toUtf8());
    HTMLViewerTVL::SetPageWriteFaultForTests(ENOSPC);
    const auto restore = qScopeGuard([&] {
        HTMLViewerTVL::SetPageWriteFaultForTests(0);
        qputenv("TMPDIR", oldTmp);
    });
    const QString why =
        QString("There is not enough free space on the disk of the folder \"%1\".").arg(QFileInfo(full.path()).fileName());

    // Real boxes, answered as a person does.
    CoreBasicUI::SetMsgBoxInterceptor({});
    BoxVisitor boxes(QString(), [](QWidget* box, SeenBox& seen) {
        if (auto* panel = box->findChild<ccMsgBox*>())
            seen.text += "\n\n" + panel->lblDescription()->text();
    });
    app->Event_Opening();
    // Both answers are in and handled, and no box is open.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            return !CorePreferences::GetPrefsStrValue(CorePreferences::kSoftwareUpdateLastMsgKey).isEmpty()
                && logHas("WebNotices.PageReceived()") && !QApplication::activeModalWidget();
        },
        15000));
    QTest::qWait(100);
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].text, "Could not write the temporary HTML page.\n\n" + why);
    EXPECT_TRUE(openWindows<wndWebNotice>().isEmpty());
    EXPECT_EQ(WindowTurns::WaitingTVL(), 0);
    ASSERT_EQ(openWindows<wndUpdateAvailable>().size(), 1);
    EXPECT_EQ(openWindows<wndUpdateAvailable>()[0]->htmlReleaseNotes()->toPlainText(),
              "The release notes could not be shown.\n\n" + why
                  + "\n\nMake room there, then choose Help > Check for Updates to read them.");
    EXPECT_TRUE(QDir(full.path()).isEmpty()) << "no half-written page";
    openWindows<wndUpdateAvailable>()[0]->close();

    for (const QString& key : {wndWebNotice::kAcknowledgedKey, wndWebNotice::kIgnoredKey})
        EXPECT_FALSE(CorePreferences::AppGetKeyTVL(CorePreferences::kOwnDomainId, key).isValid()) << key.toStdString();
    HTMLViewerTVL::SetPageWriteFaultForTests(0);
    CoreWhiteLabel::CheckForWebNotices();
    ASSERT_TRUE(QTest::qWaitFor([this] { return openWindows<wndWebNotice>().size() == 1; }, 10000));
    EXPECT_TRUE(openWindows<wndWebNotice>()[0]->htmlMessage()->toPlainText().contains("Sale"));
    EXPECT_EQ(boxes.seen.size(), 1);
}

namespace {

// The start-up check against a maker's server, or a way to it, whose answer
// never ends.
class StartupAgainstAnEndlessAnswerTest : public MakersServerFixture {
protected:
    void SetUp() override
    {
        MakersServerFixture::SetUp();
        ServeNews("/dl/update.zip");
        CorePreferences::AppRemoveKeyTVL(CorePreferences::kOwnDomainId, CorePreferences::kSoftwareUpdateLastMsgKey);
        CorePreferences::ResetForTests();
        CoreBasicUI::SetInternetConnectionForTests(true);
    }

    void TearDown() override
    {
        CloseGameWindows();
        MakersServerFixture::TearDown();
    }

    // "Not checked." until the check has an outcome.
    static QString CheckOutcome()
    {
        return CorePreferences::GetPrefsStrValue(CorePreferences::kSoftwareUpdateLastMsgKey);
    }

    const QString checkPath = QStringLiteral("/postback/versioncheck.php");
};

} // namespace

// Short trailer lines without end after the feed's chunked body: the check
// ends by itself at the bound of the headers, having taken little.
TEST_F(StartupAgainstAnEndlessAnswerTest, TrailersThatNeverEndEndTheCheckByItself)
{
    TlsFixtureServer::EndlessReply reply;
    reply.rawHead = true;
    reply.piece = TlsFixtureServer::HeadPieces(
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n<a/>\n\r\n0\r\n", "X-T: v\r\n");
    reply.maxBytes = qint64(64) << 20;
    server.RouteEndless(checkPath, reply);
    app->Event_Opening();
    ASSERT_TRUE(QTest::qWaitFor([] { return CheckOutcome().startsWith("Error"); }, 20000)) << CheckOutcome().toStdString();
    EXPECT_EQ(CheckOutcome(), "Error: The reply's trailers are larger than 300 KB.");
    EXPECT_LT(server.BodyBytesSentTo(checkPath), qint64(1) << 20);
}

// With the proxy on, a proxy that answers the tunnel request with a 407 whose
// body never ends, which libcurl skips inside one call: meanwhile the program
// keeps answering (its timers fire, the Help menu opens from the keyboard),
// and the check ends by itself with plain words, long before its time-out.
TEST_F(StartupAgainstAnEndlessAnswerTest, AProxysEndlessAnswerLeavesTheProgramAnswering)
{
    ConnectProxy proxy;
    ASSERT_TRUE(proxy.Start());
    proxy.AnswerEndlessly("HTTP/1.1 407 Proxy Authentication Required\r\n"
                          "Proxy-Authenticate: Basic realm=\"proxy\"\r\nTransfer-Encoding: chunked\r\n\r\n",
                          "1\r\na\r\n", 30s);
    CorePreferences::SetPrefsValue(QStringLiteral("ProxyEnabled"), true);
    CorePreferences::SetPrefsValue(QStringLiteral("ProxyAddress"), QStringLiteral("127.0.0.1"));
    CorePreferences::SetPrefsValue(QStringLiteral("ProxyPort"), QString::number(proxy.Port()));

    QElapsedTimer sinceBeat;
    qint64 longestGap = 0;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] { longestGap = qMax(longestGap, sinceBeat.restart()); });
    sinceBeat.start();
    beat.start(20);
    app->Event_Opening();
    const QPointer<wndMain> game = openWindows<wndMain>().value(0);
    ASSERT_TRUE(game);
    QApplication::setActiveWindow(game);
    auto* bar = qobject_cast<QMenuBar*>(game->menuWidget());
    ASSERT_TRUE(bar);
    QAction* help = FindMenuAction(bar->actions(), "Help");
    ASSERT_TRUE(help);
    QElapsedTimer clock;
    clock.start();
    qint64 menuOpenedAfter = -1;
    QTimer::singleShot(50, game, [&] {
        QTest::keyClick(game, MnemonicKey(help->text()), Qt::AltModifier);
        if (QMenu* menu = OpenMenu()) {
            menuOpenedAfter = clock.elapsed();
            menu->close();
        }
    });
    ASSERT_TRUE(QTest::qWaitFor([] { return CheckOutcome().startsWith("Error"); }, 20000))
        << CheckOutcome().toStdString();
    EXPECT_EQ(CheckOutcome(), "Error: The proxy's answer to the tunnel request does not end.");
    ASSERT_TRUE(QTest::qWaitFor([&] { return menuOpenedAfter >= 0; }, 5000));
    EXPECT_LT(menuOpenedAfter, 5000);
    EXPECT_LT(longestGap, 5000) << "the event loop stood still";
    EXPECT_EQ(proxy.Connects().size(), 1);
    EXPECT_TRUE(server.RequestsTo(checkPath).isEmpty());
}
