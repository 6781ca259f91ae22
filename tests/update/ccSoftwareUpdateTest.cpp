/*
 * Checks the software update pane: what it shows from stored preferences when it opens, how a
 * click or a progress report switches it between busy and idle, and how one report reaches several
 * open panes. State passes through CorePreferences: the outcome text and date are stored first,
 * and a report that ends the check then makes the pane read them. The click tests put a fake
 * checker in CoreBasicUI::xUpdateChecker, so a request is recorded and not sent. The last tests go
 * through the CoreWhiteLabel functions, which reach the panes listed in xUpdateGUIs.
 */
#include "UpdateTestSupport.h"

#include "ui/WindowTVL.h"
#include "update/ccSoftwareUpdate.h"
#include "util/ExtensionDate.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPalette>
#include <QTest>

using CorePreferences::GetPrefsBoolValue;
using CorePreferences::SetPrefsValue;

namespace {

// Records the addresses it is asked for and never answers, so a pane that starts a check stays
// busy while the test looks at it. The tests declare it before their PaneWindow, so it is
// destroyed after the pane that may use it.
class FakeChecker : public QObject, public CoreBasicUI::UpdateCheckerInterface {
public:
    bool LikelyBusy() const override { return false; }
    void SetShowAllNotices(bool) override {}
    void Get(const QString& url) override { requests << url; }
    QStringList requests;
};

} // namespace

using ccSoftwareUpdateTest = UpdateTest;

TEST_F(ccSoftwareUpdateTest, OpensWithStoredStateAndWritesNothing)
{
    const struct {
        const char* name;
        QString lastMsg;
        QDateTime lastCheck;
        bool checkAtStartup;
        QString bigStatus;
        QString smallStatus;
    } cases[] = {
        {"nothing stored", {}, {}, true, "Not checked.", "Last Checked: Never"},
        {"a check stored", "No new software updates were available.",
         QDateTime(QDate(2026, 3, 4), QTime(9, 15, 0)), false, "No new software updates were available.",
         "Last Checked: " + ExtensionDate::NiceDateTVL(QDateTime(QDate(2026, 3, 4), QTime(9, 15, 0)), true, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts afresh: without the reset, the emptied folder and the new load, the
        // second case would inherit what the first one stored.
        CorePreferences::ResetForTests();
        QDir(dir.path()).removeRecursively();
        CorePreferences::Load();
        SetPrefsValue("SoftwareUpdateLastMsg", c.lastMsg);
        SetPrefsValue("SoftwareUpdateLastCheck", c.lastCheck);
        // Stored only when it differs from the default of on. In the first case the key stays
        // absent, so the comparison further down also shows that opening the pane does not create
        // it.
        if (!c.checkAtStartup)
            CorePreferences::SetPrefsBoolValue("CheckUpdatesAtStartup", false);
        const QVariant before = CorePreferences::AppGetKeyTVL(CorePreferences::kOwnDomainId, "CheckUpdatesAtStartup");

        PaneWindow w;
        EXPECT_EQ(w.pane->height(), 215);
        EXPECT_EQ(w.pane->lblDescription()->text(),
                  "Software Update checks for new and updated versions of Zorvath II by requesting "
                  "information from our website.");
        EXPECT_EQ(w.pane->lblSoftwareUpdateBigStatus()->text(), c.bigStatus);
        EXPECT_EQ(w.pane->lblSoftwareUpdateSmallStatus()->text(), c.smallStatus);
        EXPECT_EQ(w.pane->chkSUCheckAtStartup()->Value(), c.checkAtStartup);
        EXPECT_FALSE(w.pane->assigning_values);
        // isVisibleTo tells whether the widget would show if the pane did, so the answer does not
        // depend on the window being on the screen.
        EXPECT_TRUE(w.pane->lblSoftwareUpdateSmallStatus()->isVisibleTo(w.pane));
        EXPECT_FALSE(w.pane->progUpdates()->isVisibleTo(w.pane));
        EXPECT_EQ(CorePreferences::AppGetKeyTVL(CorePreferences::kOwnDomainId, "CheckUpdatesAtStartup"), before)
            << "opening the pane writes nothing";
        // The pane goes with its window, so the next case opens with no pane left from this one.
        delete w.window;
    }
}

// The box starts on by default, so the two clicks store off and then on. The fake would hold an
// address if either click had also begun a check.
TEST_F(ccSoftwareUpdateTest, CheckBoxWritesAtOnceAndStartsNothing)
{
    FakeChecker checker;
    CoreBasicUI::xUpdateChecker = &checker;
    PaneWindow w;
    w.pane->chkSUCheckAtStartup()->click();
    EXPECT_FALSE(GetPrefsBoolValue("CheckUpdatesAtStartup"));
    w.pane->chkSUCheckAtStartup()->click();
    EXPECT_TRUE(GetPrefsBoolValue("CheckUpdatesAtStartup"));
    EXPECT_TRUE(checker.requests.isEmpty());
}

TEST_F(ccSoftwareUpdateTest, CheckNowTurnsThePaneBusyAtOnce)
{
    FakeChecker checker;
    CoreBasicUI::xUpdateChecker = &checker;
    PaneWindow w;
    // No answer ever comes from the fake, so everything asserted below is set by the click itself:
    // the bar starts at 0 of 100 before any size is known.
    w.pane->btnUpdateCheck()->click();
    ASSERT_EQ(checker.requests.size(), 1);
    EXPECT_EQ(w.pane->lblSoftwareUpdateBigStatus()->text(), "Checking...");
    EXPECT_TRUE(w.pane->progUpdates()->isVisibleTo(w.pane));
    EXPECT_FALSE(w.pane->lblSoftwareUpdateSmallStatus()->isVisibleTo(w.pane));
    EXPECT_FALSE(w.pane->btnUpdateCheck()->isEnabled());
    EXPECT_EQ(w.pane->progUpdates()->value(), 0);
    EXPECT_EQ(w.pane->progUpdates()->maximum(), 100);

    // Offline, the entry point refuses and the pane stays idle.
    PaneWindow idle;
    // Switched off only now, because the first pane's click needed a connection to get as far as a
    // request.
    CoreBasicUI::SetInternetConnectionForTests(false);
    idle.pane->btnUpdateCheck()->click();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(idle.pane->btnUpdateCheck()->isEnabled());
}

TEST_F(ccSoftwareUpdateTest, ReportsSwitchBetweenBusyAndIdle)
{
    PaneWindow w;
    ccSoftwareUpdate& pane = *w.pane;

    // The arguments are the value, the maximum, whether a check is running, and the text: this one
    // shows 37 of 100.
    pane.UpdateFromStatus(37, 100, true, "Checking...");
    EXPECT_EQ(pane.progUpdates()->value(), 37);
    EXPECT_EQ(pane.progUpdates()->maximum(), 100);
    // QProgressBar draws a busy indicator when its minimum and maximum are both 0.
    pane.UpdateFromStatus(0, 0, true, "Checking...");
    EXPECT_EQ(pane.progUpdates()->maximum(), 0) << "size not reported: indeterminate";
    pane.UpdateFromStatus(60, 100, true, "Checking...");
    EXPECT_EQ(pane.progUpdates()->value(), 60) << "the range is set before the value";

    // The check stored its outcome before the ending report.
    const QDateTime answered(QDate(2026, 5, 6), QTime(7, 8, 0));
    SetPrefsValue("SoftwareUpdateLastMsg", QStringLiteral("An update to version 3.4 is available."));
    SetPrefsValue("SoftwareUpdateLastCheck", answered);
    // With the third argument false the zeros and the empty text are not shown: the pane takes
    // both lines from the preferences stored above and puts the bar back to 0 of 100.
    pane.UpdateFromStatus(0, 0, false, QString());
    EXPECT_EQ(pane.lblSoftwareUpdateBigStatus()->text(), "An update to version 3.4 is available.");
    EXPECT_EQ(pane.lblSoftwareUpdateSmallStatus()->text(), ExtensionDate::NiceDateTVL(answered, true, true))
        << "the bare date and time after a check";
    EXPECT_TRUE(pane.lblSoftwareUpdateSmallStatus()->isVisibleTo(&pane));
    EXPECT_FALSE(pane.progUpdates()->isVisibleTo(&pane));
    EXPECT_TRUE(pane.btnUpdateCheck()->isEnabled());
    EXPECT_EQ(pane.progUpdates()->value(), 0);
    EXPECT_EQ(pane.progUpdates()->maximum(), 100);

    // A failed check with no answer ever stored (or an unreadable date): now.
    CorePreferences::SetPrefsValue("SoftwareUpdateLastCheck", QStringLiteral("not a date"));
    // The clock may turn over during the report, so the text is formed before and after it and
    // either one is accepted.
    const QString before = ExtensionDate::NiceDateTVL(QDateTime::currentDateTime(), true, true);
    pane.UpdateFromStatus(0, 0, false, QString());
    const QString after = ExtensionDate::NiceDateTVL(QDateTime::currentDateTime(), true, true);
    EXPECT_TRUE(pane.lblSoftwareUpdateSmallStatus()->text() == before
                || pane.lblSoftwareUpdateSmallStatus()->text() == after);
}

// The pane opened after a failed check, at the preferences window's width: the
// error does not fit its line, which ends with "…" and holds the whole error
// as its tool tip; a status that fits has no tool tip left over.
TEST_F(ccSoftwareUpdateTest, AnOutcomeLongerThanItsLineIsCutWithAnEllipsisAndWholeInItsToolTip)
{
    const QString error =
        QStringLiteral("Error: Failed to connect to 127.0.0.1 port 1 after 0 ms: Couldn't connect to server");
    // Has to be stored before the pane is made, since the pane reads its status when it opens.
    SetPrefsValue("SoftwareUpdateLastMsg", error);
    PaneWindow w;
    QLabel* status = w.pane->lblSoftwareUpdateBigStatus();
    // Guards the test itself: if the error fitted the label, nothing would be cut and the checks
    // below would prove nothing.
    ASSERT_GT(status->fontMetrics().horizontalAdvance(error), status->width());

    EXPECT_TRUE(status->text().endsWith(QChar(0x2026))) << status->text().toStdString();
    // Without its one-character ellipsis, the shown text must be an unaltered beginning of the
    // error.
    EXPECT_TRUE(error.startsWith(status->text().chopped(1)));
    EXPECT_LE(status->fontMetrics().horizontalAdvance(status->text()), status->contentsRect().width());
    EXPECT_EQ(status->toolTip(), error);

    w.pane->UpdateFromStatus(0, 100, true, "Checking...");
    EXPECT_EQ(status->text(), "Checking...");
    EXPECT_EQ(status->toolTip(), QString());
}

TEST_F(ccSoftwareUpdateTest, CheckNowStaysCentred)
{
    PaneWindow w;
    ccSoftwareUpdate& pane = *w.pane;
    // The expected positions fit a button 110 wide placed at (width - 110) / 2 in whole numbers:
    // 481 gives 371 / 2 = 185, the same as 480. At 99 the button is wider than the pane, and -11 /
    // 2 is cut toward zero to -5, not rounded down to -6.
    for (const auto& [width, left] : {std::pair{481, 185}, {480, 185}, {600, 245}, {99, -5}}) {
        pane.resize(width, pane.height());
        EXPECT_EQ(pane.btnUpdateCheck()->x(), left) << width;
    }
}

TEST_F(ccSoftwareUpdateTest, FanOutServesOpenPanesLastMadeFirstAndDropsClosedOnes)
{
    QStringList served;
    // valueChanged is emitted only when the value really changes, so each report here has to move
    // the bar: 0 to 42, then 42 back to 0. The pane is the connection's context, which ends the
    // connection with it.
    auto hook = [&](ccSoftwareUpdate* pane, const QString& name) {
        QObject::connect(pane->progUpdates(), &QProgressBar::valueChanged, pane,
                         [&served, name](int) { served << name; });
    };
    // No pane: nothing happens.
    CoreWhiteLabel::SoftwareUpdateProgress(0, 100, true, "Checking...");

    PaneWindow first;
    PaneWindow second;
    hook(first.pane, "first");
    hook(second.pane, "second");
    ASSERT_EQ(CoreWhiteLabel::xUpdateGUIs.size(), 2);
    CoreWhiteLabel::SoftwareUpdateProgress(42, 100, true, "Checking...");
    EXPECT_EQ(served, QStringList({"second", "first"}));
    EXPECT_EQ(first.pane->progUpdates()->value(), 42);

    // Closing the first window: the next report drops its pane without serving it.
    first.window->setAttribute(Qt::WA_DeleteOnClose, false);
    // The window is kept after closing, so the pane still exists and it is its closed state, not
    // its destruction, that takes it off the list.
    first.window->close();
    ASSERT_TRUE(first.pane);
    served.clear();
    CoreWhiteLabel::SoftwareUpdateProgress(0, 0, false, QString());
    EXPECT_EQ(served, QStringList({"second"}));
    ASSERT_EQ(CoreWhiteLabel::xUpdateGUIs.size(), 1);
    EXPECT_EQ(CoreWhiteLabel::xUpdateGUIs.first(), second.pane);
    // Its pane has already left the list, so deleting it must not disturb the entry of the second
    // one.
    delete first.window;
    EXPECT_EQ(CoreWhiteLabel::xUpdateGUIs.size(), 1);

    // A destroyed pane removes itself.
    delete second.window;
    EXPECT_TRUE(CoreWhiteLabel::xUpdateGUIs.isEmpty());
}

TEST_F(ccSoftwareUpdateTest, AutoCheckChoiceReachesTheOpenPane)
{
    // With no pane open nothing changes and nothing opens.
    const int windowsBefore = QApplication::topLevelWidgets().size();
    // topLevelWidgets also lists hidden windows, so one that was made but not shown would be
    // noticed.
    CoreWhiteLabel::SoftwareUpdateRefreshAutoCheckGUI(false);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
    // The function does not store the choice itself: without a pane whose box it can set, the
    // preference keeps its default.
    EXPECT_TRUE(GetPrefsBoolValue("CheckUpdatesAtStartup"));

    PaneWindow w;
    ASSERT_TRUE(w.pane->chkSUCheckAtStartup()->Value());
    CoreWhiteLabel::SoftwareUpdateRefreshAutoCheckGUI(false);
    EXPECT_FALSE(w.pane->chkSUCheckAtStartup()->Value());
    EXPECT_FALSE(GetPrefsBoolValue("CheckUpdatesAtStartup")) << "the pane's box stores the value once more";
}

TEST_F(ccSoftwareUpdateTest, TheDateOfTheLastCheckStaysReadableOnADarkWindow)
{
    const QPalette saved = QApplication::palette();
    for (const QColor background : {QColor(0xEC, 0xEC, 0xEC), QColor(0x2D, 0x2D, 0x2D)}) {
        QPalette palette = saved;
        palette.setColor(QPalette::Window, background);
        // The backgrounds have a lightness of 236 and 45 on a scale to 255, so the first gets
        // black text and the second white. The 100 asked for below means a date no lighter than
        // 136 on the first and no darker than 145 on the second.
        palette.setColor(QPalette::WindowText, background.lightness() > 128 ? Qt::black : Qt::white);
        QApplication::setPalette(palette);
        PaneWindow w;
        const QColor text = w.pane->lblSoftwareUpdateSmallStatus()->palette().color(QPalette::WindowText);
        EXPECT_GE(std::abs(text.lightness() - background.lightness()), 100) << background.name().toStdString();
        delete w.window.data();
    }
    // The palette belongs to the whole application and would colour later tests. The loop uses
    // EXPECT and not ASSERT, so a failed check still reaches this line.
    QApplication::setPalette(saved);
}
