#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrlQuery>

#include <chrono>
#include <functional>

class QSslServer;
class QSslSocket;

// An HTTPS server for tests, on 127.0.0.1 only, started and stopped by the test.
// Its certificate comes from a throw-away certificate authority made with openssl
// when the first server starts; Start() makes that authority trusted inside this
// test process only (the process-wide default TLS configuration and the HTTP
// connection's seam for tests), so the code under test keeps checking
// certificates as it does in the field.
//
// Replies are canned per path (the query is ignored for routing); every request is
// recorded with its method, path, query, headers and body. Unknown paths get 404.
class TlsFixtureServer : public QObject {
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Reply {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/plain; charset=utf-8";
        Headers headers;
        // Nothing is sent until this has passed (for time-outs).
        std::chrono::milliseconds delay {0};
    };

    // A reply whose body goes out in pieces, each in its own write after
    // `chunkDelay`, so the client sees progress. Content-Length is the sum of
    // the pieces, or left out when `sendContentLength` is false (the body then
    // ends when the connection closes). With `holdOpen` the connection stays
    // open after the last piece, as a body that stalls in the middle. With
    // `pauseAfter` set to n > 0 the stream waits after its n-th piece until
    // the test calls ResumeStreams(), so a test sees the progress of that
    // piece alone whatever the timing. With `rawHead` the server writes no
    // status line and no headers of its own: the pieces are the whole reply.
    struct StreamedReply {
        int status = 200;
        QList<QByteArray> chunks;
        std::chrono::milliseconds chunkDelay {10};
        bool sendContentLength = true;
        bool holdOpen = false;
        int pauseAfter = 0;
        QByteArray contentType = "application/octet-stream";
        Headers headers;
        bool rawHead = false;
    };

    // A reply whose body never ends, made piece by piece as the client takes
    // it: a piece is written only once the ones before it have nearly left,
    // so the server's own memory stays small however much it sends. `piece`
    // gets the body bytes sent so far on this connection and gives the next
    // piece. The body ends (the connection closes) at an empty piece or once
    // `maxBytes` have gone out, so a test that goes wrong still ends. No
    // Content-Length is sent. With `rawHead` the server writes no status line
    // and no headers of its own: the pieces are the whole reply, for a reply
    // whose head never ends, and every byte counts as sent; little is then
    // let wait on the way, so what was sent is close to what the client read.
    struct EndlessReply {
        int status = 200;
        std::function<QByteArray(qint64 sent)> piece;
        qint64 maxBytes = qint64(256) << 20;
        QByteArray contentType = "application/octet-stream";
        Headers headers;
        bool rawHead = false;
    };

    struct Received {
        QByteArray method;
        QString path;
        QString query;
        Headers headers;
        QByteArray body;
        QByteArray Header(const QByteArray& name) const;
        // The body read as a URL-encoded form.
        QUrlQuery Form() const;
    };

    using Handler = std::function<Reply(const Received&)>;

    explicit TlsFixtureServer(QObject* parent = nullptr);
    ~TlsFixtureServer() override;

    // The certificate the server shows: the trusted one, or for the same
    // address one that signs itself or one of the authority's that expired.
    enum class Certificate { Trusted, SelfSigned, Expired };

    // Listens on 127.0.0.1 at a free port; false (see ErrorString) when the
    // certificates cannot be made or the port cannot be opened.
    bool Start(Certificate certificate = Certificate::Trusted);
    void Stop();
    QString ErrorString() const { return error_; }

    quint16 Port() const;
    QString BaseUrl() const;               // "https://127.0.0.1:<port>"
    QString Url(const QString& path) const; // BaseUrl() + path

    void Route(const QString& path, const Reply& reply);
    void Route(const QString& path, Handler handler);
    // The path answers with this status and an XML body, as the maker's feeds do.
    void RouteXml(const QString& path, const QByteArray& body, int status = 200);
    void Redirect(const QString& path, const QString& location, int status = 302);
    // Serves the path with a streamed reply (in place of any canned one).
    void RouteStreamed(const QString& path, const StreamedReply& reply);
    // Lets every paused stream go on with its next piece.
    void ResumeStreams();
    // Serves the path with an endless reply, before any other kind of reply
    // routed to it.
    void RouteEndless(const QString& path, const EndlessReply& reply);
    // Serves the path with these bytes as the whole reply, status line and
    // headers included, as written (for replies no well-behaved server
    // sends); the connection then closes.
    void RouteRaw(const QString& path, const QByteArray& whole);
    // The body bytes the endless replies of the path have written, over all
    // requests to it: what a client let itself be sent.
    qint64 BodyBytesSentTo(const QString& path) const { return endlessSent_.value(path); }

    QList<Received> Requests() const { return requests_; }
    QList<Received> RequestsTo(const QString& path) const;
    void ClearRequests() { requests_.clear(); }

    // The test authority's certificate file (PEM), made on first use; "" on failure.
    static QString CaCertificatePath(QString* error = nullptr);

    // `data` as one gzip member, the body of a reply sent with
    // "Content-Encoding: gzip". Level 0 stores the data without compressing it,
    // as for an archive that compresses no further.
    static QByteArray Gzip(const QByteArray& data, int level = -1);

    // Pieces of endless bodies. Random bytes; random bytes as one gzip
    // member, stored, so that it inflates to about what was sent; zeros as one
    // gzip member, which inflates to about a thousand times what was sent.
    static std::function<QByteArray(qint64)> RandomPieces();
    static std::function<QByteArray(qint64)> GzipRandomPieces();
    static std::function<QByteArray(qint64)> GzipZeroPieces();
    // A reply's head for `rawHead`: `first` at the start, then `again` for ever.
    static std::function<QByteArray(qint64)> HeadPieces(const QByteArray& first, const QByteArray& again);

private:
    struct Connection;

    void OnNewConnection();
    void OnReadyRead(QSslSocket* socket);
    void Respond(QSslSocket* socket, const Reply& reply);
    void RespondStreamed(QSslSocket* socket, const StreamedReply& reply);
    void SendChunk(QSslSocket* socket, const StreamedReply& reply, qsizetype index);
    void RespondEndless(QSslSocket* socket, const QString& path, const EndlessReply& reply);

    QSslServer* server_ = nullptr;
    QHash<QString, Handler> routes_;
    QHash<QString, StreamedReply> streamedRoutes_;
    QList<std::function<void()>> pausedStreams_;
    QHash<QString, EndlessReply> endlessRoutes_;
    QHash<QString, qint64> endlessSent_;
    QList<Received> requests_;
    QHash<QSslSocket*, QByteArray> buffers_;
    QString error_;
};
