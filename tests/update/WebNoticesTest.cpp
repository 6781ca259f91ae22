/*
 * Runs WebNotices against the local TLS server and checks which notices open a window, what
 * closing that window records, and what reaches the debug log. check() starts a request through
 * CoreWhiteLabel::CheckForWebNotices and waits until the checker is no longer busy; by then the
 * reply has been handled and windows, preferences and log can be read. The acknowledged and
 * ignored lists in the preferences link one check to the next, because an id in either keeps its
 * notice hidden. Tests that loop over rows therefore clear them where a row could leave something
 * behind.
 */
#include "UpdateTestSupport.h"

#include "base/StartupState.h"

#include "base/DebugLog.h"
#include "support/PrivateConfigFolder.h"
#include "update/WebNotices.h"
#include "update/wndWebNotice.h"

#include <QNetworkReply>
#include <QTest>
#include <QUrlQuery>

using CorePreferences::GetPrefsStrValue;

namespace {

const QString kPath = "/postback/checkannouncements.php";

QByteArray noticeFeed(const QByteArray& id, const QByteArray& message = "&lt;p&gt;Sale!&lt;/p&gt;")
{
    // The second notice, with id 99, is there to be passed over: the tests expect a window only
    // for the first one in the feed.
    return "<?xml version=\"1.0\"?><notices><latestnotice><UUID>" + id + "</UUID><message>" + message
        + "</message></latestnotice><latestnotice><UUID>99</UUID></latestnotice></notices>";
}

class WebNoticesTest : public UpdateServerTest {
protected:
    void SetUp() override
    {
        UpdateServerTest::SetUp();
        CoreWhiteLabel::xWebNoticeChecker = std::make_unique<WebNotices>();
        // Starts each test with an empty log, so lines written during set-up cannot be taken for
        // the checker's.
        CoreBasicUI::DebugLogClear();
    }
    void TearDown() override
    {
        // The checker goes before the base class stops the server and deletes the remaining
        // windows.
        CoreWhiteLabel::xWebNoticeChecker.reset();
        UpdateServerTest::TearDown();
    }

    void reply(int status, const QByteArray& body) { replyXml(kPath, status, body); }

    // One check, waited for until its reply has been handled.
    void check()
    {
        // Requests from earlier checks in the same test are counted already, so the comparison
        // below is with this number and not with zero.
        const qsizetype before = server.RequestsTo(kPath).size();
        CoreWhiteLabel::CheckForWebNotices();
        ASSERT_EQ(server.RequestsTo(kPath).size(), before) << "sent asynchronously";
        ASSERT_TRUE(QTest::qWaitFor([] { return !CoreWhiteLabel::xWebNoticeChecker->LikelyBusy(); }, 10000));
    }

    static QList<wndWebNotice*> noticeWindows() { return OpenWindowsOf<wndWebNotice>(); }

    // Tells whether the key exists at all, which reading it as a string cannot show, since a
    // missing key and an empty value look alike there.
    static bool stored(const QString& key)
    {
        return CorePreferences::AppGetKeyTVL(CorePreferences::kOwnDomainId, key).isValid();
    }
};

} // namespace

TEST_F(WebNoticesTest, RequestCarriesTheSixKeysInOrder)
{
    // A feed without notices is enough here, as only the request matters.
    reply(200, "<notices/>");
    check();
    const auto requests = server.RequestsTo(kPath);
    ASSERT_EQ(requests.size(), 1);
    QStringList keys;
    const QUrlQuery query(requests[0].query);
    for (const auto& item : query.queryItems())
        keys << item.first;
    EXPECT_EQ(keys, QStringList({"productsku", "shortversion", "osname", "osversion", "appstore", "setapp"}));
    EXPECT_EQ(query.queryItemValue("productsku", QUrl::FullyDecoded), "Zorvath II");
    EXPECT_EQ(query.queryItemValue("shortversion"), "3.3");
    // Looks at the raw query, which also fixes the spelling "False" and that nothing follows it.
    EXPECT_TRUE(requests[0].query.endsWith("&setapp=False"));

    // Offline: no request and no trace.
    CoreBasicUI::SetInternetConnectionForTests(false);
    // The check above may have written lines of its own, which would hide whether the offline call
    // logs anything.
    CoreBasicUI::DebugLogClear();
    CoreWhiteLabel::CheckForWebNotices();
    EXPECT_FALSE(CoreWhiteLabel::xWebNoticeChecker->LikelyBusy());
    EXPECT_TRUE(CoreBasicUI::DebugLogLines().isEmpty());
}

TEST_F(WebNoticesTest, EachWayOfClosingRecordsAsItShould)
{
    // Remind Later is the only way out that records nothing, so only there does the next check
    // show the notice again. Ignore writes the id to both lists.
    const struct {
        const char* name;
        std::function<void(wndWebNotice*)> closeIt;
        QString acknowledged;
        QString ignored;
        bool showsAgain;
    } cases[] = {
        {"Done", [](wndWebNotice* w) { w->btnDone()->click(); }, "42", {}, false},
        {"Remind Later", [](wndWebNotice* w) { w->btnRemindMeLater()->click(); }, {}, {}, true},
        {"Ignore", [](wndWebNotice* w) { w->btnIgnore()->click(); }, "42", "42", false},
        {"close box", [](wndWebNotice* w) { w->close(); }, "42", {}, false},
        {"File > Close", [](wndWebNotice* w) { w->_FileClose_Action(); }, "42", {}, false},
    };
    reply(200, noticeFeed("42"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the row before recorded, or notice 42 would stay hidden. The stored() check
        // further down also relies on the acknowledged key counting as absent after this.
        CorePreferences::SetPrefsValue(wndWebNotice::kAcknowledgedKey, QString());
        CorePreferences::SetPrefsValue(wndWebNotice::kIgnoredKey, QString());

        check();
        QList<wndWebNotice*> windows = noticeWindows();
        ASSERT_EQ(windows.size(), 1);
        EXPECT_EQ(windows[0]->ThisUUID, 42);
        EXPECT_TRUE(windows[0]->htmlMessage()->toPlainText().contains("Sale!"));
        EXPECT_TRUE(windows[0]->windowTitle().isEmpty());

        // While it is open the same notice opens no second window.
        check();
        EXPECT_EQ(noticeWindows().size(), 1);
        EXPECT_FALSE(stored(wndWebNotice::kAcknowledgedKey)) << "recorded only when it closes";

        c.closeIt(windows[0]);
        // Holds straight after closing, without running the event loop, because noticeWindows()
        // skips a window once it is marked as closed.
        EXPECT_TRUE(noticeWindows().isEmpty());
        EXPECT_EQ(GetPrefsStrValue(wndWebNotice::kAcknowledgedKey), c.acknowledged);
        EXPECT_EQ(GetPrefsStrValue(wndWebNotice::kIgnoredKey), c.ignored);

        // Leaves only the lines of the next check, so an older "Showing Notice..." cannot be found
        // by mistake.
        CoreBasicUI::DebugLogClear();
        check();
        EXPECT_EQ(noticeWindows().size(), c.showsAgain ? 1 : 0);
        EXPECT_EQ(CoreBasicUI::DebugLogLines().contains("WebNotices.PageReceived(); Showing Notice..."), c.showsAgain);
        // After Remind Later a window is open again and would carry over into the next row.
        // Closing it records 42 as acknowledged, which the next row clears.
        for (wndWebNotice* w : noticeWindows())
            w->close();
    }
}

TEST_F(WebNoticesTest, AnotherNoticeOpensBesideTheFirst)
{
    reply(200, noticeFeed("42"));
    check();
    reply(200, noticeFeed("43"));
    check();
    const QList<wndWebNotice*> windows = noticeWindows();
    ASSERT_EQ(windows.size(), 2);
    // The list follows the order of opening, so the older notice comes first.
    EXPECT_EQ(windows[0]->ThisUUID, 42);
    EXPECT_EQ(windows[1]->ThisUUID, 43);
}

TEST_F(WebNoticesTest, BadRepliesShowAndRecordNothing)
{
    // An id has to be a whole number: 42.9 is skipped, not cut down to 42, and a missing id is
    // handled as an empty one.
    const struct {
        const char* name;
        int status;
        QByteArray body;
        QString lastLog;
    } cases[] = {
        {"server error", 500, noticeFeed("42"), "WebNotices.PageReceived(); The server answered with status 500."},
        {"broken reply", 200, "<notices><latestnotice><UUID>4",
         "WebNotices.PageReceived(); Web Notice XML could not be parsed."},
        {"empty reply", 200, "", "WebNotices.PageReceived(); Web Notice XML could not be parsed."},
        {"no notice", 200, "<notices><other/></notices>",
         "WebNotices.PageReceived(); There was no notice for this product in the Web Notice XML feed."},
        {"fractional id", 200, noticeFeed("42.9"),
         "WebNotices.PageReceived(); Skipped a notice whose id is not a whole number: \"42.9\"."},
        {"missing id", 200, "<notices><latestnotice><message>hi</message></latestnotice></notices>",
         "WebNotices.PageReceived(); Skipped a notice whose id is not a whole number: \"\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CoreBasicUI::DebugLogClear();
        reply(c.status, c.body);
        check();
        EXPECT_TRUE(noticeWindows().isEmpty());
        // A bad reply must not even create the keys, so the test asks for their presence and not
        // for an empty value.
        EXPECT_FALSE(stored(wndWebNotice::kAcknowledgedKey));
        EXPECT_FALSE(stored(wndWebNotice::kIgnoredKey));
        ASSERT_FALSE(CoreBasicUI::DebugLogLines().isEmpty());
        EXPECT_EQ(CoreBasicUI::DebugLogLines().first(), c.lastLog) << "newest line first";
    }

    // A request that fails leaves no trace outside debugging mode.
    server.Stop();
    // With the server stopped, nothing listens on its port any more and the next request is
    // refused.
    CoreBasicUI::DebugLogClear();
    CoreWhiteLabel::CheckForWebNotices();
    ASSERT_TRUE(QTest::qWaitFor([] { return !CoreWhiteLabel::xWebNoticeChecker->LikelyBusy(); }, 10000));
    EXPECT_TRUE(noticeWindows().isEmpty());
    EXPECT_TRUE(CoreBasicUI::DebugLogLines().isEmpty()) << CoreBasicUI::DebugLogLines().join("|").toStdString();

    // In debugging mode it logs the error's number, then its message.
    Startup::CachedDebugMode = true;
    CoreWhiteLabel::CheckForWebNotices();
    ASSERT_TRUE(QTest::qWaitFor([] { return !CoreWhiteLabel::xWebNoticeChecker->LikelyBusy(); }, 10000));
    // The flag is global, so it is switched back before the log is examined; later tests would
    // otherwise log in debugging mode as well.
    Startup::CachedDebugMode = false;
    const QStringList log = CoreBasicUI::DebugLogLines();
    ASSERT_EQ(log.size(), 2) << log.join("|").toStdString();
    // The newest line is at index 0, so the number written first is found at index 1.
    EXPECT_EQ(log[1], "WebNotices Error Code: " + QString::number(QNetworkReply::ConnectionRefusedError));
    EXPECT_TRUE(log[0].startsWith("WebNotices Error Message: ")) << log[0].toStdString();
    // Some text must follow the prefix; its wording is left open.
    EXPECT_GT(log[0].size(), QString("WebNotices Error Message: ").size());
}

TEST_F(WebNoticesTest, KnownNoticesStayHidden)
{
    reply(200, noticeFeed("42"));
    // The acknowledged row puts 42 behind another id, so the value has to be read as a list
    // separated by commas and not compared as a whole.
    for (const auto& [key, value] : {std::pair{wndWebNotice::kAcknowledgedKey, QString("5,42")},
                                     std::pair{wndWebNotice::kIgnoredKey, QString("42")}}) {
        // Both lists are cleared first, so that each row hides the notice through one list alone.
        CorePreferences::SetPrefsValue(wndWebNotice::kAcknowledgedKey, QString());
        CorePreferences::SetPrefsValue(wndWebNotice::kIgnoredKey, QString());
        CorePreferences::SetPrefsValue(key, value);
        check();
        EXPECT_TRUE(noticeWindows().isEmpty()) << key.toStdString();
    }
}

TEST(WebNoticeList, AddsAnIdOnlyOnce)
{
    // This test has no fixture, so it makes its own settings folder. The folder must exist before
    // Load() and outlive the final ResetForTests().
    const PrivateConfigFolder dir;
    CorePreferences::ResetForTests();
    CorePreferences::Load();
    // An id already in the list leaves it as it was, so "7,42" stays "7,42". An entry that is not
    // a number comes back as 0, which turns "x" into "0,42", and negative ids are kept.
    const struct {
        QString before;
        qint64 id;
        QString after;
    } cases[] = {
        {{}, 42, "42"}, {"7,13", 42, "7,13,42"}, {"7,42", 42, "7,42"}, {"x", 42, "0,42"}, {{}, -5, "-5"},
    };
    for (const auto& c : cases) {
        CorePreferences::SetPrefsValue("WebNoticesAcknowledged", c.before);
        wndWebNotice::RecordNotice("WebNoticesAcknowledged", c.id);
        EXPECT_EQ(GetPrefsStrValue("WebNoticesAcknowledged"), c.after) << c.before.toStdString();
    }
    CorePreferences::ResetForTests();
}

TEST_F(WebNoticesTest, TheRedHeadlineStaysReadableInBothPalettes)
{
    wndWebNotice window;
    auto* headline = window.findChild<QLabel*>("lblBigInfo");
    // An ASSERT, because the helper uses the label without checking for null.
    ASSERT_NE(headline, nullptr);
    // One light and one dark background, so that the red is tested with dark and with light window
    // text around it.
    ExpectRedReadableOnEachBackground(headline, {QColor(Qt::white), QColor(0x32, 0x32, 0x32)});
}
