#include "core/HTTPSocketTVL.h"

#include "core/CorePreferences.h"
#include "core/HostLookup.h"
#include "platform/MemoryInfo.h"
#include "support/ConnectProxy.h"
#include "support/HostsFile.h"
#include "support/PrivateConfigFolder.h"
#include "support/QStringPrinter.h"
#include "support/SilentResolver.h"
#include "support/TlsFixtureServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <functional>
#include <sys/resource.h>

using namespace std::chrono_literals;

namespace {

class HTTPSocketTVLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Start()) << server.ErrorString().toStdString();
    }

    // Waits for the connection's outcome: a reply or an error.
    bool WaitForOutcome(int ms = 5000)
    {
        QSignalSpy* spies[] = {&content, &file, &error};
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            for (QSignalSpy* s : spies) {
                if (!s->isEmpty())
                    return true;
            }
            content.wait(20);
        }
        return false;
    }

    TlsFixtureServer server;
    HTTPSocketTVL socket;
    QSignalSpy headers {&socket, &HTTPSocketTVL::HeadersReceived};
    QSignalSpy content {&socket, &HTTPSocketTVL::ContentReceived};
    QSignalSpy file {&socket, &HTTPSocketTVL::FileReceived};
    QSignalSpy error {&socket, &HTTPSocketTVL::Error};
};

TEST(HTTPSocketTVLEnsureHTTPS, SchemesAreUpgradedOrRefusedWithoutTouchingTheRest)
{
    struct Case {
        const char* in;
        const char* out; // "" = refused
    } cases[] = {
        {"http://example.org/a?b=1", "https://example.org/a?b=1"},
        {"HTTP://example.org/", "https://example.org/"},
        {"https://example.org/x", "https://example.org/x"},
        // A query value that itself holds an address is left as it is.
        {"http://example.org/r?next=http://other.org/", "https://example.org/r?next=http://other.org/"},
        {"http://example.org/a b?q=x y", "https://example.org/a%20b?q=x%20y"},
        {"file:///etc/passwd", ""},
        {"data:text/plain,hello", ""},
        {"qrc:/x", ""},
        {"ftp://example.org/", ""},
        {"example.org/no-scheme", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HTTPSocketTVL::EnsureHTTPS(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(HTTPSocketTVLForm, KeysAndValuesArePercentEncodedInOrder)
{
    const HTTPSocketTVL::FormFields fields {{"name", "Ann Lee"}, {"a=b&c", "x&y=z"}, {"msg", "caf\u00e9 100%"}};
    EXPECT_EQ(HTTPSocketTVL::EncodeFormData(fields), "name=Ann%20Lee&a%3Db%26c=x%26y%3Dz&msg=caf%C3%A9%20100%25");
    EXPECT_EQ(HTTPSocketTVL::EncodeFormData({}), "");
}

TEST_F(HTTPSocketTVLTest, GetDeliversBodyAsUtf8WithStatusAndIsBusyUntilThen)
{
    TlsFixtureServer::Reply reply;
    reply.body = "caf\xe9"; // Windows-1252, as some servers still send
    server.Route("/feed", reply);

    socket.Get(server.Url("/feed?v=3.3"));
    EXPECT_TRUE(socket.LikelyBusy());
    ASSERT_TRUE(WaitForOutcome());
    ASSERT_EQ(error.size(), 0) << error.first().first().toString().toStdString();
    ASSERT_EQ(content.size(), 1);
    EXPECT_EQ(content.first().at(1).toLongLong(), 200);
    EXPECT_EQ(content.first().at(2).toString(), QString::fromUtf8("caf\u00e9"));
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers.first().at(1).toLongLong(), 200);
    EXPECT_FALSE(socket.LikelyBusy());
    EXPECT_EQ(socket.ResponseHeader("content-type"), "text/plain; charset=utf-8");
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_EQ(server.Requests().first().method, "GET");
    EXPECT_EQ(server.Requests().first().query, "v=3.3");
}

TEST_F(HTTPSocketTVLTest, ErrorStatusesArriveAsRepliesWithTheirRealStatus)
{
    for (int status : {404, 500, 503}) {
        TlsFixtureServer::Reply reply;
        reply.status = status;
        reply.body = "failure page";
        server.Route("/s", reply);
        content.clear();
        error.clear();
        socket.Get(server.Url("/s"));
        ASSERT_TRUE(WaitForOutcome());
        EXPECT_EQ(error.size(), 0) << status;
        ASSERT_EQ(content.size(), 1) << status;
        EXPECT_EQ(content.first().at(1).toLongLong(), status);
        EXPECT_EQ(content.first().at(2).toString(), "failure page");
    }
}

TEST_F(HTTPSocketTVLTest, FormPostSendsEncodedBodyAndContentType)
{
    server.Route("/postback/bugreporter.php", TlsFixtureServer::Reply {200, "OK", {}, {}, 0ms});
    socket.SetFormData(HTTPSocketTVL::FormFields {{"email", "a+b@example.org"}, {"text", "line 1\nline 2 & more"}});
    socket.Post(server.Url("/postback/bugreporter.php"));
    ASSERT_TRUE(WaitForOutcome());
    ASSERT_EQ(content.size(), 1);
    ASSERT_EQ(server.Requests().size(), 1);
    const TlsFixtureServer::Received& got = server.Requests().first();
    EXPECT_EQ(got.method, "POST");
    EXPECT_EQ(got.Header("Content-Type"), "application/x-www-form-urlencoded");
    const QUrlQuery form = got.Form();
    EXPECT_EQ(form.queryItemValue("email", QUrl::FullyDecoded), "a+b@example.org");
    EXPECT_EQ(form.queryItemValue("text", QUrl::FullyDecoded), "line 1\nline 2 & more");
}

TEST_F(HTTPSocketTVLTest, RefusedSchemeIsAnErrorAndNothingIsSent)
{
    socket.Get("file:///etc/passwd");
    ASSERT_EQ(error.size(), 1);
    EXPECT_FALSE(socket.LikelyBusy());
    EXPECT_EQ(content.size(), 0);
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(HTTPSocketTVLTest, RedirectsAreFollowedOverHttpsOnly)
{
    server.Redirect("/old", "/new", 301);
    server.Route("/new", TlsFixtureServer::Reply {200, "moved here", {}, {}, 0ms});
    socket.Get(server.Url("/old"));
    ASSERT_TRUE(WaitForOutcome());
    ASSERT_EQ(content.size(), 1);
    EXPECT_EQ(content.first().at(2).toString(), "moved here");
    EXPECT_EQ(headers.size(), 1); // only the final reply's

    // After a POST, 303 continues as a GET without the body.
    content.clear();
    server.Redirect("/submit", "/done", 303);
    server.Route("/done", TlsFixtureServer::Reply {200, "thanks", {}, {}, 0ms});
    socket.SetFormData(HTTPSocketTVL::FormFields {{"a", "1"}});
    socket.Post(server.Url("/submit"));
    ASSERT_TRUE(WaitForOutcome());
    ASSERT_EQ(server.RequestsTo("/done").size(), 1);
    EXPECT_EQ(server.RequestsTo("/done").first().method, "GET");
    EXPECT_TRUE(server.RequestsTo("/done").first().body.isEmpty());
    EXPECT_EQ(server.RequestsTo("/submit").first().body, "a=1");

    content.clear();
    server.Redirect("/down", "http://127.0.0.1:" + QString::number(server.Port()) + "/new");
    socket.Get(server.Url("/down"));
    ASSERT_TRUE(WaitForOutcome());
    EXPECT_EQ(content.size(), 0);
    EXPECT_EQ(error.size(), 1);
}

// A Location that cannot be read as an address is refused in words that say
// so and show what the server gave, cut, where QUrl would show nothing.
TEST_F(HTTPSocketTVLTest, ARedirectToAnAddressThatCannotBeReadIsRefusedShowingIt)
{
    for (const QString& location : {"https://" + QString(60000, u'b') + "/x", QStringLiteral("https://[::1/x")}) {
        SCOPED_TRACE(location.left(40).toStdString());
        error.clear();
        server.Redirect("/odd", location);
        socket.Get(server.Url("/odd"));
        ASSERT_TRUE(WaitForOutcome());
        ASSERT_EQ(error.size(), 1);
        const QString said = error.first().first().toString();
        EXPECT_EQ(said.toStdString(), ("A redirect to an address that cannot be read was refused: "
                                       + (location.size() > 200 ? location.left(199) + u'\u2026' : location))
                                          .toStdString());
        EXPECT_EQ(content.size(), 0);
    }
}

TEST_F(HTTPSocketTVLTest, RedirectLoopStopsAfterFiveHops)
{
    server.Redirect("/loop", "/loop");
    socket.Get(server.Url("/loop"));
    ASSERT_TRUE(WaitForOutcome());
    EXPECT_EQ(error.size(), 1);
    EXPECT_EQ(content.size(), 0);
    EXPECT_EQ(server.RequestsTo("/loop").size(), 6); // the first request and five hops
    EXPECT_FALSE(socket.LikelyBusy());
}

TEST_F(HTTPSocketTVLTest, WithRedirectsOffA3xxArrivesAsItIs)
{
    server.Redirect("/download", "https://mirror.example.org/file.zip", 302);
    socket.SetFollowRedirects(false);
    socket.Get(server.Url("/download"));
    ASSERT_TRUE(WaitForOutcome());
    ASSERT_EQ(content.size(), 1);
    EXPECT_EQ(content.first().at(1).toLongLong(), 302);
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers.first().at(1).toLongLong(), 302);
    EXPECT_EQ(socket.ResponseHeader("Location"), "https://mirror.example.org/file.zip");
    EXPECT_EQ(server.Requests().size(), 1);
}

TEST_F(HTTPSocketTVLTest, SilentServerTimesOut)
{
    TlsFixtureServer::Reply slow;
    slow.delay = 5s;
    server.Route("/slow", slow);
    socket.SetTimeout(300ms);
    socket.Get(server.Url("/slow"));
    ASSERT_TRUE(WaitForOutcome(3000));
    ASSERT_EQ(error.size(), 1);
    EXPECT_TRUE(error.first().first().toString().contains("timed out"));
    EXPECT_EQ(content.size(), 0);
    EXPECT_FALSE(socket.LikelyBusy());

    // A download that times out leaves no partial file behind.
    QTemporaryDir dir;
    error.clear();
    socket.Get(server.Url("/slow"), dir.filePath("partial.zip"));
    ASSERT_TRUE(WaitForOutcome(3000));
    EXPECT_EQ(error.size(), 1);
    EXPECT_EQ(file.size(), 0);
    EXPECT_FALSE(QFile::exists(dir.filePath("partial.zip")));
}

TEST_F(HTTPSocketTVLTest, GetIntoFileWritesTheBody)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("update.zip");
    QByteArray body(200000, 'z');
    server.Route("/update.zip", TlsFixtureServer::Reply {200, body, "application/zip", {}, 0ms});
    socket.Get(server.Url("/update.zip"), path);
    ASSERT_TRUE(WaitForOutcome());
    ASSERT_EQ(file.size(), 1);
    EXPECT_EQ(file.first().at(1).toLongLong(), 200);
    EXPECT_EQ(file.first().at(2).toString(), path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), body);
}

// A file gets the body as the server sends it, and the request asks for it
// unencoded; a reply read into memory is still inflated for its reader.
TEST_F(HTTPSocketTVLTest, AFileHoldsTheBodyAsSentWhateverItsEncoding)
{
    const QByteArray text = QByteArray("What's new in version 3.4\n").repeated(4000);
    const QByteArray sent = TlsFixtureServer::Gzip(text);
    ASSERT_LT(sent.size(), text.size() / 10);
    server.Route("/update.tar.gz", TlsFixtureServer::Reply {200, sent, "application/gzip",
                                                            {{"Content-Encoding", "gzip"}}, 0ms});
    QTemporaryDir dir;
    const QString path = dir.filePath("update.tar.gz");
    socket.Get(server.Url("/update.tar.gz"), path);
    ASSERT_TRUE(WaitForOutcome());
    ASSERT_EQ(error.size(), 0) << error.first().first().toString().toStdString();
    ASSERT_EQ(file.size(), 1);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == sent) << "written as it came, not inflated";
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_EQ(server.Requests().first().Header("Accept-Encoding").toStdString(), "identity");

    file.clear();
    socket.Get(server.Url("/update.tar.gz"));
    ASSERT_TRUE(WaitForOutcome());
    ASSERT_EQ(content.size(), 1);
    EXPECT_TRUE(content.first().at(2).toString().toUtf8() == text);
}

constexpr qint64 kMiB = 1024 * 1024;
// What an endless fixture body may send at most. A client that leaves it
// lets through what the buffers on the way hold, a few MiB; one that reads it
// takes it all.
constexpr qint64 kEndless = 256 * kMiB;
constexpr qint64 kBuffersOnTheWay = 32 * kMiB;

// A redirect that will be followed is left at its headers: whatever its own
// body, endless or compressed, the request goes on to the target at once.
TEST_F(HTTPSocketTVLTest, ARedirectIsFollowedAtItsHeadersWithoutReadingItsBody)
{
    server.Route("/target", TlsFixtureServer::Reply {200, "arrived", {}, {}, 0ms});
    QTemporaryDir dir;
    const struct {
        const char* name;
        std::function<QByteArray(qint64)> body;
        QByteArray encoding;
        bool intoFile;
    } cases[] = {
        {"plain, into memory", TlsFixtureServer::RandomPieces(), {}, false},
        {"gzip, into memory", TlsFixtureServer::GzipRandomPieces(), "gzip", false},
        {"plain, into a file", TlsFixtureServer::RandomPieces(), {}, true},
        {"gzip, into a file", TlsFixtureServer::GzipRandomPieces(), "gzip", true},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QStringLiteral("/moved%1").arg(++row);
        TlsFixtureServer::EndlessReply moved;
        moved.status = 302;
        moved.piece = c.body;
        moved.maxBytes = kEndless;
        moved.headers << qMakePair(QByteArray("Location"), QByteArray("/target"));
        if (!c.encoding.isEmpty())
            moved.headers << qMakePair(QByteArray("Content-Encoding"), c.encoding);
        server.RouteEndless(path, moved);
        content.clear();
        file.clear();
        error.clear();
        const QString target = dir.filePath(QStringLiteral("update%1.zip").arg(row));
        if (c.intoFile)
            socket.Get(server.Url(path), target);
        else
            socket.Get(server.Url(path));
        ASSERT_TRUE(WaitForOutcome(60000));
        ASSERT_EQ(error.size(), 0) << error.first().first().toString().toStdString();
        if (c.intoFile) {
            ASSERT_EQ(file.size(), 1);
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), "arrived");
        } else {
            ASSERT_EQ(content.size(), 1);
            EXPECT_EQ(content.first().at(2).toString(), "arrived");
        }
        EXPECT_LT(server.BodyBytesSentTo(path), kBuffersOnTheWay) << "the redirect's own body was read";
    }
}

// A compressed body read into memory counts against the cap as it is
// inflated: a gzip bomb or an endless compressed body ends with the cap's
// error long before the server could send it all. So does a 3xx that a
// connection takes as it is.
TEST_F(HTTPSocketTVLTest, ACompressedBodyInMemoryEndsAtTheCap)
{
    const struct {
        const char* name;
        std::function<QByteArray(qint64)> body;
        int status;
    } cases[] = {
        {"gzip bomb", TlsFixtureServer::GzipZeroPieces(), 200},
        {"endless gzip", TlsFixtureServer::GzipRandomPieces(), 200},
        {"a 3xx not followed", TlsFixtureServer::GzipRandomPieces(), 302},
    };
    socket.SetMaxBodyBytes(4 * kMiB);
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QStringLiteral("/feed%1").arg(++row);
        TlsFixtureServer::EndlessReply reply;
        reply.status = c.status;
        reply.piece = c.body;
        reply.maxBytes = kEndless;
        reply.headers << qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip"));
        if (c.status != 200)
            reply.headers << qMakePair(QByteArray("Location"), QByteArray("/elsewhere"));
        server.RouteEndless(path, reply);
        content.clear();
        error.clear();
        socket.SetFollowRedirects(c.status == 200); // as the bug report's upload
        socket.Get(server.Url(path));
        ASSERT_TRUE(WaitForOutcome(60000));
        EXPECT_EQ(content.size(), 0);
        ASSERT_EQ(error.size(), 1);
        EXPECT_EQ(socket.ErrorCode(), HTTPSocketTVL::kErrorBodyTooLarge)
            << error.first().first().toString().toStdString();
        EXPECT_LT(server.BodyBytesSentTo(path), kBuffersOnTheWay);
    }
}

// Every hop asks for the body as stored, unless the caller named an encoding,
// which then goes with every hop.
TEST_F(HTTPSocketTVLTest, TheEncodingAskedForHoldsOnEveryHop)
{
    server.Redirect("/hop1", "/hop2");
    server.Redirect("/hop2", "/hop3", 307);
    server.Route("/hop3", TlsFixtureServer::Reply {200, "there", {}, {}, 0ms});
    QTemporaryDir dir;
    const struct {
        const char* name;
        QString named; // "" = none
        bool intoFile;
        QByteArray asked;
    } cases[] = {
        {"into memory", {}, false, "identity"},
        {"into a file", {}, true, "identity"},
        {"into memory, named by the caller", "gzip", false, "gzip"},
        {"into a file, named by the caller", "br, gzip", true, "br, gzip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.ClearRequests();
        content.clear();
        file.clear();
        socket.ClearRequestHeaders();
        if (!c.named.isEmpty())
            socket.SetRequestHeader(QStringLiteral("Accept-Encoding"), c.named);
        if (c.intoFile)
            socket.Get(server.Url("/hop1"), dir.filePath("hops.bin"));
        else
            socket.Get(server.Url("/hop1"));
        ASSERT_TRUE(WaitForOutcome());
        ASSERT_EQ(content.size() + file.size(), 1);
        const QList<TlsFixtureServer::Received> got = server.Requests();
        ASSERT_EQ(got.size(), 3);
        for (const TlsFixtureServer::Received& r : got)
            EXPECT_EQ(r.Header("Accept-Encoding").toStdString(), c.asked.toStdString()) << r.path.toStdString();
    }
}

TEST_F(HTTPSocketTVLTest, ABodyLargerThanTheLimitFailsAndLeavesNoFile)
{
    EXPECT_EQ(socket.MaxBodyBytes(), HTTPSocketTVL::kDefaultMaxBodyBytes) << "bounded unless told otherwise";
    TlsFixtureServer::StreamedReply endless;
    endless.chunks = {QByteArray(1000, 'x'), QByteArray(1000, 'y'), QByteArray(1000, 'z')};
    endless.chunkDelay = 1ms;
    endless.sendContentLength = false;
    server.RouteStreamed("/big", endless);
    QTemporaryDir dir;
    const struct {
        const char* name;
        qint64 limit;
        QString file;
        bool fails;
    } cases[] = {
        {"in memory, over the limit", 1500, {}, true},
        {"into a file, over the limit", 2999, dir.filePath("big.bin"), true},
        {"exactly the limit", 3000, {}, false},
        {"no limit", 0, dir.filePath("whole.bin"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        content.clear();
        file.clear();
        error.clear();
        socket.SetMaxBodyBytes(c.limit);
        if (c.file.isEmpty())
            socket.Get(server.Url("/big"));
        else
            socket.Get(server.Url("/big"), c.file);
        ASSERT_TRUE(WaitForOutcome());
        EXPECT_EQ(error.size(), c.fails ? 1 : 0);
        EXPECT_EQ(content.size() + file.size(), c.fails ? 0 : 1);
        if (c.fails) {
            EXPECT_TRUE(error.first().first().toString().contains(QString::number(c.limit)));
            EXPECT_FALSE(socket.LikelyBusy());
            if (!c.file.isEmpty()) {
                EXPECT_FALSE(QFile::exists(c.file)) << "a partial body is removed";
            }
        } else if (c.file.isEmpty()) {
            EXPECT_EQ(content.first().at(2).toString().size(), 3000);
        } else {
            EXPECT_EQ(QFileInfo(c.file).size(), 3000);
        }
    }
}

TEST_F(HTTPSocketTVLTest, AFileThatCannotBeWrittenWholeFailsAndIsRemoved)
{
    // A file size limit stands in for a full disk: the body fits the file's
    // buffer, so the failure shows only when the last bytes are written out.
    QTemporaryDir dir;
    const QString path = dir.filePath("short.bin");
    server.Route("/f", TlsFixtureServer::Reply {200, QByteArray(100, 'q'), "application/zip", {}, 0ms});
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit tiny = old;
    tiny.rlim_cur = 50;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    socket.Get(server.Url("/f"), path);
    const bool ended = WaitForOutcome();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_TRUE(ended);
    EXPECT_EQ(file.size(), 0) << "a short file is not reported as received";
    ASSERT_EQ(error.size(), 1);
    EXPECT_TRUE(error.first().first().toString().startsWith("Could not write the file"));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(HTTPSocketTVLTest, AfterCloseNothingMoreIsEmitted)
{
    TlsFixtureServer::Reply slow;
    slow.delay = 200ms;
    slow.body = "late";
    server.Route("/late", slow);
    socket.Get(server.Url("/late"));
    socket.CloseTVL();
    EXPECT_TRUE(socket.WillBeDestroyed());
    EXPECT_FALSE(socket.LikelyBusy());
    EXPECT_FALSE(WaitForOutcome(600));
    socket.Get(server.Url("/late")); // a closed connection stays closed
    EXPECT_FALSE(WaitForOutcome(300));
    EXPECT_EQ(headers.size(), 0);
}

TEST_F(HTTPSocketTVLTest, HeadersHandlerThatClosesOrDeletesTheConnectionEndsTheDelivery)
{
    server.Route("/h", TlsFixtureServer::Reply {200, "body", {}, {}, 0ms});
    for (const bool deleteIt : {false, true}) {
        auto* conn = new HTTPSocketTVL;
        QPointer<HTTPSocketTVL> alive(conn);
        int headersSeen = 0;
        int repliesSeen = 0;
        QObject::connect(conn, &HTTPSocketTVL::HeadersReceived, conn, [&, conn, deleteIt] {
            ++headersSeen;
            if (deleteIt)
                delete conn;
            else
                conn->CloseTVL();
        });
        QObject::connect(conn, &HTTPSocketTVL::ContentReceived, conn, [&] { ++repliesSeen; });
        QObject::connect(conn, &HTTPSocketTVL::Error, conn, [&] { ++repliesSeen; });
        conn->Get(server.Url("/h"));
        QElapsedTimer t;
        t.start();
        while (headersSeen == 0 && t.elapsed() < 5000)
            content.wait(10);
        content.wait(100); // room for a delivery that must not come
        EXPECT_EQ(headersSeen, 1) << deleteIt;
        EXPECT_EQ(repliesSeen, 0) << deleteIt;
        EXPECT_EQ(alive.isNull(), deleteIt);
        delete alive.data();
    }
}

// Certificates are checked as in the field: one for another host, one that
// signs itself and one that has expired are refused before anything is sent.
TEST_F(HTTPSocketTVLTest, CertificatesThatCannotBeTrustedAreRefused)
{
    server.Route("/x", TlsFixtureServer::Reply {});
    TlsFixtureServer selfSigned;
    ASSERT_TRUE(selfSigned.Start(TlsFixtureServer::Certificate::SelfSigned)) << selfSigned.ErrorString().toStdString();
    TlsFixtureServer expired;
    ASSERT_TRUE(expired.Start(TlsFixtureServer::Certificate::Expired)) << expired.ErrorString().toStdString();
    const struct {
        const char* name;
        QString url;
        const TlsFixtureServer& at;
    } cases[] = {
        // The test certificate names 127.0.0.1 only.
        {"for another host", QStringLiteral("https://localhost:%1/x").arg(server.Port()), server},
        {"signed by itself", selfSigned.Url("/x"), selfSigned},
        {"expired", expired.Url("/x"), expired},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        content.clear();
        error.clear();
        socket.Get(c.url);
        ASSERT_TRUE(WaitForOutcome());
        EXPECT_EQ(content.size(), 0);
        ASSERT_EQ(error.size(), 1);
        const QString said = error.first().first().toString();
        EXPECT_TRUE(said.contains("certificate", Qt::CaseInsensitive) || said.contains("SSL", Qt::CaseInsensitive))
            << said.toStdString();
        EXPECT_EQ(socket.ErrorCode(), QNetworkReply::SslHandshakeFailedError) << said.toStdString();
        EXPECT_TRUE(c.at.Requests().isEmpty());
    }
}

// A server whose reply's head never ends, or the trailers after its chunked
// body, is stopped by the bounds of the headers at once, long before the
// time-out, having sent little, into memory or into a file. A chunk
// extension is skipped as it comes, so it moves nothing and the time-out ends
// it, with the memory flat.
TEST_F(HTTPSocketTVLTest, AHeadOrTrailersThatNeverEndEndTheRequestAtOnce)
{
    const QByteArray ok = "HTTP/1.1 200 OK\r\n";
    const QByteArray chunked = ok + "Transfer-Encoding: chunked\r\n\r\n";
    const QByteArray body = chunked + "5\r\nhello\r\n0\r\n";
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("body.bin"));
    const struct {
        const char* name;
        QByteArray first;
        QByteArray again;
        std::chrono::milliseconds timeout;
        const char* said;
        bool intoFile = false;
    } cases[] = {
        {"one header line", ok + "X-Long: ", "a", 60s, "A line of the reply's headers is longer than 100 KB."},
        {"header lines", ok, "X-More: b\r\n", 60s, "The reply's headers are larger than 300 KB."},
        {"the status line", "HTTP/1.1 200 ", "O", 60s, "A line of the reply's headers is longer than 100 KB."},
        {"interim replies", {}, "HTTP/1.1 100 Continue\r\n\r\n", 60s, "The reply's headers are larger than 300 KB."},
        {"a chunk-size line", chunked, "0", 60s, "A chunk-size line of the reply is too long."},
        {"a chunk extension", chunked + "1;", "a", 400ms, "The request timed out."},
        {"trailers, into memory", body, "X-T: v\r\n", 60s, "The reply's trailers are larger than 300 KB."},
        {"trailers, into a file", body, "X-T: v\r\n", 60s, "The reply's trailers are larger than 300 KB.", true},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QStringLiteral("/head%1").arg(++row);
        TlsFixtureServer::EndlessReply head;
        head.rawHead = true;
        head.piece = TlsFixtureServer::HeadPieces(c.first.isEmpty() ? c.again : c.first, c.again);
        head.maxBytes = qint64(64) << 30; // the client ends it first
        server.RouteEndless(path, head);
        error.clear();
        content.clear();
        socket.SetTimeout(c.timeout);
        const qint64 heapBefore = MemoryInfo::Current().heapInUse;
        qint64 heapMost = heapBefore;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout,
                         [&] { heapMost = qMax(heapMost, MemoryInfo::Current().heapInUse); });
        sampler.start(10);
        QElapsedTimer clock;
        clock.start();
        if (c.intoFile)
            socket.Get(server.Url(path), target);
        else
            socket.Get(server.Url(path));
        ASSERT_TRUE(WaitForOutcome(20000));
        const qint64 took = clock.elapsed();
        sampler.stop();
        EXPECT_EQ(content.size() + file.size(), 0);
        EXPECT_FALSE(QFile::exists(target));
        ASSERT_EQ(error.size(), 1);
        EXPECT_EQ(error.first().first().toString().toStdString(), c.said);
        // At once, against a minute or more without the bound: a loaded
        // machine may take a few seconds.
        EXPECT_LT(took, 5000);
        EXPECT_FALSE(socket.LikelyBusy());
        if (c.timeout == 60s) {
            EXPECT_LT(server.BodyBytesSentTo(path), kMiB);
        } else {
            EXPECT_EQ(socket.ErrorCode(), HTTPSocketTVL::kErrorTimedOut);
            EXPECT_LT(heapMost - heapBefore, 4 * kMiB)
                << server.BodyBytesSentTo(path) << " bytes of extension were sent";
        }
    }
}

// The time rules beyond silence: a body slower than 1 KiB a second ends within
// one time-out of the last window, into memory or a file; a body into memory
// ends after five time-outs in all however fast it comes, while a download
// into a file may take as long as it needs.
TEST_F(HTTPSocketTVLTest, ABodyThatTricklesOrNeverEndsInMemoryTimesOut)
{
    TlsFixtureServer::StreamedReply trickle;
    // Each rule ends its body seconds before the body would end by itself,
    // so that a loaded machine has room and a rule that does not hold is
    // still told apart.
    trickle.chunks = QList<QByteArray>(120, "x");
    trickle.chunkDelay = 100ms; // never silent for the time-out, yet 10 bytes a second for 12 seconds
    server.RouteStreamed("/trickle", trickle);
    TlsFixtureServer::StreamedReply steady;
    steady.chunks = QList<QByteArray>(30, QByteArray(2048, 's'));
    steady.chunkDelay = 100ms; // 20 KiB a second for three seconds
    server.RouteStreamed("/steady", steady);
    TlsFixtureServer::StreamedReply longer = steady;
    longer.chunks = QList<QByteArray>(120, QByteArray(2048, 's')); // for 12 seconds
    server.RouteStreamed("/longer", longer);
    QTemporaryDir dir;
    const struct {
        const char* name;
        const char* path;
        bool intoFile;
        const char* said; // nullptr: the body arrives whole
        qint64 withinMs;
    } cases[] = {
        {"trickle into memory", "/trickle", false, "The request timed out: its reply came slower than 1 KiB a second.",
         7000},
        {"trickle into a file", "/trickle", true, "The request timed out: its reply came slower than 1 KiB a second.",
         7000},
        {"steady into memory", "/longer", false, "The request timed out: its reply took longer than 2.5 seconds in all.",
         7000},
        {"steady into a file", "/steady", true, nullptr, 6000},
    };
    socket.SetTimeout(500ms);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        content.clear();
        file.clear();
        error.clear();
        const QString target = dir.filePath(QStringLiteral("body.bin"));
        QElapsedTimer clock;
        clock.start();
        if (c.intoFile)
            socket.Get(server.Url(c.path), target);
        else
            socket.Get(server.Url(c.path));
        ASSERT_TRUE(WaitForOutcome(10000));
        EXPECT_LT(clock.elapsed(), c.withinMs);
        if (c.said) {
            ASSERT_EQ(error.size(), 1);
            EXPECT_EQ(error.first().first().toString().toStdString(), c.said);
            EXPECT_EQ(socket.ErrorCode(), HTTPSocketTVL::kErrorTimedOut);
            EXPECT_FALSE(QFile::exists(target));
        } else {
            ASSERT_EQ(error.size(), 0) << error.first().first().toString().toStdString();
            ASSERT_EQ(file.size(), 1);
            EXPECT_EQ(QFileInfo(target).size(), 30 * 2048);
        }
    }
}

// Interim replies move nothing: one that comes well within each time-out
// still lets the request end at its time.
TEST_F(HTTPSocketTVLTest, InterimRepliesWithinTheTimeOutEndTheRequestAtItsTime)
{
    TlsFixtureServer::StreamedReply interim;
    interim.rawHead = true;
    interim.chunks = QList<QByteArray>(40, "HTTP/1.1 100 Continue\r\n\r\n");
    interim.chunkDelay = 200ms; // for eight seconds
    interim.holdOpen = true;
    server.RouteStreamed("/continue", interim);
    socket.SetTimeout(1s);
    QElapsedTimer clock;
    clock.start();
    socket.Get(server.Url("/continue"));
    ASSERT_TRUE(WaitForOutcome(20000));
    const qint64 took = clock.elapsed();
    ASSERT_EQ(error.size(), 1);
    EXPECT_EQ(error.first().first().toString().toStdString(), "The request timed out.");
    EXPECT_GE(took, 900);
    EXPECT_LT(took, 4000) << "the time-out of a second";
}

// The minimum speed of a body at its boundary, the time-out scaled down and
// the rate as it is: a body at half of 1 KiB a second ends by that rule, one
// at twice it arrives whole.
TEST_F(HTTPSocketTVLTest, TheMinimumSpeedHoldsAtItsBoundary)
{
    const struct {
        const char* name;
        qsizetype bytesPerQuarterSecond;
        const char* said; // nullptr: the body arrives whole
    } cases[] = {
        {"half the minimum", 128, "The request timed out: its reply came slower than 1 KiB a second."},
        {"twice the minimum", 512, nullptr},
    };
    socket.SetTimeout(1s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TlsFixtureServer::StreamedReply body;
        body.chunks = QList<QByteArray>(12, QByteArray(c.bytesPerQuarterSecond, 'b'));
        body.chunkDelay = 250ms; // for three seconds
        server.RouteStreamed("/paced", body);
        content.clear();
        error.clear();
        socket.Get(server.Url("/paced"));
        ASSERT_TRUE(WaitForOutcome(20000));
        if (c.said) {
            ASSERT_EQ(error.size(), 1);
            EXPECT_EQ(error.first().first().toString().toStdString(), c.said);
        } else {
            ASSERT_EQ(error.size(), 0) << error.first().first().toString().toStdString();
            ASSERT_EQ(content.size(), 1);
            EXPECT_EQ(content.first().at(2).toString().size(), 12 * c.bytesPerQuarterSecond);
        }
    }
}

// What a body read into memory gives its reader never passes the cap, whether
// it is a few compressed bytes that inflate a thousandfold or plain bytes that
// arrive in many pieces.
TEST_F(HTTPSocketTVLTest, ABodyInMemoryNeverGrowsPastTheCap)
{
    const struct {
        const char* name;
        std::function<QByteArray(qint64)> body;
        QByteArray encoding;
        qint64 cap;
    } cases[] = {
        {"gzip bomb", TlsFixtureServer::GzipZeroPieces(), "gzip", 64 * 1024},
        {"plain, in many pieces", TlsFixtureServer::RandomPieces(), {}, 200 * 1000},
    };
    qint64 given = 0;
    qint64 lastReceived = 0;
    QObject::connect(&socket, &HTTPSocketTVL::ReceivingProgressed, &socket,
                     [&](qint64 received, qint64, const QByteArray& fresh) {
                         given += fresh.size();
                         lastReceived = received;
                     });
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QStringLiteral("/capped%1").arg(++row);
        TlsFixtureServer::EndlessReply reply;
        reply.piece = c.body;
        reply.maxBytes = 16 * kMiB;
        if (!c.encoding.isEmpty())
            reply.headers << qMakePair(QByteArray("Content-Encoding"), c.encoding);
        server.RouteEndless(path, reply);
        given = 0;
        lastReceived = 0;
        content.clear();
        error.clear();
        socket.SetMaxBodyBytes(c.cap);
        socket.Get(server.Url(path));
        ASSERT_TRUE(WaitForOutcome(30000));
        EXPECT_EQ(content.size(), 0);
        ASSERT_EQ(error.size(), 1);
        EXPECT_EQ(socket.ErrorCode(), HTTPSocketTVL::kErrorBodyTooLarge);
        EXPECT_LE(given, c.cap) << "bytes handed to the reader";
        EXPECT_LE(lastReceived, c.cap) << "bytes taken from the server";
    }
}

// A compressed body read into memory that cannot be read to its end is an
// error with its own words, never a short reply.
TEST_F(HTTPSocketTVLTest, ACompressedBodyThatCannotBeReadWholeIsAnError)
{
    const QByteArray text = QByteArray("<notice>Welcome</notice>\n").repeated(200);
    const QByteArray whole = TlsFixtureServer::Gzip(text);
    const struct {
        const char* name;
        QByteArray body;
        const char* said;
    } cases[] = {
        {"corrupt", QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10) + QByteArray(64, '\xff'),
         "The reply's compressed body could not be read."},
        {"cut short", whole.left(whole.size() / 2), "The reply's compressed body was cut short."},
        {"without its trailer", whole.chopped(8), "The reply's compressed body was cut short."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.Route("/notices", TlsFixtureServer::Reply {200, c.body, "text/xml", {{"Content-Encoding", "gzip"}}, 0ms});
        content.clear();
        error.clear();
        socket.Get(server.Url("/notices"));
        ASSERT_TRUE(WaitForOutcome());
        EXPECT_EQ(content.size(), 0);
        ASSERT_EQ(error.size(), 1);
        EXPECT_EQ(error.first().first().toString().toStdString(), c.said);
    }
}

// A server that goes away in the middle of a body it gave the length of: the
// request is an error, into memory or into a file (which is removed), never
// a short reply taken for the whole.
TEST_F(HTTPSocketTVLTest, ABodyCutShortByTheServerGoingAwayIsAnError)
{
    TlsFixtureServer::EndlessReply half;
    half.piece = [](qint64) { return QByteArray(500, 'h'); };
    half.maxBytes = 500; // then the server closes the connection
    half.headers << qMakePair(QByteArray("Content-Length"), QByteArray("1000"));
    server.RouteEndless("/half", half);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("body.bin"));
    for (const bool intoFile : {false, true}) {
        SCOPED_TRACE(intoFile ? "into a file" : "into memory");
        content.clear();
        file.clear();
        error.clear();
        if (intoFile)
            socket.Get(server.Url("/half"), target);
        else
            socket.Get(server.Url("/half"));
        ASSERT_TRUE(WaitForOutcome());
        EXPECT_EQ(content.size(), 0);
        EXPECT_EQ(file.size(), 0);
        EXPECT_EQ(error.size(), 1);
        EXPECT_FALSE(QFile::exists(target));
    }
}

// A reply means one thing to the connection and to its transport: the status
// is the one the transport read, however the status line is spaced, for an
// interim reply and the final one alike; what the two could read apart
// (two lengths, a redirect without a host) or what the transport would
// decode outside the connection's rules (a transfer coding, a content coding
// that is not inflated, two layers) ends the request at its headers.
TEST_F(HTTPSocketTVLTest, AReplyIsReadOneWayOrRefused)
{
    server.Route("/target", TlsFixtureServer::Reply {200, "arrived", {}, {}, 0ms});
    const QByteArray text = QByteArray("<feed>news</feed>\n").repeated(300);
    const QByteArray gzipped = TlsFixtureServer::Gzip(text);
    const QByteArray port = QByteArray::number(server.Port());
    const auto head = [](const QByteArray& lines) { return "HTTP/1.1 200 OK\r\n" + lines + "\r\n"; };
    const char* const twoLengths = "The reply gives its body two different lengths.";
    const char* const gzipTransfer = "The reply's transfer coding \"gzip\" cannot be read.";
    const struct {
        const char* name;
        QByteArray reply;
        bool intoFile;
        const char* said; // nullptr: the body arrives
        QByteArray body;
    } cases[] = {
        {"two spaces before 200", "HTTP/1.1  200 OK\r\nContent-Length: 5\r\n\r\nhello", false, nullptr, "hello"},
        {"two spaces before 302", "HTTP/1.1  302 Found\r\nLocation: /target\r\nContent-Length: 0\r\n\r\n", false,
         nullptr, "arrived"},
        {"an interim reply, then two spaces before 200",
         "HTTP/1.1 103 Early Hints\r\nLink: </a.css>\r\n\r\nHTTP/1.1  200 OK\r\nContent-Length: 5\r\n\r\nhello", false,
         nullptr, "hello"},
        {"two lengths", head("Content-Length: 3\r\nContent-Length: 5\r\n") + "hello", false, twoLengths, {}},
        {"two lengths in one header", head("Content-Length: 5, 3\r\n") + "hello", true, twoLengths, {}},
        {"the same length twice", head("Content-Length: 5\r\nContent-Length: 5\r\n") + "hello", false, nullptr,
         "hello"},
        {"the same length written two ways", head("Content-Length: +5\r\nContent-Length: 05\r\n") + "hello", false,
         nullptr, "hello"},
        {"a Location without a host",
         "HTTP/1.1 302 Found\r\nLocation: https:/127.0.0.1:" + port + "/target\r\nContent-Length: 0\r\n\r\n", false,
         "A redirect to an address without a host of its own was refused: https:/127.0.0.1:", {}},
        {"gzip as transfer coding, into memory", head("Transfer-Encoding: gzip\r\n") + gzipped, false, gzipTransfer, {}},
        {"gzip as transfer coding, into a file", head("Transfer-Encoding: gzip\r\n") + gzipped, true, gzipTransfer, {}},
        {"gzip as transfer coding cut short, into memory",
         head("Transfer-Encoding: gzip\r\n") + gzipped.left(gzipped.size() / 2), false, gzipTransfer, {}},
        {"gzip as transfer coding cut short, into a file",
         head("Transfer-Encoding: gzip\r\n") + gzipped.left(gzipped.size() / 2), true, gzipTransfer, {}},
        {"gzip before chunked", head("Transfer-Encoding: gzip, chunked\r\n") + "5\r\nhello\r\n0\r\n\r\n", false,
         gzipTransfer, {}},
        {"br into memory", head("Content-Encoding: br\r\nContent-Length: 6\r\n") + "\x0b\x02\x80hi\x03", false,
         "The reply's body is encoded as \"br\", which cannot be read.", {}},
        {"br into a file, kept as sent", head("Content-Encoding: br\r\nContent-Length: 6\r\n") + "\x0b\x02\x80hi\x03",
         true, nullptr, "\x0b\x02\x80hi\x03"},
        {"gzip, gzip into memory",
         head("Content-Encoding: gzip, gzip\r\n") + TlsFixtureServer::Gzip(gzipped), false,
         "The reply's body is encoded more than once (gzip, gzip), which cannot be read.", {}},
        {"two Content-Encoding headers into memory",
         head("Content-Encoding: gzip\r\nContent-Encoding: gzip\r\n") + TlsFixtureServer::Gzip(gzipped), false,
         "The reply's body is encoded more than once (gzip, gzip), which cannot be read.", {}},
        {"gzip into memory, inflated", head("Content-Encoding: gzip\r\n") + gzipped, false, nullptr, text},
    };
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("body.bin"));
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QStringLiteral("/reply%1").arg(++row);
        server.RouteRaw(path, c.reply);
        server.ClearRequests();
        headers.clear();
        content.clear();
        file.clear();
        error.clear();
        if (c.intoFile)
            socket.Get(server.Url(path), target);
        else
            socket.Get(server.Url(path));
        // Each row is judged to its end, whatever the row before found.
        [&] {
            ASSERT_TRUE(WaitForOutcome(10000));
            if (c.said) {
                ASSERT_EQ(error.size(), 1);
                EXPECT_TRUE(error.first().first().toString().startsWith(QString::fromUtf8(c.said)))
                    << error.first().first().toString().toStdString();
                EXPECT_EQ(headers.size(), 0);
                EXPECT_FALSE(QFile::exists(target));
                EXPECT_TRUE(server.RequestsTo("/target").isEmpty()) << "a hop went where the connection saw no host";
            } else {
                ASSERT_EQ(error.size(), 0) << error.first().first().toString().toStdString();
                ASSERT_EQ(headers.size(), 1);
                EXPECT_EQ(headers.first().at(1).toLongLong(), 200);
                if (c.intoFile) {
                    ASSERT_EQ(file.size(), 1);
                    QFile f(target);
                    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                    EXPECT_TRUE(f.readAll() == c.body);
                    f.remove();
                } else {
                    ASSERT_EQ(content.size(), 1);
                    EXPECT_EQ(content.first().at(1).toLongLong(), 200);
                    EXPECT_TRUE(content.first().at(2).toString().toUtf8() == c.body);
                }
            }
        }();
        socket.Disconnect();
    }
}

// Once Disconnect has returned, nothing of the request it ended reaches a
// signal, although its server goes on sending; the next request on the
// connection gets its own bytes only.
TEST_F(HTTPSocketTVLTest, AfterDisconnectTheOldRequestsBytesReachNoSignal)
{
    TlsFixtureServer::StreamedReply old;
    old.chunks = QList<QByteArray>(8, QByteArray(1000, 'o'));
    old.chunkDelay = 5ms;
    old.pauseAfter = 1;
    server.RouteStreamed("/old", old);
    server.Route("/new", TlsFixtureServer::Reply {200, QByteArray(3000, 'n'), {}, {}, 0ms});
    QSignalSpy receiving(&socket, &HTTPSocketTVL::ReceivingProgressed);
    socket.Get(server.Url("/old"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !receiving.isEmpty(); }, 5000));
    socket.Disconnect();
    receiving.clear();
    headers.clear();
    server.ResumeStreams();
    QTest::qWait(300); // the rest of the old body is on its way
    EXPECT_TRUE(receiving.isEmpty());
    EXPECT_TRUE(content.isEmpty() && error.isEmpty() && headers.isEmpty());

    socket.Get(server.Url("/new"));
    ASSERT_TRUE(WaitForOutcome());
    ASSERT_EQ(error.size(), 0) << error.first().first().toString().toStdString();
    ASSERT_EQ(content.size(), 1);
    EXPECT_EQ(content.first().at(0).toString().toStdString(), server.Url("/new").toStdString());
    EXPECT_TRUE(content.first().at(2).toString() == QString(3000, u'n'));
    EXPECT_EQ(headers.size(), 1);
    QByteArray given;
    for (const QList<QVariant>& signal : receiving)
        given += signal.at(2).toByteArray();
    EXPECT_TRUE(given == QByteArray(3000, 'n'));
}

// A name no hosts file holds, so that the resolver asks the DNS server.
const QString kLookedUpHost = QStringLiteral("updates.zorvath-test.example");

// A DNS server that never answers: ending a request during its name look-up
// returns at once, whichever way it is ended, and its time-out comes at its
// time, however long the C library's resolver goes on waiting.
TEST_F(HTTPSocketTVLTest, EndingARequestNeverWaitsForItsNameLookUp)
{
    SilentResolver dns(10, 1);
    if (!dns.ready())
        GTEST_SKIP() << dns.error.toStdString();
    const QString url = QStringLiteral("https://%1:%2/feed").arg(kLookedUpHost).arg(server.Port());
    const auto lookingUp = [&dns] {
        const int before = dns.Queries();
        return QTest::qWaitFor([&] { return dns.Queries() > before; }, 5000);
    };
    QElapsedTimer clock;

    socket.Get(url);
    ASSERT_TRUE(lookingUp());
    clock.start();
    socket.Disconnect();
    EXPECT_LT(clock.elapsed(), 500) << "Disconnect";

    auto deleted = std::make_unique<HTTPSocketTVL>();
    deleted->Get(url);
    ASSERT_TRUE(lookingUp());
    clock.restart();
    deleted.reset();
    EXPECT_LT(clock.elapsed(), 500) << "deleting the connection";

    socket.SetTimeout(1s);
    clock.restart();
    socket.Get(url);
    ASSERT_TRUE(WaitForOutcome(30000));
    const qint64 took = clock.elapsed();
    ASSERT_EQ(error.size(), 1);
    EXPECT_EQ(error.first().first().toString().toStdString(), "The request timed out.");
    EXPECT_LT(took, 2000) << "the time-out of a second";
    EXPECT_EQ(content.size(), 0);
}

// Look-ups left behind end on their own, and there are never more than a few:
// while that many still run, a request that needs one more ends at once with
// Error.
TEST_F(HTTPSocketTVLTest, LookUpsLeftBehindAreFew)
{
    SilentResolver dns(10, 1);
    if (!dns.ready())
        GTEST_SKIP() << dns.error.toStdString();
    const QString url = QStringLiteral("https://%1:%2/feed").arg(kLookedUpHost).arg(server.Port());
    for (int i = 0; i <= HostLookup::kMostRunning && error.isEmpty(); ++i) {
        socket.Get(url);
        socket.Disconnect();
    }
    ASSERT_EQ(error.size(), 1);
    EXPECT_EQ(error.first().first().toString(),
              QStringLiteral("The name look-up of %1 could not start: %2 earlier look-ups have not ended yet.")
                  .arg(kLookedUpHost)
                  .arg(HostLookup::kMostRunning));
    EXPECT_EQ(HostLookup::Running(), HostLookup::kMostRunning);
    EXPECT_FALSE(socket.LikelyBusy());
}

// A host name a redirect gave is cut in the message of its failed look-up,
// as its address is in the messages about the redirect: a name of tens of
// thousands of characters, which the resolver refuses at once, would make a
// box as wide as the screen.
TEST_F(HTTPSocketTVLTest, ALongNameARedirectGaveIsCutInItsLookUpsMessage)
{
    QString host;
    for (int i = 0; i < 900; ++i)
        host += QString(63, u'a') + u'.';
    host += QStringLiteral("example");
    server.Redirect("/far", "https://" + host + "/x");
    socket.Get(server.Url("/far"));
    ASSERT_TRUE(WaitForOutcome(20000));
    ASSERT_EQ(error.size(), 1);
    const QString said = error.first().first().toString();
    EXPECT_TRUE(said.startsWith("Could not resolve host: " + host.left(199) + u'\u2026')) << said.left(300).toStdString();
    EXPECT_LT(said.size(), 400);
}

// A connection that answers the server's challenge with a user and password.
class AnsweringSocket : public HTTPSocketTVL {
public:
    bool AuthenticationRequested(const QString& realm, QString& user, QString& password) override
    {
        realms << realm;
        user = "ann";
        password = "s3cret";
        return true;
    }
    QStringList realms;
};

// Credentials go out only when a subclass gives them; by default a 401 with
// its challenge arrives as it is.
TEST_F(HTTPSocketTVLTest, CredentialsAreSentOnlyWhenASubclassGivesThem)
{
    server.Route("/private", [](const TlsFixtureServer::Received& r) {
        if (r.Header("Authorization") == "Basic " + QByteArray("ann:s3cret").toBase64())
            return TlsFixtureServer::Reply {200, "welcome", {}, {}, 0ms};
        return TlsFixtureServer::Reply {401, "who are you", {}, {{"WWW-Authenticate", "Basic realm=\"Updates\""}}, 0ms};
    });
    socket.Get(server.Url("/private"));
    ASSERT_TRUE(WaitForOutcome());
    ASSERT_EQ(content.size(), 1);
    EXPECT_EQ(content.first().at(1).toLongLong(), 401);
    EXPECT_EQ(content.first().at(2).toString(), "who are you");
    EXPECT_EQ(server.RequestsTo("/private").size(), 1);

    AnsweringSocket answering;
    QSignalSpy answered(&answering, &HTTPSocketTVL::ContentReceived);
    QSignalSpy statuses(&answering, &HTTPSocketTVL::HeadersReceived);
    answering.Get(server.Url("/private"));
    ASSERT_TRUE(answered.wait(5000));
    EXPECT_EQ(answered.first().at(1).toLongLong(), 200);
    EXPECT_EQ(answered.first().at(2).toString(), "welcome");
    ASSERT_EQ(statuses.size(), 1) << "the 401 that was answered is nobody's business";
    EXPECT_EQ(answering.realms, QStringList {"Updates"});
    EXPECT_EQ(server.RequestsTo("/private").size(), 3);
}

// Credentials a server asked for go with a redirect within that server,
// never to another one it sends the request to.
TEST_F(HTTPSocketTVLTest, CredentialsFollowARedirectOnlyWithinTheirServer)
{
    using Reply = TlsFixtureServer::Reply;
    TlsFixtureServer other;
    ASSERT_TRUE(other.Start()) << other.ErrorString().toStdString();
    other.Route("/open", Reply {200, "elsewhere", {}, {}, 0ms});
    const QByteArray basic = "Basic " + QByteArray("ann:s3cret").toBase64();
    server.Route("/private", [&](const TlsFixtureServer::Received& r) {
        if (r.Header("Authorization") != basic)
            return Reply {401, "who are you", {}, {{"WWW-Authenticate", "Basic realm=\"Updates\""}}, 0ms};
        const QString to = r.query == "away" ? other.Url("/open") : QStringLiteral("/inside");
        return Reply {302, {}, {}, {{"Location", to.toUtf8()}}, 0ms};
    });
    server.Route("/inside", [&](const TlsFixtureServer::Received& r) {
        return r.Header("Authorization") == basic ? Reply {200, "inside", {}, {}, 0ms}
                                                  : Reply {403, "not without them", {}, {}, 0ms};
    });
    const struct {
        const char* query;
        const char* body;
    } cases[] = {{"within", "inside"}, {"away", "elsewhere"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        AnsweringSocket answering;
        QSignalSpy answered(&answering, &HTTPSocketTVL::ContentReceived);
        answering.Get(server.Url(QStringLiteral("/private?") + c.query));
        ASSERT_TRUE(answered.wait(5000));
        EXPECT_EQ(answered.first().at(1).toLongLong(), 200);
        EXPECT_EQ(answered.first().at(2).toString(), c.body);
    }
    ASSERT_EQ(other.Requests().size(), 1);
    EXPECT_EQ(other.Requests().first().Header("Authorization"), "");
}

TEST_F(HTTPSocketTVLTest, SynchronousGetReturnsTheBody)
{
    server.Route("/sync", TlsFixtureServer::Reply {200, "now", {}, {}, 0ms});
    EXPECT_EQ(socket.Get(server.Url("/sync"), 5), "now");
    EXPECT_EQ(socket.Get("file:///x", 5), "");
    EXPECT_EQ(error.size(), 1);
}

// A synchronous Get refused at once has had its Error before it returns; it
// waits for no request that the Error's handler starts on the connection,
// and touches nothing of a connection the handler deleted.
TEST_F(HTTPSocketTVLTest, SynchronousGetRefusedAtOnceWaitsForNothingElse)
{
    server.Route("/instead", TlsFixtureServer::Reply {200, "instead", {}, {}, 0ms});
    const QMetaObject::Connection retry =
        QObject::connect(&socket, &HTTPSocketTVL::Error, &socket, [&] { socket.Get(server.Url("/instead")); });
    EXPECT_EQ(socket.Get("ftp://example.org/feed", 5), "");
    QObject::disconnect(retry);
    ASSERT_TRUE(content.wait(5000)) << "the handler's own request reaches its receivers";
    EXPECT_EQ(content.first().at(2).toString(), "instead");

    auto* conn = new HTTPSocketTVL;
    QObject::connect(conn, &HTTPSocketTVL::Error, [conn] { delete conn; });
    EXPECT_EQ(conn->Get("ftp://example.org/feed", 5), "");
}

} // namespace

namespace {

// The connection's requests through the web proxy of the preferences.
class HTTPSocketTVLProxyTest : public HTTPSocketTVLTest {
protected:
    void SetUp() override
    {
        HTTPSocketTVLTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        CorePreferences::ResetForTests();
        CorePreferences::Load();
        ASSERT_TRUE(proxy.Start());
        server.Route("/x", TlsFixtureServer::Reply {});
    }
    void TearDown() override
    {
        CorePreferences::ResetForTests();
    }
    void SetProxy(bool enabled, const QString& address, const QVariant& port)
    {
        CorePreferences::SetPrefsValue(QStringLiteral("ProxyEnabled"), enabled);
        CorePreferences::SetPrefsValue(QStringLiteral("ProxyAddress"), address);
        CorePreferences::SetPrefsValue(QStringLiteral("ProxyPort"), port);
    }
    void GetOnce()
    {
        content.clear();
        error.clear();
        socket.Get(server.Url("/x"));
        ASSERT_TRUE(WaitForOutcome());
        ASSERT_EQ(error.size(), 0) << error.first().first().toString().toStdString();
        ASSERT_EQ(content.size(), 1);
        EXPECT_EQ(content.first().at(1).toLongLong(), 200);
    }

    PrivateConfigFolder dir;
    ConnectProxy proxy;
};

} // namespace

TEST_F(HTTPSocketTVLProxyTest, RequestsGoThroughTheProxyOnlyWhileItIsOnAndComplete)
{
    const QString tunnel = QStringLiteral("127.0.0.1:%1").arg(server.Port());
    SetProxy(true, QStringLiteral("127.0.0.1"), QString::number(proxy.Port()));
    GetOnce();
    EXPECT_EQ(proxy.Connects(), QStringList{tunnel});

    // Off, without a host, or with a port out of range: straight to the server.
    struct Case {
        bool enabled;
        QString address;
        QVariant port;
    };
    for (const Case& c : {Case{false, "127.0.0.1", QString::number(proxy.Port())},
                          Case{true, "", QString::number(proxy.Port())}, Case{true, "127.0.0.1", "0"},
                          Case{true, "127.0.0.1", "70000"}}) {
        SetProxy(c.enabled, c.address, c.port);
        GetOnce();
        EXPECT_EQ(proxy.Connects().size(), 1) << c.address.toStdString() << " " << c.port.toString().toStdString();
    }
}

// The address field takes an IPv6 address as people write it, bare, or in
// the brackets of a URL.
TEST_F(HTTPSocketTVLProxyTest, AProxyAtAnIPv6AddressIsReached)
{
    ConnectProxy v6;
    ASSERT_TRUE(v6.Start(QHostAddress(QHostAddress::LocalHostIPv6)));
    for (const char* address : {"::1", "[::1]", "0:0:0:0:0:0:0:1", "http://[::1]"}) {
        SCOPED_TRACE(address);
        SetProxy(true, QString::fromLatin1(address), QString::number(v6.Port()));
        GetOnce();
    }
    EXPECT_EQ(v6.Connects(), QStringList(4, QStringLiteral("127.0.0.1:%1").arg(server.Port())));
}

// A proxy named in letters other than ASCII is reached whatever the locale
// says: in the C locale, or one of another character set, the name libcurl
// would make of it differs from the one looked up, or it refuses the name.
TEST_F(HTTPSocketTVLProxyTest, AProxyWithANameOfOtherLettersIsReachedInAnyLocale)
{
    HostsFile hosts("127.0.0.1 xn--prxy-hra.zorvath-test.example");
    if (!hosts.ready())
        GTEST_SKIP() << hosts.error.toStdString();
    struct Locale {
        QByteArray was = std::setlocale(LC_CTYPE, nullptr);
        ~Locale() { std::setlocale(LC_CTYPE, was.constData()); }
    } restore;
    std::setlocale(LC_CTYPE, "C");
    for (const QString& address :
         {QStringLiteral("pr\u00f8xy.zorvath-test.example"), QStringLiteral("http://PR\u00d8XY.zorvath-test.example")}) {
        SCOPED_TRACE(address.toStdString());
        SetProxy(true, address, QString::number(proxy.Port()));
        GetOnce();
    }
    EXPECT_EQ(proxy.Connects(), QStringList(2, QStringLiteral("127.0.0.1:%1").arg(server.Port())));
}

TEST_F(HTTPSocketTVLProxyTest, CertificatesAreStillCheckedBehindTheProxy)
{
    SetProxy(true, QStringLiteral("127.0.0.1"), QString::number(proxy.Port()));
    // The test certificate names 127.0.0.1 only.
    socket.Get(QStringLiteral("https://localhost:%1/x").arg(server.Port()));
    ASSERT_TRUE(WaitForOutcome());
    EXPECT_EQ(proxy.Connects(), QStringList{QStringLiteral("localhost:%1").arg(server.Port())});
    EXPECT_EQ(content.size(), 0);
    ASSERT_EQ(error.size(), 1);
    EXPECT_TRUE(error.first().first().toString().contains("certificate", Qt::CaseInsensitive)
                || error.first().first().toString().contains("SSL", Qt::CaseInsensitive))
        << error.first().first().toString().toStdString();
}

TEST_F(HTTPSocketTVLProxyTest, TheEnvironmentsExceptionsDoNotBypassTheProxy)
{
    // A desktop session often sets these; the preference alone decides.
    struct Unset {
        ~Unset()
        {
            qunsetenv("no_proxy");
            qunsetenv("NO_PROXY");
        }
    } unset;
    qputenv("no_proxy", "127.0.0.1,localhost");
    qputenv("NO_PROXY", "127.0.0.1,localhost");
    SetProxy(true, QStringLiteral("127.0.0.1"), QString::number(proxy.Port()));
    GetOnce();
    EXPECT_EQ(proxy.Connects(), QStringList {QStringLiteral("127.0.0.1:%1").arg(server.Port())});
}

// The proxy is an HTTP proxy at the preferences' host and port: what else the
// address names (a scheme, a port, a user, a path) would choose another, so
// it ends the request before anything is sent anywhere. "http://" names what
// is spoken anyway.
TEST_F(HTTPSocketTVLProxyTest, TheProxyAddressNamesAHostAlone)
{
    ConnectProxy named; // the proxy a port in the address would name
    ASSERT_TRUE(named.Start());
    const QString other = QString::number(named.Port());
    // One connection a row, all left running, so that a request that was
    // let through has the time to reach a proxy or the server.
    std::vector<std::unique_ptr<HTTPSocketTVL>> connections;
    for (const QString& address :
         {QStringLiteral("socks5://127.0.0.1"), QStringLiteral("https://127.0.0.1"), "127.0.0.1:" + other,
          "http://127.0.0.1:" + other, QStringLiteral("ann@127.0.0.1"), QStringLiteral("127.0.0.1/proxy"),
          QStringLiteral("http://127.0.0.1/proxy"), "[::1]:" + other, QStringLiteral("[127.0.0.1]"),
          QStringLiteral("proxy..example"), QStringLiteral("-")}) {
        SCOPED_TRACE(address.toStdString());
        SetProxy(true, address, QString::number(proxy.Port()));
        auto& connection = connections.emplace_back(std::make_unique<HTTPSocketTVL>());
        QSignalSpy refused(connection.get(), &HTTPSocketTVL::Error);
        connection->Get(server.Url("/x"));
        EXPECT_EQ(refused.size(), 1) << "refused at once";
        EXPECT_TRUE(!refused.isEmpty()
                    && refused.first().first().toString().startsWith("The proxy address in the preferences"));
    }
    EXPECT_FALSE(QTest::qWaitFor(
        [&] { return proxy.Accepted() > 0 || named.Accepted() > 0 || !server.Requests().isEmpty(); }, 1000));
    EXPECT_EQ(proxy.Accepted(), 0);
    EXPECT_EQ(named.Accepted(), 0);
    EXPECT_TRUE(server.Requests().isEmpty());

    const QString tunnel = QStringLiteral("127.0.0.1:%1").arg(server.Port());
    for (const char* address : {"http://127.0.0.1", "HTTP://127.0.0.1/"}) {
        SCOPED_TRACE(address);
        SetProxy(true, QString::fromLatin1(address), QString::number(proxy.Port()));
        GetOnce();
    }
    EXPECT_EQ(proxy.Connects(), QStringList({tunnel, tunnel}));
}

// With the proxy off, the session's proxy variables send nothing to a proxy:
// the preference alone decides.
TEST_F(HTTPSocketTVLProxyTest, WithTheProxyOffTheEnvironmentsProxyIsNotUsed)
{
    const QByteArray at = "http://127.0.0.1:" + QByteArray::number(proxy.Port());
    SetProxy(false, QStringLiteral("127.0.0.1"), QString::number(proxy.Port()));
    for (const char* variable : {"https_proxy", "HTTPS_PROXY", "ALL_PROXY"}) {
        SCOPED_TRACE(variable);
        qputenv(variable, at);
        GetOnce();
        qunsetenv(variable);
    }
    EXPECT_EQ(proxy.Accepted(), 0);
}

// A proxy that answers the tunnel request with a 407 whose body never ends,
// which libcurl skips inside one call: this thread's timers keep firing, and
// the request ends with its own words well within its time-out, having sent
// the server nothing.
TEST_F(HTTPSocketTVLProxyTest, AProxysAnswerThatNeverEndsHoldsNeitherTheThreadNorTheRequest)
{
    const QByteArray refused = "HTTP/1.1 407 Proxy Authentication Required\r\n"
                               "Proxy-Authenticate: Basic realm=\"proxy\"\r\n";
    const struct {
        const char* name;
        QByteArray head;
        QByteArray piece;
    } cases[] = {
        {"chunked", refused + "Transfer-Encoding: chunked\r\n\r\n", "1\r\na\r\n"},
        {"a huge Content-Length", refused + "Content-Length: 999999999999\r\n\r\n", "a"},
    };
    SetProxy(true, QStringLiteral("127.0.0.1"), QString::number(proxy.Port()));
    socket.SetTimeout(10s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Longer than the time-out, so that only the connection can end it in time.
        proxy.AnswerEndlessly(c.head, c.piece, 15s);
        error.clear();
        QElapsedTimer sinceBeat;
        qint64 longestGap = 0;
        QTimer beat;
        QObject::connect(&beat, &QTimer::timeout, [&] {
            longestGap = qMax(longestGap, sinceBeat.restart());
        });
        sinceBeat.start();
        beat.start(20);
        QElapsedTimer clock;
        clock.start();
        socket.Get(server.Url("/x"));
        ASSERT_TRUE(WaitForOutcome(30000));
        const qint64 took = clock.elapsed();
        beat.stop();
        ASSERT_EQ(error.size(), 1);
        EXPECT_EQ(error.first().first().toString().toStdString(), "The proxy's answer to the tunnel request does not end.");
        EXPECT_LT(took, 10000);
        EXPECT_LT(longestGap, 5000) << "the event loop stood still";
        EXPECT_TRUE(server.Requests().isEmpty());
    }
}
