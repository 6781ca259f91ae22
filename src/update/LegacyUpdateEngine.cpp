/*
 * Turns the answer to a version request into a stored outcome text and, where called for, a window
 * or message box. The connection's signals lead to three handlers: progress goes to the panes,
 * errors go to Failed, and a good answer goes through ParsePage, which reads the feed with
 * ReadFeed and compares versions. Both endings store the outcome and report an idle progress. The
 * flag showAllNotices is read while the answer is handled, so it has to be set before the answer
 * arrives.
 */
#include "update/LegacyUpdateEngine.h"

#include "base/DebugLog.h"
#include "base/ProductFacts.h"
#include "core/CorePreferences.h"
#include "files/XMLData.h"
#include "ui/WindowTurns.h"
#include "update/SoftwareUpdate.h"
#include "update/UnwrittenPages.h"
#include "update/wndUpdateAvailable.h"
#include "util/GlobalLocalization.h"
#include "util/GlobalMethods.h"

#include <QDateTime>

#include <cmath>

const QString LegacyUpdateEngine::kOutcomeUnparsable = QStringLiteral("Software Update XML could not be parsed.");
const QString LegacyUpdateEngine::kOutcomeNoProduct =
    QStringLiteral("Software not found in Software Update XML feed.");
const QString LegacyUpdateEngine::kOutcomeSameVersion = QStringLiteral("No new software updates were available.");
const QString LegacyUpdateEngine::kOutcomeOlderPosted = QStringLiteral("This copy is newer than posted on our site!");
const QString LegacyUpdateEngine::kOutcomeNewer = QStringLiteral("An update to version ^0 is available.");

namespace {

const QString kChecking = QStringLiteral("Checking...");
const QString kProductElement = QStringLiteral("zorvathii");

QString releaseNotesPage(const QString& notes)
{
    return QStringLiteral("<html><head><title>Update Available</title>")
        + QStringLiteral("<style type='text/css'>body {font-family:Verdana;font-size:11px;padding:0px;margin:10px;}"
                         "</style>")
        + QStringLiteral("</head><body bgcolor='#FFFFFF'>") + notes + QStringLiteral("</body></html>");
}

} // namespace

LegacyUpdateEngine::LegacyUpdateEngine(QObject* parent)
    : HTTPSocketTVL(parent)
{
    connect(this, &HTTPSocketTVL::Error, this, &LegacyUpdateEngine::Event_Error);
    connect(this, &HTTPSocketTVL::ReceivingProgressed, this, &LegacyUpdateEngine::Event_ReceivingProgressed);
    connect(this, &HTTPSocketTVL::ContentReceived, this, &LegacyUpdateEngine::Event_ContentReceived);
}

void LegacyUpdateEngine::Event_ReceivingProgressed(qint64 received, qint64 total, const QByteArray& newData)
{
    Q_UNUSED(newData);
    // Without a known total there is no percentage to work out, and the division below would be by
    // zero.
    if (total <= 0) {
        CoreWhiteLabel::SoftwareUpdateProgress(0, 0, true, kChecking);
        return;
    }
    // The connection's count already holds the new data: adding it again
    // would count it twice.
    const qint64 value = qMin<qint64>(100, qint64(std::floor(double(received) / double(total) * 100.0)));
    // The value is a whole percentage rounded down: 512 of 2048 bytes gives 25, and 2047 of 2048
    // still gives 99, so 100 appears only when everything is in. The cap holds it at 100 if more
    // arrives than was announced.
    CoreWhiteLabel::SoftwareUpdateProgress(value, 100, true, kChecking);
}

void LegacyUpdateEngine::Event_Error(const QString& message)
{
    Failed(message);
}

// The common end of a failed request and of a bad status. The outcome is stored and the panes are
// set idle before the box opens, so neither waits for the user.
void LegacyUpdateEngine::Failed(const QString& message)
{
    const QString outcome = QStringLiteral("Error: ") + message;
    CorePreferences::SetPrefsValue(CorePreferences::kSoftwareUpdateLastMsgKey, outcome);
    CoreBasicUI::DebugLogTVL(QStringLiteral("Software update check failed: ") + message);
    CoreWhiteLabel::SoftwareUpdateProgress(0, 0, false, QString());
    if (showAllNotices)
        CoreBasicUI::MsgBoxTVL(outcome);
}

void LegacyUpdateEngine::Event_ContentReceived(const QString& url, qint64 status, const QString& content)
{
    Q_UNUSED(url);
    // An error page is no feed.
    if (status < 200 || status > 299) {
        Failed(QStringLiteral("The server answered with status %1.").arg(status));
        return;
    }
    // Taken before ParsePage, which may show boxes and windows, so that the stored time is that of
    // the answer.
    const QDateTime arrived = QDateTime::currentDateTime();
    const QString outcome = ParsePage(content);
    CorePreferences::SetPrefsValue(CorePreferences::kSoftwareUpdateLastMsgKey, outcome);
    // Stored for each answer that gets this far, even one that could not be parsed or does not
    // list the product.
    CorePreferences::SetPrefsValue(CorePreferences::kSoftwareUpdateLastCheckKey, arrived);
    CoreWhiteLabel::SoftwareUpdateProgress(0, 0, false, QString());
}

// A silent check shows nothing here; its outcome still reaches the preferences through the text
// ParsePage returns.
void LegacyUpdateEngine::Notice(const QString& outcome)
{
    if (showAllNotices)
        CoreBasicUI::MsgBoxTVL(QStringLiteral("Software Update check has been run.\n\n") + outcome);
}

UpdateFeed LegacyUpdateEngine::ReadFeed(const QString& text, bool showErrors)
{
    UpdateFeed out;
    const XMLData feed = XMLData::CreateFromString(text, showErrors);
    // The result starts as Unparsable, so returning here already reports an unreadable feed.
    if (!feed.Exists())
        return out;
    const XMLData product = feed.GetXMLData(kProductElement);
    // A readable feed without the product's element is kept apart from an unreadable one, as the
    // two get different outcome texts.
    if (!product.Exists()) {
        out.result = UpdateFeed::Result::NoProduct;
        return out;
    }
    out.result = UpdateFeed::Result::Found;
    out.version = product.GetRawString(QStringLiteral("version"));
    out.downloadURL = product.GetRawString(QStringLiteral("macpath"));
    out.releaseNotes = product.GetRawString(QStringLiteral("releasenotes"));
    out.requirements = product.GetRawString(QStringLiteral("requirements_mac"));
    out.requiredSystemVersion = product.GetRawString(QStringLiteral("requirements_mac_sysvers"));
    out.sha256 = product.GetRawString(QStringLiteral("sha256"));
    out.size = product.GetRawString(QStringLiteral("size"));
    return out;
}

// Each early return ends the check with its own outcome; only a posted version that is neither
// equal nor older gets as far as the windows.
QString LegacyUpdateEngine::ParsePage(const QString& text)
{
    const UpdateFeed feed = ReadFeed(text, showAllNotices);
    if (feed.result == UpdateFeed::Result::Unparsable) {
        Notice(kOutcomeUnparsable);
        CoreBasicUI::DebugLogTVL(QStringLiteral("Failed to parse update feed. Result returned was invalid."));
        CoreBasicUI::DebugLogTVL(text);
        return kOutcomeUnparsable;
    }
    if (feed.result == UpdateFeed::Result::NoProduct) {
        Notice(kOutcomeNoProduct);
        return kOutcomeNoProduct;
    }

    const QString running = QStringLiteral("%1.%2.%3").arg(ProductFacts::MajorVersion).arg(ProductFacts::MinorVersion).arg(ProductFacts::BugVersion);
    const QString& version = feed.version;
    // The posted version is the first argument, so -1 means it is the lower one: 1.0.2 posted
    // while 1.0.3 runs ends as the older case.
    switch (GlobalMethods::CompareVersions(version, running)) {
    case 0:
        Notice(kOutcomeSameVersion);
        return kOutcomeSameVersion;
    case -1:
        Notice(kOutcomeOlderPosted);
        return kOutcomeOlderPosted;
    default:
        break;
    }

    const QString outcome = GlobalLocalization::LocalizeTVL(kOutcomeNewer, {version});
    const QString ignored = CorePreferences::GetPrefsStrValue(CorePreferences::kSoftwareUpdateIgnoreVersionKey);
    // Ignoring covers this exact version text only: with 1.2.0 ignored, a silent check that finds
    // 1.2.1 still opens the window. The outcome says an update is available either way.
    if (!showAllNotices && version == ignored)
        return outcome;

    const QList<WindowTVL*> windows = WindowTVL::OpenWindowsTVL();
    // The loop runs over its own copy of the list, so closing a window does not shift the entries
    // still to be visited.
    for (qsizetype i = windows.size() - 1; i >= 0; --i) {
        auto* open = qobject_cast<wndUpdateAvailable*>(windows.at(i));
        if (!open || open->ClosedForSureTVL)
            continue;
        // A window for this version is reused, so repeated checks do not pile up copies; a silent
        // check leaves it as it is.
        if (open->foundVersion == version) {
            // Asked for, it comes forward even while it waits for its turn.
            if (showAllNotices)
                WindowTurns::ShowNowTVL(open, [open] { open->Show(QString(), false); });
            return outcome;
        }
        // This window offers a different version than the one now posted, so it makes way for the
        // new one below.
        open->close();
    }

    auto* window = new wndUpdateAvailable;
    window->lblCurrentVersion()->setText(GlobalLocalization::LocalizeTVL(QStringLiteral("What's new in version ^0:"),
                                                                         {version}));
    window->DownloadURL = feed.downloadURL;
    window->foundVersion = version;
    window->lblRequirements()->setText(feed.requirements);
    window->RequiredSystemVersionMac = feed.requiredSystemVersion;
    window->SetExpectedIntegrity(feed.sha256, feed.size);

    // The flag is up only while code sets the box. Its former value is put back instead of false,
    // so that an assignment already under way stays marked.
    const bool wasAssigning = window->assigning_values;
    window->assigning_values = true;
    // This can hold only for a check the user asked for, since a silent one has returned above;
    // the box then shows the choice made earlier.
    if (ignored == version)
        window->chkDoNotRemind()->SetValue(true);
    window->assigning_values = wasAssigning;

    // A result other than zero means the page could not be written. The window still opens, with
    // the reason as plain text in place of the notes.
    if (const int err = window->htmlReleaseNotes()->LoadTemporaryPageTVL(releaseNotesPage(feed.releaseNotes))) {
        const QString reason = CoreWhiteLabel::ReportUnwrittenPage(err);
        window->htmlReleaseNotes()->setPlainText(
            QStringLiteral("The release notes could not be shown.\n\n") + reason
            + QStringLiteral("\n\nMake room there, then choose Help > Check for Updates to read them."));
    }
    // A check the person asked for answers at once; one of the program's own
    // waits for the windows it opened before.
    auto show = [window] { window->Show(QString(), false); };
    if (showAllNotices)
        WindowTurns::ShowNowTVL(window, show);
    else
        WindowTurns::ShowInTurnTVL(window, show);
    return outcome;
}
