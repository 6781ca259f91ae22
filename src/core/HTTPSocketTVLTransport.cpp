// The transport of HTTPSocketTVL: libcurl's multi interface driven from this
// thread's event loop, a QSocketNotifier for each socket it watches and one
// timer for its own time-outs, so no thread of its own is needed and every
// signal arrives on the connection's thread. What a request does with what
// arrives (redirects, caps, time rules, signals) is in HTTPSocketTVL.cpp.
#include "core/HTTPSocketTVL.h"

#include "core/HTTPSocketTVLRequest.h"

#include <QHostAddress>
#include <QNetworkReply>
#include <QSocketNotifier>
#include <QTimer>

namespace {

// libcurl's own bounds, which it holds itself (named here for the messages).
constexpr qint64 kMaxHeaderLine = 100 * 1024;
constexpr qint64 kMaxHeaders = 300 * 1024;
// The longest libcurl may run inside one turn without handing a request
// anything. Some replies it reads inside one call for as long as they come (a
// proxy's answer to CONNECT, whose body it skips byte by byte), which would
// hold this thread, its windows and its timers; it calls the progress
// callback all along, which ends the request past this. A turn of a fast
// download spends well under a millisecond between two pieces of the body.
constexpr qint64 kLongestStretchMs = 1000;

// The restart of the stretch as a callback returns: the callback's own time
// (a file written, a handler asked) is not the transport's.
struct StretchRestart {
    QElapsedTimer& stretch;
    ~StretchRestart() { stretch.start(); }
};

// An address needs no look-up; one of IPv6 may stand in brackets.
bool IsAddress(QByteArray host)
{
    if (host.startsWith('[') && host.endsWith(']'))
        host = host.mid(1, host.size() - 2);
    return !QHostAddress(QString::fromLatin1(host)).isNull();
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
        const StretchRestart restart {req.stretch};
        if (req.headersDone) {
            // Trailers of a chunked body: libcurl keeps every line and
            // counts none against its bound of the headers.
            req.trailerBytes += qint64(length);
            if (req.trailerBytes > kMaxHeaders) {
                req.failure = std::make_pair(
                    QStringLiteral("The reply's trailers are larger than %1 KB.").arg(kMaxHeaders / 1024),
                    int(QNetworkReply::ProtocolFailure));
                return 0;
            }
            return length;
        }
        QByteArrayView line(buffer, qsizetype(length));
        if (req.statusLineNext) {
            // A new reply: an interim one (1xx) is read and forgotten. Its
            // status is the one libcurl has just read from this line, so
            // that a status line spaced oddly means the same to both.
            req.statusLineNext = false;
            long code = 0;
            curl_easy_getinfo(req.easy, CURLINFO_RESPONSE_CODE, &code);
            req.status = int(code);
            req.headers.clear();
            return length;
        }
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty()) {
            if (req.status < 200) {
                req.statusLineNext = true;
                return length;
            }
            // The length libcurl reads the body by, not one of ours.
            curl_off_t bodyLength = -1;
            curl_easy_getinfo(req.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &bodyLength);
            req.total = qMax<curl_off_t>(0, bodyLength);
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
        const StretchRestart restart {req.stretch};
        return req.owner->OnBody(req, buffer, qsizetype(length)) ? length : 0;
    }

    static int Progress(void* user, curl_off_t, curl_off_t, curl_off_t upTotal, curl_off_t upNow)
    {
        auto& req = *static_cast<Request*>(user);
        if (req.Over())
            return 1;
        if (req.stretch.isValid() && req.stretch.elapsed() > kLongestStretchMs) {
            // The proxy's answer is read before any of the server's.
            req.failure = std::make_pair(req.viaProxy && req.status == 0
                                             ? QStringLiteral("The proxy's answer to the tunnel request does not end.")
                                             : QStringLiteral("The server's reply does not end."),
                                         int(QNetworkReply::ProtocolFailure));
            return 1;
        }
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

void HTTPSocketTVL::DropTransfer(Request& req)
{
    req.lookup.reset();
    if (req.easy) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), req.easy);
        curl_easy_cleanup(req.easy);
        req.easy = nullptr;
    }
    curl_slist_free_all(req.headerList);
    req.headerList = nullptr;
    curl_slist_free_all(req.resolveList);
    req.resolveList = nullptr;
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

bool HTTPSocketTVL::StartHop()
{
    Request& req = *request_;
    DropTransfer(req);
    req.status = 0;
    req.statusLineNext = true;
    req.headers.clear();
    req.headersDone = false;
    req.trailerBytes = 0;
    req.then = Request::Then::Deliver;
    req.total = 0;
    req.content.clear();
    req.received = 0;
    req.uploaded = 0;
    req.inflateAs.reset();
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
    // Should libcurl ever look a name up itself, taking the transfer away
    // does not wait for its resolver.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, req.errorText);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &req);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlCallbacks::Header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &req);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlCallbacks::Body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &req);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &CurlCallbacks::Progress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &req);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    req.viaProxy = false;
    req.lookupHost = req.url.host(QUrl::EncodeUnicode).toLatin1();
    req.lookupPort = req.url.port(443);
    if (const std::optional<Proxy>& proxy = req.proxy) {
        // HTTPS goes through the proxy as a CONNECT tunnel: the server's
        // certificate is still checked end to end.
        // The proxy's URL is made here, so that nothing written in the
        // preference picks another scheme or port: libcurl would take a
        // scheme or port in it over the options below. An IPv6 address
        // stands in brackets there (its zone's "%" encoded).
        // The name libcurl connects to is the proxy's; it asks the proxy for the server.
        req.viaProxy = true;
        req.lookupHost = IsAddress(proxy->host.toLatin1()) ? proxy->host.toLatin1() : QUrl::toAce(proxy->host);
        req.lookupPort = proxy->port;
        // A name in its ASCII form, the one looked up: libcurl would convert
        // one of other letters by the locale's character set, or refuse it
        // in the C locale, and then miss the address handed to it.
        QByteArray host = req.lookupHost;
        if (QHostAddress(proxy->host).protocol() == QAbstractSocket::IPv6Protocol)
            host = '[' + QByteArray(host).replace('%', "%25") + ']';
        const QByteArray proxyUrl = "http://" + host;
        curl_easy_setopt(easy, CURLOPT_PROXY, proxyUrl.constData());
        curl_easy_setopt(easy, CURLOPT_PROXYPORT, long(proxy->port));
        curl_easy_setopt(easy, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
        curl_easy_setopt(easy, CURLOPT_HTTPPROXYTUNNEL, 1L);
        curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        // The environment's exceptions (no_proxy) would send some hosts
        // around the proxy the player chose: none apply.
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "");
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

    // The name is looked up here, not by libcurl: taking a transfer away
    // waits for libcurl's own look-up, for as long as a DNS server that
    // never answers keeps the C library's resolver.
    if (IsAddress(req.lookupHost)) {
        AddTransfer();
        return true;
    }
    QString refusal;
    req.lookup = HostLookup::Start(req.lookupHost, this, [this] { OnLookedUp(); }, &refusal);
    if (!req.lookup) {
        Fail(QStringLiteral("The name look-up of %1 could not start: %2")
                 .arg(Request::Shown(QString::fromLatin1(req.lookupHost)), refusal),
             req.NotFoundError());
        return false;
    }
    return true;
}

void HTTPSocketTVL::OnLookedUp()
{
    if (!request_ || !request_->lookup)
        return;
    Request& req = *request_;
    const QList<QByteArray> addresses = req.lookup->Addresses();
    const QString failure = req.lookup->Failure();
    req.lookup.reset();
    if (addresses.isEmpty()) {
        Fail(QStringLiteral("Could not resolve %1: %2 (%3)")
                 .arg(req.viaProxy ? QStringLiteral("proxy") : QStringLiteral("host"),
                      Request::Shown(QString::fromLatin1(req.lookupHost)), failure),
             req.NotFoundError());
        return;
    }
    // libcurl finds the name in its cache under the name and port it connects to.
    const QByteArray entry = req.lookupHost + ':' + QByteArray::number(req.lookupPort) + ':' + addresses.join(',');
    req.resolveList = curl_slist_append(nullptr, entry.constData());
    curl_easy_setopt(req.easy, CURLOPT_RESOLVE, req.resolveList);
    AddTransfer();
}

void HTTPSocketTVL::AddTransfer()
{
    // The transport starts from the event loop, after Get or Post has returned.
    curl_multi_add_handle(static_cast<CURLM*>(multi_), request_->easy);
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
    if (request_)
        request_->stretch.start();
    curl_multi_socket_action(multi, curl_socket_t(fd), mask, &running);
    if (request_)
        request_->stretch.invalidate();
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

std::optional<std::pair<QString, int>> HTTPSocketTVL::Request::TransportFailure(int result) const
{
    const auto code = CURLcode(result);
    if (code == CURLE_OK)
        return std::nullopt;
    const QString said = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code));
    curl_off_t headerBytes = 0;
    curl_easy_getinfo(easy, CURLINFO_HEADER_SIZE, &headerBytes);
    if (!headersDone && headerBytes > kMaxHeaders) {
        return std::make_pair(QStringLiteral("The reply's headers are larger than %1 KB.").arg(kMaxHeaders / 1024),
                              int(QNetworkReply::ProtocolFailure));
    }
    if (!headersDone && code == CURLE_OUT_OF_MEMORY) {
        return std::make_pair(
            QStringLiteral("A line of the reply's headers is longer than %1 KB.").arg(kMaxHeaderLine / 1024),
            int(QNetworkReply::ProtocolFailure));
    }
    if (headersDone && code == CURLE_RECV_ERROR && said.contains(QLatin1String("hexadecimal"))) {
        return std::make_pair(QStringLiteral("A chunk-size line of the reply is too long."),
                              int(QNetworkReply::ProtocolFailure));
    }
    return std::make_pair(said, ErrorNumber(code));
}

int HTTPSocketTVL::Request::NotFoundError() const
{
    return viaProxy ? QNetworkReply::ProxyNotFoundError : QNetworkReply::HostNotFoundError;
}

bool HTTPSocketTVL::Request::TransportReadsAlike(const QUrl& address)
{
    CURLU* parsed = curl_url();
    const QByteArray encoded = address.toEncoded();
    char* host = nullptr;
    char* port = nullptr;
    const bool read = curl_url_set(parsed, CURLUPART_URL, encoded.constData(), 0) == CURLUE_OK
        && curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK
        && curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK;
    QString curlHost = read ? QString::fromUtf8(host) : QString();
    if (curlHost.startsWith(u'[') && curlHost.endsWith(u']'))
        curlHost = curlHost.mid(1, curlHost.size() - 2);
    const bool alike = read && !address.host().isEmpty()
        && curlHost.compare(address.host(QUrl::FullyEncoded), Qt::CaseInsensitive) == 0
        && QByteArray(port).toInt() == address.port(443);
    curl_free(host);
    curl_free(port);
    curl_url_cleanup(parsed);
    return alike;
}
