/*
 * Runs an in-process HTTPS server whose replies are scripted by path. Start() makes the
 * certificates once per process and listens; OnNewConnection() gives each socket a buffer, and
 * OnReadyRead() fills it until one whole request is there, records it and picks the reply. That
 * goes out at once, after a delay, in timed chunks, or pumped as the client takes it. Everything
 * runs from Qt signals and timers, so replies move only while an event loop runs. Membership in
 * buffers_ marks a socket as live: Stop() empties it, and pending chunk timers then do nothing.
 */
#include "TlsFixtureServer.h"

#include "core/HTTPSocketTVL.h"

#include <QFile>
#include <QHostAddress>
#include <QMutex>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <array>
#include <memory>

#include <zlib.h>

namespace {

struct Certificates {
    // Owns the folder that holds all the files named below, which goes away with this object. It
    // is also set before anything can fail, so a non-null value means that the making has been
    // tried.
    std::unique_ptr<QTemporaryDir> dir;
    QString caCert;
    QString serverCert;
    QString serverKey;
    // The same address in a certificate of its own, and in one of the
    // authority's that has expired.
    QString selfSignedCert;
    QString selfSignedKey;
    QString expiredCert;
    // Empty on success. The paths are filled in only once every openssl run has succeeded, so they
    // stay empty when this is set.
    QString error;
    // Set by the first Start() that gets as far as adding the authority to the process-wide trust,
    // so later servers do not add it again.
    bool trusted = false;
};

// Runs openssl to its end, blocking for at most 5 seconds to start and 20 to finish. A program
// that is not there, a time-out, a crash and a non-zero exit code all give false with `error` set;
// on success `error` is left alone.
bool RunOpenssl(const QString& folder, const QStringList& args, QString* error)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    // openssl explains its failures on stderr; merged, that text is part of what readAll() puts in
    // the error.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForStarted(5000) || !p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit
        || p.exitCode() != 0) {
        *error = QStringLiteral("openssl %1 failed: %2 %3")
                     .arg(args.join(u' '), p.errorString(), QString::fromLocal8Bit(p.readAll()));
        return false;
    }
    return true;
}

// Made once per test process: an authority valid for a day and a server
// certificate for the address 127.0.0.1 signed by it; besides, for the
// address too, a certificate that signs itself and one of the authority's
// that ended the day before it began.
Certificates& TestCertificates()
{
    // One result for the whole process, made under the mutex so that two threads cannot both start
    // making it. A failure is kept like a success: later calls return the same error and do not
    // run openssl again.
    static Certificates certs;
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    if (certs.dir || !certs.error.isEmpty())
        return certs;
    certs.dir = std::make_unique<QTemporaryDir>();
    const QString d = certs.dir->path();
    QFile ext(d + QStringLiteral("/server.ext"));
    if (!ext.open(QIODevice::WriteOnly)) {
        certs.error = QStringLiteral("cannot write the certificate extensions");
        return certs;
    }
    ext.write("basicConstraints=critical,CA:FALSE\n"
              "keyUsage=critical,digitalSignature,keyEncipherment\n"
              "extendedKeyUsage=serverAuth\n"
              "subjectAltName=IP:127.0.0.1\n");
    ext.close();
    // Shared by the runs that make a new key. "-nodes" leaves the key file unencrypted, so Start()
    // can read it without a passphrase.
    const QStringList ec {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                          QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    QString error;
    // The order matters: both signing runs need the authority's key and certificate from the first
    // run and the request from the second. The && chain stops at the first failure, so `error`
    // tells of that one.
    const bool ok =
        RunOpenssl(d, QStringList {"req", "-x509"} + ec
                          + QStringList {"-keyout", "ca.key", "-out", "ca.crt", "-days", "1", "-subj",
                                         "/CN=Zorvath Test Authority", "-addext",
                                         "basicConstraints=critical,CA:TRUE", "-addext",
                                         "keyUsage=critical,keyCertSign,cRLSign"},
                   &error)
        && RunOpenssl(d, QStringList {"req"} + ec
                             + QStringList {"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"},
                      &error)
        && RunOpenssl(d, {"x509", "-req", "-in", "server.csr", "-CA", "ca.crt", "-CAkey", "ca.key",
                          "-CAcreateserial", "-out", "server.crt", "-days", "1", "-extfile", "server.ext"},
                      &error)
        && RunOpenssl(d, {"x509", "-req", "-in", "server.csr", "-CA", "ca.crt", "-CAkey", "ca.key",
                          "-CAcreateserial", "-out", "expired.crt", "-days", "-1", "-extfile", "server.ext"},
                      &error)
        && RunOpenssl(d, QStringList {"req", "-x509"} + ec
                             + QStringList {"-keyout", "self.key", "-out", "self.crt", "-days", "1", "-subj",
                                            "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
                      &error);
    if (!ok) {
        certs.error = error;
        return certs;
    }
    certs.caCert = d + QStringLiteral("/ca.crt");
    certs.serverCert = d + QStringLiteral("/server.crt");
    certs.serverKey = d + QStringLiteral("/server.key");
    certs.selfSignedCert = d + QStringLiteral("/self.crt");
    certs.selfSignedKey = d + QStringLiteral("/self.key");
    certs.expiredCert = d + QStringLiteral("/expired.crt");
    return certs;
}

// Gives an empty list when the file is missing or holds no PEM certificate, which Start() takes as
// a failure.
QList<QSslCertificate> Load(const QString& path)
{
    return QSslCertificate::fromPath(path, QSsl::Pem);
}

// Covers the statuses listed here; any other number still gets a well-formed status line, such as
// "HTTP/1.1 418 Status".
QByteArray ReasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// The status line and headers of a reply that closes its connection when
// done; no Content-Length where `length` is negative.
QByteArray ReplyHead(int status, qsizetype length, const QByteArray& contentType,
                     const TlsFixtureServer::Headers& headers)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + ReasonPhrase(status) + "\r\n";
    // Zero is a real length and is written, so an empty body still has a definite end. Only a
    // negative length leaves the header out, and the client then reads until the connection
    // closes.
    if (length >= 0)
        out += "Content-Length: " + QByteArray::number(length) + "\r\n";
    if (!contentType.isEmpty())
        out += "Content-Type: " + contentType + "\r\n";
    for (const auto& [k, v] : headers)
        out += k + ": " + v + "\r\n";
    return out + "Connection: close\r\n\r\n";
}

// The checksum that a gzip trailer needs, taken a byte at a time through a table built on the
// first call. Empty data gives 0, as the starting value and the final XOR cancel out.
quint32 Crc32(const QByteArray& data)
{
    static const auto table = [] {
        std::array<quint32, 256> t {};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            // Eight steps, one for each bit of the index. For i = 128 seven shifts bring c to 1,
            // and the eighth gives 0xEDB88320, so that is t[128].
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Lowest byte first, as gzip wants it on any host: 0x01020304 is appended as 04 03 02 01.
void AppendLittleEndian(QByteArray& out, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

} // namespace

QByteArray TlsFixtureServer::Gzip(const QByteArray& data, int level)
{
    // qCompress gives a 4-byte length, then a zlib stream: a 2-byte header, the
    // deflate data and a 4-byte checksum. gzip wraps the same deflate data.
    const QByteArray zlib = qCompress(data, level);
    // The length is given because the header has zero bytes in it, at which a plain C string would
    // end.
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    out.reserve(zlib.size() + 8);
    // Skips 4 + 2 bytes in front and leaves off 4 at the end, 10 in all. From a 100-byte qCompress
    // result 90 bytes are kept, and with the 10-byte header and 8-byte trailer the member is 108
    // long, the 100 + 8 reserved above.
    out += QByteArrayView(zlib).sliced(6, zlib.size() - 10);
    AppendLittleEndian(out, Crc32(data));
    AppendLittleEndian(out, quint32(data.size()));
    return out;
}

// Names match whatever their case, and the first match wins when a header is repeated. A missing
// header and one with an empty value both give an empty array.
QByteArray TlsFixtureServer::Received::Header(const QByteArray& name) const
{
    for (const auto& [k, v] : headers) {
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

QUrlQuery TlsFixtureServer::Received::Form() const
{
    // Form bodies write a blank as "+" or "%20"; QUrlQuery reads only the latter.
    QByteArray text = body;
    // A plus sign meant as such arrives as "%2B" and is not touched here, so "1%2B2+3" becomes
    // "1%2B2%203". The work is done on a copy; `body` stays as received.
    text.replace('+', "%20");
    return QUrlQuery(QString::fromUtf8(text));
}

TlsFixtureServer::TlsFixtureServer(QObject* parent)
    : QObject(parent)
{
}

TlsFixtureServer::~TlsFixtureServer()
{
    Stop();
}

// Makes the certificates if need be but does not make them trusted; that is left to Start().
// `error` is overwritten on success too, with an empty string.
QString TlsFixtureServer::CaCertificatePath(QString* error)
{
    const Certificates& certs = TestCertificates();
    if (error)
        *error = certs.error;
    return certs.caCert;
}

// Every failure leaves its reason in error_. The certificates are read and the authority is
// trusted before the port opens, so no client can connect to a half-prepared server.
bool TlsFixtureServer::Start(Certificate certificate)
{
    Certificates& certs = TestCertificates();
    if (!certs.error.isEmpty()) {
        error_ = certs.error;
        return false;
    }
    const bool selfSigned = certificate == Certificate::SelfSigned;
    // The expired certificate was signed from the same request as the good one, so both go with
    // serverKey; only the self-signed one has a key of its own.
    QFile keyFile(selfSigned ? certs.selfSignedKey : certs.serverKey);
    if (!keyFile.open(QIODevice::ReadOnly)) {
        error_ = keyFile.errorString();
        return false;
    }
    const QSslKey key(&keyFile, QSsl::Ec, QSsl::Pem);
    const QList<QSslCertificate> chain = Load(selfSigned                              ? certs.selfSignedCert
                                              : certificate == Certificate::Expired ? certs.expiredCert
                                                                                    : certs.serverCert);
    const QList<QSslCertificate> ca = Load(certs.caCert);
    if (key.isNull() || chain.isEmpty() || ca.isEmpty()) {
        error_ = QStringLiteral("the test certificates could not be read");
        return false;
    }
    if (!certs.trusted) {
        // The default configuration is process-wide, so it is extended, not replaced, and the
        // authorities already in it stay.
        QSslConfiguration defaults = QSslConfiguration::defaultConfiguration();
        defaults.addCaCertificates(ca);
        QSslConfiguration::setDefaultConfiguration(defaults);
        HTTPSocketTVL::TrustAuthorityForTests(certs.caCert);
        certs.trusted = true;
    }

    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setLocalCertificateChain(chain);
    conf.setPrivateKey(key);
    // The server asks clients for no certificate. This has no bearing on how a client checks the
    // server.
    conf.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_ = new QSslServer(this);
    server_->setSslConfiguration(conf);
    connect(server_, &QSslServer::pendingConnectionAvailable, this, &TlsFixtureServer::OnNewConnection);
    // Port 0 lets the system choose a free one, so servers in parallel test runs do not collide;
    // Port() tells which it was. After a failure server_ stays set, and Stop() disposes of it.
    if (!server_->listen(QHostAddress::LocalHost, 0)) {
        error_ = server_->errorString();
        return false;
    }
    return true;
}

// May be called again or without a Start(), as the destructor does. Routes, recorded requests and
// byte counts are kept, so a test can still look at them afterwards.
void TlsFixtureServer::Stop()
{
    if (!server_)
        return;
    server_->close();
    // Aborting a socket emits disconnected() at once, whose handler edits
    // buffers_: work on a copy, with the handlers cut off first.
    const QList<QSslSocket*> sockets = buffers_.keys();
    buffers_.clear();
    for (QSslSocket* socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        // Deletion waits for the event loop, since Stop() may be running inside one of the
        // socket's own signals.
        socket->deleteLater();
    }
    // The stored closures would resume streams on sockets that have just been aborted.
    pausedStreams_.clear();
    server_->deleteLater();
    server_ = nullptr;
}

quint16 TlsFixtureServer::Port() const
{
    return server_ ? server_->serverPort() : 0;
}

QString TlsFixtureServer::BaseUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(Port());
}

QString TlsFixtureServer::Url(const QString& path) const
{
    return BaseUrl() + path;
}

// The reply is copied into a handler that gives it for every request. Canned and streamed routes
// push each other out, so the last one set for a path counts; an endless route for that path is
// not removed and still comes first.
void TlsFixtureServer::Route(const QString& path, const Reply& reply)
{
    streamedRoutes_.remove(path);
    routes_[path] = [reply](const Received&) { return reply; };
}

void TlsFixtureServer::RouteXml(const QString& path, const QByteArray& body, int status)
{
    Reply r;
    r.status = status;
    r.body = body;
    r.contentType = "text/xml";
    Route(path, r);
}

// The handler runs anew for each request, after that request has been recorded, so it can answer
// by content or by how often it was called.
void TlsFixtureServer::Route(const QString& path, Handler handler)
{
    streamedRoutes_.remove(path);
    routes_[path] = std::move(handler);
}

void TlsFixtureServer::RouteStreamed(const QString& path, const StreamedReply& reply)
{
    routes_.remove(path);
    streamedRoutes_[path] = reply;
}

// `location` is sent as given, so it may be relative or lead to another server. The reply has an
// empty body with a Content-Length of 0.
void TlsFixtureServer::Redirect(const QString& path, const QString& location, int status)
{
    Reply reply;
    reply.status = status;
    reply.headers << qMakePair(QByteArray("Location"), location.toUtf8());
    Route(path, reply);
}

// Copies in the order of arrival. Paths are compared decoded and without their query, as for
// routing.
QList<TlsFixtureServer::Received> TlsFixtureServer::RequestsTo(const QString& path) const
{
    QList<Received> out;
    for (const Received& r : requests_) {
        if (r.path == path)
            out << r;
    }
    return out;
}

void TlsFixtureServer::OnNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied. server_ is
    // tested each round because a handler run from OnReadyRead() below could call Stop(), which
    // makes it null.
    while (server_ && server_->hasPendingConnections()) {
        auto* socket = qobject_cast<QSslSocket*>(server_->nextPendingConnection());
        if (!socket)
            continue;
        socket->setParent(this);
        // Has to come before any reading, because OnReadyRead() ignores sockets that have no
        // buffer.
        buffers_.insert(socket, {});
        connect(socket, &QSslSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        connect(socket, &QSslSocket::disconnected, this, [this, socket] {
            buffers_.remove(socket);
            socket->deleteLater();
        });
        // Bytes that came in before readyRead was connected give no signal of their own; without
        // this a request that arrived whole by then would never be answered.
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

// Called for each batch of bytes, it starts parsing afresh until the request is complete. Take
// "POST /a?x=1 HTTP/1.1", "Content-Length: 3" and the body "abc": the blank line is found at 39,
// so nothing happens until 39 + 4 + 3 = 46 bytes are there.
void TlsFixtureServer::OnReadyRead(QSslSocket* socket)
{
    if (!buffers_.contains(socket))
        return;
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;

    Received req;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    // value() gives an empty string for a part that is missing, so a malformed request line ends
    // up as an unknown path, not as an index out of range.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    req.method = requestLine.value(0);
    const QUrl target(QString::fromUtf8(requestLine.value(1)));
    // The path is percent-decoded, so "/a%20b" is served by the route "/a b"; the query keeps its
    // encoding.
    req.path = target.path();
    req.query = target.query(QUrl::FullyEncoded);
    // Stays 0 without a Content-Length or with one that is not a number, and the request then ends
    // at its headers.
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        req.headers << qMakePair(name, value);
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            length = value.toLongLong();
    }
    if (buffer.size() < headerEnd + 4 + length)
        return;
    req.body = buffer.mid(headerEnd + 4, length);
    // Bytes past the body are dropped with the rest. `buffer` refers into buffers_, which a
    // handler or a disconnect may change, so it is not used from here on.
    buffer.clear();
    requests_ << req;

    // Endless routes, raw ones among them, are looked up first, then streamed ones, then the
    // canned ones and handlers.
    if (const auto endless = endlessRoutes_.constFind(req.path); endless != endlessRoutes_.constEnd()) {
        RespondEndless(socket, req.path, *endless);
        return;
    }
    if (const auto streamed = streamedRoutes_.constFind(req.path); streamed != streamedRoutes_.constEnd()) {
        RespondStreamed(socket, *streamed);
        return;
    }
    const auto route = routes_.constFind(req.path);
    Reply reply;
    if (route != routes_.constEnd()) {
        reply = (*route)(req);
    } else {
        reply.status = 404;
        reply.body = "Not found";
    }
    if (reply.delay.count() > 0) {
        // The client may hang up during the delay, which deletes the socket; the guard is then
        // null and the reply is dropped. With `this` as context the timer also ends with the
        // server object.
        QPointer<QSslSocket> guard(socket);
        QTimer::singleShot(reply.delay, this, [this, guard, reply] {
            if (guard)
                Respond(guard, reply);
        });
    } else {
        Respond(socket, reply);
    }
}

void TlsFixtureServer::Respond(QSslSocket* socket, const Reply& reply)
{
    socket->write(ReplyHead(reply.status, reply.body.size(), reply.contentType, reply.headers) + reply.body);
    // Closes only after the bytes already written have gone out, so the reply is not cut short.
    socket->disconnectFromHost();
}

void TlsFixtureServer::RouteRaw(const QString& path, const QByteArray& whole)
{
    EndlessReply raw;
    raw.rawHead = true;
    // Gives everything on the first call and an empty piece on the second, which makes the pump
    // close the connection. Going through an endless route means these bytes count in
    // BodyBytesSentTo().
    raw.piece = [whole](qint64 sent) { return sent == 0 ? whole : QByteArray(); };
    RouteEndless(path, raw);
}

void TlsFixtureServer::ResumeStreams()
{
    // The list is taken over before anything runs, so each stream is resumed once and the list is
    // not changed while it is walked. Streams that pause later wait for the next call.
    const QList<std::function<void()>> paused = std::move(pausedStreams_);
    pausedStreams_.clear();
    for (const auto& resume : paused)
        resume();
}

void TlsFixtureServer::RespondStreamed(QSslSocket* socket, const StreamedReply& reply)
{
    // ReplyHead() leaves out Content-Length for this value.
    qsizetype length = -1;
    if (reply.sendContentLength) {
        length = 0;
        for (const QByteArray& chunk : reply.chunks)
            length += chunk.size();
    }
    if (!reply.rawHead) {
        socket->write(ReplyHead(reply.status, length, reply.contentType, reply.headers));
        // Pushes the head out before the first chunk's delay, so the client sees the headers ahead
        // of any body.
        socket->flush();
    }
    SendChunk(socket, reply, 0);
}

// Sends one chunk and arranges for the next through a timer, so a long list does not deepen the
// stack. The delay comes before the first chunk too, and each step holds its own copy of the
// reply, so changing the route does not affect a stream under way.
void TlsFixtureServer::SendChunk(QSslSocket* socket, const StreamedReply& reply, qsizetype index)
{
    if (index >= reply.chunks.size()) {
        if (!reply.holdOpen)
            socket->disconnectFromHost();
        return;
    }
    const QPointer<QSslSocket> guard(socket);
    // With three chunks and pauseAfter 1, chunk 0 goes out and the call for index 1 parks itself
    // here. The end is tested first, so a pauseAfter equal to the number of chunks does not pause.
    if (index > 0 && index == reply.pauseAfter) {
        StreamedReply rest = reply;
        // The stream resumes at the same index; were the value kept, it would pause here again for
        // ever.
        rest.pauseAfter = 0;
        pausedStreams_ << [this, guard, rest, index] {
            if (guard)
                SendChunk(guard, rest, index);
        };
        return;
    }
    QTimer::singleShot(reply.chunkDelay, this, [this, guard, reply, index] {
        // Stop() or the client may have ended the connection meanwhile.
        if (!guard || !buffers_.contains(guard.data()))
            return;
        guard->write(reply.chunks.at(index));
        guard->flush();
        SendChunk(guard, reply, index + 1);
    });
}

// Replaces an earlier endless or raw route of the path, while the bytes counted for the path in
// endlessSent_ carry on.
void TlsFixtureServer::RouteEndless(const QString& path, const EndlessReply& reply)
{
    endlessRoutes_[path] = reply;
}

void TlsFixtureServer::RespondEndless(QSslSocket* socket, const QString& path, const EndlessReply& reply)
{
    if (!reply.rawHead)
        socket->write(ReplyHead(reply.status, -1, reply.contentType, reply.headers));
    else
        // What was sent then tells closely what the client read: little
        // waits on the way.
        socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 64 * 1024);

    // Keeps a little ahead of the connection, never more.
    const qint64 ahead = reply.rawHead ? 64 * 1024 : 256 * 1024;
    // Shared, because `pump` is copied into two connections besides the local one and all must see
    // the same count. It turns to -1 once the body has ended, so signals from the last bytes
    // leaving do not start it again.
    auto sent = std::make_shared<qint64>(0);
    auto pump = [this, socket, path, reply, sent, ahead] {
        // Both queues count: bytes not yet encrypted and encrypted ones not yet handed to the
        // system. The test comes before each write, so the last piece may overshoot the limit by
        // nearly its own size.
        while (*sent >= 0 && socket->state() == QAbstractSocket::ConnectedState
               && socket->bytesToWrite() + socket->encryptedBytesToWrite() < ahead) {
            // The limit is tested before a piece is made and no piece is cut: with maxBytes 100
            // and pieces of 40, the third starts at 80 and 120 bytes go out.
            const QByteArray piece = *sent < reply.maxBytes ? reply.piece(*sent) : QByteArray();
            if (piece.isEmpty()) {
                *sent = -1;
                socket->disconnectFromHost();
                return;
            }
            socket->write(piece);
            *sent += piece.size();
            // Counts bytes as they are handed to the socket, without the head that the server
            // writes itself.
            endlessSent_[path] += piece.size();
        }
    };
    // With the socket as context these connections last as long as it does. Stop() does not cut
    // them, but after its abort() the state test keeps the pump still.
    connect(socket, &QSslSocket::bytesWritten, socket, pump);
    connect(socket, &QSslSocket::encryptedBytesWritten, socket, pump);
    // The first push is needed: with rawHead nothing has been written yet, so no signal would ever
    // start the pump.
    pump();
}

namespace {

// Begins a member that is never finished: the endless bodies send no checksum or length after it.
QByteArray GzipHeader()
{
    return QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
}

} // namespace

// Never gives an empty piece, so such a body ends only at maxBytes or when the client leaves.
std::function<QByteArray(qint64)> TlsFixtureServer::RandomPieces()
{
    return [](qint64) {
        QByteArray piece(64 * 1024, Qt::Uninitialized);
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(piece.data()), piece.size() / 4);
        return piece;
    };
}

std::function<QByteArray(qint64)> TlsFixtureServer::GzipRandomPieces()
{
    return [](qint64 sent) {
        // True just once per connection, as the header itself counts as sent. Each later piece is
        // a block of its own.
        if (sent == 0)
            return GzipHeader();
        // A stored deflate block that is not the last: its type bits, padded
        // to a byte, then its length and the length's complement.
        constexpr quint16 kLength = 64 * 1024 - 4;
        QByteArray piece(5 + 64 * 1024, Qt::Uninitialized);
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(piece.data() + 5), 64 * 1024 / 4);
        piece[0] = 0;
        piece[1] = char(kLength & 0xFF);
        piece[2] = char(kLength >> 8);
        piece[3] = char(~kLength & 0xFF);
        piece[4] = char((~kLength >> 8) & 0xFF);
        piece.truncate(5 + kLength);
        return piece;
    };
}

std::function<QByteArray(qint64)> TlsFixtureServer::GzipZeroPieces()
{
    // One flushed stretch of deflate data for a MiB of zeros. It ends on a
    // byte and is not the last block, and whatever it copies from is zeros
    // too, so the same stretch may follow itself for ever.
    static const QByteArray stretch = [] {
        z_stream z {};
        // Negative window bits give bare deflate data without zlib's header and checksum, as the
        // gzip header is sent separately.
        if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
            return QByteArray();
        QByteArray zeros(1024 * 1024, '\0');
        QByteArray out(deflateBound(&z, zeros.size()) + 64, Qt::Uninitialized);
        z.next_in = reinterpret_cast<Bytef*>(zeros.data());
        z.avail_in = uInt(zeros.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        // The sync flush writes out all pending data and pads to a whole byte without marking a
        // last block; a finished stream could not be followed by another copy.
        const int rc = deflate(&z, Z_SYNC_FLUSH);
        out.truncate(out.size() - qsizetype(z.avail_out));
        deflateEnd(&z);
        // A failure gives an empty stretch, so the reply closes right after its gzip header.
        return rc == Z_OK && z.avail_in == 0 ? out : QByteArray();
    }();
    return [](qint64 sent) { return sent == 0 ? GzipHeader() : stretch; };
}

// An `again` of 20 bytes is repeated 3276 times, to 65520 bytes; one longer than 64 KiB is sent
// once per piece. An empty `first` ends the reply at once, and an empty `again` ends it after
// `first`.
std::function<QByteArray(qint64)> TlsFixtureServer::HeadPieces(const QByteArray& first, const QByteArray& again)
{
    // Pieces of about 64 KiB, so the client is kept busy as a real flood would.
    const QByteArray more = again.repeated(qMax<qsizetype>(1, 64 * 1024 / qMax<qsizetype>(1, again.size())));
    return [first, more](qint64 sent) { return sent == 0 ? first : more; };
}
