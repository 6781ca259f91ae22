#pragma once

#include "core/HTTPSocketTVL.h"

#include <QString>

#include <memory>

// What the announcements feed says: its current notice, when it has one.
struct WebNoticeFeed {
    enum class Result { Unparsable, NoNotice, BadId, Found };
    Result result = Result::Unparsable;
    // The id as the feed writes it, and as a number when it is a whole one.
    QString idText;
    qint64 id = 0;
    // The notice's HTML.
    QString message;
};

// The announcements check: asks the maker's server for the product's current
// notice and shows it in a notice window unless the user has already closed
// or ignored that notice (the lists "WebNoticesAcknowledged" and
// "WebNoticesIgnored"). Nothing is shown for a failed request, a reply that is
// not 2xx or a reply that is not a feed. A notice whose page cannot be written
// to the temporary folder is not shown either, and not recorded, so that a
// later check shows it.
class WebNotices : public HTTPSocketTVL {
    Q_OBJECT
public:
    explicit WebNotices(QObject* parent = nullptr);

    // Reads a feed and shows its notice when it is new.
    void PageReceived(const QString& content);

    // Reads the first notice of a feed; a parse error goes to the debug log.
    static WebNoticeFeed ReadFeed(const QString& content);

private:
    void Event_Error(const QString& message);
    void Event_HeadersReceived(const QString& url, qint64 status);
    void Event_ContentReceived(const QString& url, qint64 status, const QString& content);
    void Event_FileReceived(const QString& url, qint64 status, const QString& file);
};

namespace CoreWhiteLabel {

// The one announcements checker, made at every start-up.
inline std::unique_ptr<WebNotices> xWebNoticeChecker;

// Sends the announcements request in the background; does nothing without a
// checker, while it is busy or without a network connection.
void CheckForWebNotices();

// The https address of the announcements request.
QString WebNoticesURL();

} // namespace CoreWhiteLabel
