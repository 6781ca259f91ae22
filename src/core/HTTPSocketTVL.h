#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QSocketNotifier;
class QTimer;

// The web request object of every web feature. Only https is spoken: an http URL
// becomes https, any other scheme is refused with Error. Certificates are always
// checked. Every reply, whatever its status, arrives as ContentReceived or
// FileReceived with its real status; Error is only for transport failures,
// time-outs, refused schemes and TLS failures. After CloseTVL no signal is emitted.
//
// The transport is libcurl, driven from this thread's event loop, so every
// signal arrives on it, after Get or Post has returned. The bounds of a reply
// are held here whatever the server sends: a header line of at most 100 KB,
// all headers of one reply at most 300 KB and its trailers as much, a bounded
// chunk-size line (a chunk extension is skipped), at most 5 redirects, the
// body cap, and the time rules of SetTimeout. HTTP/1.1 only. A reply means one
// thing to this class and to libcurl: its status and its body's length are
// the ones libcurl read; two lengths that differ, a transfer coding other than
// chunked, a redirect to an address libcurl would read another host in, and
// for a body into memory a content coding that is not inflated here (or more
// than one), end the request with Error. A message repeats at most 200
// characters of an address or name that a server gave.
// No reply holds the thread: one that libcurl would read inside one call (a
// proxy's endless answer to CONNECT) ends the request with Error within a
// second.
// Names are looked up on threads nobody waits for (HostLookup): ending a
// request, by Disconnect, CloseTVL, its time-out or deleting the connection,
// returns at once whatever the DNS server does.
//
// Subclasses (the update check, the announcements) connect to their own signals;
// owners of a plain connection connect to it like to any Qt object.
class HTTPSocketTVL : public QObject {
    Q_OBJECT
public:
    using FormFields = QList<QPair<QString, QString>>;

    explicit HTTPSocketTVL(QObject* parent = nullptr);
    ~HTTPSocketTVL() override;

    // The maker's web server, as built in (a preference may override it elsewhere).
    static QString DefaultServerBaseURL();

    // The web proxy of the preferences ("ProxyEnabled", "ProxyAddress",
    // "ProxyPort"): an HTTP proxy while it is on, has a host and a port from 1 to
    // 65535; otherwise none, and requests go straight to the server. Read
    // afresh for every request. The address is a host name or an IP address
    // (IPv6 bare or in brackets), "http://" before it allowed: with another
    // scheme, a port, a user or a path it is refused, `refused` gets the
    // message, and a request then ends with Error before anything is sent.
    struct Proxy {
        QString host; // without brackets
        quint16 port = 0;
    };
    static std::optional<Proxy> ConfiguredProxy(QString* refused = nullptr);

    // Trusts the authority of a PEM file besides the system's, for the rest of
    // the process. Only tests call it, for their throw-away authority; the
    // program trusts the system's store alone.
    static void TrustAuthorityForTests(const QString& pemFile);

    // True from Get/Post until the reply, the error, Disconnect or CloseTVL.
    bool LikelyBusy() const { return likelyBusy_; }
    // Set by CloseTVL, never cleared.
    bool WillBeDestroyed() const { return willBeDestroyed_; }

    // The error number of the latest Error: for a failure of the transport the
    // number QNetworkReply::NetworkError gives the like failure (a refused
    // connection is ConnectionRefusedError, a TLS failure
    // SslHandshakeFailedError, a reply past a bound of the headers or a body
    // that cannot be read ProtocolFailure), 0 for a request this class refused
    // itself (address, redirect), or one of those below, which a caller may
    // want to explain in its own words.
    int ErrorCode() const { return errorCode_; }
    // Every time rule of SetTimeout (QNetworkReply::TimeoutError's number).
    static constexpr int kErrorTimedOut = 4;
    // The body went past MaxBodyBytes.
    static constexpr int kErrorBodyTooLarge = -1;
    // The body's file could not be opened or written (a full disk, say).
    static constexpr int kErrorFileNotWritten = -2;

    // On by default: redirects are followed by hand (https only, at most 5 hops).
    // Off: a 3xx reply arrives as it is, with its status and Location header.
    bool FollowRedirects() const { return followRedirects_; }
    void SetFollowRedirects(bool follow) { followRedirects_ = follow; }

    // Time-out of the overloads that take none (60 seconds unless set); 0 means
    // none. A request fails with Error (kErrorTimedOut) when nothing moves for
    // this long: a request sent, its whole headers back, then body bytes; a
    // chunk extension or an interim reply moves nothing. It fails too when its
    // body comes slower than 1 KiB a second over this long, and, when the body
    // goes into memory, once five times this long has passed since Get or Post.
    // A body into a file has no limit in all: its caller shows the progress
    // and can end it.
    std::chrono::milliseconds Timeout() const { return timeout_; }
    void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

    // The largest body accepted, in memory or in a file: a server that sends
    // more fails the request with Error (a file written so far is removed).
    // 0 means no limit. The default is far above any feed the program reads.
    static constexpr qint64 kDefaultMaxBodyBytes = 32 * 1024 * 1024;
    qint64 MaxBodyBytes() const { return maxBodyBytes_; }
    void SetMaxBodyBytes(qint64 bytes) { maxBodyBytes_ = qMax<qint64>(0, bytes); }

    // Asynchronous GET; with a file the body goes into that file as the server
    // sends it, never inflated. Every request asks for the body unencoded on
    // every hop (unless it names an encoding itself, which then holds on every
    // hop), so MaxBodyBytes holds whatever encoding a server uses. A body read
    // into memory that a server gzip- or deflate-encodes all the same is
    // inflated, and MaxBodyBytes bounds both the bytes sent and the bytes
    // inflated; such a body that stops before its end is an Error. A caller
    // that names an encoding gets the bytes as sent. A redirect that is
    // followed is left at its headers: its own body is never read.
    void Get(const QString& url);
    void Get(const QString& url, const QString& file);
    void Get(const QString& url, const QString& file, qint64 timeoutSeconds);
    // Synchronous GET: waits (running a local event loop) and returns the body, or
    // "" after an Error.
    QString Get(const QString& url, qint64 timeoutSeconds);

    // Asynchronous POST of the content set before (SetFormData/SetRequestContent).
    void Post(const QString& url);
    void Post(const QString& url, const QString& file);
    void Post(const QString& url, const QString& file, qint64 timeoutSeconds);
    void Post(const QString& url, qint64 timeoutSeconds);

    // The request body as a URL-encoded form: keys and values percent-encoded,
    // pairs joined by "&" in the order given.
    void SetFormData(const FormFields& fields);
    void SetFormData(const QVariantMap& fields);
    static QByteArray EncodeFormData(const FormFields& fields);

    void SetRequestContent(const QByteArray& content, const QString& contentType);
    void SetRequestHeader(const QString& name, const QString& value);
    QString RequestHeader(const QString& name) const;
    void ClearRequestHeaders();

    // Headers of the latest reply (the final one when redirects were followed).
    QString ResponseHeader(const QString& name) const;
    QList<QPair<QString, QString>> ResponseHeaders() const;

    // http becomes https, https stays; any other scheme, or no URL at all, gives an
    // empty text (refused). Parsed with QUrl, so query values are never touched.
    static QString EnsureHTTPS(const QString& url);

    // Ends the request under way (no signal for it follows).
    void Disconnect();
    // Closes the connection for good: no signal is emitted from now on.
    void CloseTVL();

    // Asked when the server wants credentials (a 401 with a Basic challenge,
    // once a request); nothing in the program answers, so the default
    // declines and the 401 arrives as it is. Accepted, the request is sent again with the
    // user and password, which go with its redirects within that server
    // only. Not asked after CloseTVL. It runs inside the
    // transport: it may end the request, never delete the connection.
    virtual bool AuthenticationRequested(const QString& realm, QString& user, QString& password);

signals:
    void Error(const QString& message);
    void HeadersReceived(const QString& url, qint64 status);
    void SendingProgressed(qint64 bytesSent, qint64 bytesLeft);
    void ReceivingProgressed(qint64 bytesReceived, qint64 totalBytes, const QByteArray& newData);
    void ContentReceived(const QString& url, qint64 status, const QString& content);
    void FileReceived(const QString& url, qint64 status, const QString& file);

private:
    struct Request;
    struct Event;
    friend struct CurlCallbacks;

    // False when no request started: the connection is closed, or the request
    // was refused at once and has had its Error.
    bool Send(const QByteArray& method, const QString& url, const QString& file,
              std::chrono::milliseconds timeout);
    // False when the hop could not start and has had its Error.
    bool StartHop();
    void OnLookedUp();
    void AddTransfer();
    void FollowRedirect();
    void DropTransfer(Request& req);
    void Release(std::unique_ptr<Request> request);
    // The transport's side: its sockets, its timer, a turn of it, and what
    // the turn found.
    void WatchSocket(int fd, int what);
    void Drive(int fd, int mask);
    void Deliver(std::optional<int> done);
    void Finish(int code);
    void OnWatchdog();
    // Called by the transport with a reply's headers or body; false ends the
    // transfer.
    bool OnHeadersDone(Request& req);
    bool OnBody(Request& req, const char* data, qsizetype size);
    void Fail(const QString& message, int code = 0);
    bool Relaying() const { return !willBeDestroyed_; }

    void* multi_ = nullptr;
    QTimer* transportTimer_ = nullptr;
    QTimer* watchdog_ = nullptr;
    QHash<int, std::pair<QSocketNotifier*, QSocketNotifier*>> notifiers_;
    bool driving_ = false;
    // Requests ended while the transport ran, released after its turn.
    std::vector<std::unique_ptr<Request>> ended_;
    quint64 serial_ = 0;
    std::unique_ptr<Request> request_;
    QList<QPair<QByteArray, QByteArray>> requestHeaders_;
    QByteArray content_;
    QString contentType_;
    QList<QPair<QByteArray, QByteArray>> responseHeaders_;
    std::chrono::milliseconds timeout_ {std::chrono::seconds(60)};
    qint64 maxBodyBytes_ = kDefaultMaxBodyBytes;
    bool followRedirects_ = true;
    bool likelyBusy_ = false;
    bool willBeDestroyed_ = false;
    int errorCode_ = 0;
};
