/*
 * Drives LegacyUpdateEngine through complete update checks against a local TLS server and looks at
 * what a user would see. A test routes a prepared answer, starts a check through
 * CoreBasicUI::ShowCheckForUpdates and waits until the Updates pane enables its button again. The
 * result is then read from the stored preferences, the collected message boxes, the debug log and
 * the open wndUpdateAvailable windows. The route has to be in place before the check starts, and
 * the fixture owns both the engine and the pane.
 */
#include "UpdateTestSupport.h"

#include "bugreport/BugReporter.h"
#include "update/LegacyUpdateEngine.h"
#include "update/ccSoftwareUpdate.h"
#include "update/wndUpdateAvailable.h"
#include "ui/WindowTurns.h"
#include "util/ExtensionDate.h"

#include <QElapsedTimer>
#include <QTest>
#include <QUrlQuery>

using CorePreferences::GetPrefsStrValue;

namespace {

const QString kCheckPath = "/postback/versioncheck.php";

// Lists another product with version 9.9 first, so an engine that took the first version it met
// would report 9.9 instead of the one passed in. The extra bytes go inside this product's own
// element, where tests add optional fields such as a checksum.
QByteArray feed(const QByteArray& version, const QByteArray& extra = {})
{
    return "<?xml version=\"1.0\"?><updates><otherapp><version>9.9</version></otherapp><zorvathii><version>" + version
        + "</version><macpath>https://127.0.0.1/dl/Zorvath.zip</macpath>"
          "<releasenotes>&lt;b&gt;New&lt;/b&gt; things</releasenotes>"
          "<requirements_mac>Debian 12</requirements_mac>"
        + extra + "</zorvathii></updates>";
}

class LegacyUpdateEngineTest : public UpdateServerTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it loads the preferences and points the program at
        // the fixture server, which the checks depend on.
        UpdateServerTest::SetUp();
        engine = new LegacyUpdateEngine(qApp);
        CoreBasicUI::xUpdateChecker = engine;
        // The engine reports through the fan-out directly: the pane's
        // reports are how the tests watch a check end.
        watch = std::make_unique<PaneWindow>();
    }
    void TearDown() override
    {
        // PaneWindow has no destructor of its own, so the window is deleted by hand and takes the
        // pane with it as its child. The QPointer is null if the window has already gone.
        if (watch)
            delete watch->window.data();
        watch.reset();
        // Deleted here because its parent qApp would otherwise keep it alive beyond this test.
        delete engine.data();
        UpdateServerTest::TearDown();
    }

    void reply(int status, const QByteArray& body) { replyXml(kCheckPath, status, body); }

    // Runs one check and waits until the panes are told it has ended (Check
    // Now is disabled from the first report to the last).
    void check(bool silent)
    {
        CoreBasicUI::ShowCheckForUpdates(QString(), silent);
        // This must hold before the event loop runs. If the button were still enabled here,
        // waitForEnd() would return at once and the test would read the results of an earlier
        // check.
        ASSERT_FALSE(watch->pane->btnUpdateCheck()->isEnabled());
        waitForEnd();
    }
    void waitForEnd()
    {
        // Waiting runs the event loop, which the network traffic needs in order to move on. The
        // ten-second limit keeps a check that hangs from blocking the test run.
        ASSERT_TRUE(QTest::qWaitFor([this] { return watch->pane->btnUpdateCheck()->isEnabled(); }, 10000))
            << "the check did not end";
    }

    // Leaves out windows that are already closing, so a replaced window is not counted even while
    // its object still exists.
    QList<wndUpdateAvailable*> updateWindows() const { return OpenWindowsOf<wndUpdateAvailable>(); }

    QPointer<LegacyUpdateEngine> engine;
    std::unique_ptr<PaneWindow> watch;
};

} // namespace

TEST_F(LegacyUpdateEngineTest, RequestCarriesTheQueryKeysInOrder)
{
    // Version 3.3 is the installed one, so this check ends without an update window.
    reply(200, feed("3.3"));
    check(true);
    const auto requests = server.RequestsTo(kCheckPath);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, "GET");
    const QUrlQuery query(requests[0].query);
    QStringList keys;
    for (const auto& item : query.queryItems())
        keys << item.first;
    // Comparing whole lists also catches a changed order or an additional key.
    EXPECT_EQ(keys, QStringList({"fullappname", "appversion", "sysplatform", "sysversion", "type"}));
    EXPECT_EQ(query.queryItemValue("fullappname", QUrl::FullyDecoded), "Zorvath II");
    EXPECT_EQ(query.queryItemValue("appversion", QUrl::FullyDecoded), "3.3");
    EXPECT_EQ(query.queryItemValue("type"), "normal");
    // The platform depends on the machine that runs the test, so only its presence is checked.
    EXPECT_FALSE(query.queryItemValue("sysplatform").isEmpty());
}

TEST_F(LegacyUpdateEngineTest, EachAnswerGivesItsOutcome)
{
    // An asked-for check with a successful HTTP answer puts this sentence before the outcome; the
    // HTTP errors appear without it.
    const QString checked = "Software Update check has been run.\n\n";
    const struct {
        const char* name;
        int status;
        QByteArray body;
        QString outcome;
        QStringList interactiveMessages;
        // True for the rows with status 200, even if the feed is empty or lacks the product. The
        // rows with status 500 and 404 must keep the old time.
        bool storesTime;
    } cases[] = {
        {"newer", 200, feed("3.4.0"), "An update to version 3.4.0 is available.", {}, true},
        {"newer in the third number", 200, feed("3.3.1"), "An update to version 3.3.1 is available.", {}, true},
        {"same", 200, feed("3.3"), "No new software updates were available.",
         {checked + "No new software updates were available."}, true},
        {"only three parts count", 200, feed("3.3.0.9"), "No new software updates were available.",
         {checked + "No new software updates were available."}, true},
        {"older", 200, feed("3.2.9"), "This copy is newer than posted on our site!",
         {checked + "This copy is newer than posted on our site!"}, true},
        {"empty version", 200, feed(""), "This copy is newer than posted on our site!",
         {checked + "This copy is newer than posted on our site!"}, true},
        {"product missing", 200, "<updates><otherapp><version>4.0</version></otherapp></updates>",
         "Software not found in Software Update XML feed.", {checked + "Software not found in Software Update XML feed."},
         true},
        {"empty answer", 200, "", "Software Update XML could not be parsed.",
         {checked + "Software Update XML could not be parsed."}, true},
        {"server error", 500, feed("3.4.0"), "Error: The server answered with status 500.",
         {"Error: The server answered with status 500."}, false},
        {"not found", 404, "<html>gone</html>", "Error: The server answered with status 404.",
         {"Error: The server answered with status 404."}, false},
    };
    // Both modes must record the same outcome and time; they differ only in the message boxes.
    for (bool silent : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (silent ? ", silent" : ", asked"));
            // The window for 3.3.1, for example, could otherwise still be open in the "same" row,
            // where none is expected. updateWindows() returns a list of its own, so deleting does
            // not disturb the loop.
            for (wndUpdateAvailable* w : updateWindows())
                delete w;
            messages.clear();
            const QDateTime earlier(QDate(2020, 1, 2), QTime(3, 4, 5));
            // A date far in the past lets the comparison below tell a kept time from a newly
            // written one.
            CorePreferences::SetPrefsValue("SoftwareUpdateLastCheck", earlier);
            reply(c.status, c.body);
            // The second of slack accepts a stored time that lost its fraction, such as 12:00:05
            // for a check begun at 12:00:05.7.
            const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
            check(silent);

            EXPECT_EQ(GetPrefsStrValue("SoftwareUpdateLastMsg"), c.outcome);
            EXPECT_EQ(watch->pane->lblSoftwareUpdateBigStatus()->text(), c.outcome);
            const QDateTime stored = CorePreferences::GetPrefsDateValue("SoftwareUpdateLastCheck");
            if (c.storesTime)
                EXPECT_GE(stored, before);
            else
                EXPECT_EQ(stored, earlier) << "a failure leaves the time of the last answer";
            EXPECT_EQ(messages, silent ? QStringList() : c.interactiveMessages);
            // The update window opens in silent mode too; only the message boxes are held back.
            EXPECT_EQ(updateWindows().size(), c.outcome.startsWith("An update") ? 1 : 0);
        }
    }
}

TEST_F(LegacyUpdateEngineTest, BrokenFeedAndTimeOutFail)
{

    // Broken XML: the reader's own box, then the notice; the text goes to the log.
    reply(200, "<updates><zorvathii><version>3.4");
    check(false);
    EXPECT_EQ(GetPrefsStrValue("SoftwareUpdateLastMsg"), "Software Update XML could not be parsed.");
    // An ASSERT, because the next lines index the list.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith("The string could not be parsed as XML."));
    EXPECT_EQ(messages[1], "Software Update check has been run.\n\nSoftware Update XML could not be parsed.");
    // The newest line is at index 0, so the failure line was written before the text of the reply.
    const QStringList log = CoreBasicUI::DebugLogLines();
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[0], "<updates><zorvathii><version>3.4");
    EXPECT_EQ(log[1], "Failed to parse update feed. Result returned was invalid.");

    // No answer in time: the connection's own wording after "Error: ".
    messages.clear();
    TlsFixtureServer::Reply slow;
    slow.body = feed("3.4");
    slow.delay = std::chrono::seconds(30);
    server.Route(kCheckPath, slow);
    // The 200 ms are far below the 30-second delay of the answer, so the timeout is what ends the
    // check, well within the ten seconds waitForEnd() allows.
    engine->SetTimeout(std::chrono::milliseconds(200));
    check(false);
    EXPECT_EQ(GetPrefsStrValue("SoftwareUpdateLastMsg"), "Error: The request timed out.");
    EXPECT_EQ(messages, QStringList{"Error: The request timed out."});
    EXPECT_TRUE(watch->pane->btnUpdateCheck()->isEnabled());
}

// A start-up check whose answer never ends its headers, or trickles, ends by
// itself with the connection's words; the player's Check Now then runs a
// check of its own, where it used to say only that one was under way.
TEST_F(LegacyUpdateEngineTest, AHostileAnswerEndsTheStartUpCheckAndCheckNowRunsAfresh)
{
    TlsFixtureServer::EndlessReply endlessLine;
    endlessLine.rawHead = true;
    endlessLine.piece = TlsFixtureServer::HeadPieces("HTTP/1.1 200 OK\r\nX-Feed: ", "a");
    // The cast comes before the shift because 64 << 30, which is 64 GiB, does not fit in a 32-bit
    // int.
    endlessLine.maxBytes = qint64(64) << 30;
    TlsFixtureServer::StreamedReply trickle;
    // A hundred one-byte pieces 100 ms apart last about ten seconds. That is 10 bytes a second,
    // against the 1 KiB a second named in the expected error.
    trickle.chunks = QList<QByteArray>(100, "<");
    trickle.chunkDelay = std::chrono::milliseconds(100);
    trickle.contentType = "text/xml";
    const struct {
        const char* name;
        std::function<void()> route;
        // The header row gets a full minute, so that the limit on the line length and not the
        // timeout must end it. The trickle row gets half a second, so the slow rate shows long
        // before the body is complete.
        std::chrono::milliseconds timeout;
        QString outcome;
    } cases[] = {
        {"a header line that never ends", [&] { server.RouteEndless("/hostile1", endlessLine); },
         std::chrono::seconds(60), "Error: A line of the reply's headers is longer than 100 KB."},
        {"a body of ten bytes a second", [&] { server.RouteStreamed("/hostile2", trickle); },
         std::chrono::milliseconds(500), "Error: The request timed out: its reply came slower than 1 KiB a second."},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counting up gives /hostile1 and then /hostile2, the paths written in the rows' route
        // functions, so the order of the rows and those names must stay in step.
        const QString hostile = QStringLiteral("/hostile%1").arg(++row);
        c.route();
        // The handler holds hostile by reference and may be called only within this pass; reply()
        // below routes the same path anew before the pass ends.
        server.Route(kCheckPath, [&](const TlsFixtureServer::Received&) {
            // The start-up check is sent on to the hostile answer.
            TlsFixtureServer::Reply moved;
            moved.status = 302;
            moved.headers = {{"Location", hostile.toUtf8()}};
            return moved;
        });
        engine->SetTimeout(c.timeout);
        messages.clear();
        QElapsedTimer clock;
        clock.start();
        check(true);
        // Against a minute or ten seconds without the bounds; a loaded
        // machine may take a few.
        EXPECT_LT(clock.elapsed(), 6000);
        EXPECT_EQ(GetPrefsStrValue("SoftwareUpdateLastMsg"), c.outcome);
        EXPECT_TRUE(messages.isEmpty()) << "a start-up check shows nothing";

        reply(200, feed("3.3"));
        QTest::mouseClick(watch->pane->btnUpdateCheck(), Qt::LeftButton);
        // Shows that the click started a check, and keeps waitForEnd() from returning at once.
        EXPECT_FALSE(watch->pane->btnUpdateCheck()->isEnabled());
        waitForEnd();
        EXPECT_EQ(GetPrefsStrValue("SoftwareUpdateLastMsg"), "No new software updates were available.");
        EXPECT_EQ(messages, QStringList {"Software Update check has been run.\n\nNo new software updates were available."});
    }
}

// The start-up check sent on by a redirect whose own body is endless
// compressed data goes to the feed at once, and a feed compressed all the
// same is read as text.
TEST_F(LegacyUpdateEngineTest, AMovedFeedIsReachedWithoutReadingTheRedirectsBody)
{
    // An engine that read this body to its end before following Location would not reach the feed
    // within the time check() waits.
    TlsFixtureServer::EndlessReply moved;
    moved.status = 302;
    moved.piece = TlsFixtureServer::GzipRandomPieces();
    moved.headers = {{"Location", "/feeds/versioncheck.xml"}, {"Content-Encoding", "gzip"}};
    server.RouteEndless(kCheckPath, moved);
    server.Route("/feeds/versioncheck.xml",
                 TlsFixtureServer::Reply {200, TlsFixtureServer::Gzip(feed("3.4.0")), "text/xml",
                                          {{"Content-Encoding", "gzip"}}, {}});
    check(true);
    EXPECT_EQ(GetPrefsStrValue("SoftwareUpdateLastMsg"), "An update to version 3.4.0 is available.");
    EXPECT_EQ(updateWindows().size(), 1);
    // Part of the body may be sent before the engine moves on, so the limit is 32 MiB and not
    // zero.
    EXPECT_LT(server.BodyBytesSentTo(kCheckPath), 32 * 1024 * 1024) << "the redirect's own body was read";
}

TEST_F(LegacyUpdateEngineTest, AFeedInUtf16ThatDoesNotParseReachesTheBugReportsLogExcerptScrubbed)
{
    // The reply names the player's home folder and holds a surrogate without
    // its pair; it goes to the debug log whole, and so into a bug report.
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", "/home/zv-feed-tester");
    const QString text =
        "<updates><zorvathii>/home/zv-feed-tester/Downloads" + QString(QChar(0xD800)) + " from 10.1.2.3";
    // FF FE is the byte order mark of little-endian UTF-16. The loop below therefore writes the
    // low byte first, so the surrogate D800 becomes the bytes 00 D8.
    QByteArray body("\xFF\xFE", 2);
    for (const QChar c : text)
        body.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    reply(200, body);
    check(true);
    // Taken while HOME still names the made-up folder, which the scrubbing has to recognise. HOME
    // is put back before the expectations, so a failure cannot leave it changed.
    const QString profile = BugReporter::GetSystemProfile(true, true);
    qputenv("HOME", savedHome);

    EXPECT_EQ(GetPrefsStrValue("SoftwareUpdateLastMsg"), "Software Update XML could not be parsed.");
    // Three replacements show here: the home folder becomes ~, the unpaired surrogate becomes
    // U+FFFD and the numeric address becomes (omitted).
    EXPECT_TRUE(profile.contains("<updates><zorvathii>~/Downloads\uFFFD from (omitted)"));
    EXPECT_FALSE(profile.contains("zv-feed-tester")) << profile.right(500).toStdString();
}

TEST_F(LegacyUpdateEngineTest, PaneGoesBusyAndShowsProgressNeverAbove100)
{
    TlsFixtureServer::StreamedReply streamed;
    const QByteArray body = feed("3.3");
    // With version 3.3 the feed is 283 bytes long, so the pieces are 100, 100 and 83 bytes. The
    // stream pauses after the first, which holds the bar still long enough to be read.
    streamed.chunks = {body.left(100), body.mid(100, 100), body.mid(200)};
    streamed.contentType = "text/xml";
    streamed.pauseAfter = 1;
    server.RouteStreamed(kCheckPath, streamed);
    QList<int> values;
    // Connected before the check starts, so that the list holds the bar's whole course from the
    // first change to the last.
    QObject::connect(watch->pane->progUpdates(), &QProgressBar::valueChanged, [&](int v) { values << v; });

    CoreBasicUI::ShowCheckForUpdates(QString(), true);
    EXPECT_EQ(watch->pane->lblSoftwareUpdateBigStatus()->text(), "Checking...") << "busy before any byte arrives";
    EXPECT_FALSE(watch->pane->btnUpdateCheck()->isEnabled());
    // A percentage by integer division: 100 * 100 / 283 gives 35.
    const int firstPiece = int(100 * 100 / body.size());
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch->pane->progUpdates()->value() == firstPiece; }, 10000))
        << "the first 100 bytes of " << body.size();
    // The remaining pieces are held back until this call, so the check could not end without it.
    server.ResumeStreams();
    waitForEnd();

    // The last value and the one before it are looked at separately below, so at least two are
    // needed.
    ASSERT_GE(values.size(), 2);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end() - 1)) << "rises until the idle reset";
    EXPECT_LE(*std::max_element(values.begin(), values.end()), 100);
    // The last value belongs to the reset, so the one before it is where the progress ended.
    EXPECT_EQ(values.at(values.size() - 2), 100);
    EXPECT_EQ(watch->pane->lblSoftwareUpdateBigStatus()->text(), "No new software updates were available.");
    EXPECT_EQ(watch->pane->lblSoftwareUpdateSmallStatus()->text(),
              ExtensionDate::NiceDateTVL(CorePreferences::GetPrefsDateValue("SoftwareUpdateLastCheck"), true, true));
}

TEST_F(LegacyUpdateEngineTest, UpdateWindowIsFilledAndNotDoubled)
{
    // These optional fields are the ones the plain feed lacks; each must turn up in the window's
    // matching member below.
    reply(200, feed("3.4.0", "<requirements_mac_sysvers>11.0</requirements_mac_sysvers>"
                             "<sha256>ABCDEF</sha256><size>12</size>"));
    check(true);
    QList<wndUpdateAvailable*> windows = updateWindows();
    ASSERT_EQ(windows.size(), 1);
    wndUpdateAvailable* first = windows[0];
    EXPECT_EQ(first->foundVersion, "3.4.0");
    EXPECT_EQ(first->DownloadURL, "https://127.0.0.1/dl/Zorvath.zip");
    EXPECT_EQ(first->RequiredSystemVersionMac, "11.0");
    EXPECT_EQ(first->ExpectedSHA256(), "ABCDEF");
    EXPECT_EQ(first->ExpectedSize(), "12");
    EXPECT_EQ(first->lblCurrentVersion()->text(), "What's new in version 3.4.0:");
    EXPECT_EQ(first->lblRequirements()->text(), "Debian 12");
    EXPECT_EQ(first->lblMessage()->text(), "A new version of Zorvath II is available!");
    EXPECT_EQ(first->lblThixVersionName()->text(), "Installed Version: 3.3");
    EXPECT_TRUE(first->htmlReleaseNotes()->toPlainText().contains("New things"));
    EXPECT_FALSE(first->chkDoNotRemind()->Value());
    // isVisibleTo() tells whether the label would show along with its window, so the answer does
    // not depend on the window itself being on screen.
    EXPECT_FALSE(first->lblVerification()->isVisibleTo(first)) << "a checksum is given";

    // The same version again: no second window, the open one untouched.
    first->chkUpdates()->SetValue(false);
    check(true);
    // Comparing pointers proves that it is the same window object and not a new one with the same
    // content.
    ASSERT_EQ(updateWindows(), QList<wndUpdateAvailable*>{first});

    // Another version replaces it.
    const QPointer<wndUpdateAvailable> old(first);
    // This feed carries no checksum or size, unlike the first one, which is what brings up the
    // verification label in the new window.
    reply(200, feed("3.5"));
    check(true);
    windows = updateWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0]->foundVersion, "3.5");
    // The old window may be destroyed already or only closing, and either counts as replaced. The
    // QPointer turns null on deletion, so the test never reads a dead object.
    EXPECT_TRUE(!old || old->ClosedForSureTVL);
    EXPECT_TRUE(windows[0]->lblVerification()->isVisibleTo(windows[0])) << "no checksum: said so";
}

TEST_F(LegacyUpdateEngineTest, SkippedVersionOpensOnlyWhenAsked)
{
    // Stands for a user who chose earlier not to be reminded of 3.4.0.
    CorePreferences::SetPrefsValue("SoftwareUpdateIgnoreVersion", QStringLiteral("3.4.0"));
    reply(200, feed("3.4.0"));

    check(true);
    EXPECT_TRUE(updateWindows().isEmpty());
    // Skipping holds back only the window; the outcome is recorded as for any newer version.
    EXPECT_EQ(GetPrefsStrValue("SoftwareUpdateLastMsg"), "An update to version 3.4.0 is available.");

    check(false);
    const QList<wndUpdateAvailable*> windows = updateWindows();
    ASSERT_EQ(windows.size(), 1);
    // The box starts ticked because the version found is the one stored as skipped.
    EXPECT_TRUE(windows[0]->chkDoNotRemind()->Value());
    EXPECT_FALSE(windows[0]->assigning_values);
    // Opening the window and filling its box must not change the stored choice.
    EXPECT_EQ(GetPrefsStrValue("SoftwareUpdateIgnoreVersion"), "3.4.0");
}

// The program's own windows take turns, but a check the person asked for
// shows its window at once, also when the same window already waits.
TEST_F(LegacyUpdateEngineTest, AnAskedForCheckShowsItsWindowAtOnce)
{
    // Being a local, this widget is gone before TearDown() deletes the remaining top-level
    // widgets, so it is not deleted twice.
    QWidget earlier;
    // Nothing else holds the turn yet, so this widget is shown at once and makes the update window
    // below wait.
    WindowTurns::ShowInTurnTVL(&earlier, [&earlier] { earlier.show(); });
    ASSERT_TRUE(earlier.isVisible());
    reply(200, feed("3.4.0"));

    check(true);
    ASSERT_EQ(updateWindows().size(), 1);
    wndUpdateAvailable* waiting = updateWindows().first();
    EXPECT_FALSE(waiting->isVisible()) << "waits for its turn";
    EXPECT_EQ(WindowTurns::WaitingTVL(), 1);

    check(false);
    // The waiting window is brought forward; a second one for the same version would show up as
    // another entry here.
    ASSERT_EQ(updateWindows(), QList<wndUpdateAvailable*>{waiting});
    EXPECT_TRUE(waiting->isVisible());
    // The window must also leave the queue, or it would come up for its turn again later.
    EXPECT_EQ(WindowTurns::WaitingTVL(), 0);
    earlier.hide();
}
