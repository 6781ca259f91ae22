#include "core/HTTPSocketTVL.h"

#include "base/DebugLog.h"
#include "core/CorePreferences.h"
#include "core/HTTPSocketTVLRequest.h"
#include "util/StreamInflater.h"
#include "util/UniversalExtension.h"

#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kMaxRedirects = 5;
// A body slower than this over a whole time-out ends the request.
constexpr qint64 kMinBodyBytesPerSecond = 1024;
// A body into memory ends after this many time-outs in all.
constexpr int kTimeoutsInAll = 5;

static_assert(HTTPSocketTVL::kErrorTimedOut == QNetworkReply::TimeoutError);

bool IsRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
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

// The realm of a challenge such as `Basic realm="Updates"`.
QString Realm(const QByteArray& challenge)
{
    const qsizetype at = challenge.indexOf("realm=");
    if (at < 0)
        return {};
    QByteArray rest = challenge.mid(at + 6);
    if (rest.startsWith('"'))
        return QString::fromUtf8(rest.mid(1, rest.indexOf('"', 1) - 1));
    const qsizetype end = rest.indexOf(',');
    return QString::fromUtf8(end < 0 ? rest.trimmed() : rest.left(end).trimmed());
}

// An address or name a server gave, as a message shows it, cut when long; the
// debug log gets it whole, as far as its lines go.
QString Shown(const QString& fromServer)
{
    const QString shown = UniversalExtension::ShownInMessageTVL(fromServer);
    if (shown.size() != fromServer.size())
        CoreBasicUI::DebugLogTVL(QStringLiteral("Web request: the address or name cut in its message: ") + fromServer);
    return shown;
}

// The comma-separated values of every header of that name, trimmed and in
// lower case, empty ones left out.
QByteArrayList Values(const QList<QPair<QByteArray, QByteArray>>& headers, QByteArrayView name)
{
    QByteArrayList out;
    for (const auto& [k, v] : headers) {
        if (k.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray& value : v.split(',')) {
            if (const QByteArray trimmed = value.trimmed().toLower(); !trimmed.isEmpty())
                out << trimmed;
        }
    }
    return out;
}

std::pair<QString, int> Unreadable(const QString& what)
{
    return {what, int(QNetworkReply::ProtocolFailure)};
}

std::pair<QString, int> FileNotWritten(const QString& path, const QString& why)
{
    return {QStringLiteral("Could not write the file %1: %2").arg(path, why), HTTPSocketTVL::kErrorFileNotWritten};
}

} // namespace

QString HTTPSocketTVL::Request::Shown(const QString& fromServer)
{
    return ::Shown(fromServer);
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
    // Only a request that started is waited for: one refused at once has
    // had its Error, whose handler may have deleted this connection or
    // started another request on it, which is not ours to wait for.
    if (Send("GET", url, {}, std::chrono::seconds(timeoutSeconds))) {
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
    watchdog_->stop();
    QEventLoop* loop = req->syncLoop;
    Release(std::move(req));
    if (loop)
        loop->quit();
}

void HTTPSocketTVL::CloseTVL()
{
    willBeDestroyed_ = true;
    Disconnect();
}

bool HTTPSocketTVL::Send(const QByteArray& method, const QString& url, const QString& file,
                         std::chrono::milliseconds timeout)
{
    if (willBeDestroyed_)
        return false;
    Disconnect();
    likelyBusy_ = true;
    responseHeaders_.clear();

    const QString address = EnsureHTTPS(url);
    if (address.isEmpty()) {
        Fail(QStringLiteral("The address was refused: only https addresses are allowed (%1).").arg(Shown(url)));
        return false;
    }
    QString proxyRefused;
    std::optional<Proxy> proxy = ConfiguredProxy(&proxyRefused);
    if (!proxyRefused.isEmpty()) {
        Fail(proxyRefused);
        return false;
    }

    auto req = std::make_unique<Request>();
    req->owner = this;
    req->serial = ++serial_;
    req->method = method;
    req->url = QUrl::fromEncoded(address.toLatin1());
    req->body = method == "POST" ? content_ : QByteArray();
    req->timeout = timeout;
    req->proxy = std::move(proxy);
    req->filePath = file;
    req->clock.start();
    if (!file.isEmpty()) {
        req->file = std::make_unique<QFile>(file);
        if (!req->file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            const QString why = req->file->errorString();
            request_ = std::move(req);
            const auto [message, code] = FileNotWritten(file, why);
            Fail(message, code);
            return false;
        }
    }
    request_ = std::move(req);
    if (timeout.count() > 0)
        watchdog_->start(int(std::clamp<qint64>(timeout.count() / 8, 20, 1000)));
    return StartHop();
}

std::optional<HTTPSocketTVL::Proxy> HTTPSocketTVL::ConfiguredProxy(QString* refused)
{
    if (!CorePreferences::GetPrefsBoolValue(QStringLiteral("ProxyEnabled")))
        return std::nullopt;
    const QString address = CorePreferences::GetPrefsStrValue(QStringLiteral("ProxyAddress")).trimmed();
    if (address.isEmpty())
        return std::nullopt;
    // The host alone ("http://" before it, with or without a slash after,
    // names what is spoken anyway): a scheme, a port, a user or a path in it
    // would choose another proxy than the preferences show.
    QString host = address;
    if (host.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)) {
        host = host.mid(7);
        if (host.endsWith(u'/'))
            host.chop(1);
    }
    const bool bracketed = host.startsWith(u'[') && host.endsWith(u']');
    if (bracketed)
        host = host.mid(1, host.size() - 2);
    static const QRegularExpression name(QStringLiteral("^[\\p{L}\\p{N}._-]+$"));
    const bool v6 = QHostAddress(host).protocol() == QAbstractSocket::IPv6Protocol;
    // A name is looked up and given to libcurl in its ASCII form: one that
    // has none ("a..b", "-") is no host.
    if (!v6 && (bracketed || !name.match(host).hasMatch() || QUrl::toAce(host).isEmpty())) {
        if (refused)
            *refused = QStringLiteral("The proxy address in the preferences (\"%1\") was refused: give only the "
                                      "proxy's host name or IP address there, and its port under Port.")
                           .arg(Shown(address));
        return std::nullopt;
    }
    const double port = CorePreferences::GetPrefsNumberValue(QStringLiteral("ProxyPort"));
    if (port < 1 || port > 65535 || port != double(qint64(port)))
        return std::nullopt;
    return Proxy {host, quint16(port)};
}
bool HTTPSocketTVL::OnHeadersDone(Request& req)
{
    const QByteArray location = Find(req.headers, QStringLiteral("Location"));
    if (followRedirects_ && IsRedirect(req.status) && !location.isEmpty()) {
        // A redirect's own body is for nobody: it may be endless, or a few
        // compressed bytes that stand for gigabytes. It is not read, and the
        // next hop starts once the transport's turn is over.
        req.next = req.url.resolved(QUrl::fromEncoded(location));
        req.nextAsGiven = location;
        req.then = Request::Then::Follow;
        return false;
    }
    if (req.status == 401 && !req.challenged && Relaying()) {
        // Basic only: it is answered in one request, where other schemes make
        // the transport ask again and show its own 401 on the way.
        const QByteArray challenge = Find(req.headers, QStringLiteral("WWW-Authenticate"));
        if (challenge.trimmed().toLower().startsWith("basic")) {
            req.challenged = true;
            QString user;
            QString password;
            const quint64 serial = req.serial;
            const bool answered = AuthenticationRequested(Realm(challenge), user, password);
            if (!request_ || request_->serial != serial)
                return false; // the handler ended the request
            if (answered) {
                req.user = user;
                req.password = password;
                req.then = Request::Then::SendCredentials;
                return false;
            }
        }
    }
    // What would be read one way here and another by libcurl, or decoded
    // by libcurl outside the rules of this class, is refused at its headers.
    // Lengths as numbers, as libcurl reads them ("+5" and "05" are 5 to it);
    // what is no number stays as written.
    QByteArrayList lengths = Values(req.headers, "Content-Length");
    for (QByteArray& length : lengths) {
        bool number = false;
        const qint64 value = length.toLongLong(&number);
        if (number)
            length = QByteArray::number(value);
    }
    if (std::any_of(lengths.cbegin(), lengths.cend(), [&](const QByteArray& l) { return l != lengths.first(); })) {
        req.failure = Unreadable(QStringLiteral("The reply gives its body two different lengths."));
        return false;
    }
    for (const QByteArray& coding : Values(req.headers, "Transfer-Encoding")) {
        if (coding != "chunked") {
            req.failure = Unreadable(QStringLiteral("The reply's transfer coding \"%1\" cannot be read.")
                                         .arg(Shown(QString::fromLatin1(coding))));
            return false;
        }
    }
    // A body into memory is read, so it must be one this class can inflate;
    // a file takes it as sent, and a caller that named an encoding reads it
    // as it comes.
    if (!req.file && RequestHeader(QStringLiteral("Accept-Encoding")).isEmpty()) {
        QByteArrayList layers = Values(req.headers, "Content-Encoding");
        layers.removeAll("identity");
        if (layers.size() > 1) {
            req.failure = Unreadable(QStringLiteral("The reply's body is encoded more than once (%1), which cannot be "
                                                    "read.")
                                         .arg(Shown(QString::fromLatin1(layers.join(", ")))));
            return false;
        }
        if (!layers.isEmpty()) {
            req.inflateAs = StreamInflater::ForEncoding(layers.first());
            if (!req.inflateAs) {
                req.failure = Unreadable(QStringLiteral("The reply's body is encoded as \"%1\", which cannot be read.")
                                             .arg(Shown(QString::fromLatin1(layers.first()))));
                return false;
            }
        }
    }
    req.headersDone = true;
    responseHeaders_ = req.headers;
    req.windowStart = req.clock.elapsed();
    req.windowBytes = 0;
    req.Moved();
    if (Relaying())
        req.events << Event {Event::Kind::Headers, req.status, 0, req.url.toString(), {}};
    return true;
}

bool HTTPSocketTVL::OnBody(Request& req, const char* bytes, qsizetype size)
{
    const QByteArrayView data(bytes, size);
    req.Moved();
    if (data.isEmpty())
        return true;
    // Worded only when it happens: this runs for every piece of a body.
    const auto tooLarge = [this] {
        return std::make_pair(QStringLiteral("The reply is larger than %1 bytes.").arg(maxBodyBytes_),
                              int(kErrorBodyTooLarge));
    };
    if (maxBodyBytes_ > 0 && req.received + data.size() > maxBodyBytes_) {
        req.failure = tooLarge();
        return false;
    }
    req.received += data.size();
    // The inflater starts with the body's first bytes, so that an empty body
    // is not taken for a compressed stream cut short.
    if (req.inflateAs && !req.inflater)
        req.inflater = std::make_unique<StreamInflater>(*req.inflateAs);
    QByteArray fresh;
    if (req.inflater) {
        const qsizetype before = req.content.size();
        const StreamInflater::Result result = req.inflater->Feed(data, req.content, maxBodyBytes_);
        if (result == StreamInflater::Result::TooLarge) {
            req.failure = tooLarge();
            return false;
        }
        if (result == StreamInflater::Result::Corrupt) {
            req.failure = std::make_pair(QStringLiteral("The reply's compressed body could not be read."),
                                         int(QNetworkReply::ProtocolFailure));
            return false;
        }
        fresh = req.content.sliced(before);
    } else if (req.file) {
        if (req.file->write(data.data(), data.size()) != data.size()) {
            req.failure = FileNotWritten(req.filePath, req.file->errorString());
            return false;
        }
        fresh = data.toByteArray();
    } else {
        req.content += data;
        fresh = data.toByteArray();
    }
    if (Relaying()) {
        // One signal for what a turn of the transport brought.
        if (!req.events.isEmpty() && req.events.last().kind == Event::Kind::Receiving) {
            Event& last = req.events.last();
            last.first = req.received;
            last.data += fresh;
        } else {
            req.events << Event {Event::Kind::Receiving, req.received, req.total, {}, fresh};
        }
    }
    return true;
}

void HTTPSocketTVL::Deliver(std::optional<int> done)
{
    // A receiver may end, reuse, close or even delete this connection.
    const QPointer<HTTPSocketTVL> alive(this);
    const quint64 serial = request_->serial;
    const auto current = [&] { return alive && request_ && request_->serial == serial; };
    while (current() && !request_->events.isEmpty()) {
        const Event event = request_->events.takeFirst();
        if (!Relaying())
            continue;
        switch (event.kind) {
        case Event::Kind::Headers:
            emit HeadersReceived(event.url, event.first);
            break;
        case Event::Kind::Receiving:
            emit ReceivingProgressed(event.first, event.second, event.data);
            break;
        case Event::Kind::Sending:
            emit SendingProgressed(event.first, event.second);
            break;
        }
    }
    if (!current())
        return;
    if (request_->failure) {
        const auto [message, code] = *request_->failure;
        Fail(message, code);
        return;
    }
    if (done)
        Finish(*done);
}

void HTTPSocketTVL::FollowRedirect()
{
    Request& req = *request_;
    const QUrl target = req.next;
    const int status = req.status;
    if (!target.isValid()) {
        // QUrl shows nothing of an address it cannot read: the server's words.
        Fail(QStringLiteral("A redirect to an address that cannot be read was refused: %1")
                 .arg(Shown(QString::fromLatin1(req.nextAsGiven))));
        return;
    }
    if (target.scheme() != QLatin1String("https")) {
        Fail(QStringLiteral("A redirect to a non-https address was refused: %1").arg(Shown(target.toString())));
        return;
    }
    // "https:/host/a" has no host to QUrl, while libcurl would guess one:
    // such a hop is refused as Get refuses an address without a host.
    if (!Request::TransportReadsAlike(target)) {
        Fail(QStringLiteral("A redirect to an address without a host of its own was refused: %1")
                 .arg(Shown(target.toString())));
        return;
    }
    if (req.hops >= kMaxRedirects) {
        Fail(QStringLiteral("Too many redirects (more than %1).").arg(kMaxRedirects));
        return;
    }
    ++req.hops;
    // Credentials are for the server that asked for them, not for another
    // one its redirect names.
    if (target.host() != req.url.host() || target.port(443) != req.url.port(443)) {
        req.user.clear();
        req.password.clear();
    }
    // 303 always, and 301/302 after a POST, continue as a GET without a body.
    if (status == 303 || ((status == 301 || status == 302) && req.method == "POST")) {
        req.method = "GET";
        req.body.clear();
    }
    req.url = target;
    StartHop();
}

void HTTPSocketTVL::OnWatchdog()
{
    if (!request_ || request_->timeout.count() <= 0)
        return;
    Request& req = *request_;
    const qint64 now = req.clock.elapsed();
    const qint64 timeout = req.timeout.count();
    if (now - req.lastMoved >= timeout) {
        Fail(QStringLiteral("The request timed out."), kErrorTimedOut);
        return;
    }
    if (!req.file && now >= kTimeoutsInAll * timeout) {
        Fail(QStringLiteral("The request timed out: its reply took longer than %1 seconds in all.")
                 .arg(double(kTimeoutsInAll * timeout) / 1000.0),
             kErrorTimedOut);
        return;
    }
    if (req.headersDone && now - req.windowStart >= timeout) {
        if (req.received - req.windowBytes < kMinBodyBytesPerSecond * timeout / 1000) {
            Fail(QStringLiteral("The request timed out: its reply came slower than 1 KiB a second."),
                 kErrorTimedOut);
            return;
        }
        req.windowStart = now;
        req.windowBytes = req.received;
    }
}

void HTTPSocketTVL::Finish(int result)
{
    Request& req = *request_;
    if (req.then == Request::Then::Follow) {
        FollowRedirect();
        return;
    }
    if (req.then == Request::Then::SendCredentials) {
        StartHop();
        return;
    }
    if (const auto failure = req.TransportFailure(result)) {
        const auto [message, code] = *failure;
        Fail(message, code);
        return;
    }
    if (req.inflater && !req.inflater->Complete()) {
        Fail(QStringLiteral("The reply's compressed body was cut short."), QNetworkReply::ProtocolFailure);
        return;
    }
    // The last bytes of a file may still sit in its buffer: a disk that is full
    // now would otherwise leave a short file reported as complete.
    if (req.file && !req.file->flush()) {
        const auto [message, code] = FileNotWritten(req.filePath, req.file->errorString());
        Fail(message, code);
        return;
    }
    responseHeaders_ = req.headers;
    const int status = req.status;
    const QString url = req.url.toString();
    std::unique_ptr<Request> done = std::move(request_);
    likelyBusy_ = false;
    watchdog_->stop();
    if (done->file)
        done->file->close();
    DropTransfer(*done);
    if (done->syncLoop) {
        *done->syncResult = UniversalExtension::EnsureUTF8EncodingTVL(done->content);
        done->syncLoop->quit();
        return;
    }
    if (!Relaying())
        return;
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
