#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <chrono>
#include <memory>

class QFile;
class QNetworkAccessManager;
class QNetworkProxy;
class QNetworkReply;
class QTimer;

// The web request object of every web feature. Only https is spoken: an http URL
// becomes https, any other scheme is refused with Error. Certificates are always
// checked. Every reply, whatever its status, arrives as ContentReceived or
// FileReceived with its real status; Error is only for transport failures,
// time-outs, refused schemes and TLS failures. After CloseTVL no signal is emitted.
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
    // 65535; otherwise the application's default. Read afresh for every request.
    static QNetworkProxy ConfiguredProxy();

    // True from Get/Post until the reply, the error, Disconnect or CloseTVL.
    bool LikelyBusy() const { return likelyBusy_; }
    // Set by CloseTVL, never cleared.
    bool WillBeDestroyed() const { return willBeDestroyed_; }

    // The error number of the latest Error: the network layer's
    // (QNetworkReply::NetworkError, a time-out is TimeoutError), 0 for a
    // request this class refused itself (address, redirect), or one of the two
    // below, which a caller may want to explain in its own words.
    int ErrorCode() const { return errorCode_; }
    // The body went past MaxBodyBytes.
    static constexpr int kErrorBodyTooLarge = -1;
    // The body's file could not be opened or written (a full disk, say).
    static constexpr int kErrorFileNotWritten = -2;

    // On by default: redirects are followed by hand (https only, at most 5 hops).
    // Off: a 3xx reply arrives as it is, with its status and Location header.
    bool FollowRedirects() const { return followRedirects_; }
    void SetFollowRedirects(bool follow) { followRedirects_ = follow; }

    // Time-out of the overloads that take none (60 seconds unless set). A request
    // fails with Error when no data moves for this long; 0 means no time-out.
    std::chrono::milliseconds Timeout() const { return timeout_; }
    void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

    // The largest body accepted, in memory or in a file: a server that sends
    // more fails the request with Error (a file written so far is removed).
    // 0 means no limit. The default is far above any feed the program reads.
    static constexpr qint64 kDefaultMaxBodyBytes = 32 * 1024 * 1024;
    // What a reply may hold unread. The network layer reads ahead without
    // limit otherwise: a fast server outruns the disk the body goes to, and
    // a large download then sits in memory.
    static constexpr qint64 kReadBufferBytes = 1024 * 1024;
    qint64 MaxBodyBytes() const { return maxBodyBytes_; }
    void SetMaxBodyBytes(qint64 bytes) { maxBodyBytes_ = qMax<qint64>(0, bytes); }

    // Asynchronous GET; with a file the body goes into that file as the server
    // sends it, never inflated. Every request asks for the body unencoded on
    // every hop (unless it names an encoding itself, which then holds on every
    // hop), so the read-buffer bound and MaxBodyBytes hold whatever encoding a
    // server uses. A body read into memory that a server gzip- or
    // deflate-encodes all the same is inflated, and MaxBodyBytes bounds both
    // the bytes sent and the bytes inflated; a caller that names an encoding
    // gets the bytes as sent. A redirect that is followed is left at its
    // headers: its own body is never read.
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

    // Asked when the server wants credentials; nothing in the program answers, so
    // the default declines. Not asked after CloseTVL.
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

    void Send(const QByteArray& method, const QString& url, const QString& file,
              std::chrono::milliseconds timeout);
    void StartHop();
    void FollowRedirect();
    void OnReadyRead();
    void OnFinished();
    void OnTimeout();
    void Fail(const QString& message, int code = 0);
    bool Relaying() const { return !willBeDestroyed_; }

    QNetworkAccessManager* manager_ = nullptr;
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
