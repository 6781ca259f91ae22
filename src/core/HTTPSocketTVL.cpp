#include "core/HTTPSocketTVL.h"

#include "core/CorePreferences.h"
#include "util/StreamInflater.h"
#include "util/UniversalExtension.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkReply>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <curl/curl.h>

#include <algorithm>

namespace {

constexpr int kMaxRedirects = 5;
// A body slower than this over a whole time-out ends the request.
constexpr qint64 kMinBodyBytesPerSecond = 1024;
// A body into memory ends after this many time-outs in all.
constexpr int kTimeoutsInAll = 5;
// libcurl's own bounds, which it holds itself (named here for the messages).
constexpr qint64 kMaxHeaderLine = 100 * 1024;
constexpr qint64 kMaxHeaders = 300 * 1024;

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

void InitTransport()
{
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(ready);
}

// The system's authorities and those a test added, as one PEM block; empty
// while no test added any, and the system's store is then used as it is.
QByteArray& AddedTrust()
{
    static QByteArray pem;
    return pem;
}

// The transport's failures as the numbers callers have always compared.
int ErrorNumber(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_CONNECT:
        return QNetworkReply::ConnectionRefusedError;
    case CURLE_COULDNT_RESOLVE_HOST:
        return QNetworkReply::HostNotFoundError;
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QNetworkReply::ProxyNotFoundError;
    case CURLE_OPERATION_TIMEDOUT:
        return QNetworkReply::TimeoutError;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return QNetworkReply::SslHandshakeFailedError;
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
        return QNetworkReply::RemoteHostClosedError;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
        return QNetworkReply::ProtocolFailure;
    default:
        return QNetworkReply::UnknownNetworkError;
    }
}

} // namespace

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
    int hops = 0;
    bool challenged = false; // the server's challenge has been put to AuthenticationRequested
    QString user;
    QString password;
    QElapsedTimer clock; // since Get or Post
    bool ended = false;  // by Disconnect while the transport ran

    // The hop under way.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    int status = 0; // of the reply whose headers are being read
    QList<QPair<QByteArray, QByteArray>> headers;
    bool headersDone = false;
    enum class Then { Deliver, Follow, SendCredentials } then = Then::Deliver;
    QUrl next;
    qint64 total = 0; // the body's Content-Length, 0 when none
    QByteArray content;
    qint64 received = 0;
    qint64 uploaded = 0;
    bool encodingKnown = false;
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

    // Set while the synchronous Get waits for this request.
    QEventLoop* syncLoop = nullptr;
    QString* syncResult = nullptr;

    void Moved() { lastMoved = clock.elapsed(); }
    bool Over() const { return ended || failure.has_value() || then != Then::Deliver; }
};

// libcurl's callbacks: they only record what they see; signals are emitted
// once the transport's turn is over, so a receiver may end or reuse the
// connection.
struct CurlCallbacks {
    using Request = HTTPSocketTVL::Request;

    static size_t Header(char* buffer, size_t size, size_t count, void* user)
    {
        auto& req = *static_cast<Request*>(user);
        const size_t length = size * count;
        if (req.Over())
            return 0;
        if (req.headersDone)
            return length; // trailers of a chunked body
        QByteArrayView line(buffer, qsizetype(length));
        if (line.startsWith("HTTP/")) {
            // A new reply: an interim one (1xx) is read and forgotten.
            const QByteArrayView rest = line.sliced(line.indexOf(' ') + 1);
            req.status = rest.first(qMin<qsizetype>(3, rest.size())).toInt();
            req.headers.clear();
            return length;
        }
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty()) {
            if (req.status < 200)
                return length;
            return req.owner->OnHeadersDone(req) ? length : 0;
        }
        if ((line.startsWith(' ') || line.startsWith('\t')) && !req.headers.isEmpty()) {
            req.headers.last().second += ' ' + line.trimmed().toByteArray();
            return length;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            req.headers << qMakePair(line.first(colon).trimmed().toByteArray(),
                                     line.sliced(colon + 1).trimmed().toByteArray());
        return length;
    }

    static size_t Body(char* buffer, size_t size, size_t count, void* user)
    {
        auto& req = *static_cast<Request*>(user);
        const size_t length = size * count;
        if (req.Over() || !req.headersDone)
            return 0;
        return req.owner->OnBody(req, buffer, qsizetype(length)) ? length : 0;
    }

    static int Progress(void* user, curl_off_t, curl_off_t, curl_off_t upTotal, curl_off_t upNow)
    {
        auto& req = *static_cast<Request*>(user);
        if (req.Over())
            return 1;
        if (upNow > req.uploaded) {
            req.uploaded = upNow;
            req.Moved();
            if (upTotal > 0 && req.owner->Relaying())
                req.events << HTTPSocketTVL::Event {HTTPSocketTVL::Event::Kind::Sending, qint64(upNow),
                                                    qint64(upTotal - upNow), {}, {}};
        }
        return 0;
    }

    static int Socket(CURL*, curl_socket_t fd, int what, void* user, void*)
    {
        static_cast<HTTPSocketTVL*>(user)->WatchSocket(int(fd), what);
        return 0;
    }

    static int Timer(CURLM*, long ms, void* user)
    {
        QTimer* timer = static_cast<HTTPSocketTVL*>(user)->transportTimer_;
        if (ms < 0)
            timer->stop();
        else
            timer->start(int(qMin<long>(ms, 24 * 3600 * 1000)));
        return 0;
    }
};

HTTPSocketTVL::HTTPSocketTVL(QObject* parent)
    : QObject(parent)
    , transportTimer_(new QTimer(this))
    , watchdog_(new QTimer(this))
{
    InitTransport();
    CURLM* multi = curl_multi_init();
    multi_ = multi;
    curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &CurlCallbacks::Socket);
    curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &CurlCallbacks::Timer);
    curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
    transportTimer_->setSingleShot(true);
    connect(transportTimer_, &QTimer::timeout, this, [this] { Drive(int(CURL_SOCKET_TIMEOUT), 0); });
    connect(watchdog_, &QTimer::timeout, this, &HTTPSocketTVL::OnWatchdog);
}

HTTPSocketTVL::~HTTPSocketTVL()
{
    if (!willBeDestroyed_)
        CloseTVL();
    driving_ = false;
    for (std::unique_ptr<Request>& ended : ended_)
        DropTransfer(*ended);
    ended_.clear();
    // Closing the connections it keeps, libcurl still tells its socket
    // callback, which edits the notifiers: they go after it.
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
    multi_ = nullptr;
    for (auto it = notifiers_.cbegin(); it != notifiers_.cend(); ++it) {
        delete it->first;
        delete it->second;
    }
}

void HTTPSocketTVL::TrustAuthorityForTests(const QString& pemFile)
{
    QFile added(pemFile);
    if (!added.open(QIODevice::ReadOnly))
        return;
    QByteArray& trust = AddedTrust();
    if (trust.isEmpty()) {
        // libcurl takes one set of authorities: the system's, then the added.
        const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
        QFile system(QString::fromLocal8Bit(info && info->cainfo ? info->cainfo : "/etc/ssl/certs/ca-certificates.crt"));
        if (system.open(QIODevice::ReadOnly))
            trust = system.readAll();
    }
    trust += '\n' + added.readAll();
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


void HTTPSocketTVL::DropTransfer(Request& req)
{
    if (req.easy) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), req.easy);
        curl_easy_cleanup(req.easy);
        req.easy = nullptr;
    }
    curl_slist_free_all(req.headerList);
    req.headerList = nullptr;
}

void HTTPSocketTVL::Release(std::unique_ptr<Request> req)
{
    if (!req)
        return;
    if (driving_) {
        // libcurl is in the middle of this request: it is let go after the turn.
        req->ended = true;
        ended_.push_back(std::move(req));
        return;
    }
    DropTransfer(*req);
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
    req->owner = this;
    req->serial = ++serial_;
    req->method = method;
    req->url = QUrl::fromEncoded(address.toLatin1());
    req->body = method == "POST" ? content_ : QByteArray();
    req->timeout = timeout;
    req->filePath = file;
    req->clock.start();
    if (!file.isEmpty()) {
        req->file = std::make_unique<QFile>(file);
        if (!req->file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            const QString why = req->file->errorString();
            request_ = std::move(req);
            Fail(QStringLiteral("Could not write the file %1: %2").arg(file, why), kErrorFileNotWritten);
            return;
        }
    }
    request_ = std::move(req);
    if (timeout.count() > 0)
        watchdog_->start(int(std::clamp<qint64>(timeout.count() / 8, 20, 1000)));
    StartHop();
}

std::optional<HTTPSocketTVL::Proxy> HTTPSocketTVL::ConfiguredProxy()
{
    if (!CorePreferences::GetPrefsBoolValue(QStringLiteral("ProxyEnabled")))
        return std::nullopt;
    const QString host = CorePreferences::GetPrefsStrValue(QStringLiteral("ProxyAddress")).trimmed();
    const double port = CorePreferences::GetPrefsNumberValue(QStringLiteral("ProxyPort"));
    if (host.isEmpty() || port < 1 || port > 65535 || port != double(qint64(port)))
        return std::nullopt;
    return Proxy {host, quint16(port)};
}

void HTTPSocketTVL::StartHop()
{
    Request& req = *request_;
    DropTransfer(req);
    req.status = 0;
    req.headers.clear();
    req.headersDone = false;
    req.then = Request::Then::Deliver;
    req.total = 0;
    req.content.clear();
    req.received = 0;
    req.uploaded = 0;
    req.encodingKnown = false;
    req.inflater.reset();
    req.failure.reset();
    req.errorText[0] = '\0';
    req.Moved();

    CURL* easy = curl_easy_init();
    req.easy = easy;
    const QByteArray address = req.url.toEncoded();
    curl_easy_setopt(easy, CURLOPT_URL, address.constData());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    // Redirects are never followed by the transport: this class decides.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (const QByteArray& trust = AddedTrust(); !trust.isEmpty()) {
        curl_blob blob {const_cast<char*>(trust.constData()), size_t(trust.size()), CURL_BLOB_COPY};
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    }
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, req.errorText);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &req);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlCallbacks::Header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &req);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlCallbacks::Body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &req);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &CurlCallbacks::Progress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &req);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    if (const std::optional<Proxy> proxy = ConfiguredProxy()) {
        // HTTPS goes through the proxy as a CONNECT tunnel: the server's
        // certificate is still checked end to end.
        curl_easy_setopt(easy, CURLOPT_PROXY, proxy->host.toUtf8().constData());
        curl_easy_setopt(easy, CURLOPT_PROXYPORT, long(proxy->port));
        curl_easy_setopt(easy, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
        curl_easy_setopt(easy, CURLOPT_HTTPPROXYTUNNEL, 1L);
        curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    } else {
        // Not even one from the environment: the preference is the only say.
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
    }
    if (!req.user.isEmpty() || !req.password.isEmpty()) {
        curl_easy_setopt(easy, CURLOPT_USERNAME, req.user.toUtf8().constData());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, req.password.toUtf8().constData());
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
    }

    // A server that compresses a body all the same has its bytes written to a
    // file as they come; a body read into memory is inflated here, stretch by
    // stretch against the cap (OnBody). The transport inflates nothing.
    bool namedEncoding = false;
    bool namedType = false;
    for (const auto& [k, v] : requestHeaders_) {
        namedEncoding |= k.compare("Accept-Encoding", Qt::CaseInsensitive) == 0;
        namedType |= k.compare("Content-Type", Qt::CaseInsensitive) == 0;
        req.headerList = curl_slist_append(req.headerList, QByteArray(k + ": " + v).constData());
    }
    if (!namedEncoding)
        req.headerList = curl_slist_append(req.headerList, "Accept-Encoding: identity");
    if (req.method == "POST") {
        if (!contentType_.isEmpty() && !namedType)
            req.headerList =
                curl_slist_append(req.headerList, QByteArray("Content-Type: " + contentType_.toLatin1()).constData());
        // Not "Expect: 100-continue": the body goes out with the request.
        req.headerList = curl_slist_append(req.headerList, "Expect:");
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(req.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, req.body.constData());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, req.headerList);
    // The transport starts from the event loop, after Get or Post has returned.
    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
}

bool HTTPSocketTVL::OnHeadersDone(Request& req)
{
    const QByteArray location = Find(req.headers, QStringLiteral("Location"));
    if (followRedirects_ && IsRedirect(req.status) && !location.isEmpty()) {
        // A redirect's own body is for nobody: it may be endless, or a few
        // compressed bytes that stand for gigabytes. It is not read, and the
        // next hop starts once the transport's turn is over.
        req.next = req.url.resolved(QUrl::fromEncoded(location));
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
    req.headersDone = true;
    responseHeaders_ = req.headers;
    req.total = Find(req.headers, QStringLiteral("Content-Length")).toLongLong();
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
    const QString tooLarge = QStringLiteral("The reply is larger than %1 bytes.").arg(maxBodyBytes_);
    if (maxBodyBytes_ > 0 && req.received + data.size() > maxBodyBytes_) {
        req.failure = std::make_pair(tooLarge, kErrorBodyTooLarge);
        return false;
    }
    req.received += data.size();
    if (!req.encodingKnown) {
        req.encodingKnown = true;
        // Only a body this class asked for as stored is inflated: a caller
        // that names an encoding reads the bytes as they come.
        const auto format = StreamInflater::ForEncoding(Find(req.headers, QStringLiteral("Content-Encoding")));
        if (!req.file && format && RequestHeader(QStringLiteral("Accept-Encoding")).isEmpty())
            req.inflater = std::make_unique<StreamInflater>(*format);
    }
    QByteArray fresh;
    if (req.inflater) {
        const qsizetype before = req.content.size();
        const StreamInflater::Result result = req.inflater->Feed(data, req.content, maxBodyBytes_);
        if (result == StreamInflater::Result::TooLarge) {
            req.failure = std::make_pair(tooLarge, kErrorBodyTooLarge);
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
            req.failure = std::make_pair(
                QStringLiteral("Could not write the file %1: %2").arg(req.filePath, req.file->errorString()),
                kErrorFileNotWritten);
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

void HTTPSocketTVL::WatchSocket(int fd, int what)
{
    if (what == CURL_POLL_REMOVE) {
        const auto pair = notifiers_.take(fd);
        // A notifier may be the one whose signal runs this turn.
        for (QSocketNotifier* n : {pair.first, pair.second}) {
            if (n) {
                n->setEnabled(false);
                n->deleteLater();
            }
        }
        return;
    }
    auto& [reader, writer] = notifiers_[fd];
    const bool read = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
    const bool write = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
    if (read && !reader) {
        reader = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(reader, &QSocketNotifier::activated, this, [this, fd] { Drive(fd, CURL_CSELECT_IN); });
    }
    if (write && !writer) {
        writer = new QSocketNotifier(fd, QSocketNotifier::Write, this);
        connect(writer, &QSocketNotifier::activated, this, [this, fd] { Drive(fd, CURL_CSELECT_OUT); });
    }
    if (reader)
        reader->setEnabled(read);
    if (writer)
        writer->setEnabled(write);
}

void HTTPSocketTVL::Drive(int fd, int mask)
{
    if (driving_)
        return;
    CURLM* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    driving_ = true;
    curl_multi_socket_action(multi, curl_socket_t(fd), mask, &running);
    driving_ = false;
    for (std::unique_ptr<Request>& ended : ended_)
        Release(std::move(ended));
    ended_.clear();

    std::optional<int> done;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg == CURLMSG_DONE && request_ && msg->easy_handle == request_->easy)
            done = int(msg->data.result);
    }
    if (request_)
        Deliver(done);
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
    const auto code = CURLcode(result);
    if (code != CURLE_OK) {
        const QString said = QString::fromUtf8(req.errorText[0] ? req.errorText : curl_easy_strerror(code));
        curl_off_t headerBytes = 0;
        curl_easy_getinfo(req.easy, CURLINFO_HEADER_SIZE, &headerBytes);
        if (!req.headersDone && headerBytes > kMaxHeaders) {
            Fail(QStringLiteral("The reply's headers are larger than %1 KB.").arg(kMaxHeaders / 1024),
                 QNetworkReply::ProtocolFailure);
        } else if (!req.headersDone && code == CURLE_OUT_OF_MEMORY) {
            Fail(QStringLiteral("A line of the reply's headers is longer than %1 KB.").arg(kMaxHeaderLine / 1024),
                 QNetworkReply::ProtocolFailure);
        } else if (req.headersDone && code == CURLE_RECV_ERROR && said.contains(QLatin1String("hexadecimal"))) {
            Fail(QStringLiteral("A chunk-size line of the reply is too long."), QNetworkReply::ProtocolFailure);
        } else {
            Fail(said, ErrorNumber(code));
        }
        return;
    }
    if (req.inflater && !req.inflater->Complete()) {
        Fail(QStringLiteral("The reply's compressed body was cut short."), QNetworkReply::ProtocolFailure);
        return;
    }
    // The last bytes of a file may still sit in its buffer: a disk that is full
    // now would otherwise leave a short file reported as complete.
    if (req.file && !req.file->flush()) {
        Fail(QStringLiteral("Could not write the file %1: %2").arg(req.filePath, req.file->errorString()),
             kErrorFileNotWritten);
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
