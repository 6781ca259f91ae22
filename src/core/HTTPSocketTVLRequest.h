#pragma once

#include "core/HTTPSocketTVL.h"
#include "core/HostLookup.h"
#include "util/StreamInflater.h"

#include <QElapsedTimer>
#include <QFile>

#include <curl/curl.h>

#include <optional>
#include <utility>

class QEventLoop;

// A request under way (Request) and what a turn of the transport found for its
// signals (Event), shared by the request class (HTTPSocketTVL.cpp) and the glue
// that drives libcurl for it (HTTPSocketTVLTransport.cpp); only those two
// include this header.
struct HTTPSocketTVL::Event {
    enum class Kind { Headers, Receiving, Sending } kind;
    qint64 first = 0;
    qint64 second = 0;
    QString url;
    QByteArray data;
};

struct HTTPSocketTVL::Request {
    HTTPSocketTVL* owner = nullptr;
    quint64 serial = 0;
    QByteArray method;
    QUrl url;
    QByteArray body;
    QString filePath;
    std::unique_ptr<QFile> file;
    std::chrono::milliseconds timeout {0};
    // The proxy of the preferences as the request began: every hop goes
    // through the same one.
    std::optional<HTTPSocketTVL::Proxy> proxy;
    int hops = 0;
    bool challenged = false; // the server's challenge has been put to AuthenticationRequested
    QString user;
    QString password;
    QElapsedTimer clock; // since Get or Post
    bool ended = false;  // by Disconnect while the transport ran

    // The hop under way. Its name is looked up first, unless it is an
    // address, and handed to the transport, which then looks up nothing.
    std::unique_ptr<HostLookup> lookup;
    QByteArray lookupHost; // the server's or the proxy's name
    int lookupPort = 0;
    bool viaProxy = false;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    curl_slist* resolveList = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    int status = 0; // of the reply whose headers are being read, as libcurl read it
    bool statusLineNext = true; // the next header line opens a reply
    QList<QPair<QByteArray, QByteArray>> headers;
    bool headersDone = false;
    qint64 trailerBytes = 0; // of a chunked body, after it
    enum class Then { Deliver, Follow, SendCredentials } then = Then::Deliver;
    QUrl next;
    QByteArray nextAsGiven; // the Location it was read from
    qint64 total = 0; // the body's length as libcurl read it, 0 when none
    // The one coding of a body into memory that this class inflates (chosen at
    // the headers; only a body the class asked for as stored is inflated), or
    // none: a file, or a caller that named an encoding, takes the bytes as sent.
    std::optional<StreamInflater::Format> inflateAs;
    QByteArray content;
    qint64 received = 0;
    qint64 uploaded = 0;
    // Set when a body read into memory arrived compressed all the same.
    std::unique_ptr<StreamInflater> inflater;
    // What the transport's turn found, handled once it is over.
    std::optional<std::pair<QString, int>> failure;
    QList<Event> events;
    // The time rules: when something last moved, and the window in which the
    // body must bring its minimum.
    qint64 lastMoved = 0;
    qint64 windowStart = 0;
    qint64 windowBytes = 0;
    // Since the transport last handed this request anything, within one of
    // its turns: a stretch that runs on is a reply read inside one call.
    QElapsedTimer stretch;

    // Set while the synchronous Get waits for this request.
    QEventLoop* syncLoop = nullptr;
    QString* syncResult = nullptr;

    void Moved() { lastMoved = clock.elapsed(); }
    bool Over() const { return ended || failure.has_value() || then != Then::Deliver; }
    // What the transport's result for this hop says went wrong, in the
    // messages and error numbers of Error; none when the hop went well.
    std::optional<std::pair<QString, int>> TransportFailure(int result) const;
    // The error number of a name that could not be looked up, as libcurl's
    // own look-up gave it: the proxy's name or the server's.
    int NotFoundError() const;
    // Whether libcurl reads the same host and port in the address as QUrl
    // does: a hop goes where this class thinks it goes, or nowhere.
    static bool TransportReadsAlike(const QUrl& address);
    // An address or name a server gave, cut as a message shows it.
    static QString Shown(const QString& fromServer);
};
