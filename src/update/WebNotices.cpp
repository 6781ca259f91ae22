/*
 * Requests the current announcement, judges the reply and queues a window for a notice the user
 * has not dealt with. CheckForWebNotices starts the request and returns; the reply comes back
 * later through the connected handlers. Event_ContentReceived filters by status, ReadFeed turns
 * the text into a result with an id, and PageReceived compares that id with the two stored lists
 * and the windows already open. The page is loaded into the new window before that window is
 * queued, so a notice that cannot be shown leaves no window behind. Nothing here writes the two
 * lists.
 */
#include "update/WebNotices.h"

#include "base/DebugLog.h"
#include "base/ProductFacts.h"
#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "files/XMLData.h"
#include "platform/SystemInfo.h"
#include "ui/WindowTurns.h"
#include "update/SoftwareUpdate.h"
#include "update/UnwrittenPages.h"
#include "update/wndWebNotice.h"
#include "util/GlobalMethods.h"
#include "util/UniversalExtension.h"

// Joins the connection's four signals to the handlers. Event_ContentReceived is the one that leads
// to a notice; the other three write to the debug log and change nothing.
WebNotices::WebNotices(QObject* parent)
    : HTTPSocketTVL(parent)
{
    connect(this, &HTTPSocketTVL::Error, this, &WebNotices::Event_Error);
    connect(this, &HTTPSocketTVL::HeadersReceived, this, &WebNotices::Event_HeadersReceived);
    connect(this, &HTTPSocketTVL::ContentReceived, this, &WebNotices::Event_ContentReceived);
    connect(this, &HTTPSocketTVL::FileReceived, this, &WebNotices::Event_FileReceived);
}

void WebNotices::Event_Error(const QString& message)
{
    if (!GlobalMethods::DebuggingEnabledTVL())
        return;
    CoreBasicUI::DebugLogTVL(QStringLiteral("WebNotices Error Code: ") + QString::number(ErrorCode()));
    CoreBasicUI::DebugLogTVL(QStringLiteral("WebNotices Error Message: ") + message);
}

void WebNotices::Event_HeadersReceived(const QString& url, qint64 status)
{
    Q_UNUSED(url);
    Q_UNUSED(status);
    CoreBasicUI::DebugLogTVL(QStringLiteral("WebNotices.HeadersReceived()"));
}

void WebNotices::Event_FileReceived(const QString& url, qint64 status, const QString& file)
{
    Q_UNUSED(url);
    Q_UNUSED(status);
    Q_UNUSED(file);
    CoreBasicUI::DebugLogTVL(QStringLiteral("WebNotices.DownloadComplete()"));
}

void WebNotices::Event_ContentReceived(const QString& url, qint64 status, const QString& content)
{
    Q_UNUSED(url);
    // An error page is no feed: nothing is shown or recorded.
    if (status < 200 || status > 299) {
        CoreBasicUI::DebugLogTVL(QStringLiteral("WebNotices.PageReceived(); The server answered with status %1.")
                                     .arg(status));
        return;
    }
    // Any 2xx reply gets here, even one with an empty body: telling a feed from other text is left
    // to ReadFeed.
    PageReceived(content);
}

// Leaves the result at its default, Unparsable, when the text gives no XML. Surrounding blanks in
// the id are trimmed first, so " 42 " is read as 42, while "42a", "4.2", an empty id or a number
// too big for 64 bits ends as BadId. The message is read for a good id alone and is not checked
// here, so it can be empty with the result Found.
WebNoticeFeed WebNotices::ReadFeed(const QString& content)
{
    WebNoticeFeed out;
    const XMLData feed = XMLData::CreateFromString(content, false);
    if (!feed.Exists())
        return out;
    const XMLData notice = feed.GetXMLData(QStringLiteral("latestnotice"));
    if (!notice.Exists()) {
        out.result = WebNoticeFeed::Result::NoNotice;
        return out;
    }
    // The id is stored in lists of whole numbers: anything else would corrupt them.
    out.idText = notice.GetRawString(QStringLiteral("UUID")).trimmed();
    bool isInteger = false;
    out.id = out.idText.toLongLong(&isInteger);
    if (!isInteger) {
        out.id = 0;
        out.result = WebNoticeFeed::Result::BadId;
        return out;
    }
    out.result = WebNoticeFeed::Result::Found;
    out.message = notice.GetRawString(QStringLiteral("message"));
    return out;
}

void WebNotices::PageReceived(const QString& content)
{
    CoreBasicUI::DebugLogTVL(QStringLiteral("WebNotices.PageReceived()"));
    const WebNoticeFeed feed = ReadFeed(content);
    switch (feed.result) {
    case WebNoticeFeed::Result::Unparsable:
        CoreBasicUI::DebugLogTVL(QStringLiteral("WebNotices.PageReceived(); Web Notice XML could not be parsed."));
        return;
    case WebNoticeFeed::Result::NoNotice:
        CoreBasicUI::DebugLogTVL(
            QStringLiteral("WebNotices.PageReceived(); There was no notice for this product in the Web Notice XML feed."));
        return;
    case WebNoticeFeed::Result::BadId:
        // The id text comes from the feed and can have any length, so the log takes its first 40
        // characters.
        CoreBasicUI::DebugLogTVL(QStringLiteral("WebNotices.PageReceived(); Skipped a notice whose id is not a whole "
                                                "number: \"%1\".")
                                     .arg(feed.idText.left(40)));
        return;
    case WebNoticeFeed::Result::Found:
        break;
    }
    const qint64 id = feed.id;
    const QList<qint64> acknowledged = UniversalExtension::SplitIntegerArrayTVL(
        CorePreferences::GetPrefsStrValue(wndWebNotice::kAcknowledgedKey), QStringLiteral(","));
    const QList<qint64> ignored = UniversalExtension::SplitIntegerArrayTVL(
        CorePreferences::GetPrefsStrValue(wndWebNotice::kIgnoredKey), QStringLiteral(","));
    // Either list is enough to keep the notice away. This comes before a window is built, so a
    // known notice costs no page in the temporary folder.
    if (acknowledged.contains(id) || ignored.contains(id))
        return;

    CoreBasicUI::DebugLogTVL(QStringLiteral("WebNotices.PageReceived(); Showing Notice..."));
    // A notice still on screen may be in neither list yet, so a second check would open it twice.
    // A window that is already closed for sure does not count as open.
    for (WindowTVL* w : WindowTVL::OpenWindowsTVL()) {
        if (auto* open = qobject_cast<wndWebNotice*>(w); open && !open->ClosedForSureTVL && open->ThisUUID == id)
            return;
    }
    // Held by a unique_ptr until the page has loaded, so that the failure branch can destroy the
    // window before it was ever queued.
    auto notice = std::make_unique<wndWebNotice>();
    notice->ThisUUID = id;
    if (const int err = notice->htmlMessage()->LoadTemporaryPageTVL(feed.message)) {
        // An empty window would be taken for the notice and, closed, counted as
        // seen: the notice waits, unrecorded, for a check that can show it.
        notice.reset();
        CoreBasicUI::DebugLogTVL(QStringLiteral("WebNotices.PageReceived(); The notice could not be shown."));
        CoreWhiteLabel::ReportUnwrittenPage(err);
        return;
    }
    // Ownership leaves the unique_ptr here: the window may have to wait its turn and must outlive
    // this function.
    wndWebNotice* window = notice.release();
    WindowTurns::ShowInTurnTVL(window, [window] { window->Show(QString(), false); });
}

namespace CoreWhiteLabel {

QString WebNoticesURL()
{
    return ServerRequestURL(QStringLiteral("/postback/checkannouncements.php"),
                            {{QStringLiteral("productsku"), QStringLiteral("Zorvath II")},
                             {QStringLiteral("shortversion"), ProductFacts::Version()},
                             {QStringLiteral("osname"), SystemInfo::OSName()},
                             {QStringLiteral("osversion"), GlobalMethods::GetSystemVersion(true)},
                             {QStringLiteral("appstore"), QStringLiteral("False")},
                             {QStringLiteral("setapp"), QStringLiteral("False")}});
}

void CheckForWebNotices()
{
    // A check that comes while another is running is dropped, not queued. The pointer is empty
    // until a checker has been made.
    if (!xWebNoticeChecker || xWebNoticeChecker->LikelyBusy())
        return;
    if (!CoreBasicUI::HasInternetConnection())
        return;
    xWebNoticeChecker->Get(WebNoticesURL());
}

} // namespace CoreWhiteLabel
