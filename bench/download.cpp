// The peak resident memory of an update download whose server sends the body
// gzip-encoded, as a server that compresses everything it sends does. The
// server is the tests' TLS fixture, run by this same program in a second
// process (--serve), so that the figure holds the download's memory alone.
//   zorvath2-download-bench [MiB of the body, 400 unless given]
// A program to run by hand, never a test.

#include "core/HTTPSocketTVL.h"
#include "platform/MemoryInfo.h"
#include "support/PrivateTestFolders.h"
#include "support/TlsFixtureServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

using namespace std::chrono_literals;

namespace {

const QString kPath = QStringLiteral("/update.tar.gz");

QString MiB(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MiB");
}

// Serves the body until it is killed; its first line on stdout is the
// address and the test authority's certificate file.
int Serve(QCoreApplication& app, qint64 mebibytes)
{
    // An update is an archive that compresses no further: random bytes, which
    // gzip stores as they are.
    QByteArray data(qsizetype(mebibytes) << 20, Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(data.data()), data.size() / 4);
    const QByteArray body = TlsFixtureServer::Gzip(data, 0);
    data = QByteArray();

    TlsFixtureServer server;
    if (!server.Start()) {
        std::fprintf(stderr, "The fixture server did not start: %s\n", qPrintable(server.ErrorString()));
        return 1;
    }
    TlsFixtureServer::StreamedReply reply;
    reply.chunkDelay = 0ms;
    reply.contentType = "application/gzip";
    reply.headers << qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip"));
    constexpr qsizetype kChunk = 1 << 20;
    for (qsizetype at = 0; at < body.size(); at += kChunk)
        reply.chunks << QByteArray::fromRawData(body.constData() + at, qMin(kChunk, body.size() - at));
    server.RouteStreamed(kPath, reply);
    std::printf("%s %s\n", qPrintable(server.Url(kPath)), qPrintable(TlsFixtureServer::CaCertificatePath()));
    std::fflush(stdout);
    return app.exec();
}

int Download(qint64 mebibytes)
{
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--serve"), QString::number(mebibytes)});
    while (!server.canReadLine() && server.waitForReadyRead(120000)) {
    }
    const QList<QByteArray> line = server.readLine().trimmed().split(' ');
    if (line.size() != 2) {
        std::fprintf(stderr, "The fixture server gave no address.\n");
        return 1;
    }
    HTTPSocketTVL::TrustAuthorityForTests(QString::fromLocal8Bit(line[1]));

    const qint64 peakBefore = MemoryInfo::Current().maxResidentSize;
    const QString file = QDir::temp().filePath(QStringLiteral("update.tar.gz"));
    HTTPSocketTVL socket;
    socket.SetMaxBodyBytes(qint64(1) << 30); // the update window's cap
    QEventLoop loop;
    QString outcome;
    QObject::connect(&socket, &HTTPSocketTVL::FileReceived, &loop, [&](const QString&, qint64 status, const QString&) {
        outcome = QStringLiteral("file received, status %1").arg(status);
        loop.quit();
    });
    QObject::connect(&socket, &HTTPSocketTVL::Error, &loop, [&](const QString& message) {
        outcome = QStringLiteral("error: ") + message;
        loop.quit();
    });
    QElapsedTimer clock;
    clock.start();
    socket.Get(QString::fromLocal8Bit(line[0]), file);
    loop.exec();
    const double seconds = double(clock.elapsed()) / 1000.0;
    server.kill();
    server.waitForFinished();

    std::printf("gzip-encoded body of %lld MiB (incompressible), read into a file\n", mebibytes);
    std::printf("outcome:          %s after %.1f s\n", qPrintable(outcome), seconds);
    std::printf("file written:     %lld bytes\n", QFileInfo(file).size());
    std::printf("throughput:       %.0f MiB/s\n", seconds > 0 ? double(QFileInfo(file).size()) / (1 << 20) / seconds : 0.0);
    const MemoryInfo::Figures after = MemoryInfo::Current();
    std::printf("peak resident:    %s before the download, %s after it\n", qPrintable(MiB(peakBefore)),
                qPrintable(MiB(after.maxResidentSize)));
    std::printf("resident at end:  %s\n", qPrintable(MiB(after.residentSize)));
    QFile::remove(file);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // No real settings are read and no file is left behind.
    QTemporaryDir home;
    UsePrivateTestFolders(home);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--serve"))
        return Serve(app, args.value(1).toLongLong());
    const qint64 mebibytes = args.isEmpty() ? 400 : args[0].toLongLong();
    if (mebibytes <= 0 || mebibytes > 1000) {
        std::fprintf(stderr, "usage: zorvath2-download-bench [MiB of the body, 1 to 1000]\n");
        return 2;
    }
    return Download(mebibytes);
}
