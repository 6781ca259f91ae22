#include "UpdateTestSupport.h"

#include "app/App.h"
#include "base/DebugLog.h"
#include "support/BoxVisitor.h"
#include "support/PathOfOwnPrograms.h"
#include "ui/MenuModel.h"
#include "update/wndRate.h"

#include <QTest>
#include <QTimeZone>

using CorePreferences::GetPrefsBoolValue;

namespace {

// The App is made before the window and outlives it, since the window's buttons open pages through
// it. The window is held by a QPointer because closing may delete it: the pointer then reads null,
// and the delete in TearDown does nothing.
class wndRateTest : public UpdateTest {
protected:
    void SetUp() override
    {
        UpdateTest::SetUp();
        MenuModel::Main().Clear();
        app = std::make_unique<App>();
        app->openURL = [this](const QUrl& url) { opened << url; };
        window = new wndRate;
        window->show();
    }
    void TearDown() override
    {
        delete window.data();
        app.reset();
        UpdateTest::TearDown();
    }

    // Tells whether the key is present at all, whatever its value. GetPrefsBoolValue cannot show
    // that, since a missing key and a stored False can both read as false.
    bool stored(const char* key) const
    {
        return CorePreferences::AppGetKeyTVL(CorePreferences::kOwnDomainId, QString::fromLatin1(key)).isValid();
    }

    std::unique_ptr<App> app;
    QPointer<wndRate> window;
    QList<QUrl> opened;
};

} // namespace

TEST(wndRateDays, CountsWholeWallClockDaysNeverBelowZero)
{
    const QTimeZone berlin("Europe/Berlin");
    const QDateTime now(QDate(2026, 4, 20), QTime(9, 0), berlin);
    // The count follows the wall clock and drops the unfinished day. From 31 March 10:00 to 20
    // April 9:00 is 19 days and 23 hours, which gives 19. From 1 to 31 March at 10:00 one hour is
    // lost to summer time, yet the result is 30. From 9:00 UTC on 10 April to 9:00 in Berlin on 20
    // April only 9 days and 22 hours pass, but the clocks read 10 days apart. A first use in the
    // future gives 0, not a negative number.
    const struct {
        const char* name;
        QDateTime firstUse;
        QDateTime now;
        qint64 days;
    } cases[] = {
        {"19.96 days", QDateTime(QDate(2026, 3, 31), QTime(10, 0), berlin), now, 19},
        {"across summer time", QDateTime(QDate(2026, 3, 1), QTime(10, 0), berlin),
         QDateTime(QDate(2026, 3, 31), QTime(10, 0), berlin), 30},
        {"exactly one day", now.addDays(-1), now, 1},
        {"same moment", now, now, 0},
        {"clock set back a little", now.addSecs(3600), now, 0},
        {"clock set back 36 hours", now.addSecs(36 * 3600), now, 0},
        {"another zone, same wall clock", QDateTime(QDate(2026, 4, 10), QTime(9, 0), QTimeZone(QByteArrayLiteral("UTC"))), now, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wndRate::DaysInUse(c.firstUse, c.now), c.days) << c.name;
}

TEST_F(wndRateTest, OpeningFillsTheTexts)
{
    // Three days and one minute back, so the count of whole days is 3 with a minute to spare.
    CorePreferences::SetPrefsValue("FirstUseDate", QDateTime::currentDateTime().addDays(-3).addSecs(-60));
    // The fixture's window filled its texts before this date was stored, so a new one has to read
    // it.
    delete window.data();
    window = new wndRate;
    window->show();
    EXPECT_EQ(window->lblBigInfo()->text(),
              "If you enjoy using Zorvath II, would you mind taking a moment to rate it? It won't take more than a "
              "minute. Thanks for your support!");
    EXPECT_EQ(window->lblSmallInfo()->text(), "You have been using Zorvath II for 3 days.");
    EXPECT_TRUE(window->windowTitle().isEmpty());
    EXPECT_EQ(window->size(), QSize(500, 205));
}

TEST_F(wndRateTest, RateOpensTheReviewPageAndRemembers)
{
    // Rate is the default button: Return presses it, wherever the focus is.
    QApplication::setActiveWindow(window);
    // If Return pressed the focused button instead of the default one, AppStoreRateDontAskAgain
    // would be stored, which a check below rules out.
    window->btnDontAskAgain()->setFocus();
    QTest::keyClick(window->btnDontAskAgain(), Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].scheme(), "https");
    EXPECT_EQ(opened[0].path(), "/products/review.php");
    EXPECT_EQ(opened[0].query(), "family_sku=zorvathii");
    EXPECT_TRUE(GetPrefsBoolValue("HasRated"));
    EXPECT_FALSE(stored("AppStoreRateDontAskAgain"));
    // A closed window may be deleted already or still be waiting for it; either counts as closed,
    // here and in the tests below.
    EXPECT_TRUE(!window || window->ClosedForSureTVL);
}

// Rate clicked on a desktop whose browser cannot be started (nothing to start
// it with, or an opener that finds none) shows a box with the review page's
// address and leaves the player unrated, so the prompt comes again; with an
// opener that takes the page, the rating is recorded.
TEST_F(wndRateTest, RateIsRecordedOnlyWhenThePageOpened)
{
    // Without the hook the page goes to the desktop's opener, which is looked up on the program
    // path that each case sets.
    app->openURL = nullptr;
    // With no interceptor the real message box opens, which BoxVisitor needs in order to see it.
    CoreBasicUI::SetMsgBoxInterceptor({});
    const QString address = wndRate::ReviewURL().toDisplayString();
    const struct {
        const char* what;
        const char* opener; // the script of a stand-in xdg-open; nullptr: none
        bool rated;
    } cases[] = {
        {"no browser at all", nullptr, false},
        {"an opener that finds no browser", "exit 3", false},
        {"an opener that takes the page", "exit 0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An invalid QVariant removes the key, so a rating from an earlier case cannot pass for
        // one of this case.
        CorePreferences::SetPrefsValue("HasRated", QVariant());
        PathOfOwnPrograms path;
        if (c.opener) {
            ASSERT_TRUE(path.AddProgram("xdg-open", c.opener));
        }
        QString description;
        // The description is copied while the box is open, because the box is gone again by the
        // time the checks run.
        BoxVisitor boxes({}, [&](QWidget* box, SeenBox&) {
            if (auto* panel = box->findChild<ccMsgBox*>())
                description = panel->lblDescription()->text();
        });
        delete window.data();
        window = new wndRate;
        window->show();
        QApplication::setActiveWindow(window);
        QTest::mouseClick(window->btnRate(), Qt::LeftButton);
        EXPECT_TRUE(!window || window->ClosedForSureTVL);
        if (c.rated) {
            // The rating depends on how the opener ends, exit 0 against exit 3, and the opener is
            // a process of its own, so the result arrives some time after the click.
            EXPECT_TRUE(QTest::qWaitFor([] { return GetPrefsBoolValue("HasRated"); }, 3000));
            EXPECT_EQ(path.Arguments("xdg-open").join(u'\n'), wndRate::ReviewURL().toString(QUrl::FullyEncoded));
            // Gives a box that should not come a moment to appear before the list is checked.
            QTest::qWait(50);
            EXPECT_TRUE(boxes.seen.isEmpty());
        } else {
            // Waits until the box has been seen and has also closed again, so that no modal window
            // is left for the next case.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.seen.isEmpty() && !QApplication::activeModalWidget(); },
                                        5000));
            ASSERT_EQ(boxes.seen.size(), 1);
            EXPECT_EQ(boxes.seen[0].text, "No web browser could be opened to show the page.");
            EXPECT_EQ(description, "Please open this address yourself:\n" + address);
            EXPECT_FALSE(stored("HasRated"));
        }
    }
}

// The review page's address comes from the server setting: http is raised to
// https, and an address of any other scheme is not opened but logged.
TEST_F(wndRateTest, RateOpensOnlyASecureAddress)
{
    const struct {
        const char* base;
        const char* opened; // empty: nothing opened
    } cases[] = {
        {"http://127.0.0.1:9", "https://127.0.0.1:9/products/review.php?family_sku=zorvathii"},
        {"HTTPS://127.0.0.1:9", "https://127.0.0.1:9/products/review.php?family_sku=zorvathii"},
        {"file:///tmp", ""},
        {"ftp://127.0.0.1", ""},
        {"javascript:alert(1)", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        CorePreferences::SetPrefsValue(CoreWhiteLabel::kServerBaseURLKey, QString::fromLatin1(c.base));
        opened.clear();
        // Emptied for each case, since the check below expects exactly one refusal in the log.
        CoreBasicUI::DebugLogClear();
        window = new wndRate;
        window->show();
        window->btnRate()->click();
        if (*c.opened) {
            EXPECT_EQ(opened, QList<QUrl>{QUrl(QString::fromLatin1(c.opened))});
        } else {
            EXPECT_TRUE(opened.isEmpty());
            EXPECT_EQ(CoreBasicUI::DebugLogLines().filter("Not opened: only https and mailto addresses are opened").size(), 1);
        }
    }
}

TEST_F(wndRateTest, DontAskAgainAndTheWaysThatWriteNothing)
{
    window->btnDontAskAgain()->click();
    EXPECT_TRUE(GetPrefsBoolValue("AppStoreRateDontAskAgain"));
    EXPECT_FALSE(stored("HasRated"));
    // With the last argument true, storing False leaves no key behind. The loop needs that,
    // because it checks that the key is absent and not merely false.
    CorePreferences::SetPrefsBoolValue("AppStoreRateDontAskAgain", false, true);

    const struct {
        const char* name;
        std::function<void(wndRate*)> closeIt;
    } quiet[] = {
        {"Not Now", [](wndRate* w) { w->btnNotNow()->click(); }},
        {"Escape", [](wndRate* w) { QTest::keyClick(w, Qt::Key_Escape); }},
        {"close box", [](wndRate* w) { w->close(); }},
        {"File > Close", [](wndRate* w) { w->_FileClose_Action(); }},
    };
    // Each way out must close the window without storing a choice or opening a page, so that the
    // player can be asked again later.
    for (const auto& c : quiet) {
        window = new wndRate;
        window->show();
        c.closeIt(window);
        EXPECT_TRUE(!window || window->ClosedForSureTVL) << c.name;
        EXPECT_FALSE(stored("HasRated")) << c.name;
        EXPECT_FALSE(stored("AppStoreRateDontAskAgain")) << c.name;
        EXPECT_TRUE(opened.isEmpty()) << c.name;
    }
}

// The prompt comes 14 days after the first use, then 14 days after the last
// time it asked, and never after the player rated or said not to ask again.
TEST_F(wndRateTest, AskToRateOpensThePromptWhenDue)
{
    // The fixture's own window is visible and would be counted among the prompts below.
    delete window.data();
    const QDateTime now = QDateTime::currentDateTime();
    // The dates lie a day on either side of the 14-day limit, so the time the test takes cannot
    // tip a result. Once there is a last asking, it counts and the first use does not: 100 days of
    // use with an asking 13 days ago gives no prompt. The last two cases would be due by their
    // dates, so only the flag holds the prompt back.
    const struct {
        const char* name;
        const char* flag; // set True, or nullptr
        QDateTime firstUse;
        QDateTime lastAsk;
        bool prompts;
    } cases[] = {
        {"first use 15 days ago", nullptr, now.addDays(-15), {}, true},
        {"first use 13 days ago", nullptr, now.addDays(-13), {}, false},
        {"asked 15 days ago", nullptr, now.addDays(-100), now.addDays(-15), true},
        {"asked 13 days ago", nullptr, now.addDays(-100), now.addDays(-13), false},
        {"rated", "HasRated", now.addDays(-100), now.addDays(-15), false},
        {"don't ask again", "AppStoreRateDontAskAgain", now.addDays(-100), now.addDays(-15), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* key : {"HasRated", "AppStoreRateDontAskAgain"})
            CorePreferences::SetPrefsValue(key, QVariant());
        if (c.flag)
            CorePreferences::SetPrefsValue(c.flag, true);
        CorePreferences::SetPrefsValue("FirstUseDate", c.firstUse);
        CorePreferences::SetPrefsValue("AppStoreRateLastAsk", c.lastAsk.isValid() ? QVariant(c.lastAsk) : QVariant());

        CoreBasicUI::AskToRate();
        QList<wndRate*> prompts;
        // The list holds windows of every kind, and a prompt that was made but is not showing does
        // not count.
        for (WindowTVL* w : WindowTVL::OpenWindowsTVL()) {
            if (auto* r = qobject_cast<wndRate*>(w); r && r->isVisible())
                prompts << r;
        }
        ASSERT_EQ(prompts.size(), c.prompts ? 1 : 0);
        const QDateTime lastAsk = CorePreferences::GetPrefsDateValue("AppStoreRateLastAsk");
        if (c.prompts) {
            // The second of grace accepts a stored time that has lost its milliseconds.
            EXPECT_GE(lastAsk, now.addSecs(-1)) << "the time of asking is kept";
            // Removed so that the next case does not count it as its own.
            delete prompts[0];
        } else {
            // Without a prompt, the date of the last asking must be neither created nor removed.
            EXPECT_EQ(lastAsk.isValid(), c.lastAsk.isValid());
        }
    }
}
