#include "core/HTTPSocketTVL.h"

#include "core/CorePreferences.h"
#include "util/StreamInflater.h"
#include "util/UniversalExtension.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

constexpr int kMaxRedirects = 5;

bool IsRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Errors below 200 are the transport's (connection, TLS, time-out, proxy); the
// others only describe an HTTP status, which the caller gets as it is.
bool IsTransportError(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

QByteArray Find(const QList<QPair<QByteArray, QByteArray>>& headers, const QString& name)
{
    const QByteArray key = name.toLatin1();
    for (const auto& [k, v] : headers) {
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

} // namespace

struct HTTPSocketTVL::Request {
    QByteArray method;
    QUrl url;
    QByteArray body;
    QString filePath;
    std::unique_ptr<QFile> file;
    std::chrono::milliseconds timeout {0};
    int hops = 0;
    QPointer<QNetworkReply> reply;
    QTimer* timer = nullptr;
    QByteArray content;
    qint64 received = 0;
    bool headersSeen = false;
    bool skipBody = false; // a redirect that will be followed: its body is never read
    bool encodingKnown = false;
    // Set when a body read into memory arrived compressed all the same.
    std::unique_ptr<StreamInflater> inflater;
    // Set while the synchronous Get waits for this request.
    QEventLoop* syncLoop = nullptr;
    QString* syncResult = nullptr;
};

HTTPSocketTVL::HTTPSocketTVL(QObject* parent)
    : QObject(parent)
    , manager_(new QNetworkAccessManager(this))
{
    manager_->setAutoDeleteReplies(false);
    connect(manager_, &QNetworkAccessManager::authenticationRequired, this,
            [this](QNetworkReply*, QAuthenticator* auth) {
                if (!Relaying())
                    return;
                QString user;
                QString password;
                if (AuthenticationRequested(auth->realm(), user, password)) {
                    auth->setUser(user);
                    auth->setPassword(password);
                }
            });
}

HTTPSocketTVL::~HTTPSocketTVL()
{
    if (!willBeDestroyed_)
        CloseTVL();
}

QString HTTPSocketTVL::DefaultServerBaseURL()
{
    return QStringLiteral(ZV_SERVER_BASE_URL);
}

QString HTTPSocketTVL::EnsureHTTPS(const QString& url)
{
    // Tolerant: a blank or other character a caller left unencoded is encoded,
    // not a reason to refuse the address.
    QUrl parsed(url.trimmed(), QUrl::TolerantMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return {};
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("http"))
        parsed.setScheme(QStringLiteral("https"));
    else if (scheme != QLatin1String("https"))
        return {};
    return parsed.toString(QUrl::FullyEncoded);
}

void HTTPSocketTVL::Get(const QString& url)
{
    Send("GET", url, {}, timeout_);
}

void HTTPSocketTVL::Get(const QString& url, const QString& file)
{
    Send("GET", url, file, timeout_);
}

void HTTPSocketTVL::Get(const QString& url, const QString& file, qint64 timeoutSeconds)
{
    Send("GET", url, file, std::chrono::seconds(timeoutSeconds));
}

QString HTTPSocketTVL::Get(const QString& url, qint64 timeoutSeconds)
{
    QString result;
    QEventLoop loop;
    Send("GET", url, {}, std::chrono::seconds(timeoutSeconds));
    if (request_) {
        request_->syncLoop = &loop;
        request_->syncResult = &result;
        loop.exec();
    }
    return result;
}

void HTTPSocketTVL::Post(const QString& url)
{
    Send("POST", url, {}, timeout_);
}

void HTTPSocketTVL::Post(const QString& url, const QString& file)
{
    Send("POST", url, file, timeout_);
}

void HTTPSocketTVL::Post(const QString& url, const QString& file, qint64 timeoutSeconds)
{
    Send("POST", url, file, std::chrono::seconds(timeoutSeconds));
}

void HTTPSocketTVL::Post(const QString& url, qint64 timeoutSeconds)
{
    Send("POST", url, {}, std::chrono::seconds(timeoutSeconds));
}

QByteArray HTTPSocketTVL::EncodeFormData(const FormFields& fields)
{
    QByteArrayList pairs;
    pairs.reserve(fields.size());
    for (const auto& [key, value] : fields)
        pairs << QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    return pairs.join('&');
}

void HTTPSocketTVL::SetFormData(const FormFields& fields)
{
    SetRequestContent(EncodeFormData(fields), QStringLiteral("application/x-www-form-urlencoded"));
}

void HTTPSocketTVL::SetFormData(const QVariantMap& fields)
{
    FormFields ordered;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        ordered << qMakePair(it.key(), it.value().toString());
    SetFormData(ordered);
}

void HTTPSocketTVL::SetRequestContent(const QByteArray& content, const QString& contentType)
{
    content_ = content;
    contentType_ = contentType;
}

void HTTPSocketTVL::SetRequestHeader(const QString& name, const QString& value)
{
    const QByteArray key = name.toLatin1();
    requestHeaders_.removeIf([&](const auto& h) { return h.first.compare(key, Qt::CaseInsensitive) == 0; });
    requestHeaders_ << qMakePair(key, value.toUtf8());
}

QString HTTPSocketTVL::RequestHeader(const QString& name) const
{
    return QString::fromUtf8(Find(requestHeaders_, name));
}

void HTTPSocketTVL::ClearRequestHeaders()
{
    requestHeaders_.clear();
}

QString HTTPSocketTVL::ResponseHeader(const QString& name) const
{
    return QString::fromUtf8(Find(responseHeaders_, name));
}

QList<QPair<QString, QString>> HTTPSocketTVL::ResponseHeaders() const
{
    QList<QPair<QString, QString>> out;
    for (const auto& [k, v] : responseHeaders_)
        out << qMakePair(QString::fromLatin1(k), QString::fromUtf8(v));
    return out;
}

bool HTTPSocketTVL::AuthenticationRequested(const QString&, QString&, QString&)
{
    return false;
}

void HTTPSocketTVL::Disconnect()
{
    if (!request_)
        return;
    std::unique_ptr<Request> req = std::move(request_);
    likelyBusy_ = false;
    if (req->timer)
        req->timer->deleteLater();
    if (req->reply) {
        req->reply->disconnect(this);
        req->reply->abort();
        req->reply->deleteLater();
    }
    if (req->syncLoop)
        req->syncLoop->quit();
}

void HTTPSocketTVL::CloseTVL()
{
    willBeDestroyed_ = true;
    Disconnect();
}

void HTTPSocketTVL::Send(const QByteArray& method, const QString& url, const QString& file,
                         std::chrono::milliseconds timeout)
{
    if (willBeDestroyed_)
        return;
    Disconnect();
    likelyBusy_ = true;
    responseHeaders_.clear();

    const QString address = EnsureHTTPS(url);
    if (address.isEmpty()) {
        Fail(QStringLiteral("The address was refused: only https addresses are allowed (%1).").arg(url));
        return;
    }

    auto req = std::make_unique<Request>();
    req->method = method;
    req->url = QUrl::fromEncoded(address.toLatin1());
    req->body = method == "POST" ? content_ : QByteArray();
    req->timeout = timeout;
    req->filePath = file;
    if (!file.isEmpty()) {
        req->file = std::make_unique<QFile>(file);
        if (!req->file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            const QString why = req->file->errorString();
            request_ = std::move(req);
            Fail(QStringLiteral("Could not write the file %1: %2").arg(file, why), kErrorFileNotWritten);
            return;
        }
    }
    if (timeout.count() > 0) {
        req->timer = new QTimer(this);
        req->timer->setSingleShot(true);
        req->timer->setInterval(timeout);
        connect(req->timer, &QTimer::timeout, this, &HTTPSocketTVL::OnTimeout);
    }
    request_ = std::move(req);
    StartHop();
}

QNetworkProxy HTTPSocketTVL::ConfiguredProxy()
{
    if (!CorePreferences::GetPrefsBoolValue(QStringLiteral("ProxyEnabled")))
        return QNetworkProxy(QNetworkProxy::DefaultProxy);
    const QString host = CorePreferences::GetPrefsStrValue(QStringLiteral("ProxyAddress")).trimmed();
    const double port = CorePreferences::GetPrefsNumberValue(QStringLiteral("ProxyPort"));
    if (host.isEmpty() || port < 1 || port > 65535 || port != double(qint64(port)))
        return QNetworkProxy(QNetworkProxy::DefaultProxy);
    // HTTPS goes through the proxy as a CONNECT tunnel: the server's certificate
    // is still checked end to end.
    return QNetworkProxy(QNetworkProxy::HttpProxy, host, quint16(port));
}

void HTTPSocketTVL::StartHop()
{
    Request& req = *request_;
    QNetworkRequest nr(req.url);
    // Redirects are never followed by the network layer: this class decides.
    nr.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Qt's HTTP/2 reads a stream ahead past the reply's read-buffer bound (an
    // update download held hundreds of MB in memory that way); over HTTP/1.1
    // the bound holds.
    nr.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    for (const auto& [k, v] : requestHeaders_)
        nr.setRawHeader(k, v);
    // Unless a request names an encoding, Qt asks for a compressed body and
    // inflates it itself, ahead of the read-buffer bound and of MaxBodyBytes:
    // a few compressed bytes then stood for gigabytes in memory, and a file
    // was no longer what the server stores. So every request asks for the body
    // as stored, on every hop, and Qt inflates nothing once a request names an
    // encoding. A server that encodes it all the same has its bytes written to
    // a file as they come; a body read into memory is inflated here, stretch
    // by stretch against the cap (OnReadyRead).
    if (nr.rawHeader("Accept-Encoding").isEmpty())
        nr.setRawHeader("Accept-Encoding", "identity");
    if (req.method == "POST" && !contentType_.isEmpty() && nr.rawHeader("Content-Type").isEmpty())
        nr.setHeader(QNetworkRequest::ContentTypeHeader, contentType_);

    req.content.clear();
    req.received = 0;
    req.headersSeen = false;
    req.skipBody = false;
    req.encodingKnown = false;
    req.inflater.reset();
    manager_->setProxy(ConfiguredProxy());
    req.reply = req.method == "GET" ? manager_->get(nr) : manager_->sendCustomRequest(nr, req.method, req.body);
    QNetworkReply* reply = req.reply;
    reply->setReadBufferSize(kReadBufferBytes);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        if (!request_ || request_->reply != reply || request_->headersSeen)
            return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status == 0)
            return;
        request_->headersSeen = true;
        if (followRedirects_ && IsRedirect(status) && !reply->rawHeader("Location").isEmpty()) {
            // A redirect's own body is for nobody: it may be endless, or a few
            // compressed bytes that stand for gigabytes. It is not read, and
            // the next hop starts at once, from the event loop, out of Qt's
            // signal, with this reply aborted.
            request_->skipBody = true;
            QMetaObject::invokeMethod(
                this,
                [this, guard = QPointer<QNetworkReply>(reply)] {
                    if (guard && request_ && request_->reply == guard)
                        FollowRedirect();
                },
                Qt::QueuedConnection);
            return;
        }
        responseHeaders_ = reply->rawHeaderPairs();
        if (Relaying())
            emit HeadersReceived(request_->url.toString(), status);
    });
    connect(reply, &QNetworkReply::readyRead, this, &HTTPSocketTVL::OnReadyRead);
    connect(reply, &QNetworkReply::finished, this, &HTTPSocketTVL::OnFinished);
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
        if (request_ && request_->timer)
            request_->timer->start();
        if (Relaying() && total > 0)
            emit SendingProgressed(sent, total - sent);
    });
    if (req.timer)
        req.timer->start();
}

void HTTPSocketTVL::OnReadyRead()
{
    if (!request_ || !request_->reply)
        return;
    Request& req = *request_;
    if (req.skipBody)
        return;
    const QByteArray data = req.reply->readAll();
    if (req.timer)
        req.timer->start();
    if (data.isEmpty())
        return;
    if (maxBodyBytes_ > 0 && req.received + data.size() > maxBodyBytes_) {
        Fail(QStringLiteral("The reply is larger than %1 bytes.").arg(maxBodyBytes_), kErrorBodyTooLarge);
        return;
    }
    req.received += data.size();
    if (!req.encodingKnown) {
        req.encodingKnown = true;
        // Only a body this class asked for as stored is inflated: a caller
        // that names an encoding reads the bytes as they come.
        const auto format = StreamInflater::ForEncoding(req.reply->rawHeader("Content-Encoding"));
        if (!req.file && format && RequestHeader(QStringLiteral("Accept-Encoding")).isEmpty())
            req.inflater = std::make_unique<StreamInflater>(*format);
    }
    if (req.inflater) {
        const qsizetype before = req.content.size();
        const StreamInflater::Result result = req.inflater->Feed(data, req.content, maxBodyBytes_);
        if (result == StreamInflater::Result::TooLarge) {
            Fail(QStringLiteral("The reply is larger than %1 bytes.").arg(maxBodyBytes_), kErrorBodyTooLarge);
            return;
        }
        if (result == StreamInflater::Result::Corrupt) {
            Fail(QStringLiteral("The reply's compressed body could not be read."), QNetworkReply::ProtocolFailure);
            return;
        }
        if (Relaying()) {
            const qint64 total = req.reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            emit ReceivingProgressed(req.received, total, req.content.sliced(before));
        }
        return;
    }
    if (req.file) {
        if (req.file->write(data) != data.size()) {
            Fail(QStringLiteral("Could not write the file %1: %2").arg(req.filePath, req.file->errorString()),
                 kErrorFileNotWritten);
            return;
        }
    } else {
        req.content += data;
    }
    if (Relaying()) {
        const qint64 total = req.reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        emit ReceivingProgressed(req.received, total, data);
    }
}

void HTTPSocketTVL::FollowRedirect()
{
    Request& req = *request_;
    QNetworkReply* reply = req.reply;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl target = reply->url().resolved(QUrl::fromEncoded(reply->rawHeader("Location")));
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    req.reply = nullptr;
    if (target.scheme() != QLatin1String("https") || !target.isValid()) {
        Fail(QStringLiteral("A redirect to a non-https address was refused: %1").arg(target.toString()));
        return;
    }
    if (req.hops >= kMaxRedirects) {
        Fail(QStringLiteral("Too many redirects (more than %1).").arg(kMaxRedirects));
        return;
    }
    ++req.hops;
    // 303 always, and 301/302 after a POST, continue as a GET without a body.
    if (status == 303 || ((status == 301 || status == 302) && req.method == "POST")) {
        req.method = "GET";
        req.body.clear();
    }
    req.url = target;
    StartHop();
}

void HTTPSocketTVL::OnTimeout()
{
    Fail(QStringLiteral("The request timed out."), QNetworkReply::TimeoutError);
}

void HTTPSocketTVL::OnFinished()
{
    if (!request_ || !request_->reply)
        return;
    QNetworkReply* reply = request_->reply;
    // The progress handler may close or even delete this connection.
    const QPointer<HTTPSocketTVL> guard(this);
    OnReadyRead();
    if (!guard || !request_ || request_->reply != reply)
        return;
    Request& req = *request_;
    if (req.timer)
        req.timer->stop();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool failed = status == 0 || IsTransportError(reply->error());
    // A redirect that will be followed, whose body ended before the hop its
    // headers started could begin: how that body ended is no matter.
    if (req.skipBody
        || (!failed && followRedirects_ && IsRedirect(status) && !reply->rawHeader("Location").isEmpty())) {
        FollowRedirect();
        return;
    }
    if (failed) {
        Fail(reply->errorString(), reply->error());
        return;
    }

    // The last bytes of a file may still sit in its buffer: a disk that is full
    // now would otherwise leave a short file reported as complete.
    if (req.file && !req.file->flush()) {
        Fail(QStringLiteral("Could not write the file %1: %2").arg(req.filePath, req.file->errorString()),
             kErrorFileNotWritten);
        return;
    }
    responseHeaders_ = reply->rawHeaderPairs();
    const bool emitHeaders = !req.headersSeen;
    const QString url = req.url.toString();
    std::unique_ptr<Request> done = std::move(request_);
    likelyBusy_ = false;
    reply->disconnect(this);
    reply->deleteLater();
    if (done->timer)
        done->timer->deleteLater();
    if (done->file)
        done->file->close();

    if (done->syncLoop) {
        *done->syncResult = UniversalExtension::EnsureUTF8EncodingTVL(done->content);
        done->syncLoop->quit();
        return;
    }
    if (!Relaying())
        return;
    if (emitHeaders) {
        // A receiver of the headers may close or even delete this connection.
        const QPointer<HTTPSocketTVL> alive(this);
        emit HeadersReceived(url, status);
        if (!alive || !Relaying())
            return;
    }
    if (done->file)
        emit FileReceived(url, status, done->filePath);
    else
        emit ContentReceived(url, status, UniversalExtension::EnsureUTF8EncodingTVL(done->content));
}

void HTTPSocketTVL::Fail(const QString& message, int code)
{
    errorCode_ = code;
    if (request_ && request_->file && request_->file->isOpen()) {
        // A body that did not arrive whole is no use to anyone.
        request_->file->close();
        request_->file->remove();
    }
    // Disconnect also ends a waiting synchronous Get.
    Disconnect();
    likelyBusy_ = false;
    if (Relaying())
        emit Error(message);
}
