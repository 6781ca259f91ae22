#include "UpdateTestSupport.h"

#include "app/App.h"
#include "base/DebugLog.h"
#include "files/FolderItemExtension.h"
#include "support/TlsFixtureServer.h"
#include "ui/MenuModel.h"
#include "ui/SystemColorsTVL.h"
#include "ui/WindowTurns.h"
#include "update/WebNotices.h"
#include "update/ccSoftwareUpdate.h"
#include "update/wndRate.h"
#include "update/wndUpdateAvailable.h"
#include "update/wndWebNotice.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using CorePreferences::GetPrefsBoolValue;
using CorePreferences::GetPrefsStrValue;

namespace {

const QByteArray kPiece1(1000, 'a');
const QByteArray kPiece2(1000, 'b');
const QByteArray kPiece3(500, 'c');
const QByteArray kWhole = kPiece1 + kPiece2 + kPiece3;

QString sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The download's temporary files still in the temporary folder.
QStringList tempFiles()
{
    return QDir(QDir::tempPath()).entryList({"TVLTemp-*"}, QDir::Files);
}

class wndUpdateAvailableTest : public UpdateTest {
protected:
    void SetUp() override
    {
        UpdateTest::SetUp();
        ASSERT_TRUE(server.Start()) << server.ErrorString().toStdString();
        downloads = QDir::home().filePath("Downloads");
        QDir(downloads).removeRecursively();
        QDir().mkpath(downloads);
        FolderItemExtension::SetRevealHandlerForTests([this](const QString& item) { revealed << item; });
        wndUpdateAvailable::SetQuitForTests([this] { ++quits; });
        for (const QString& name : tempFiles())
            QFile::remove(QDir(QDir::tempPath()).filePath(name));
        window = new wndUpdateAvailable;
        window->foundVersion = "3.4";
        window->show();
    }
    void TearDown() override
    {
        FolderItemExtension::SetRevealHandlerForTests({});
        wndUpdateAvailable::SetQuitForTests({});
        // Quit & Install began a quit that the stand-in above never carried out.
        WindowTVL::SetApplicationQuitting(false);
        server.Stop();
        UpdateTest::TearDown();
        QDir(downloads).removeRecursively();
    }

    void streamFile(const QString& path, bool withLength = true, bool holdOpen = false)
    {
        TlsFixtureServer::StreamedReply r;
        r.chunks = {kPiece1, kPiece2, kPiece3};
        r.sendContentLength = withLength;
        r.holdOpen = holdOpen;
        r.pauseAfter = 1;
        server.RouteStreamed(path, r);
    }

    void press() { window->btnDownload()->click(); }
    bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 10000); }
    QString caption() const { return window->btnDownload()->text(); }
    // Presses Download and lets a file from streamFile arrive whole.
    bool downloadToTheEnd()
    {
        press();
        if (!waitFor([this] { return window->lblDownloadProgress()->text() == "Downloading..."; }))
            return false;
        server.ResumeStreams();
        return waitFor([this] { return caption() == "Quit && Install"; });
    }

    TlsFixtureServer server;
    QPointer<wndUpdateAvailable> window;
    QString downloads;
    QStringList revealed;
    int quits = 0;
};

// Stands in for the desktop's opener of file: addresses (the file manager,
// or the application a file type belongs to).
class DesktopOpener : public QObject {
    Q_OBJECT
public:
    DesktopOpener() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~DesktopOpener() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList opened;

public slots:
    void open(const QUrl& url) { opened << url.toLocalFile(); }
};

} // namespace

TEST_F(wndUpdateAvailableTest, OpeningFillsTheTextsAndWritesNothing)
{
    EXPECT_EQ(window->lblMessage()->text(), "A new version of Zorvath II is available!");
    EXPECT_EQ(window->lblThixVersionName()->text(), "Installed Version: 3.3");
    EXPECT_FALSE(window->lblInstalledOSVersion()->text().contains("^0"));
    EXPECT_NE(window->lblInstalledOSVersion()->text(), "--");
    EXPECT_TRUE(window->chkUpdates()->Value()) << "CheckUpdatesAtStartup defaults to on";
    EXPECT_FALSE(window->assigning_values);
    EXPECT_FALSE(CorePreferences::AppGetKeyTVL(CorePreferences::kOwnDomainId, "CheckUpdatesAtStartup").isValid());
    EXPECT_EQ(caption(), "Download");
    EXPECT_FALSE(window->progDownload()->isVisibleTo(window));
    EXPECT_EQ(window->minimumSize(), QSize(500, 368));
}

TEST_F(wndUpdateAvailableTest, CheckBoxesStoreTheirChoiceAtOnce)
{
    window->chkDoNotRemind()->click();
    EXPECT_EQ(GetPrefsStrValue("SoftwareUpdateIgnoreVersion"), "3.4");
    window->chkDoNotRemind()->click();
    EXPECT_FALSE(CorePreferences::AppGetKeyTVL(CorePreferences::kOwnDomainId, "SoftwareUpdateIgnoreVersion").isValid())
        << "cleared: the key is removed";

    // The periodic-check box also sets the box of the open Updates pane.
    WindowTVL prefs;
    auto* pane = new ccSoftwareUpdate(&prefs);
    prefs.setCentralWidget(pane);
    prefs.show();
    ASSERT_TRUE(pane->chkSUCheckAtStartup()->Value());
    window->chkUpdates()->click();
    EXPECT_FALSE(pane->chkSUCheckAtStartup()->Value());
    EXPECT_FALSE(GetPrefsBoolValue("CheckUpdatesAtStartup"));
}

TEST_F(wndUpdateAvailableTest, StreamedDownloadIsVerifiedAndPlacedUnderItsSafeName)
{
    streamFile("/dl/Zorvath II (3.4);.zip");
    server.Redirect("/dl/latest", server.Url("/dl/Zorvath%20II%20(3.4)%3B.zip"));
    QFile taken(QDir(downloads).filePath("Zorvath II 3.4.zip"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("an older download");
    taken.close();

    window->DownloadURL = server.Url("/dl/latest");
    window->SetExpectedIntegrity(sha256(kWhole).toUpper(), QString::number(kWhole.size()));
    QList<int> values;
    QObject::connect(window->progDownload(), &QProgressBar::valueChanged, [&](int v) { values << v; });

    press();
    EXPECT_EQ(caption(), "Stop");
    EXPECT_EQ(window->lblDownloadProgress()->text(), "Connecting...");
    ASSERT_TRUE(waitFor([this] { return window->progDownload()->value() == 40; })) << "1000 of 2500 bytes";
    EXPECT_EQ(window->progDownload()->maximum(), 100);
    EXPECT_EQ(window->lblDownloadProgress()->text(), "Downloading...");
    server.ResumeStreams();
    ASSERT_TRUE(waitFor([this] { return caption() == "Quit && Install"; }));
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(values.last(), 100) << "never above 100";
    EXPECT_EQ(window->lblDownloadProgress()->text(), "Download Complete");
    EXPECT_EQ(window->FinalFileName, "Zorvath II 3.4.zip") << "named after the final address";

    const QString temp = window->DownloadedFile;
    press();
    const QString placed = QDir(downloads).filePath("Zorvath II 3.42.zip");
    ASSERT_EQ(revealed, QStringList{placed});
    QFile f(placed);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), kWhole);
    EXPECT_FALSE(QFile::exists(temp));
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(!window || window->ClosedForSureTVL);
    taken.open(QIODevice::ReadOnly);
    EXPECT_EQ(taken.readAll(), "an older download");
}

TEST_F(wndUpdateAvailableTest, AFileThatIsGoneOrCannotBePlacedIsNotInstalled)
{
    streamFile("/dl/update.zip");
    window->DownloadURL = server.Url("/dl/update.zip");
    // Removed behind the window's back.
    ASSERT_TRUE(downloadToTheEnd());
    QFile::remove(window->DownloadedFile);
    press();
    EXPECT_EQ(messages, QStringList({"Missing File", "File failed to be downloaded.\n\nPlease try again."}));
    EXPECT_EQ(caption(), "Download");

    // A move that fails: a message, nothing placed, and the program goes on.
    messages.clear();
    ASSERT_TRUE(downloadToTheEnd());
    const QString temp = window->DownloadedFile;
    ASSERT_TRUE(QFile::remove(temp));
    ASSERT_TRUE(QDir().mkdir(temp)) << "something that exists but is no file";
    press();
    QDir().rmdir(temp);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("The update could not be placed in " + downloads)) << messages[0].toStdString();
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(revealed.isEmpty());
    EXPECT_TRUE(window && !window->ClosedForSureTVL);
    EXPECT_TRUE(QDir(downloads).isEmpty());
}

// A download that is not what the feed publishes is removed, and the box says
// why, and that the same address will not give a better file.
TEST_F(wndUpdateAvailableTest, DownloadThatDoesNotMatchTheFeedIsRefusedAndRemoved)
{
    const QString notAgain = ". Downloading it again from the same place will not help: please get the update from "
                             "our web site.";
    const struct {
        const char* name;
        QString sha256;
        QString size;
        QString why;
    } cases[] = {
        {"tampered", sha256("something else"), {}, "It does not match the checksum that the update feed gives"},
        {"right size, wrong checksum", sha256("something else"), QString::number(kWhole.size()),
         "It does not match the checksum that the update feed gives"},
        {"wrong size", sha256(kWhole), "9999", "It is 2500 bytes long, but the update feed gives 9999"},
    };
    // Without a length the size is known only once the file is there.
    streamFile("/dl/update.zip", false);
    window->DownloadURL = server.Url("/dl/update.zip");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        window->SetExpectedIntegrity(c.sha256, c.size);
        press();
        ASSERT_TRUE(waitFor([this] { return window->lblDownloadProgress()->text() == "Downloading..."; }));
        server.ResumeStreams();
        ASSERT_TRUE(waitFor([this] { return !messages.isEmpty(); }));
        EXPECT_EQ(messages, QStringList{"File failed to be downloaded.\n\n" + c.why + notAgain});
        EXPECT_EQ(caption(), "Download");
        EXPECT_TRUE(tempFiles().isEmpty());
        EXPECT_EQ(quits, 0);
    }
}

TEST_F(wndUpdateAvailableTest, ADownloadGoingPastTheFeedsSizeIsStoppedAtOnce)
{
    // No length and no end: only the feed's size stops it.
    streamFile("/dl/endless.zip", false, true);
    window->DownloadURL = server.Url("/dl/endless.zip");
    window->SetExpectedIntegrity(sha256(kWhole), "999");
    press();
    ASSERT_TRUE(waitFor([this] { return !messages.isEmpty(); })) << "refused on the first 1000 bytes";
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(
        "File failed to be downloaded.\n\nIt is larger than the 999 bytes the update feed gives. Downloading it again"))
        << messages[0].toStdString();
    EXPECT_EQ(caption(), "Download");
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_FALSE(window->sktDownload()->LikelyBusy());
}

// What the feed or the server gives as the size is known before the body:
// a download that is too large or not the feed's size is refused at once,
// no byte of it written, and the box says why (not that the server failed).
TEST_F(wndUpdateAvailableTest, ADownloadKnownToBeTooLargeIsRefusedBeforeAnyByteIsWritten)
{
    const QString twoGiB = QString::number(qint64(2) << 30);
    // A length of 2 GiB announced, then a body that does not end.
    TlsFixtureServer::StreamedReply huge;
    huge.chunks = {kPiece1, kPiece2};
    huge.sendContentLength = false;
    huge.holdOpen = true;
    huge.headers << qMakePair(QByteArray("Content-Length"), twoGiB.toLatin1());
    server.RouteStreamed("/dl/huge.zip", huge);
    streamFile("/dl/update.zip"); // 2500 bytes, with their length

    const QString tooMuch = " bytes for this download, more than this program downloads (1 GiB at most).";
    const struct {
        const char* path;
        QString feedSize;
        bool asked; // whether the server is asked at all
        QString why;
    } cases[] = {
        {"/dl/update.zip", twoGiB, false, "The update feed gives " + twoGiB + tooMuch},
        {"/dl/update.zip", " big ", false, "The update feed gives its size as \"big\", which is no number of bytes."},
        {"/dl/update.zip", "-1", false, "The update feed gives its size as \"-1\", which is no number of bytes."},
        {"/dl/huge.zip", {}, true, "The server gives " + twoGiB + tooMuch},
        {"/dl/huge.zip", "2500", true, "The server gives " + twoGiB + tooMuch},
        {"/dl/update.zip", "2501", true, "The server gives 2500 bytes for this download, but the update feed gives 2501."},
        // The cap itself is allowed: the server is asked.
        {"/dl/update.zip", "1073741824", true,
         "The server gives 2500 bytes for this download, but the update feed gives 1073741824."},
    };
    int progress = 0;
    QObject::connect(window->sktDownload(), &HTTPSocketTVL::ReceivingProgressed, [&] { ++progress; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why.toStdString());
        messages.clear();
        server.ClearRequests();
        CoreBasicUI::DebugLogClear();
        window->DownloadURL = server.Url(c.path);
        window->SetExpectedIntegrity(sha256(kWhole), c.feedSize);
        press();
        ASSERT_TRUE(waitFor([this] { return !messages.isEmpty(); }));
        EXPECT_EQ(messages, QStringList{"The update was not downloaded.\n\n" + c.why
                                        + "\n\nTrying again will not help: please get the update from our web site."});
        EXPECT_TRUE(CoreBasicUI::DebugLogLines().contains("The update download was refused before it began: " + c.why));
        EXPECT_EQ(server.RequestsTo(c.path).size(), c.asked ? 1 : 0);
        EXPECT_EQ(progress, 0) << "no byte taken";
        EXPECT_EQ(caption(), "Download");
        EXPECT_TRUE(tempFiles().isEmpty());
        EXPECT_FALSE(window->sktDownload()->LikelyBusy());
    }
}

// The file is the body as the server sends it: one sent gzip-encoded is
// written and checked as it came, so the feed's size and checksum must be
// those of the file the server stores.
TEST_F(wndUpdateAvailableTest, AGzipEncodedDownloadIsWrittenAndCheckedAsSent)
{
    const QByteArray sent = TlsFixtureServer::Gzip(kWhole);
    ASSERT_NE(sent.size(), kWhole.size());
    TlsFixtureServer::Reply gzipped;
    gzipped.body = sent;
    gzipped.contentType = "application/gzip";
    gzipped.headers << qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip"));
    server.Route("/dl/update.tar.gz", gzipped);
    window->DownloadURL = server.Url("/dl/update.tar.gz");
    const struct {
        const char* name;
        QByteArray feedFile;
        QString why; // "" : accepted
    } cases[] = {
        {"the feed gives the inflated file", kWhole,
         QString("The server gives %1 bytes for this download, but the update feed gives 2500.").arg(sent.size())},
        {"the feed gives the file as sent", sent, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        window->SetExpectedIntegrity(sha256(c.feedFile), QString::number(c.feedFile.size()));
        press();
        ASSERT_TRUE(waitFor([this] { return caption() == "Quit && Install" || !messages.isEmpty(); }));
        if (c.why.isEmpty()) {
            EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
            ASSERT_EQ(caption(), "Quit && Install");
            QFile f(window->DownloadedFile);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.readAll() == sent);
        } else {
            EXPECT_EQ(messages, QStringList {"The update was not downloaded.\n\n" + c.why
                                             + "\n\nTrying again will not help: please get the update from our "
                                               "web site."});
            EXPECT_EQ(caption(), "Download");
            EXPECT_TRUE(tempFiles().isEmpty());
        }
    }
}

// A feed without a size: the window says the download cannot be verified, and
// a body without end stops at the hard cap (lowered here from its 1 GiB).
TEST_F(wndUpdateAvailableTest, WithoutASizeTheDownloadStopsAtTheHardCap)
{
    const struct {
        QString sha256;
        QString size;
        QString line; // "" : hidden
    } lines[] = {
        {sha256(kWhole), "2500", ""},
        {{}, "2500", wndUpdateAvailable::kUnverified},
        {sha256(kWhole), {}, "The update feed gives no size for this download, so it cannot be verified."},
        {{}, {}, "The update feed gives no checksum and no size for this download, so it cannot be verified."},
    };
    for (const auto& l : lines) {
        window->SetExpectedIntegrity(l.sha256, l.size);
        EXPECT_EQ(window->lblVerification()->isVisibleTo(window), !l.line.isEmpty()) << l.line.toStdString();
        if (!l.line.isEmpty()) {
            EXPECT_EQ(window->lblVerification()->text(), l.line);
        }
    }

    EXPECT_EQ(window->sktDownload()->MaxBodyBytes(), qint64(1) << 30);
    window->sktDownload()->SetMaxBodyBytes(1500);
    streamFile("/dl/endless.zip", false, true);
    window->DownloadURL = server.Url("/dl/endless.zip");
    press();
    ASSERT_TRUE(waitFor([this] { return window->lblDownloadProgress()->text() == "Downloading..."; }));
    server.ResumeStreams();
    ASSERT_TRUE(waitFor([this] { return !messages.isEmpty(); }));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("File failed to be downloaded.\n\nIt is larger than 1073741824 bytes, more "
                                       "than any update of this program. Downloading it again"))
        << messages[0].toStdString();
    EXPECT_EQ(caption(), "Download");
    EXPECT_TRUE(tempFiles().isEmpty());
}

// A disk that fills during the download (here: a file-size limit on the
// process) stops it with a message that says so, and leaves no half file.
TEST_F(wndUpdateAvailableTest, ADownloadThatRunsOutOfSpaceLeavesNoHalfFile)
{
    streamFile("/dl/update.zip");
    window->DownloadURL = server.Url("/dl/update.zip");
    press();
    ASSERT_TRUE(waitFor([this] { return window->lblDownloadProgress()->text() == "Downloading..."; }));

    rlimit kept {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &kept), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = kept;
    small.rlim_cur = 1500;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    server.ResumeStreams();
    const bool stopped = waitFor([this] { return !messages.isEmpty(); });
    ::setrlimit(RLIMIT_FSIZE, &kept);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_TRUE(stopped);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Error: The update could not be written to the disk.\n\n"))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith("Make room on the disk, then download it again."));
    EXPECT_EQ(caption(), "Download");
    EXPECT_TRUE(tempFiles().isEmpty());
}

TEST_F(wndUpdateAvailableTest, StopInTheMiddleOfAnUnknownSizeLeavesNoFile)
{
    streamFile("/dl/stalls.zip", false, true);
    window->DownloadURL = server.Url("/dl/stalls.zip");
    press();
    ASSERT_TRUE(waitFor([this] { return window->lblDownloadProgress()->text() == "Downloading..."; }));
    EXPECT_EQ(window->progDownload()->maximum(), 0) << "no size: indeterminate";
    EXPECT_EQ(window->progDownload()->value(), 0);
    ASSERT_EQ(tempFiles().size(), 1);

    press();
    EXPECT_EQ(caption(), "Download");
    EXPECT_TRUE(messages.isEmpty()) << "Stop shows no message";
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_FALSE(window->progDownload()->isVisibleTo(window));

    // Closing the window during a download stops it the same way.
    press();
    ASSERT_TRUE(waitFor([this] { return window->lblDownloadProgress()->text() == "Downloading..."; }));
    window->close();
    QTest::qWait(50);
    EXPECT_TRUE(tempFiles().isEmpty());
}

TEST_F(wndUpdateAvailableTest, AnAnswerOtherThan200IsNotOfferedForInstalling)
{
    TlsFixtureServer::Reply gone;
    gone.status = 404;
    gone.body = "<html>gone</html>";
    server.Route("/dl/gone.zip", gone);
    TlsFixtureServer::Reply locked;
    locked.status = 401;
    locked.body = "who are you?";
    locked.headers << qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"updates\""));
    server.Route("/dl/locked.zip", locked);
    // Only 200 is the whole file: a part of it, even with the right bytes, is not.
    TlsFixtureServer::Reply partial;
    partial.status = 206;
    partial.body = kPiece1;
    partial.headers << qMakePair(QByteArray("Content-Range"), QByteArray("bytes 0-999/2500"));
    server.Route("/dl/partial.zip", partial);

    // The server that asks for credentials gets none; the request ends as it answered.
    for (const QString path : {"/dl/gone.zip", "/dl/locked.zip", "/dl/partial.zip"}) {
        SCOPED_TRACE(path.toStdString());
        window->DownloadURL = server.Url(path);
        press();
        ASSERT_TRUE(waitFor([this] { return window->lblDownloadProgress()->text() == "Download Complete"; }));
        EXPECT_EQ(caption(), "Stop");
        EXPECT_EQ(window->progDownload()->value(), 100);
        press();
        EXPECT_EQ(caption(), "Download");
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_TRUE(tempFiles().isEmpty()) << "the error page is not kept";
    }
}

// A download that stalls halfway ends with the time-out (lowered here from
// its 60 seconds) and leaves no file.
TEST_F(wndUpdateAvailableTest, AStalledDownloadTimesOut)
{
    streamFile("/dl/stalls.zip", true, true);
    window->sktDownload()->SetTimeout(std::chrono::milliseconds(300));
    window->DownloadURL = server.Url("/dl/stalls.zip");
    press();
    ASSERT_TRUE(waitFor([this] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages, QStringList{"Error: The request timed out."});
    EXPECT_EQ(caption(), "Download");
    EXPECT_TRUE(tempFiles().isEmpty());
}

// An address a server gave is cut in the box and the window's line, so that
// a redirect to a 60,000-character address leaves the box its width and its
// sentence; the debug log keeps what its lines keep.
TEST_F(wndUpdateAvailableTest, ARefusedRedirectsAddressIsCutInTheBox)
{
    const QString location = "http://127.0.0.1/" + QString(60000, u'a');
    server.Redirect("/dl/latest", location);
    window->DownloadURL = server.Url("/dl/latest");
    CoreBasicUI::DebugLogClear();
    press();
    ASSERT_TRUE(waitFor([this] { return !messages.isEmpty(); }));
    ASSERT_EQ(messages.size(), 1);
    const QString said = "Error: A redirect to a non-https address was refused: " + location.left(199) + u'\u2026';
    EXPECT_EQ(messages[0], said);
    EXPECT_EQ(window->lblDownloadProgress()->text(), said);
    const QStringList log = CoreBasicUI::DebugLogLines();
    EXPECT_TRUE(std::any_of(log.cbegin(), log.cend(), [&](const QString& line) {
        return line.size() > 1000 && line.contains(location.left(1000));
    })) << "the debug log keeps more of the address than the box";
}

TEST_F(wndUpdateAvailableTest, RefusedAddressesAndAMissingAddress)
{
    for (const QString& url : {QString("file:///etc/passwd"), QString("ftp://127.0.0.1/x.zip")}) {
        messages.clear();
        window->DownloadURL = url;
        // Download is the default button: Return presses it wherever the focus is.
        QApplication::setActiveWindow(window);
        window->chkUpdates()->setFocus();
        QTest::keyClick(window->chkUpdates(), Qt::Key_Return);
        ASSERT_EQ(messages.size(), 1) << url.toStdString();
        EXPECT_TRUE(messages[0].startsWith("Error: ")) << messages[0].toStdString();
        EXPECT_EQ(caption(), "Download");
        EXPECT_TRUE(tempFiles().isEmpty());
    }

    // No address in the feed: the maker's site opens and the window closes.
    MenuModel::Main().Clear();
    App app;
    QList<QUrl> opened;
    app.openURL = [&](const QUrl& url) { opened << url; };
    window->DownloadURL.clear();
    press();
    EXPECT_EQ(opened, QList<QUrl>{QUrl(CoreWhiteLabel::ServerBaseURL())});
    EXPECT_TRUE(!window || window->ClosedForSureTVL);
    EXPECT_TRUE(server.Requests().isEmpty());

    // A server setting of another scheme is not opened, only logged.
    CorePreferences::SetPrefsValue(CoreWhiteLabel::kServerBaseURLKey, QStringLiteral("file:///etc"));
    opened.clear();
    CoreBasicUI::DebugLogClear();
    window = new wndUpdateAvailable;
    window->show();
    press();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(CoreBasicUI::DebugLogLines().contains(
        "Not opened: only https and mailto addresses are opened (file:///etc)."));
}

TEST_F(wndUpdateAvailableTest, TheImportantLineStaysRedAndReadableInBothPalettes)
{
    auto* details = window->findChild<QLabel*>("lblDetails");
    ASSERT_NE(details, nullptr);
    ExpectRedReadableOnEachBackground(details, {QColor(Qt::white), QColor(0xEC, 0xEC, 0xEC), QColor(0x32, 0x32, 0x32)});
}

// Quit & Install places the file, shows its folder and says where it is before
// the program quits; the file itself is never opened or run. Without a file
// manager the same box says that it could not be shown.
TEST_F(wndUpdateAvailableTest, InstallSaysWhereTheFileWentAndNeverOpensIt)
{
    FolderItemExtension::SetRevealHandlerForTests({});
    streamFile("/dl/update.zip");
    window->DownloadURL = server.Url("/dl/update.zip");
    {
        DesktopOpener opener;
        ASSERT_TRUE(downloadToTheEnd());
        press();
        const QString placed = QDir(downloads).filePath("update.zip");
        ASSERT_TRUE(QFile::exists(placed));
        EXPECT_EQ(opener.opened.count(placed), 0) << "never opened";
        EXPECT_EQ(opener.opened, QStringList{downloads}) << "its folder shown once";
        EXPECT_EQ(messages, QStringList{"The update has been saved.\n\nIt is " + placed
                                        + ". Open it from there to install the new version."});
        EXPECT_EQ(quits, 1);
    }

    // No file manager: the offscreen desktop opens nothing.
    messages.clear();
    window = new wndUpdateAvailable;
    window->show();
    window->DownloadURL = server.Url("/dl/update.zip");
    ASSERT_TRUE(downloadToTheEnd());
    press();
    const QString placed = QDir(downloads).filePath("update2.zip");
    ASSERT_TRUE(QFile::exists(placed));
    EXPECT_EQ(messages, QStringList{"The update has been saved.\n\nIt is " + placed
                                    + ". Open it from there to install the new version.\n\nNo file manager could be "
                                      "opened to show it: please open that folder yourself."});
    EXPECT_EQ(quits, 2);
}

// Quit & Install begins the quit: the windows that wait their turn behind the
// update window (an announcement, the rating prompt) do not open when it closes,
// nor while the box that says where the update went is open, and the rating
// prompt is not asked for any more. They go unopened, and with them the pages
// they wrote to the temporary folder, also an announcement that comes later.
TEST_F(wndUpdateAvailableTest, QuitAndInstallWithAnAnnouncementWaitingOpensNoWindow)
{
    const auto shown = [] {
        QStringList names;
        for (WindowTVL* w : WindowTVL::OpenWindowsTVL()) {
            if (w->isVisible())
                names << w->metaObject()->className();
        }
        return names;
    };
    streamFile("/dl/update.zip");
    window->DownloadURL = server.Url("/dl/update.zip");
    CorePreferences::SetPrefsValue(CoreWhiteLabel::kServerBaseURLKey, server.BaseUrl());
    CoreWhiteLabel::xWebNoticeChecker = std::make_unique<WebNotices>();
    const auto forgetChecker = qScopeGuard([] { CoreWhiteLabel::xWebNoticeChecker.reset(); });
    const auto announce = [this](const QByteArray& id) {
        TlsFixtureServer::Reply notice;
        notice.contentType = "text/xml";
        notice.body = "<notices><latestnotice><UUID>" + id + "</UUID><message>Sale!</message></latestnotice></notices>";
        server.Route("/postback/checkannouncements.php", notice);
        CoreBasicUI::DebugLogClear();
        CoreWhiteLabel::CheckForWebNotices();
        return waitFor(
            [] { return CoreBasicUI::DebugLogLines().contains("WebNotices.PageReceived(); Showing Notice..."); });
    };
    // As the update check opens it, it holds the turn; then an announcement
    // arrives and the rating prompt falls due.
    WindowTurns::ShowInTurnTVL(window, [w = window.data()] { w->Show(QString(), false); });
    ASSERT_TRUE(announce("42"));
    CorePreferences::SetPrefsValue("FirstUseDate", QDateTime::currentDateTime().addDays(-15));
    CoreBasicUI::AskToRate();
    ASSERT_EQ(WindowTurns::WaitingTVL(), 2);
    ASSERT_EQ(shown(), QStringList{"wndUpdateAvailable"});
    ASSERT_EQ(tempFiles().size(), 1) << "the announcement's page";

    ASSERT_TRUE(downloadToTheEnd());
    QTest::mouseClick(window->btnDownload(), Qt::LeftButton);
    ASSERT_EQ(quits, 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("The update has been saved.")) << messages[0].toStdString();
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown().isEmpty()) << shown().join(' ').toStdString();
    EXPECT_EQ(WindowTurns::WaitingTVL(), 0);
    EXPECT_EQ(tempFiles(), QStringList());

    // What falls due meanwhile opens nothing either; the prompt that never showed
    // does not count as asked, and no second one is made.
    CoreBasicUI::AskToRate();
    ASSERT_TRUE(announce("43"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown().isEmpty()) << shown().join(' ').toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tempFiles(), QStringList());
    EXPECT_FALSE(CorePreferences::GetPrefsDateValue("AppStoreRateLastAsk").isValid()) << "never asked";
    int prompts = 0;
    int notices = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        prompts += qobject_cast<wndRate*>(w) ? 1 : 0;
        notices += qobject_cast<wndWebNotice*>(w) ? 1 : 0;
    }
    EXPECT_EQ(prompts, 0);
    EXPECT_EQ(notices, 0);
}

#include "wndUpdateAvailableTest.moc"
