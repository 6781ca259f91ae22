/*
 * Shows a found update, downloads it to a temporary file, checks it against the feed's size and
 * checksum, then moves it to the download folder and quits the program. The caption of one button
 * holds the state: Download leads to BeginDownload, Stop to CancelDownload, Quit && Install to
 * InstallUpdate. In between, the socket's signals drive the work: headers and progress can refuse
 * a file early, and sktDownload_FileReceived checks the finished one. Failures and refusals go
 * through CancelDownload, which returns the window to its idle state. DownloadedFile names the
 * temporary file this window must remove, and is cleared once the file has been moved away.
 */
#include "update/wndUpdateAvailable.h"

#include "base/ApplicationHooks.h"
#include "base/DebugLog.h"
#include "base/ProductFacts.h"
#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "files/FolderItemExtension.h"
#include "platform/UserFolders.h"
#include "ui/ExtensionGraphics.h"
#include "ui/ExtensionRectControl.h"
#include "ui/SystemColorsTVL.h"
#include "update/LockedArea.h"
#include "update/PlacedControls.h"
#include "update/SoftwareUpdate.h"
#include "util/GlobalLocalization.h"
#include "util/GlobalMethods.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QUrl>

#include <cmath>

// These captions are compared as well as shown: btnDownload_Pressed and the destructor tell the
// state of the download from them. Setting the button to a text other than these three would leave
// it without an action.
const QString wndUpdateAvailable::kCaptionDownload = QStringLiteral("Download");
const QString wndUpdateAvailable::kCaptionStop = QStringLiteral("Stop");
// "&&" shows as one ampersand on the button.
const QString wndUpdateAvailable::kCaptionInstall = QStringLiteral("Quit && Install");
// The wording for a missing checksum alone; ShowVerificationLine builds the sentence itself when
// the size is missing.
const QString wndUpdateAvailable::kUnverified =
    QStringLiteral("The update feed gives no checksum for this download, so it cannot be verified.");

namespace {

// The name of a download whose address ends in nothing usable.
const QString kFallbackFileName = QStringLiteral("Zorvath II Update");

// Holds the replacement that SetQuitForTests stores. While it is empty, InstallUpdate quits
// through the application hook or Qt. Being a static inside the function, it is made at the first
// call and does not depend on the order in which files set up their globals.
std::function<void()>& quitOverride()
{
    static std::function<void()> quit;
    return quit;
}

// The download connection; a server that asks for credentials gets none.
class DownloadSocket : public HTTPSocketTVL {
public:
    DownloadSocket(QObject* parent, std::function<void()> onAuthentication)
        : HTTPSocketTVL(parent)
        , onAuthentication(std::move(onAuthentication))
    {
    }
    // Returning false declines, and the two output strings are left as they came. The callback
    // lets the window say why the download stops, since this class knows nothing of the window's
    // labels.
    bool AuthenticationRequested(const QString&, QString&, QString&) override
    {
        onAuthentication();
        return false;
    }

private:
    std::function<void()> onAuthentication;
};

// How the window names its cap in a refusal.
QString moreThanTheCap()
{
    // Shifting by 30 bits divides by 1,073,741,824 and drops the remainder: a cap of 2,147,483,648
    // bytes would read as 2 GiB. A cap that is not a whole number of GiB would be named too low.
    return QStringLiteral("more than this program downloads (%1 GiB at most)")
        .arg(wndUpdateAvailable::kMaxDownloadBytes >> 30);
}

void setSmallFont(QWidget* control)
{
    control->setFont(ExtensionGraphics::SmallFontTVL(control->font()));
}

} // namespace

// Builds the controls at their places in an area of 650 by 650 and ties them to its edges, so a
// control that is moved here needs its edges looked at too. The wide ones start at 104 and are 526
// wide, which ends them at 630 and leaves a margin of 20.
wndUpdateAvailable::wndUpdateAvailable(QWidget* parent)
    : WindowTVL(parent)
{
    SetUpFrameTVL(FrameType::Document, QStringLiteral("Update Available"), true, true, true);
    SetSizesTVL(QSize(500, 368), QSize(650, 650));

    auto* area = new LockedArea(this, QSize(650, 650));
    setCentralWidget(area);
    using E = LockedArea::Edge;

    m_icon = new ApplicationIconCanvas(area);
    m_icon->setObjectName("cvsAppIcon");
    m_icon->setGeometry(20, 15, 64, 64);
    m_icon->setFocusPolicy(Qt::NoFocus);
    area->Lock(m_icon, E::Left | E::Top);

    m_message = PlacedLabel(area, "lblMessage", QStringLiteral("A new version of ^0 is available!"),
                            QRect(104, 15, 526, 17), true);
    QFont bold = m_message->font();
    bold.setBold(true);
    m_message->setFont(bold);
    area->Lock(m_message, E::Left | E::Right | E::Top);

    m_details = PlacedLabel(area, "lblDetails",
                            QStringLiteral("IMPORTANT: Please read the release notes carefully prior to downloading to "
                                           "ensure this computer meets the minimum requirements to run this latest "
                                           "version."),
                            QRect(104, 40, 526, 28), true);
    setSmallFont(m_details);
    // The layout's pure red reads on neither a white nor a dark grey window:
    // the nearest red that does is taken for the window's own background.
    SystemColorsTVL::ReadableTextColourTVL(m_details, QColor(0xFF, 0x00, 0x00));
    area->Lock(m_details, E::Left | E::Right | E::Top);

    m_installedVersion = PlacedLabel(area, "lblThixVersionName", QStringLiteral("Installed Version: ^0"),
                                     QRect(382, 88, 248, 17), true);
    area->Lock(m_installedVersion, E::Right | E::Top);

    m_currentVersion = PlacedLabel(area, "lblCurrentVersion", QStringLiteral("What's new in version ^0:"),
                                   QRect(104, 88, 266, 17), false);
    m_currentVersion->setFont(bold);
    area->Lock(m_currentVersion, E::Left | E::Top);

    m_releaseNotes = new HTMLViewerTVL(area);
    m_releaseNotes->setObjectName("htmlReleaseNotes");
    m_releaseNotes->setGeometry(104, 117, 526, 344);
    area->Lock(m_releaseNotes, E::Left | E::Right | E::Top | E::Bottom);

    m_requirementsCaption = PlacedLabel(area, "lblThixVersionName1", QStringLiteral("Requirements:"),
                                        QRect(104, 473, 131, 17), true);
    m_requirementsCaption->setAlignment(Qt::AlignRight | Qt::AlignTop);
    area->Lock(m_requirementsCaption, E::Left | E::Bottom);
    m_requirements = PlacedLabel(area, "lblRequirements", QStringLiteral("--"), QRect(247, 473, 383, 17), true);
    area->Lock(m_requirements, E::Left | E::Right | E::Bottom);

    m_installedOSCaption = PlacedLabel(area, "lblThixVersionName2", QStringLiteral("Installed OS Version:"),
                                       QRect(104, 502, 131, 17), true);
    m_installedOSCaption->setAlignment(Qt::AlignRight | Qt::AlignTop);
    area->Lock(m_installedOSCaption, E::Left | E::Bottom);
    m_installedOS = PlacedLabel(area, "lblInstalledOSVersion", QStringLiteral("--"), QRect(247, 502, 383, 17), true);
    area->Lock(m_installedOS, E::Left | E::Right | E::Bottom);

    m_separator = new QFrame(area);
    m_separator->setObjectName("Separator1");
    m_separator->setFrameShape(QFrame::HLine);
    m_separator->setFrameShadow(QFrame::Sunken);
    m_separator->setGeometry(104, 531, 526, 4);
    area->Lock(m_separator, E::Left | E::Right | E::Bottom);

    m_chkUpdates = new CheckboxTVL(QStringLiteral("Check for updates periodically"), area);
    m_chkUpdates->setObjectName("chkUpdates");
    m_chkUpdates->setGeometry(104, 547, 526, 18);
    area->Lock(m_chkUpdates, E::Left | E::Bottom);
    connect(m_chkUpdates, &CheckboxTVL::ValueChanged, this, &wndUpdateAvailable::chkUpdates_ValueChanged);

    m_chkDoNotRemind = new CheckboxTVL(QStringLiteral("Do not automatically remind me again for this version"), area);
    m_chkDoNotRemind->setObjectName("chkDoNotRemind");
    m_chkDoNotRemind->setGeometry(104, 572, 526, 18);
    area->Lock(m_chkDoNotRemind, E::Left | E::Bottom);
    connect(m_chkDoNotRemind, &CheckboxTVL::ValueChanged, this, &wndUpdateAvailable::chkDoNotRemind_ValueChanged);

    // Starts hidden. SetExpectedIntegrity and Opening decide through ShowVerificationLine whether
    // it is needed.
    m_verification = PlacedLabel(area, "lblVerification", kUnverified, QRect(104, 591, 526, 16), false);
    setSmallFont(m_verification);
    m_verification->hide();
    area->Lock(m_verification, E::Left | E::Right | E::Bottom);

    // Starts in the Download state. It is also the window's default button, so the Return key acts
    // on whatever state the caption shows.
    m_download = new QPushButton(kCaptionDownload, area);
    m_download->setObjectName("btnDownload");
    m_download->setGeometry(515, 610, 115, 20);
    ExtensionRectControl::MakeDefaultButtonTVL(this, m_download);
    area->Lock(m_download, E::Right | E::Bottom);
    connect(m_download, &QPushButton::clicked, this, &wndUpdateAvailable::btnDownload_Pressed);

    m_progress = new QProgressBar(area);
    m_progress->setObjectName("progDownload");
    m_progress->setGeometry(104, 610, 229, 20);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->hide();
    area->Lock(m_progress, E::Left | E::Bottom);

    m_downloadProgress = PlacedLabel(area, "lblDownloadProgress", QStringLiteral("Idle."), QRect(345, 611, 158, 17),
                                     false);
    m_downloadProgress->hide();
    area->Lock(m_downloadProgress, E::Left | E::Bottom);

    // A small busy indicator: a bar without an end.
    m_wheel = new QProgressBar(area);
    m_wheel->setObjectName("progWheel");
    m_wheel->setGeometry(76, 612, 16, 16);
    m_wheel->setRange(0, 0);
    m_wheel->setTextVisible(false);
    m_wheel->hide();
    area->Lock(m_wheel, E::Left | E::Bottom);

    // The socket is a child of the window, and the callback writes to a label of that same window.
    m_socket = new DownloadSocket(this, [this] {
        m_downloadProgress->setText(QStringLiteral("Authentication Required!"));
    });
    m_socket->setObjectName("sktDownload");
    // An update is larger than any feed; the feed's size, when given, bounds
    // it more closely (see the progress handler).
    m_socket->SetMaxBodyBytes(kMaxDownloadBytes);
    // The handlers below may cancel the download from within these signals: too long a body or a
    // wrong size ends in CancelDownload, which disconnects the socket while it is still reporting.
    connect(m_socket, &HTTPSocketTVL::Error, this, &wndUpdateAvailable::sktDownload_Error);
    connect(m_socket, &HTTPSocketTVL::HeadersReceived, this, &wndUpdateAvailable::sktDownload_HeadersReceived);
    connect(m_socket, &HTTPSocketTVL::ReceivingProgressed, this,
            &wndUpdateAvailable::sktDownload_ReceivingProgressed);
    // A download is given a file to go to, so its body is expected through FileReceived. Text that
    // arrives here is not treated as an update: the label changes and nothing else does.
    connect(m_socket, &HTTPSocketTVL::ContentReceived, this,
            [this](const QString&, qint64, const QString&) { m_downloadProgress->setText(QStringLiteral("Page Received")); });
    connect(m_socket, &HTTPSocketTVL::FileReceived, this, &wndUpdateAvailable::sktDownload_FileReceived);

    setTabOrder(m_message, m_details);
    setTabOrder(m_details, m_installedVersion);
    setTabOrder(m_installedVersion, m_currentVersion);
    setTabOrder(m_currentVersion, m_releaseNotes);
    setTabOrder(m_releaseNotes, m_chkUpdates);
    setTabOrder(m_chkUpdates, m_chkDoNotRemind);
    setTabOrder(m_chkDoNotRemind, m_download);

    // Runs after the box has been connected, so setting its value can raise ValueChanged; the flag
    // set inside keeps that from being written back as a choice of the player.
    chkUpdates_Opening();
    PlaceOverOwnerTVL();
}

wndUpdateAvailable::~wndUpdateAvailable()
{
    // A window destroyed without closing leaves no partial download behind.
    if (m_socket)
        m_socket->CloseTVL();
    // With the Quit && Install caption the file has arrived and passed its checks, and is left in
    // place. In the other states it may be half written.
    if (m_download && m_download->text() != kCaptionInstall)
        RemoveDownloadedFile();
}

void wndUpdateAvailable::SetQuitForTests(std::function<void()> quit)
{
    quitOverride() = std::move(quit);
}

// Takes the feed's two values as text. Trimming makes a value of blanks count as missing. The size
// is kept unparsed so that FeedSizeProblem can quote a bad one word for word. Set this before the
// download begins: the checks read these fields at each stage.
void wndUpdateAvailable::SetExpectedIntegrity(const QString& sha256, const QString& size)
{
    m_expectedSHA256 = sha256.trimmed();
    m_expectedSize = size.trimmed();
    ShowVerificationLine();
}

// Names what the feed left out. With both missing the line reads "gives no checksum and no size
// for this download"; with the size alone missing it reads "gives no size". With both present the
// line is hidden.
void wndUpdateAvailable::ShowVerificationLine()
{
    // Without a size nothing but the hard cap bounds the download, and the
    // file cannot be checked before it has arrived in full.
    QStringList missing;
    if (m_expectedSHA256.isEmpty())
        missing << QStringLiteral("checksum");
    if (m_expectedSize.isEmpty())
        missing << QStringLiteral("size");
    m_verification->setVisible(!missing.isEmpty());
    if (missing.size() == 1 && missing[0] == QLatin1String("checksum"))
        m_verification->setText(kUnverified);
    else if (!missing.isEmpty())
        m_verification->setText(QStringLiteral("The update feed gives no %1 for this download, so it cannot be verified.")
                                    .arg(missing.join(QStringLiteral(" and no "))));
}

// Fills "^0" in the labels, using each label's present text as the pattern. The verification line
// is worked out again here, so it is also right when SetExpectedIntegrity was not called.
void wndUpdateAvailable::Opening()
{
    m_installedVersion->setText(GlobalLocalization::LocalizeTVL(m_installedVersion->text(), {ProductFacts::Version()}));
    m_message->setText(GlobalLocalization::LocalizeTVL(m_message->text(), {QStringLiteral("Zorvath II")}));
    m_installedOS->setText(GlobalMethods::GetSystemVersion(true));
    ShowVerificationLine();
}

void wndUpdateAvailable::chkUpdates_Opening()
{
    // The old value is put back at the end, not false, so that a caller which had set the flag
    // itself keeps it.
    const bool wasAssigning = assigning_values;
    assigning_values = true;
    m_chkUpdates->SetValue(CorePreferences::GetPrefsBoolValue(CorePreferences::kCheckUpdatesAtStartupKey));
    assigning_values = wasAssigning;
}

void wndUpdateAvailable::chkUpdates_ValueChanged()
{
    if (assigning_values)
        return;
    CoreWhiteLabel::SoftwareUpdateRefreshAutoCheckGUI(m_chkUpdates->Value());
    CorePreferences::SetPrefsBoolValue(CorePreferences::kCheckUpdatesAtStartupKey, m_chkUpdates->Value());
}

void wndUpdateAvailable::chkDoNotRemind_ValueChanged()
{
    // The same guard as for the box above: a value set by the program is not a choice of the
    // player and must not change the ignored version.
    if (assigning_values)
        return;
    // The empty text removes the key.
    CorePreferences::SetPrefsValue(CorePreferences::kSoftwareUpdateIgnoreVersionKey,
                                   m_chkDoNotRemind->Value() ? foundVersion : QString());
}

// Draws a one-pixel frame just outside the release notes. The viewer sits inside another widget,
// so its corner is first mapped to the window. A viewer from 104 to 629 gets lines at 103 and 630:
// drawRect puts its right line one pixel past the rectangle's width, which is why the right and
// bottom are not widened. The pen is put back for whatever is painted next.
void wndUpdateAvailable::Paint(QPainter& g)
{
    const QPen kept = g.pen();
    g.setPen(palette().color(QPalette::Dark));
    const QRect viewer(m_releaseNotes->mapTo(this, QPoint(0, 0)), m_releaseNotes->size());
    g.drawRect(viewer.adjusted(-1, -1, 0, 0));
    g.setPen(kept);
}

void wndUpdateAvailable::Closing()
{
    // The empty message keeps a box from appearing while the window closes. This also removes a
    // finished download that was not installed, which is why InstallUpdate clears DownloadedFile
    // before it calls close().
    CancelDownload(QString());
    m_socket->CloseTVL();
}

// ---- Download --------------------------------------------------------------

void wndUpdateAvailable::RemoveDownloadedFile()
{
    // The path is forgotten even when the file could not be removed. A second call then does
    // nothing, so the cancel, the next download and the destructor can all call this without
    // asking who came first.
    if (!DownloadedFile.isEmpty())
        QFile::remove(DownloadedFile);
    DownloadedFile.clear();
}

// Gives a full sentence for RefuseBeforeDownload, or an empty text when the size does not stand in
// the way. A missing size is no problem here; the verification line tells of it. "12 MB" and "-1"
// are refused as no number of bytes, and a size exactly at the cap passes.
QString wndUpdateAvailable::FeedSizeProblem() const
{
    if (m_expectedSize.isEmpty())
        return {};
    bool ok = false;
    const qint64 size = m_expectedSize.toLongLong(&ok);
    if (!ok || size < 0)
        return QStringLiteral("The update feed gives its size as \"%1\", which is no number of bytes.")
            .arg(m_expectedSize);
    if (size > kMaxDownloadBytes)
        return QStringLiteral("The update feed gives %1 bytes for this download, %2.").arg(size).arg(moreThanTheCap());
    return {};
}

void wndUpdateAvailable::BeginDownload(const QString& url)
{
    // A download the feed already rules out is not begun: it would only be
    // refused once it had arrived, after up to the whole cap.
    if (const QString problem = FeedSizeProblem(); !problem.isEmpty()) {
        RefuseBeforeDownload(problem);
        return;
    }
    // The window shows the busy state before the request goes out. The range of 0 to 0 makes the
    // bar indeterminate until a total is known.
    m_download->setText(kCaptionStop);
    m_progress->setRange(0, 0);
    m_progress->setValue(0);
    m_progress->show();
    m_downloadProgress->show();
    m_downloadProgress->setText(QStringLiteral("Connecting..."));
    m_wheel->show();
    // The old connection is ended before its file is removed, so that it is not still writing
    // there. The old name goes as well: it belonged to the earlier download.
    m_socket->Disconnect();
    RemoveDownloadedFile();
    FinalFileName.clear();
    // Created exclusively now, so nobody else can own the file we write into.
    DownloadedFile = FolderItemExtension::GetTempFolderItemTVL(true);
    // The controls already show a running download at this point, so the way out is
    // CancelDownload, which sets them back, and not a bare return.
    if (DownloadedFile.isEmpty()) {
        CancelDownload(QStringLiteral("Error: No temporary file could be made for the download."));
        return;
    }
    // Returns before the file has arrived; the outcome comes through the sktDownload handlers.
    m_socket->Get(url, DownloadedFile);
}

// Brings the window back to its idle state from any other: connection ended, file removed, caption
// back to Download, progress hidden. It can be called when nothing is running, as Closing does. An
// empty message means no box, for callers that stay silent or show their own.
void wndUpdateAvailable::CancelDownload(const QString& message)
{
    m_socket->Disconnect();
    RemoveDownloadedFile();
    m_download->setText(kCaptionDownload);
    m_downloadProgress->hide();
    m_downloadProgress->setText(message);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->hide();
    m_wheel->hide();
    // The box comes last, so the window behind it is already idle and its button ready for another
    // try.
    if (!message.isEmpty())
        CoreBasicUI::MsgBoxTVL(message);
}

void wndUpdateAvailable::sktDownload_Error(const QString& message)
{
    // Sorts failures by whether another try can help. A body over the cap would be the same next
    // time, so it is refused with advice to use the web site. A full disk can be cleared, so that
    // message asks for a new try. Other errors show the connection's own text.
    switch (m_socket->ErrorCode()) {
    case HTTPSocketTVL::kErrorBodyTooLarge:
        RefuseDownload(QStringLiteral("is larger than %1 bytes, more than any update of this program")
                           .arg(kMaxDownloadBytes));
        return;
    case HTTPSocketTVL::kErrorFileNotWritten:
        // The connection has removed what it wrote: no half file is left.
        CancelDownload(QStringLiteral("Error: The update could not be written to the disk.\n\n") + message
                       + QStringLiteral("\n\nMake room on the disk, then download it again."));
        return;
    default:
        CancelDownload(QStringLiteral("Error: ") + message);
    }
}

void wndUpdateAvailable::sktDownload_HeadersReceived(const QString& url, qint64 status)
{
    Q_UNUSED(url);
    // Redirects are followed by the connection itself (https only, a few hops).
    m_downloadProgress->setText(QStringLiteral("Headers Received"));
    // The length the server gives comes before any of the body is written: a
    // body that cannot be the update is refused now, not after it arrived.
    // It is the file's length, since the file takes the body as it is sent,
    // encoded or not.
    // Without a length only the cap and the feed's size bound it as it comes.
    bool given = false;
    // A missing or unreadable header makes the conversion fail and leaves `given` false, which
    // keeps it apart from a stated length of 0.
    const qint64 length = m_socket->ResponseHeader(QStringLiteral("Content-Length")).trimmed().toLongLong(&given);
    if (!given)
        return;
    // The cap holds for any status, while the comparison with the feed's size below is for a 200
    // alone: an error page has a length of its own that says nothing about the update.
    if (length > kMaxDownloadBytes) {
        RefuseBeforeDownload(
            QStringLiteral("The server gives %1 bytes for this download, %2.").arg(length).arg(moreThanTheCap()));
        return;
    }
    // Only a whole file (200) is the update; another answer ends as it is.
    bool sized = false;
    // An empty size also fails to convert, so without a size from the feed the comparison is left
    // out. With 5000 in the feed, a stated length of 4999 is refused as surely as 5001.
    const qint64 expected = m_expectedSize.toLongLong(&sized);
    if (status == 200 && sized && length != expected)
        RefuseBeforeDownload(QStringLiteral("The server gives %1 bytes for this download, but the update feed gives %2.")
                                 .arg(length)
                                 .arg(expected));
}

// Guards the size while the body arrives, then moves the bar. With 1000 bytes expected, 1000
// received passes and 1001 is refused. Too few bytes cannot be told here, since more may follow;
// VerificationProblem finds that at the end.
void wndUpdateAvailable::sktDownload_ReceivingProgressed(qint64 received, qint64 total, const QByteArray& newData)
{
    Q_UNUSED(newData);
    // More than the feed announced cannot be the update: stopped here, before
    // a server that never ends fills the disk.
    bool sized = false;
    const qint64 expected = m_expectedSize.toLongLong(&sized);
    if (sized && received > expected) {
        RefuseDownload(QStringLiteral("is larger than the %1 bytes the update feed gives").arg(expected));
        return;
    }
    if (total > 0) {
        // `received` already counts the new data.
        m_progress->setRange(0, 100);
        // Rounded down, so 999 of 1000 bytes shows 99 and the bar is full only when the whole
        // total is in. The limit of 100 covers a server that sends more than the total it gave.
        m_progress->setValue(int(qMin<qint64>(100, qint64(std::floor(double(received) / double(total) * 100.0)))));
    } else {
        // With no total there is no share to show, so the bar stays indeterminate.
        m_progress->setRange(0, 0);
        m_progress->setValue(0);
    }
    // Reports come many times during a download; the label is set on the first and then left
    // alone.
    if (m_downloadProgress->text() != QLatin1String("Downloading..."))
        m_downloadProgress->setText(QStringLiteral("Downloading..."));
}

// Returns an empty text when the file passes, otherwise the end of a sentence that begins with
// "It", as RefuseDownload puts it together. The size is compared first because it needs no reading
// of the content. What the feed did not give is not compared, so with both values missing a
// readable file passes, and the verification line has told the player so.
QString wndUpdateAvailable::VerificationProblem(const QString& file) const
{
    QFile f(file);
    // A file that cannot be opened counts as a failed check, not as a skipped one.
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("could not be read back to check it: ") + f.errorString();
    if (!m_expectedSize.isEmpty()) {
        // A size that is no number refused the download before it began.
        const qint64 size = m_expectedSize.toLongLong();
        if (size != f.size())
            return QStringLiteral("is %1 bytes long, but the update feed gives %2").arg(f.size()).arg(size);
    }
    if (!m_expectedSHA256.isEmpty()) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // Reads from the open file in pieces, so a large update is not held in memory whole. A
        // read that breaks off gives false and is reported as such, not as a wrong checksum.
        if (!hash.addData(&f))
            return QStringLiteral("could not be read back to check it: ") + f.errorString();
        const QString actual = QString::fromLatin1(hash.result().toHex());
        // toHex gives small letters, while a feed may write the checksum in capitals; both mean
        // the same bytes.
        if (actual.compare(m_expectedSHA256, Qt::CaseInsensitive) != 0)
            return QStringLiteral("does not match the checksum that the update feed gives");
    }
    return {};
}

// For a file that has begun to arrive or is complete. `problem` continues "it " and has no full
// stop, since the text goes on behind it. CancelDownload gets an empty message because the box
// here says more; it also removes the refused file, so it cannot be installed later.
void wndUpdateAvailable::RefuseDownload(const QString& problem)
{
    CoreBasicUI::DebugLogTVL(QStringLiteral("The downloaded update was refused: it ") + problem + u'.');
    CancelDownload(QString());
    // The same address gives the same file again: trying again does not help.
    CoreBasicUI::MsgBoxTVL(QStringLiteral("File failed to be downloaded.\n\nIt ") + problem
                           + QStringLiteral(". Downloading it again from the same place will not help: please get "
                                            "the update from our web site."));
}

// For a download ruled out by the feed's size or by the server's headers, before its body counts.
// Unlike in RefuseDownload, `reason` is one or more whole sentences. It is called both before a
// connection exists and while one is open; CancelDownload copes with either.
void wndUpdateAvailable::RefuseBeforeDownload(const QString& reason)
{
    CoreBasicUI::DebugLogTVL(QStringLiteral("The update download was refused before it began: ") + reason);
    CancelDownload(QString());
    CoreBasicUI::MsgBoxTVL(QStringLiteral("The update was not downloaded.\n\n") + reason
                           + QStringLiteral("\n\nTrying again will not help: please get the update from our web "
                                            "site."));
}

void wndUpdateAvailable::sktDownload_FileReceived(const QString& url, qint64 status, const QString& file)
{
    m_wheel->hide();
    m_downloadProgress->setText(QStringLiteral("Download Complete"));
    m_progress->setRange(0, 100);
    m_progress->setValue(100);
    if (status != 200)
        return;
    // Set before the check: if the file is refused, CancelDownload removes what this field names.
    DownloadedFile = file;
    const QString problem = VerificationProblem(file);
    if (!problem.isEmpty()) {
        RefuseDownload(problem);
        return;
    }
    // Named after the final address (after redirects), decoded once.
    FinalFileName = FolderItemExtension::SafeDownloadFileName(QUrl(url).fileName(QUrl::FullyDecoded),
                                                              kFallbackFileName);
    // The last step, reached after the check has passed. Setting the caption earlier would offer a
    // file for installation that may yet be refused.
    m_download->setText(kCaptionInstall);
}

// Chooses by the caption, which is the state of the download. Without an address in DownloadURL
// there is nothing to fetch, so the maker's site is opened in its place and the window closes.
void wndUpdateAvailable::btnDownload_Pressed()
{
    const QString caption = m_download->text();
    if (caption == kCaptionDownload) {
        if (DownloadURL.isEmpty()) {
            CoreWhiteLabel::OpenURLTVL(QUrl(CoreWhiteLabel::ServerBaseURL()));
            close();
            return;
        }
        BeginDownload(DownloadURL);
    } else if (caption == kCaptionStop) {
        CancelDownload(QString());
    } else if (caption == kCaptionInstall) {
        InstallUpdate();
    }
}

// Runs from the Quit && Install state: asks about an unsuitable system, moves the file to the
// download folder, says where it is and quits. The installer itself is not started. Until the move
// has succeeded each way out leaves the program running; after it there is no way back.
void wndUpdateAvailable::InstallUpdate()
{
    // The file lies in the temporary folder and can be gone by the time the button is pressed.
    // CancelDownload brings the Download caption back, so the next press fetches it anew.
    if (DownloadedFile.isEmpty() || !QFileInfo::exists(DownloadedFile)) {
        CancelDownload(QStringLiteral("Missing File"));
        CoreBasicUI::MsgBoxTVL(QStringLiteral("File failed to be downloaded.\n\nPlease try again."));
        return;
    }
    // The question is put only when a required version is given and this system falls short of it;
    // an empty requirement counts as met.
    if (!RequiredSystemVersionMac.isEmpty() && !GlobalMethods::IsAtLeastOSVersion(RequiredSystemVersionMac)) {
        QMessageBox ask(QMessageBox::Warning, QString(),
                        QStringLiteral("This version is listed as incompatible with the installed operating system "
                                       "on this computer. Are you sure you want to continue?"),
                        QMessageBox::NoButton, this);
        ask.setInformativeText(QStringLiteral("This app will likely not launch, and an older version will have to "
                                              "be installed from our web site manually."));
        QPushButton* skip = ask.addButton(QStringLiteral("Skip This Version"), QMessageBox::AcceptRole);
        ask.addButton(QStringLiteral("Try Anyway"), QMessageBox::RejectRole);
        // Skipping is the default, so a quick press of Return does not install a version that may
        // not start.
        ask.setDefaultButton(skip);
        ask.exec();
        if (ask.clickedButton() == skip) {
            // Stores the version under the same key as the "Do not automatically remind me" box.
            // The file has not been moved yet, so closing the window removes it.
            CorePreferences::SetPrefsValue(CorePreferences::kSoftwareUpdateIgnoreVersionKey, foundVersion);
            close();
            return;
        }
    }

    const QString folder = UserFolders::DownloadDestinationTVL();
    if (FinalFileName.isEmpty())
        FinalFileName = kFallbackFileName;
    QString why;
    // `placed` is the path the file really got. The texts below use it, not the folder and the
    // wished-for name.
    const QString placed = FolderItemExtension::MoveToFreeNameTVL(DownloadedFile, folder, FinalFileName, &why);
    // The caption and DownloadedFile are left as they are, so the player can press the button
    // again once the cause named in `why` is dealt with.
    if (placed.isEmpty()) {
        CoreBasicUI::DebugLogTVL(QStringLiteral("Failed to move ") + DownloadedFile + QStringLiteral(" to ")
                                 + QDir(folder).filePath(FinalFileName) + QStringLiteral(": ") + why);
        CoreBasicUI::MsgBoxTVL(QStringLiteral("The update could not be placed in ") + folder
                               + QStringLiteral(".\n\n") + why);
        return;
    }
    // Moved away: the window's clean-up must not touch it.
    DownloadedFile.clear();
    // The program quits from here on: closing this window must not open the
    // windows that wait their turn behind it (an announcement, the rating
    // prompt), nor may anything else open behind the box below.
    WindowTVL::SetApplicationQuitting(true);
    // From here on the code uses local values and free functions, not the window's fields. Keep it
    // so: the window has been closed.
    close();
    // Saved ahead of the box and the quit, so that changed settings do not depend on how the
    // program ends.
    CorePreferences::Save();
    const bool shown = FolderItemExtension::RevealTVL(placed);
    // Said before the program quits: without a file manager to show the file,
    // the player would not know where the update went.
    QString saved = QStringLiteral("The update has been saved.\n\nIt is ") + QDir::toNativeSeparators(placed)
                    + QStringLiteral(". Open it from there to install the new version.");
    if (!shown)
        saved += QStringLiteral("\n\nNo file manager could be opened to show it: please open that folder yourself.");
    CoreBasicUI::MsgBoxTVL(saved);
    // A test's replacement comes first, then the application's own way of quitting, and Qt's quit
    // when neither is set.
    if (quitOverride())
        quitOverride()();
    else if (AppHooks().quit)
        AppHooks().quit();
    else
        QCoreApplication::quit();
}
