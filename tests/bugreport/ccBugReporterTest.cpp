/*
 * Drives the bug-report panel inside its real host windows and checks what the player sees, what
 * reaches the server and what lands on disk. The fixture points the program's base URL at a
 * fixture server and replaces message boxes, process exit and URL opening with recorders, so a
 * test clicks a button and then reads a list. A typical test opens a window in one of the report
 * styles, fills the form, sends it and inspects both the page of panMain and the received form.
 * Those pages run through all of it: 0 is the form, 1 uploading, 2 report received, 3 the crash
 * log. The hooks are global, so they are cleared after each test or by the test that set them.
 */
#include "bugreport/ccBugReporter.h"

#include "app/App.h"
#include "base/CoreFileTypes.h"
#include "base/DebugLog.h"
#include "bugreport/BugReporter.h"
#include "bugreport/ReporterWindows.h"
#include "bugreport/ThreadSystemReport.h"
#include "bugreport/wndBugReporter.h"
#include "bugreport/wndBugReporterFloating.h"
#include "bugreport/wndBugReporterInteractive.h"
#include "controls/TextFieldUndo.h"
#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "files/FolderDialogOptionsTVL.h"
#include "files/FolderItemExtension.h"
#include "platform/DiagnosticReports.h"
#include "platform/PersonalData.h"
#include "platform/SystemInfo.h"
#include "support/BoxVisitor.h"
#include "support/PathOfOwnPrograms.h"
#include "support/QStringPrinter.h"
#include "support/QuestionAnswerer.h"
#include "support/SaveDialogTyping.h"
#include "support/TlsFixtureServer.h"
#include "ui/MenuModel.h"
#include "ui/SystemColorsTVL.h"
#include "ui/ccMsgBox.h"
#include "ui/wndMsgBox.h"
#include "update/SoftwareUpdate.h"

#include <QApplication>
#include <QScopeGuard>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWindow>
#include <QDialog>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <ostream>

using namespace std::chrono_literals;

namespace {

// Only the path: the host comes from the base URL that SetUp stores in the preferences. Tests both
// route their replies and look up the received requests by it.
const QString kEndpoint = "/postback/bugreporter.php";

// Writes a shell script that the owner may run.
void WriteScript(const QString& path, const QByteArray& text)
{
    // A failed ASSERT in a helper returns from the helper alone, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    QFile script(path);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(text);
    // Closed before anything runs it: the text has to be flushed, and Linux refuses to execute a
    // file that is still open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Gives each test a fresh program state: a running server, reset preferences, an App whose outward
// actions are only recorded, and helpers that open, fill and send a report.
class ReporterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The server has to run first, since its address goes into the preferences a few lines
        // down.
        ASSERT_TRUE(server.Start()) << server.ErrorString().toStdString();
        CorePreferences::ResetForTests();
        CorePreferences::Load();
        // Set after Load, so that the value stands on top of what loading brought in. It also
        // serves as the preference that is set but must not travel with a report.
        CorePreferences::SetPrefsValue(CoreWhiteLabel::kServerBaseURLKey, server.BaseUrl());
        // The counterpart to the base URL: a preference that a report may carry. The Contact
        // Support test looks for its name in the data sent.
        CorePreferences::SetPrefsValue("MusicVolume", "loud");
        // Boxes become entries in a list, so no test stops at one. A test that needs real boxes on
        // the screen removes this hook first.
        CoreBasicUI::SetMsgBoxInterceptor([this](const QString& text) { messages << text; });
        // Pretends to be online whatever the machine's state; the test of the missing connection
        // overrides it row by row.
        CoreBasicUI::SetInternetConnectionForTests(true);
        BugReporter::ResetForTests();
        MenuModel::Main().Clear();
        app = std::make_unique<App>();
        // Records the code and returns, so a test goes on after the point where the program would
        // have ended and can count how often that happened.
        app->exitProcess = [this](int code) { exitCodes << code; };
        app->openURL = [this](const QUrl& url) { openedURLs << url; };
    }

    // Windows go first, then the App, then the hooks. Several hooks capture the fixture or locals
    // of a test, so leaving one set would let the next test call into an object that is gone.
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        // Closing a report window only posts its deletion. No event loop runs here, so the posted
        // deletions are delivered by hand while the App still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app.reset();
        MenuModel::Main().Clear();
        CoreBasicUI::SetMsgBoxInterceptor({});
        // An empty optional takes the pretended state away again, which is different from
        // pretending to be offline.
        CoreBasicUI::SetInternetConnectionForTests(std::nullopt);
        FolderItemExtension::SetFileDialogAnswererForTests({});
        WindowTVL::SetModalLoopForTests({});
        BugReporter::SetSystemProfileToolForTests({});
        BugReporter::ResetForTests();
        CorePreferences::ResetForTests();
    }

    // A host window with its panel configured in a style, shown.
    template <typename W = wndBugReporterInteractive>
    W* open(qint64 style, const QString& crashLog = {})
    {
        // Nothing in the tests deletes this window: closing it posts the deletion, and TearDown
        // closes whatever a test has left open. A test that looks at a window or panel after
        // closing it therefore holds it in a QPointer.
        auto* window = new W;
        // The log and the style have to be in place before ConfigureControls, which turns them
        // into the title, the captions, the visible buttons and the text of the crash-log page.
        window->myBugReporter()->TheCrashLog = crashLog;
        window->myBugReporter()->ReporterStyle = style;
        window->myBugReporter()->ConfigureControls();
        window->show();
        return window;
    }

    void fill(ccBugReporter* panel, const QString& email = "ann@x.example")
    {
        panel->txtName()->setText("Ann");
        // The one field that callers vary, because it decides whether a report may go out: a blank
        // address or one such as "ann.example" is refused.
        panel->txtEMail()->setText(email);
        panel->txtNameOfFeature()->setText("The door");
        panel->txtReproducing()->setPlainText("It sticks.");
    }

    // Sends and waits for the panel to leave the uploading page.
    void send(ccBugReporter* panel)
    {
        // The click returns with the upload page already showing, which the next line relies on.
        // Were a report refused, the page would still be 0 and the wait below would end at once.
        panel->btnSubmitReport()->click();
        EXPECT_EQ(panel->panMain()->currentIndex(), 1);
        // Leaving page 1 means success (page 2) or failure (back to page 0), and this helper
        // accepts both. The caller has to check which one it got.
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel->panMain()->currentIndex() != 1; }, 30000));
    }

    QUrlQuery lastForm() const
    {
        // Requests pile up over a test, so the newest one is taken. With none received the result
        // is an empty query, and comparisons fail with a readable difference instead of a crash on
        // last().
        const auto received = server.RequestsTo(kEndpoint);
        return received.isEmpty() ? QUrlQuery() : received.last().Form();
    }

    QStringList formKeys() const
    {
        // Keeps the order in which the fields were sent and any repeated key, so comparing with a
        // list checks order and duplicates as well as presence.
        QStringList keys;
        for (const auto& item : lastForm().queryItems())
            keys << item.first;
        return keys;
    }

    TlsFixtureServer server;
    std::unique_ptr<App> app;
    // This list and the two below are filled by the hooks from SetUp in the order things happen.
    // GoogleTest builds a new fixture object for each test, so they start empty.
    QStringList messages;
    QList<int> exitCodes;
    QList<QUrl> openedURLs;
};

// In the order in which the form sends them. These keys are there even when a value is empty;
// filedata and filename follow them when the system information is included.
const QStringList kElevenKeys = {"reporttype", "appname",  "appversion", "sysversion", "systemprofile",   "name",
                                 "email",      "subject",  "message",    "crashlog",   "contact_us_style"};

} // namespace

TEST_F(ReporterTest, EachStyleSetsTheTitleTextsAndButtons)
{
    // Style 0 is a support request, 1 a crash log found at the next start, -1 a crash happening
    // now, and 2 a support request with a Close button and no title. All four get the same log, so
    // the empty page expected for 0 and 2 shows that these styles leave it out.
    const struct {
        qint64 style;
        const char* title;
        const char* heading;
        const char* subject;
        bool closeShown;
        const char* closeCaption;
        bool saveShown;
        bool viewLogShown;
        const char* crashLogPage;
        // The caption decides this: "Quit Now" needs a wider button than "Close", so its left edge
        // stands 8 further left, at 252 instead of 260.
        int lastButtonLeft;
    } cases[] = {
        {0, "Contact Support", "Create a technical support ticket.", "Subject:", false, "Close", false, false, "", 260},
        {1, "Submit Crash Logs", "Zorvath II crashed last time it was used.", "Summary of issue:", false, "Close", true,
         true, "the log", 260},
        {-1, "Zorvath II has crashed!", "This program has become unstable and must be closed.", "Summary of issue:",
         true, "Quit Now", true, true, "the log", 252},
        {2, "", "Create a technical support ticket.", "Subject:", true, "Close", false, false, "", 260},
    };
    for (const auto& c : cases) {
        auto* window = open(c.style, "the log");
        ccBugReporter* panel = window->myBugReporter();
        EXPECT_EQ(window->windowTitle(), c.title) << c.style;
        EXPECT_EQ(panel->lblBigBoldInfo()->text(), c.heading) << c.style;
        EXPECT_EQ(panel->lblSubjectTitle()->text(), c.subject) << c.style;
        // isHidden tells whether the control itself was hidden. isVisible would be false for any
        // control on a page that is not the current one, such as the last page's button here.
        EXPECT_EQ(!panel->btnCloseQuitFirstPage()->isHidden(), c.closeShown) << c.style;
        EXPECT_EQ(!panel->btnCloseQuitLastPage()->isHidden(), c.closeShown) << c.style;
        EXPECT_EQ(panel->btnCloseQuitFirstPage()->text(), c.closeCaption) << c.style;
        EXPECT_EQ(!panel->btnSaveReport()->isHidden(), c.saveShown) << c.style;
        EXPECT_EQ(!panel->btnViewCrashLog()->isHidden(), c.viewLogShown) << c.style;
        EXPECT_EQ(panel->txtCrashLog()->toPlainText(), c.crashLogPage) << c.style;
        EXPECT_EQ(panel->btnCloseQuitLastPage()->x(), c.lastButtonLeft) << c.style;
        // Whatever the style, the player can read what will be sent, and the form page comes first.
        EXPECT_FALSE(panel->btnShowWhatWillBeSent()->isHidden());
        EXPECT_EQ(panel->panMain()->currentIndex(), 0);
        window->close();
    }
}

TEST_F(ReporterTest, GrowingThePanelFollowsTheEdgeLocksAndRecentresTheLastPages)
{
    auto* window = open(0);
    window->resize(700, 650);
    ccBugReporter* panel = window->myBugReporter();
    // The new size of a shown window can arrive through the event loop, so the positions are read
    // only once the panel has really taken it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->width() == 700 && panel->height() == 650; }, 5000));
    EXPECT_EQ(panel->txtName()->width(), 481);
    EXPECT_EQ(panel->txtEMail()->width(), 481);
    EXPECT_EQ(panel->btnAutoFill()->pos(), QPoint(654, 109));
    // Stretched on both axes: 96 + 584 = 680, which leaves 20 to the panel's right edge at 700.
    // The crash log below keeps the same margin on both sides: 700 - 2 * 20 = 660.
    EXPECT_EQ(panel->txtReproducing()->geometry(), QRect(96, 262, 584, 293));
    EXPECT_EQ(panel->btnSubmitReport()->pos(), QPoint(566, 604));
    EXPECT_EQ(panel->txtCrashLog()->size(), QSize(660, 578));
    EXPECT_EQ(panel->btnGoBack()->pos(), QPoint(600, 609));
    EXPECT_EQ(panel->btnCopyToClip()->pos(), QPoint(20, 609));
    // From here on the controls keep their size and move only sideways, by half of any change in
    // width.
    EXPECT_EQ(panel->arwBusy()->x(), 334);
    EXPECT_EQ(panel->lblReportReceived()->x(), 70);
    EXPECT_EQ(panel->cvsSmile()->x(), 286);
    EXPECT_EQ(panel->btnViewReport()->x(), 278);
    EXPECT_EQ(panel->btnCloseQuitLastPage()->x(), 310);

    // The floating window may shrink the panel below its design width: halves truncate toward zero.
    auto* floating = open<wndBugReporterFloating>(1);
    // 454 is 246 narrower than the 700 above, and half of that is 123. The label that stood at 70
    // there moves to 70 - 123 = -53, so a negative position is expected here and nothing holds it
    // at the edge.
    floating->resize(454, 444);
    ASSERT_TRUE(QTest::qWaitFor([&] { return floating->myBugReporter()->width() == 454; }, 5000));
    EXPECT_EQ(floating->myBugReporter()->lblReportReceived()->x(), -53);
}

TEST_F(ReporterTest, AContactSupportReportArrivesWithTheFormAndOnlyAllowListedPreferences)
{
    // A good answer is the word "success", optionally followed by the address of the new ticket.
    // The address is on the fixture server itself, which matters for the View Report button below.
    server.Route(kEndpoint, TlsFixtureServer::Reply {200, ("success " + server.Url("/reports/7")).toUtf8(), {}, {}, 0ms});
    // Puts a path under the home folder into the debug log, so that a home folder is there to be
    // found by the check on the profile should the log reach it unchanged.
    CoreBasicUI::DebugLogTVL("opened " + PersonalData::HomeFolders().value(0) + "/saves/a.zv2");
    auto* window = open(0);
    ccBugReporter* panel = window->myBugReporter();
    fill(panel);
    panel->chkIncludeProfile()->SetValue(true);
    send(panel);

    ASSERT_EQ(panel->panMain()->currentIndex(), 2) << messages.join("|").toStdString();
    // Including the system information adds the two preference fields, and they come after the
    // fixed keys.
    EXPECT_EQ(formKeys(), kElevenKeys + QStringList({"filedata", "filename"}));
    const QUrlQuery form = lastForm();
    // Asks for full decoding because the default form of queryItemValue may leave some characters
    // percent-encoded, and the comparisons are with plain text.
    auto value = [&](const char* key) { return form.queryItemValue(key, QUrl::FullyDecoded); };
    EXPECT_EQ(value("name"), "Ann");
    EXPECT_EQ(value("email"), "ann@x.example");
    EXPECT_EQ(value("subject"), "The door");
    EXPECT_EQ(value("message"), "It sticks.");
    EXPECT_EQ(value("contact_us_style"), "y");
    EXPECT_EQ(value("appversion"), "3.3");

    const QString profile = value("systemprofile");
    EXPECT_TRUE(profile.contains("==> Detailed Information <==")) << profile.toStdString();
    for (const QString& home : PersonalData::HomeFolders())
        EXPECT_FALSE(profile.contains(home)) << home.toStdString();
    EXPECT_FALSE(profile.contains(PersonalData::HostName(), Qt::CaseInsensitive));
    // Matched as a whole word, since a short login name can be part of an ordinary one: "ann" is
    // in "planned". It is escaped because a name may hold characters with a meaning in a pattern,
    // such as a dot.
    EXPECT_FALSE(profile.contains(QRegularExpression("\\b" + QRegularExpression::escape(PersonalData::LoginName()) + "\\b")));

    QString data = value("filedata");
    // Line ends only break the Base64 text into rows and are no part of the data.
    data.remove("\r\n");
    const QByteArray preferences = QByteArray::fromBase64(data.toLatin1());
    // Searching the raw bytes works because the preferences travel as XML text, where the key
    // names can be read.
    EXPECT_TRUE(preferences.contains("MusicVolume"));
    EXPECT_FALSE(preferences.contains("ServerBaseURL")); // set, but not on the allow list
    EXPECT_EQ(value("filename"), "com.tavrelsw.ZorvathII.plist");

    // The panel keeps the address that followed "success" and enables the button for it. The table
    // of replies further down has the addresses it does not accept.
    EXPECT_EQ(panel->SupportTicketLink(), server.Url("/reports/7"));
    ASSERT_TRUE(panel->btnViewReport()->isEnabled());
    panel->btnViewReport()->click();
    EXPECT_EQ(openedURLs, QList<QUrl>{QUrl(server.Url("/reports/7"))});
    EXPECT_TRUE(messages.isEmpty());
}

// View Report Online on a desktop where no browser can be started: the
// player is told so and given the report's address, not left with a button
// that does nothing.
TEST_F(ReporterTest, ViewReportOnlineWithNoBrowserGivesTheAddressInABox)
{
    server.Route(kEndpoint, TlsFixtureServer::Reply {200, ("success " + server.Url("/reports/8")).toUtf8(), {}, {}, 0ms});
    auto* window = open(0);
    ccBugReporter* panel = window->myBugReporter();
    fill(panel);
    send(panel);
    ASSERT_TRUE(panel->btnViewReport()->isEnabled()) << messages.join("|").toStdString();

    // Without the recorder the click takes the program's own way of opening an address, and that
    // way has to fail for the box to appear.
    app->openURL = nullptr;
    // Stays in scope to the end of the test, so it covers the click and also the wait after it.
    PathOfOwnPrograms noBrowser;
    ASSERT_TRUE(noBrowser.isValid());
    // Emptied so that the comparison below sees only what the click on the button produced.
    messages.clear();
    QTest::mouseClick(panel->btnViewReport(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, 5000));
    // Compared in full, address included, because the address is what the player needs when no
    // browser opens.
    EXPECT_EQ(messages, QStringList {"No web browser could be opened to show the page.\n\n"
                                     "Please open this address yourself:\n"
                                     + QUrl(server.Url("/reports/8")).toDisplayString()});
}

TEST_F(ReporterTest, ACrashReportWithoutTheBoxCarriesNoProfileAndNoPreferences)
{
    server.Route(kEndpoint, TlsFixtureServer::Reply {200, "success", {}, {}, 0ms});
    auto* window = open<wndBugReporter>(-1, "------> FW Stack: Begin <------\nthe crash");
    ccBugReporter* panel = window->myBugReporter();
    // The blanks around the address do not make it incomplete, and the check further down shows
    // that it is sent just as typed.
    fill(panel, " ann@x.example ");
    // An empty message does not block the report: the form carries a fixed sentence in its place.
    panel->txtReproducing()->setPlainText("");
    send(panel);

    ASSERT_EQ(panel->panMain()->currentIndex(), 2) << messages.join("|").toStdString();
    // The key systemprofile is still sent, with an empty value; only filedata and filename are
    // absent.
    EXPECT_EQ(formKeys(), kElevenKeys);
    const QUrlQuery form = lastForm();
    EXPECT_EQ(form.queryItemValue("systemprofile", QUrl::FullyDecoded), "");
    EXPECT_EQ(form.queryItemValue("crashlog", QUrl::FullyDecoded), "------> FW Stack: Begin <------\nthe crash");
    EXPECT_EQ(form.queryItemValue("contact_us_style"), "n");
    EXPECT_EQ(form.queryItemValue("email", QUrl::FullyDecoded), " ann@x.example ");
    EXPECT_EQ(form.queryItemValue("message", QUrl::FullyDecoded), "No information from the user provided.");
    // An empty link opens nothing.
    EXPECT_FALSE(panel->btnViewReport()->isEnabled());
}

TEST_F(ReporterTest, RepliesThatAreNoSuccessOrCarryAForeignLink)
{
    // The body has to start with "success": "unsuccessful" contains the word and still fails. On
    // failure the box quotes the body with its tags removed, or names the status. The last two
    // rows count as received (page 2), but a plain http address or one on another host leaves the
    // button disabled. A null message means that no box may appear.
    const struct {
        int status;
        QByteArray body;
        int page;
        const char* message;
        bool viewEnabled;
    } cases[] = {
        {200, "unsuccessful", 0, "Report failed to be submitted!\n\nunsuccessful", false},
        {500, "<html><body>Internal <b>error</b></body></html>", 0, "Report failed to be submitted!\n\nInternal error", false},
        {302, "", 0, "Report failed to be submitted!\n\nThe server answered with status 302.", false},
        // A redirect is judged as it is, its body never read as the answer,
        // and its target never asked.
        {302, "success https://127.0.0.1/r/2", 0, "Report failed to be submitted!\n\nThe server answered with status 302.", false},
        {200, "success http://127.0.0.1/r/1", 2, nullptr, false},
        {200, "success https://elsewhere.example/r/1", 2, nullptr, false},
    };
    for (const auto& c : cases) {
        // Each row carries the Location header, though only the 302 rows give it a meaning. The
        // check after the loop shows that its target was not requested in any of them.
        server.Route(kEndpoint, TlsFixtureServer::Reply {c.status, c.body, "text/plain",
                                                         {{"Location", server.Url("/elsewhere").toUtf8()}}, 0ms});
        messages.clear();
        auto* window = open(0);
        ccBugReporter* panel = window->myBugReporter();
        fill(panel);
        send(panel);
        EXPECT_EQ(panel->panMain()->currentIndex(), c.page) << c.body.constData();
        EXPECT_EQ(messages, c.message ? QStringList {c.message} : QStringList()) << c.body.constData();
        EXPECT_EQ(panel->btnViewReport()->isEnabled(), c.viewEnabled) << c.body.constData();
        // What the player typed is still there for another try.
        EXPECT_EQ(panel->txtReproducing()->toPlainText(), "It sticks.");
        window->close();
    }
    EXPECT_TRUE(server.RequestsTo("/elsewhere").isEmpty());
}

TEST_F(ReporterTest, NothingIsSentWithoutAnAddressOrAConnection)
{
    // The first row is wrong in two ways, no address and no connection, and expects the message
    // about the address: that check comes before the one for the connection.
    const struct {
        const char* email;
        bool online;
        const char* messageStart;
    } cases[] = {
        {" \t ", false, "Sorry, we cannot submit this report as you have not specified an e-mail address"},
        {"ann.example", true, "Sorry, we cannot submit this report as the e-mail address is not complete."},
        {"ann@x.example", false, "Failed to submit report as no internet connection was found.\n\nPlease connect"},
    };
    for (const auto& c : cases) {
        messages.clear();
        CoreBasicUI::SetInternetConnectionForTests(c.online);
        auto* window = open(0);
        fill(window->myBugReporter(), c.email);
        window->myBugReporter()->btnSubmitReport()->click();
        ASSERT_EQ(messages.size(), 1) << c.email;
        // Only the beginning is compared, so the advice that follows in the box can change without
        // breaking this test.
        EXPECT_TRUE(messages[0].startsWith(c.messageStart)) << messages[0].toStdString();
        EXPECT_EQ(window->myBugReporter()->panMain()->currentIndex(), 0);
        // Refused before any work starts: no profile worker exists, and the form page has not been
        // left.
        EXPECT_FALSE(window->myBugReporter()->xSystemProfilerThread());
        window->close();
    }
    EXPECT_TRUE(server.RequestsTo(kEndpoint).isEmpty());
}

TEST_F(ReporterTest, ClosingWhileUploadingAbandonsTheReportSilently)
{
    // The answer is held back for three seconds, much longer than the test lasts, so the window
    // closes while the work is still under way.
    server.Route(kEndpoint, TlsFixtureServer::Reply {200, "success", {}, {}, 3000ms});
    auto* window = open(0);
    QPointer<ccBugReporter> panel = window->myBugReporter();
    fill(panel);
    panel->chkIncludeProfile()->SetValue(true);
    panel->btnSubmitReport()->click();
    window->close();
    // Keeps the event loop running for a while, so that a late result from the abandoned work
    // would have the chance to raise its box.
    QTest::qWait(200);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ReporterTest, ClosingMidProfileOrMidUploadEndsTheWorkAtOnceAndQuietly)
{
    // A profile program that tells it has started, then takes its time.
    QTemporaryDir temp;
    const QString started = temp.filePath("started");
    const QString tool = temp.filePath("slow-profile");
    // The script writes its process number as the sign that it runs. With exec, sleep replaces the
    // shell, so the process that gets ended is the sleeping one and no child is left behind.
    ASSERT_NO_FATAL_FAILURE(WriteScript(tool, "#!/bin/sh\necho $$ > '" + started.toUtf8() + "'\nexec sleep 60\n"));
    BugReporter::SetSystemProfileToolForTests(tool);
    server.Route(kEndpoint, TlsFixtureServer::Reply {200, "success", {}, {}, 300ms});

    auto* window = open(0);
    fill(window->myBugReporter());
    window->myBugReporter()->chkIncludeProfile()->SetValue(true);
    window->myBugReporter()->btnSubmitReport()->click();
    // Waits for content, not for the file to exist: the shell creates the file empty before echo
    // writes to it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(started).size() > 0; }, 30000));
    // Cleared just before the close, so the line looked for below can only come from this close.
    CoreBasicUI::DebugLogClear();
    // The log is read right after this without running the event loop, so the close itself has to
    // end the tool and wait until that is noted.
    window->close();
    // The close ended the program: the worker did not sit out the program's time limit.
    EXPECT_TRUE(CoreBasicUI::DebugLogLines().join('\n').contains("The tool was ended because its task was stopped"))
        << CoreBasicUI::DebugLogLines().join('\n').toStdString();
    EXPECT_TRUE(server.RequestsTo(kEndpoint).isEmpty());

    // The server has the report and answers after the window has gone.
    BugReporter::SetSystemProfileToolForTests({});
    window = open(0);
    QPointer<ccBugReporter> panel = window->myBugReporter();
    // The box for the system information stays unticked this time, so no profile has to be
    // collected and the request goes out soon.
    fill(panel);
    panel->btnSubmitReport()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.RequestsTo(kEndpoint).isEmpty(); }, 30000));
    window->close();
    // Delivers the posted deletion now, so the panel is certainly gone before the answer comes;
    // the empty QPointer confirms it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(panel);
    // Twice the 300 ms that the server holds its answer back, so the answer arrives within this
    // wait and finds no panel.
    QTest::qWait(600);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ReporterTest, SaveReportWritesTheShortProfileTwoLineEndsAndTheLog)
{
    QTemporaryDir folder;
    QStringList proposed;
    QString answer = folder.filePath("saved.txt");
    // Stands in for the save dialog: a list with a path means that the player chose it, an empty
    // list means Cancel. It reads answer by reference, so clearing that variable later turns the
    // second click into a cancelled one.
    FolderItemExtension::SetFileDialogAnswererForTests([&](const FileDialogRequest& request) {
        proposed << request.nameField;
        return answer.isEmpty() ? QStringList() : QStringList {answer};
    });
    auto* window = open(1, "the crash report");
    window->myBugReporter()->btnSaveReport()->click();
    EXPECT_EQ(proposed, QStringList {"Crash log for Zorvath II (3.3).txt"});
    QFile saved(answer);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    // The file is the short profile, two line ends, then the log. Checking both ends of the text
    // and the absence of the detailed heading covers all three parts.
    EXPECT_TRUE(text.startsWith("==> Basic Information <==\n"));
    EXPECT_TRUE(text.endsWith("\n\nthe crash report"));
    EXPECT_FALSE(text.contains("Detailed Information"));

    // Cancelled: nothing written, nothing shown.
    answer.clear();
    window->myBugReporter()->btnSaveReport()->click();
    EXPECT_TRUE(messages.isEmpty());
}

// The window offering a crash report stays above every other window. Each
// dialog and box of its Save Report stands over it (or over the dialog),
// stays above too, holds the keyboard and has the focus; when the last one
// goes the crash window has the focus again, not the game window under it. A
// name the dialog refuses gets a box over the dialog, which then has the focus
// again; a save that fails once the dialog has closed gives its reason, then
// "Failed to save crash report!".
TEST_F(ReporterTest, SaveReportsBoxesStandOverTheCrashWindowAndGiveItTheFocusBack)
{
    // Takes the recorder away, because this test needs real boxes with real focus.
    CoreBasicUI::SetMsgBoxInterceptor({});
    // A full disk.
    using FolderItemExtension::SafeSaveStep;
    // Only the write step fails, as it would on a full disk; zero lets the other steps go ahead.
    FolderItemExtension::SetSafeSaveFaultForTests(
        [](SafeSaveStep step) { return step == SafeSaveStep::Write ? ENOSPC : 0; });
    // Runs on an early return from a failed ASSERT too. TearDown does not clear this hook, so
    // later saves would otherwise fail as well.
    const auto noFault = qScopeGuard([] { FolderItemExtension::SetSafeSaveFaultForTests({}); });
    QTemporaryDir folder;
    WindowTVL game;
    game.resize(700, 500);
    game.show();
    game.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&game));
    // Opened through the program's own entry point instead of the fixture's helper, so the window
    // gets its real flags. The call hands back no pointer, hence the search through the open
    // windows.
    BugReporter::OpenFloatingCrashReport("the crash report", QString());
    wndBugReporterFloating* crash = nullptr;
    for (WindowTVL* w : WindowTVL::OpenWindowsTVL())
        if (auto* found = qobject_cast<wndBugReporterFloating*>(w))
            crash = found;
    ASSERT_NE(crash, nullptr);
    ASSERT_TRUE(crash->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt counts a window as active while the window it belongs to is: only
    // the focus window tells which of the two the player is in.
    auto hasFocus = [](QWidget* w) {
        return QTest::qWaitFor([w] { return QGuiApplication::focusWindow() == w->windowHandle(); });
    };
    crash->windowHandle()->requestActivate();
    ASSERT_TRUE(hasFocus(crash));

    using Kind = SeenBox::Kind;
    for (const FailingSaveReport& c : FailingSaveReports(folder)) {
        // Must exist before the click: the dialog and the boxes run their loops inside it, and
        // mouseClick returns only when the last of them has gone. By then person.seen lists them
        // in the order they appeared.
        BoxVisitor person(c.typed);
        QTest::mouseClick(crash->myBugReporter()->btnSaveReport(), Qt::LeftButton);
        QList<Kind> kinds;
        for (const SeenBox& box : person.seen) {
            kinds << box.kind;
            EXPECT_TRUE(box.hadFocus) << c.what << ": " << box.text.toStdString();
            EXPECT_TRUE(box.modal) << c.what << ": " << box.text.toStdString();
            EXPECT_TRUE(box.staysOnTop) << c.what << ": " << box.text.toStdString();
            // The refusal stands over the dialog, everything else over the crash window.
            const QWindow* over = box.kind == Kind::Question ? person.seen.first().window : crash->windowHandle();
            EXPECT_EQ(box.over, over) << c.what << ": " << box.text.toStdString();
        }
        EXPECT_EQ(kinds, c.kinds) << c.what;
        // There are two endings. If a refusal came last, the dialog must have had the focus again
        // after it; otherwise the dialog had closed, the save failed, and the general failure box
        // comes last.
        if (c.kinds.last() == Kind::Question) {
            EXPECT_TRUE(person.seen.first().focusBackAfterItsBox) << c.what;
        } else {
            EXPECT_EQ(person.seen.last().text, "Failed to save crash report!");
        }
        EXPECT_TRUE(hasFocus(crash)) << c.what;
        // Neither ending may leave a file under the typed name, not even a partly written one.
        EXPECT_FALSE(QFile::exists(c.typed)) << c.what;
    }
}

// Save Report in the real dialog: a report has no type of its own, so a name
// is saved as typed, and one the file system cannot hold is refused while the
// dialog is open, counted as typed (in bytes: Qt's dialog counts characters);
// nothing is written then.
TEST_F(ReporterTest, SaveReportSavesTheNameAsTypedAndRefusesOneTooLong)
{
    CoreFileTypes::_Initialize(); // as at launch: the program's file types exist, none is added here
    // With no answerer set, the real dialog opens.
    FolderItemExtension::SetFileDialogAnswererForTests({});
    const QString e = QString::fromUtf8("\xC3\xA9"); // two bytes
    QTemporaryDir folder;
    auto* window = open(1, "the crash report");
    for (const TypedName& c : NamesAtTheLengthLimit(u'r', "report")) {
        SCOPED_TRACE(c.typed.left(20).toStdString());
        QuestionAnswerer ok(QMessageBox::Ok);
        SaveDialogSeen seen;
        // Arranged before the click, since the dialog runs inside it and the test gets control
        // back only after the dialog has closed.
        TypeIntoNextSaveDialog(window, folder.filePath(c.typed), seen);
        QTest::mouseClick(window->myBugReporter()->btnSaveReport(), Qt::LeftButton);
        // A refusal must come while the dialog is open, so the dialog staying open and the box
        // being asked have to agree for each name.
        EXPECT_EQ(seen.stayedOpen, !c.refusal.isEmpty());
        EXPECT_EQ(ok.asked, c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
        QFile saved(folder.filePath(c.typed));
        // A refused name has no file, so open fails and the left side is false, just as the right
        // side is. One comparison therefore covers both outcomes.
        EXPECT_EQ(saved.open(QIODevice::ReadOnly) && saved.readAll().endsWith("\n\nthe crash report"),
                  c.refusal.isEmpty());
    }
    // Hidden files are listed too, so a temporary file left over from a save would show up.
    QStringList inFolder = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    inFolder.sort();
    // The long name is 127 letters of two bytes and one "r": 127 * 2 + 1 = 255 bytes, the usual
    // limit for a file name on Linux, though it has only 128 characters. A dialog that counts
    // characters would see plenty of room left.
    EXPECT_EQ(inFolder, (QStringList{"report", e.repeated(127) + "r"}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    // The dialog last stood in a temporary folder that disappears with this test.
    FolderItemExtension::ForgetLastDialogFolderForTests();
}

TEST_F(ReporterTest, QuitNowEndsTheProgramAndCloseClosesOnlyTheWindow)
{
    auto* crash = open<wndBugReporter>(-1, "log");
    crash->myBugReporter()->btnCloseQuitFirstPage()->click();
    // The button is on a page that is not showing. click() still works there, as it needs the
    // button to be enabled but not visible.
    crash->myBugReporter()->btnCloseQuitLastPage()->click();
    // One code for each of the two buttons. The real exit would not return; here it is only
    // recorded, which is why the window is still open afterwards.
    EXPECT_EQ(exitCodes, (QList<int> {1, 1}));
    EXPECT_TRUE(crash->isVisible());

    QPointer<wndBugReporterInteractive> plain = open(2);
    plain->myBugReporter()->btnCloseQuitFirstPage()->click();
    // Closing may delete the window at once or later, so a null pointer and a hidden window both
    // count as closed.
    EXPECT_TRUE(!plain || !plain->isVisible());
    EXPECT_EQ(exitCodes.size(), 2);
}

TEST_F(ReporterTest, TheCrashLogPageIsReadAndCopiedAsEdited)
{
    auto* window = open<wndBugReporter>(-1, "the log");
    ccBugReporter* panel = window->myBugReporter();
    panel->txtName()->setText("kept");
    panel->btnViewCrashLog()->click();
    EXPECT_EQ(panel->panMain()->currentIndex(), 3);
    panel->txtCrashLog()->setPlainText("the log, edited");
    panel->btnCopyToClip()->click();
    // The clipboard gets the text of the page as it stands, not the log with which the window was
    // opened.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "the log, edited");
    panel->btnGoBack()->click();
    EXPECT_EQ(panel->panMain()->currentIndex(), 0);
    EXPECT_EQ(panel->txtName()->text(), "kept");
}

namespace {

// Gives the window the keyboard, as a click on its title bar does.
bool Activate(QWidget* window)
{
    // This only asks for activation. The window system grants it later, if at all, so the caller
    // needs the result of the wait.
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// Presses Tab, from the control that has the focus, until the focus comes
// back to it: the names of the controls it went through.
std::string TabWalk()
{
    // With no focus at all the walk is empty, and the comparison in the test then fails.
    QWidget* start = QApplication::focusWidget();
    QStringList walked;
    // The limit ends the walk if the focus gets caught among controls that do not include the
    // first one.
    for (int presses = 0; start && presses < 30; ++presses) {
        // The key goes to whichever control has the focus now, because each press may have moved
        // it on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!now || now == start)
            break;
        walked << now->objectName();
    }
    return walked.join(' ').toStdString();
}

} // namespace

// Tab goes through the form as it reads: the fields, the check box and its
// button, then the buttons of the last row from left to right (View Crash Log
// stands left of Save Report...), and round to the name; on the crash-log page
// from the log to Copy to Clipboard on the left, then Go Back.
TEST_F(ReporterTest, TabFollowsTheControlsAsTheyStand)
{
    // The name field is missing because the walk starts there, and TabWalk does not list its
    // starting control.
    const QStringList fields = {"txtEMail", "txtNameOfFeature", "txtReproducing", "chkIncludeProfile",
                                "btnShowWhatWillBeSent"};
    // The rows differ in the type of the window and in the style, and so in which buttons of the
    // last row exist. A function per row opens the window only when its turn comes, so that just
    // one is up at a time.
    const struct {
        const char* window;
        std::function<wndBugReporterBase*()> open;
        QStringList lastRow;
    } cases[] = {
        {"crash window", [this] { return open<wndBugReporter>(-1, "the log"); },
         {"btnCloseQuitFirstPage", "btnViewCrashLog", "btnSaveReport", "btnSubmitReport"}},
        {"crash report found at start", [this] { return open<wndBugReporterFloating>(1, "the log"); },
         {"btnViewCrashLog", "btnSaveReport", "btnSubmitReport"}},
        {"contact support", [this] { return open(0); }, {"btnSubmitReport"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        wndBugReporterBase* window = c.open();
        ccBugReporter* panel = window->myBugReporter();
        ASSERT_TRUE(Activate(window));
        QTest::mouseClick(panel->txtName(), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), panel->txtName());
        EXPECT_EQ(TabWalk(), (fields + c.lastRow).join(' ').toStdString());

        // Contact Support hides this button and so has no way to the crash-log page.
        if (!panel->btnViewCrashLog()->isHidden()) {
            QTest::mouseClick(panel->btnViewCrashLog(), Qt::LeftButton);
            ASSERT_EQ(panel->panMain()->currentIndex(), 3);
            // A text area receives its mouse events on the viewport, so that is what has to be
            // clicked. Tab must then leave the log instead of typing a tab character into it.
            QTest::mouseClick(panel->txtCrashLog()->viewport(), Qt::LeftButton);
            ASSERT_EQ(QApplication::focusWidget(), panel->txtCrashLog());
            EXPECT_EQ(TabWalk(), "btnCopyToClip btnGoBack");
        }
        window->close();
    }
}

// Return, or Enter on the keypad, presses the button that has the focus, as
// Space does; held down it presses once. In a text field Return presses
// nothing (the panel has no default button), and in the message it starts a
// new line.
TEST_F(ReporterTest, ReturnPressesTheFocusedButton)
{
    int saveDialogs = 0;
    // Counts the save dialogs and cancels each one, so no file is written.
    FolderItemExtension::SetFileDialogAnswererForTests([&](const FileDialogRequest&) {
        ++saveDialogs;
        return QStringList();
    });
    auto* window = open<wndBugReporter>(-1, "the log");
    ccBugReporter* panel = window->myBugReporter();
    // Counts only the previews that can be seen, because a closed dialog may still exist as a
    // child of the panel.
    const auto previews = [panel] {
        qsizetype shown = 0;
        for (auto* dialog : panel->findChildren<QDialog*>("dlgWhatWillBeSent"))
            shown += dialog->isVisible() ? 1 : 0;
        return shown;
    };
    // The clipboard belongs to the whole session and may still hold what an earlier test copied.
    QGuiApplication::clipboard()->clear();
    // What the presses so far left behind, as the player sees it.
    const auto seen = [&] {
        // All the effects go into one string, so a key that sets off something besides its own
        // button shows up too.
        return QStringLiteral("page %1, clipboard \"%2\", previews %3, save dialogs %4, boxes %5, exits %6")
            .arg(panel->panMain()->currentIndex())
            .arg(QGuiApplication::clipboard()->text())
            .arg(previews())
            .arg(saveDialogs)
            .arg(messages.size())
            .arg(exitCodes.size());
    };
    // The first row is a text field, where Return changes nothing. The form is never filled in, so
    // the submit row ends in one box about the missing address instead of an upload.
    const struct {
        const char* control;
        Qt::Key key;
        const char* after;
    } presses[] = {
        // Walked in this order: each row starts from what the one before left.
        {"txtName", Qt::Key_Return, "page 0, clipboard \"\", previews 0, save dialogs 0, boxes 0, exits 0"},
        {"btnViewCrashLog", Qt::Key_Return, "page 3, clipboard \"\", previews 0, save dialogs 0, boxes 0, exits 0"},
        {"btnCopyToClip", Qt::Key_Enter, "page 3, clipboard \"the log\", previews 0, save dialogs 0, boxes 0, exits 0"},
        {"btnGoBack", Qt::Key_Return, "page 0, clipboard \"the log\", previews 0, save dialogs 0, boxes 0, exits 0"},
        {"btnShowWhatWillBeSent", Qt::Key_Return,
         "page 0, clipboard \"the log\", previews 1, save dialogs 0, boxes 0, exits 0"},
        {"btnSaveReport", Qt::Key_Return, "page 0, clipboard \"the log\", previews 1, save dialogs 1, boxes 0, exits 0"},
        {"btnSubmitReport", Qt::Key_Enter, "page 0, clipboard \"the log\", previews 1, save dialogs 1, boxes 1, exits 0"},
        {"btnCloseQuitFirstPage", Qt::Key_Return,
         "page 0, clipboard \"the log\", previews 1, save dialogs 1, boxes 1, exits 1"},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.control);
        auto* control = panel->findChild<QWidget*>(p.control);
        ASSERT_TRUE(control);
        // Repeated for each row, since the preview opened by an earlier one stays up and may have
        // taken the activation.
        ASSERT_TRUE(Activate(window));
        control->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), control);
        // A real keypad Enter carries this modifier, so the test sends it as well.
        const Qt::KeyboardModifiers keypad = p.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyPress(control, p.key, keypad);
        // The key held down: the system repeats it.
        QKeyEvent repeated(QEvent::KeyPress, p.key, keypad, "\r", true);
        QApplication::sendEvent(control, &repeated);
        QTest::keyRelease(control, p.key, keypad);
        EXPECT_EQ(seen().toStdString(), p.after);
    }
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Sorry, we cannot submit this report as you have not specified an e-mail"));
    EXPECT_EQ(exitCodes, QList<int>{1});

    // The Quit Now on the page after a report was received.
    panel->panMain()->setCurrentIndex(2);
    ASSERT_TRUE(Activate(window));
    panel->btnCloseQuitLastPage()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(exitCodes, (QList<int>{1, 1}));

    panel->panMain()->setCurrentIndex(0);
    panel->txtReproducing()->setPlainText("one");
    // The point lies beyond the short text, so the cursor lands at its end and the typed line
    // follows "one".
    QTest::mouseClick(panel->txtReproducing()->viewport(), Qt::LeftButton, {}, QPoint(200, 150));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), "two");
    EXPECT_EQ(panel->txtReproducing()->toPlainText(), "one\ntwo");
}

// Without the system information the text shows at once; with it, the profile
// worker collects the profile and the text shows when it is done, so the press
// itself does not wait for the profile program.
TEST_F(ReporterTest, ShowWhatWillBeSentListsEveryField)
{
    auto* window = open(1, "the crash report");
    ccBugReporter* panel = window->myBugReporter();
    fill(panel);
    // An empty string stands for no visible preview, which lets the test both check and wait for
    // one.
    const auto shownText = [panel]() -> QString {
        for (auto* dialog : panel->findChildren<QDialog*>("dlgWhatWillBeSent")) {
            if (dialog->isVisible())
                return dialog->findChild<QPlainTextEdit*>()->toPlainText();
        }
        return {};
    };
    // Deletes the first preview, so that the text found later can only belong to the second.
    const auto closeDialogs = [panel] {
        for (auto* dialog : panel->findChildren<QDialog*>("dlgWhatWillBeSent"))
            delete dialog;
    };

    panel->btnShowWhatWillBeSent()->click();
    QString text = shownText();
    for (const QString& key : kElevenKeys)
        EXPECT_TRUE(text.contains(key + ":\n")) << key.toStdString();
    EXPECT_TRUE(text.contains("crashlog:\nthe crash report"));
    EXPECT_FALSE(text.contains("filedata"));
    closeDialogs();

    panel->chkIncludeProfile()->SetValue(true);
    panel->btnShowWhatWillBeSent()->click();
    // Read straight after the click, before the event loop has run again: the press itself must
    // not have produced the text.
    EXPECT_TRUE(shownText().isEmpty()) << "not collected on the main thread";
    // Disabled while the worker collects, so a second press cannot start another collection; it
    // comes back when the text shows.
    EXPECT_FALSE(panel->btnShowWhatWillBeSent()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shownText().isEmpty(); }, 30000));
    text = shownText();
    EXPECT_TRUE(text.contains("systemprofile:\n==> Basic Information <=="));
    // The preview has the preferences in readable form and says that they go out in Base64,
    // whereas the real form carries the encoded text.
    EXPECT_TRUE(text.contains("filedata (sent in Base64):\n<?xml"));
    EXPECT_TRUE(panel->btnShowWhatWillBeSent()->isEnabled());
    EXPECT_EQ(panel->panMain()->currentIndex(), 0);
    EXPECT_TRUE(server.RequestsTo(kEndpoint).isEmpty()) << "a preview sends nothing";
}

// Sending while the preview's profile is still being collected stops that
// collection and sends the report with a profile of its own; no preview opens.
TEST_F(ReporterTest, SendingWhileThePreviewCollectsSendsAndShowsNoPreview)
{
    // The first run of the profile program takes its time; the next answers at once.
    QTemporaryDir temp;
    const QString started = temp.filePath("started");
    const QString tool = temp.filePath("profile");
    const QByteArray mark = started.toUtf8();
    // The marker file tells the runs apart. The first finds none, writes it and sleeps for a
    // minute; any later run finds it, prints one line and ends.
    ASSERT_NO_FATAL_FAILURE(WriteScript(tool, "#!/bin/sh\nif [ -e '" + mark + "' ]; then echo 'quick profile'; exit 0; fi\n"
                                              "echo $$ > '" + mark + "'\nexec sleep 60\n"));
    BugReporter::SetSystemProfileToolForTests(tool);
    server.Route(kEndpoint, TlsFixtureServer::Reply {200, "success", {}, {}, {}});

    auto* window = open(0);
    ccBugReporter* panel = window->myBugReporter();
    fill(panel);
    panel->chkIncludeProfile()->SetValue(true);
    panel->btnShowWhatWillBeSent()->click();
    // Sending has to wait until the first run has left its marker, or the profile for the report
    // could itself become the slow run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(started).size() > 0; }, 30000));
    send(panel);
    EXPECT_EQ(panel->panMain()->currentIndex(), 2);
    // This text comes only from a second run, so the report had a profile collected for itself and
    // not the one the preview was waiting for.
    EXPECT_TRUE(lastForm().queryItemValue("systemprofile", QUrl::FullyDecoded).contains("quick profile"));
    // Gives the stopped preview time to open after all, if it were going to.
    QTest::qWait(100);
    for (auto* dialog : panel->findChildren<QDialog*>("dlgWhatWillBeSent"))
        EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(panel->btnShowWhatWillBeSent()->isEnabled());
}

TEST_F(ReporterTest, APickedContactOverwritesOnlyWithValues)
{
    auto* window = open(0);
    ccBugReporter* panel = window->myBugReporter();
    panel->txtEMail()->setText("typed@x.example");
    VCardContacts::Contact noAddress;
    noAddress.givenName = "Ann";
    noAddress.familyName = "Example";
    // Given and family name are joined by a space. The contact has no e-mail address, so the one
    // already typed stays.
    panel->ContactSelected(noAddress);
    EXPECT_EQ(panel->txtName()->text(), "Ann Example");
    EXPECT_EQ(panel->txtEMail()->text(), "typed@x.example");

    VCardContacts::Contact addressOnly;
    addressOnly.emails = {"bo@x.example", "other@x.example"};
    // The reverse case: no name, so the name stays. Of the two addresses the first one is taken.
    panel->ContactSelected(addressOnly);
    EXPECT_EQ(panel->txtName()->text(), "Ann Example");
    EXPECT_EQ(panel->txtEMail()->text(), "bo@x.example");

    // One picker at a time; closing the window closes it.
    panel->btnAutoFill()->click();
    QPointer<CNContactPickerTVL> picker = panel->xPicker();
    ASSERT_TRUE(picker);
    panel->btnAutoFill()->click();
    // The second press must leave the first picker in place instead of making another.
    EXPECT_EQ(panel->xPicker(), picker.data());
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!picker || !picker->isVisible());
}

TEST_F(ReporterTest, AnExceptionFromASlotOpensTheCrashWindowOnce)
{
    QStringList titles;
    QStringList logs;
    // The crash window normally runs a modal loop and would hold up the test. This notes its title
    // and log, closes it and lets the handler go on.
    WindowTVL::SetModalLoopForTests([&](WindowTVL& window) {
        titles << window.windowTitle();
        if (auto* crash = qobject_cast<wndBugReporter*>(&window))
            logs << crash->myBugReporter()->txtCrashLog()->toPlainText();
        window.close();
    });
    QObject sender;
    // The connection is direct, so the exception leaves the slot, passes through setObjectName and
    // reaches DeliverGuarded, which reports the crash and returns false.
    QObject::connect(&sender, &QObject::objectNameChanged, [] { throw std::range_error("out of range"); });
    EXPECT_FALSE(App::DeliverGuarded([&] {
        sender.setObjectName("go");
        return true;
    }));
    EXPECT_EQ(titles, QStringList {"Zorvath II has crashed!"});
    ASSERT_EQ(logs.size(), 1);
    EXPECT_TRUE(logs[0].contains("\nException Type: std::range_error\nMessage: out of range\n"));
    EXPECT_EQ(exitCodes, QList<int> {1});

    // A second one while the crash is handled opens nothing more and still ends the program.
    EXPECT_FALSE(App::DeliverGuarded([]() -> bool { throw 42; }));
    EXPECT_EQ(titles.size(), 1);
    EXPECT_EQ(exitCodes, (QList<int> {1, 1}));
}

TEST_F(ReporterTest, AReportFoundAtStartIsOfferedAndDeletedWhenItsWindowCloses)
{
    QTemporaryDir folder;
    // Makes the search for crash files look into a folder that holds only the file written below.
    DiagnosticReports::SetFolderForTests(folder.path());
    const QString path = folder.filePath("zorvath2_2026-03-03-030303.crash");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Version: 3.3 (zorvath2)\nSignal: SIGSEGV (11)\n");
    // Closed so that the text is on disk before the check reads the file.
    file.close();

    BugReporter::CrashLogCheck();
    QList<wndBugReporterFloating*> offered;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // A window that was closed but not yet deleted is still among the top-level widgets, so
        // only visible ones count.
        if (auto* f = qobject_cast<wndBugReporterFloating*>(w); f && f->isVisible())
            offered << f;
    }
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered[0]->windowTitle(), "Submit Crash Logs");
    EXPECT_EQ(offered[0]->myBugReporter()->txtCrashLog()->toPlainText(), "Version: 3.3 (zorvath2)\nSignal: SIGSEGV (11)\n");
    // The file has to last as long as the window is open: only closing the window deletes it.
    EXPECT_TRUE(QFile::exists(path));
    offered[0]->close();
    EXPECT_FALSE(QFile::exists(path));
    DiagnosticReports::SetFolderForTests({});
}

TEST_F(ReporterTest, ACrashInAWorkerThreadShowsTheCrashWindowAndEndsWithCodeOne)
{
    QStringList logs;
    // Receives the finished log in place of a window, so the test can read it without a modal
    // loop.
    BugReporter::SetCrashWindowForTests([&](const QString& log) { logs << log; });
    struct Failing : ThreadTVL {
        void Run() override { throw std::length_error("too long"); }
    } worker;
    worker.Start();
    // The exception is raised on the worker's thread, so the test keeps the event loop running
    // until the exit code has come through.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !exitCodes.isEmpty(); }, 10000));
    BugReporter::SetCrashWindowForTests({});
    EXPECT_EQ(exitCodes, QList<int> {1});
    ASSERT_EQ(logs.size(), 1);
    EXPECT_TRUE(logs[0].contains("\nException Type: std::length_error\nMessage: too long\n"));
    // The extra details name the thread, which tells this log from one for a crash on the main
    // thread.
    EXPECT_TRUE(logs[0].contains("\n------> Extra Details <------\nRaised in the worker thread ")) << logs[0].toStdString();
}

TEST_F(ReporterTest, NothingPersonalInACrashFileIsShownSentOrSaved)
{
    // An install under the home folder: the backtrace names the executable by
    // its path, and the program's own log lines may carry addresses.
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", "/home/zv-crash-tester");
    PersonalData::SetNamesForTests({"zvtester"});
    QTemporaryDir folder;
    QTemporaryDir idFolder;
    QFile machineId(idFolder.filePath("machine-id"));
    ASSERT_TRUE(machineId.open(QIODevice::WriteOnly));
    machineId.write("0123456789abcdef0123456789abcdef\n");
    machineId.close();
    // Gives the program a known machine id, so the report below can contain that very value.
    SystemInfo::SetIdFilesForTests(machineId.fileName(), {});
    DiagnosticReports::SetFolderForTests(folder.path());
    QFile file(folder.filePath("zorvath2_2026-03-03-030303.crash"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Mixes values that must go (home folder, login name, IPv4, IPv6 and hardware addresses,
    // machine id) with look-alikes that must stay, such as the code addresses in the backtrace and
    // a checksum.
    file.write("Version: 3.3 (zorvath2)\nSignal: SIGSEGV (11)\n\nBacktrace:\n"
               "/home/zv-crash-tester/games/bin/zorvath2(+0x1a2b)[0x55d0c0ffee00]\n"
               "connected as zvtester from 192.168.7.20 and fe80::1ff:fe23:4567:890a\n"
               "ether 52:54:00:12:34:56 machine 0123456789abcdef0123456789abcdef\n"
               "save checksum d41d8cd98f00b204e9800998ecf8427e\n");
    file.close();

    BugReporter::CrashLogCheck();
    wndBugReporterFloating* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* f = qobject_cast<wndBugReporterFloating*>(w); f && f->isVisible())
            window = f;
    }
    ASSERT_NE(window, nullptr);
    ccBugReporter* panel = window->myBugReporter();
    // Returns the personal values it found instead of a yes or no, so a failed comparison names
    // them. The same test is put to the page, the clipboard, the saved file and the sent form.
    const auto personal = [](const QString& text) {
        QStringList found;
        for (const char* value : {"zv-crash-tester", "zvtester", "192.168.7.20", "fe80::", "52:54:00",
                                  "0123456789abcdef0123456789abcdef"}) {
            if (text.contains(value))
                found << value;
        }
        return found;
    };

    panel->btnViewCrashLog()->click();
    const QString page = panel->txtCrashLog()->toPlainText();
    // The home folder is shortened to "~", and the rest of the line stays usable for finding the
    // crash.
    EXPECT_TRUE(page.contains("~/games/bin/zorvath2(+0x1a2b)[0x55d0c0ffee00]")) << page.toStdString();
    // The checksum has 32 hex digits, just like the machine id. It must survive, so the id cannot
    // be removed by its shape alone.
    EXPECT_TRUE(page.contains("save checksum d41d8cd98f00b204e9800998ecf8427e")) << page.toStdString();
    EXPECT_EQ(personal(page), QStringList());
    panel->btnCopyToClip()->click();
    EXPECT_EQ(personal(QGuiApplication::clipboard()->text()), QStringList());
    panel->btnGoBack()->click();

    QTemporaryDir saveFolder;
    const QString saved = saveFolder.filePath("saved.txt");
    FolderItemExtension::SetFileDialogAnswererForTests([&](const FileDialogRequest&) { return QStringList {saved}; });
    panel->btnSaveReport()->click();
    QFile savedFile(saved);
    ASSERT_TRUE(savedFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(personal(QString::fromUtf8(savedFile.readAll())), QStringList());

    server.Route(kEndpoint, TlsFixtureServer::Reply {200, "success", {}, {}, 0ms});
    fill(panel);
    send(panel);
    const QString sent = lastForm().queryItemValue("crashlog", QUrl::FullyDecoded);
    EXPECT_TRUE(sent.contains("Signal: SIGSEGV (11)")) << sent.toStdString();
    EXPECT_EQ(personal(sent), QStringList());

    // Closed while the folder is still redirected, because closing deletes the crash file there.
    window->close();
    DiagnosticReports::SetFolderForTests({});
    SystemInfo::SetIdFilesForTests({}, {});
    PersonalData::SetNamesForTests({});
    qputenv("HOME", savedHome);
}

TEST_F(ReporterTest, PlaceholdersReadOnALightAndADarkPalette)
{
    const QPalette saved = QApplication::palette();
    auto* window = open(0);
    TextFieldUndo* name = window->myBugReporter()->txtName();
    // Dark first, then light, so the field also has to follow a change back.
    for (const bool dark : {true, false}) {
        QPalette p = saved;
        p.setColor(QPalette::Base, dark ? QColor(0x1E, 0x1E, 0x1E) : QColor(Qt::white));
        p.setColor(QPalette::Text, dark ? QColor(0xEE, 0xEE, 0xEE) : QColor(Qt::black));
        // By the usual WCAG formula this grey has a contrast of about 8 to 1 on white but only
        // about 2 to 1 on the dark base. In the dark round the field therefore has to show some
        // other colour to reach 4.5.
        p.setColor(QPalette::PlaceholderText, QColor(0x50, 0x50, 0x50));
        QApplication::setPalette(p);
        QCoreApplication::processEvents(); // the change reaches widgets through the event loop
        const QPalette& seen = name->palette();
        EXPECT_GE(SystemColorsTVL::ContrastRatioTVL(seen.color(QPalette::PlaceholderText), seen.color(QPalette::Base)),
                  4.5)
            << (dark ? "dark" : "light");
    }
    // The palette belongs to the whole application, so later tests would otherwise run with the
    // changed one.
    QApplication::setPalette(saved);
}

// Contact Support opens over the game window, and a box it raises over it.
TEST_F(ReporterTest, ContactSupportAndItsBoxesOpenOverTheWindowTheyBelongTo)
{
    const QRect usable = QGuiApplication::primaryScreen()->availableGeometry();
    WindowTVL game;
    game.resize(700, 500);
    game.move(usable.topLeft() + QPoint(40, 30));
    game.show();
    game.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&game));

    BugReporter::OpenInteractiveWindow();
    wndBugReporterInteractive* support = nullptr;
    for (WindowTVL* w : WindowTVL::OpenWindowsTVL())
        if (auto* found = qobject_cast<wndBugReporterInteractive*>(w); found && found->isVisible())
            support = found;
    ASSERT_NE(support, nullptr);
    // A window has a handle only once its native window exists, so this is read after the window
    // has been shown.
    EXPECT_EQ(support->windowHandle()->transientParent(), game.windowHandle());
    EXPECT_TRUE(usable.contains(support->frameGeometry().topLeft()));
    // Centring over the game window can be expected only where the whole frame fits on the screen;
    // a window that does not fit may have to be moved.
    if (usable.contains(support->frameGeometry())) {
        // The two pixels allow for halves lost when a width or a height is odd.
        EXPECT_LE((support->frameGeometry().center() - game.frameGeometry().center()).manhattanLength(), 2);
    }

    // Done before the box is made, because the box's owner and position are checked even before it
    // is shown.
    QApplication::setActiveWindow(support);
    ASSERT_EQ(QApplication::activeWindow(), support);
    wndMsgBoxModal box;
    EXPECT_EQ(box.PlacementOwnerTVL(), support);
    EXPECT_LE(std::abs(box.frameGeometry().center().x() - support->frameGeometry().center().x()), 2);
    box.show();
    // Only checked after show, when the box has a native window that can have a parent.
    EXPECT_EQ(box.windowHandle()->transientParent(), support->windowHandle());
    box.close();
    support->close();
}
