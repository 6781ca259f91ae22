#include "platform/SingleInstance.h"

#include "base/DebugLog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kSocketName = QStringLiteral("com.tavrelsw.ZorvathII.socket");
// The running copy's answer: it has the message and waits for the start to
// confirm. Earlier versions took the files on the message alone and answered
// kTaken; a new answer keeps a start of theirs from ending without the
// confirmation that this copy now waits for.
constexpr char kReady = 'R';
constexpr char kTaken = 'K';
// The start's confirmation: it had the answer in time and ends.
constexpr char kConfirm = 'C';
// How far a connection has come, kept on its socket, and the files it sent
// while they wait for the confirmation.
const char* const kStageProperty = "zvStage";
const char* const kFilesProperty = "zvFiles";
enum Stage { ReadingMessage, AwaitingConfirmation, Finished };
// A start that waits for a running copy tries again this often, and gives
// each try at least this long.
constexpr int kRetryPauseMs = 100;
constexpr int kShortestTryMs = 500;

// A folder that only this user can enter: ours, a real folder (no link), and
// closed to group and others.
bool IsPrivateFolder(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// Closes a peer's connection and frees its place.
void Drop(QLocalSocket* socket)
{
    socket->abort();
    socket->deleteLater();
}

} // namespace

QString SingleInstance::DefaultSocketPath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && IsPrivateFolder(runtime))
        return runtime + QLatin1Char('/') + kSocketName;
    // Qt reads a TMPDIR that is not there as "", which would put the folder
    // at the root: the system's own temporary folder stands in, as it does
    // for the C library.
    QString temp = QDir::tempPath();
    if (temp.isEmpty())
        temp = QStringLiteral("/tmp");
    const QString own = temp + QStringLiteral("/zorvath2-") + QString::number(::getuid());
    // Made with its final mode at once; an existing one is used only when it
    // passes the same test, so nobody else can place or watch the socket.
    if (::mkdir(QFile::encodeName(own).constData(), 0700) != 0 && errno != EEXIST)
        return {};
    return IsPrivateFolder(own) ? own + QLatin1Char('/') + kSocketName : QString();
}

SingleInstance::SingleInstance(const QString& socketPath, QObject* parent)
    : QObject(parent)
    , socketPath_(socketPath)
{
}

SingleInstance::~SingleInstance()
{
    // The socket goes first, so a start that finds the lock free finds no live
    // socket either.
    server_.reset();
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

QByteArray SingleInstance::EncodeMessage(const QStringList& files)
{
    QByteArray payload;
    for (const QString& file : files) {
        payload += file.toUtf8();
        payload += '\0';
    }
    QByteArray message(4, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), message.data());
    return message + payload;
}

QStringList SingleInstance::ParseMessage(const QByteArray& payload,
                                         const std::function<void(const QString&)>& rejected)
{
    QStringList files;
    if (payload.isEmpty())
        return files;
    if (!payload.endsWith('\0')) {
        rejected(QStringLiteral("Another start sent a message that does not end its last path; it was ignored."));
        return files;
    }
    const QList<QByteArray> entries = payload.left(payload.size() - 1).split('\0');
    int index = 0;
    for (const QByteArray& entry : entries) {
        ++index;
        // Counted by entries, not by the paths kept: a message of many bad
        // entries would otherwise give a debug-log line for each of them.
        if (index > kMaxFiles) {
            rejected(QStringLiteral("Another start sent more than %1 files; the rest were ignored.").arg(kMaxFiles));
            break;
        }
        const QString path = QString::fromUtf8(entry);
        // Only an absolute path of sane length, and text that is UTF-8 as sent.
        if (entry.isEmpty() || entry.size() > kMaxPathBytes || path.toUtf8() != entry
            || !path.startsWith(QLatin1Char('/'))) {
            rejected(QStringLiteral("Another start sent entry %1, which is not an absolute path; it was ignored.")
                         .arg(index));
            continue;
        }
        files << path;
    }
    return files;
}

bool SingleInstance::HandOff(const QStringList& files, int timeoutMs) const
{
    if (socketPath_.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // The running copy takes no more files than this from one start; sending
    // more would make the message too long and the hand-over fail.
    socket.write(EncodeMessage(files.mid(0, kMaxFiles)));
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The running copy answers once it has the message; without the answer this
    // start cannot know the files arrived and goes on by itself.
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    char answer = 0;
    if (!socket.getChar(&answer))
        return false;
    // A running copy of an earlier version has taken the files already.
    if (answer == kTaken)
        return true;
    if (answer != kReady)
        return false;
    // Only this byte lets the running copy open the files, and it is sent only
    // by a start that had the answer in time and ends now. Once it is with the
    // system, the running copy reads it even after this start has gone.
    socket.putChar(kConfirm);
    return socket.waitForBytesWritten(timeoutMs);
}

SingleInstance::StartRole SingleInstance::HandOffOrListen(const QStringList& files, int patienceMs)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Each try may wait for what is left of the time, but never for less
        // than a running copy needs to answer at all.
        const int left = int(qMax<qint64>(patienceMs - waited.elapsed(), kShortestTryMs));
        if (HandOff(files, left))
            return StartRole::HandedOver;
        if (Listen())
            return StartRole::Listening;
        if (!anotherCopyRuns_)
            return StartRole::Alone;
        if (waited.elapsed() >= patienceMs)
            break;
        QThread::msleep(kRetryPauseMs);
    }
    CoreBasicUI::DebugLogTVL(
        QStringLiteral("Another copy of the game runs but did not take this start's files within %1 s; "
                       "this start runs as a second copy.")
            .arg(patienceMs / 1000.0));
    return StartRole::SecondCopy;
}

bool SingleInstance::Listen()
{
    if (socketPath_.isEmpty() || IsListening())
        return false;
    // The running copy holds a lock beside the socket for as long as it runs;
    // the system drops it when the process ends, also by a crash. Whoever gets
    // the lock owns the socket, so a socket file without a lock holder is a
    // crashed copy's and is replaced, and a live copy's socket is never taken.
    const QByteArray lockPath = QFile::encodeName(socketPath_ + QStringLiteral(".lock"));
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        anotherCopyRuns_ = errno == EWOULDBLOCK;
        ::close(fd);
        return false;
    }
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketPath_);
    if (!server->listen(socketPath_)) {
        ::close(fd);
        return false;
    }
    lockFd_ = fd;
    server_ = std::move(server);
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
    return true;
}

bool SingleInstance::IsListening() const
{
    return server_ && server_->isListening();
}

void SingleInstance::GiveUpPlace()
{
    if (!server_)
        return;
    if (server_->isListening()) {
        // The socket first, then the lock, as at the end: a start that finds
        // the lock free finds no socket of this copy's, and the socket that the
        // next running copy makes at the same path is never removed by this one.
        server_->close();
        if (lockFd_ >= 0) {
            ::close(lockFd_);
            lockFd_ = -1;
        }
        emit RejectedInput(
            QStringLiteral("This copy is quitting: it takes no more files, and a later start opens its own."));
    }
    // Unanswered, each start goes on by itself and, the place being free, takes it.
    for (QLocalSocket* socket : server_->findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly))
        Drop(socket);
}

void SingleInstance::OnNewConnection()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (connections_ >= kMaxConnections) {
            if (!refusing_)
                emit RejectedInput(QStringLiteral("More than %1 starts connected at once; the extra ones were closed.")
                                       .arg(kMaxConnections));
            refusing_ = true;
            Drop(socket);
            continue;
        }
        refusing_ = false;
        ++connections_;
        connect(socket, &QObject::destroyed, this, [this] { --connections_; });
        socket->setReadBufferSize(4 + kMaxMessageBytes);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        QTimer::singleShot(kHeaderTimeoutMs, socket, [socket] {
            if (socket->property(kStageProperty).toInt() == ReadingMessage && socket->bytesAvailable() < 4)
                Drop(socket);
        });
        QTimer::singleShot(kMessageTimeoutMs, socket, [socket] { Drop(socket); });
        OnReadyRead(socket);
    }
}

void SingleInstance::OnReadyRead(QLocalSocket* socket)
{
    // Files taken now would never open: the start keeps them. One that has
    // confirmed already ended as handed over, too early to know better.
    if (Quitting()) {
        GiveUpPlace();
        return;
    }
    const int stage = socket->property(kStageProperty).toInt();
    if (stage == AwaitingConfirmation)
        TakeConfirmation(socket);
    if (stage != ReadingMessage || socket->bytesAvailable() < 4)
        return;
    const QByteArray header = socket->peek(4);
    const quint32 size = qFromBigEndian<quint32>(header.constData());
    if (size > quint32(kMaxMessageBytes)) {
        socket->setProperty(kStageProperty, Finished);
        emit RejectedInput(QStringLiteral("Another start sent a message of %1 bytes, more than allowed; it was ignored.")
                               .arg(size));
        Drop(socket);
        return;
    }
    if (socket->bytesAvailable() < qint64(4 + size))
        return;
    socket->read(4);
    const QByteArray payload = socket->read(size);
    const QStringList files = ParseMessage(payload, [this](const QString& reason) { emit RejectedInput(reason); });
    // The files wait for the start's confirmation. A start that gave up before
    // this answer has closed its end or soon does, and its files stay its own.
    socket->setProperty(kFilesProperty, files);
    socket->setProperty(kStageProperty, AwaitingConfirmation);
    socket->putChar(kReady);
    socket->flush();
    if (socket->bytesAvailable() > 0)
        TakeConfirmation(socket);
}

void SingleInstance::TakeConfirmation(QLocalSocket* socket)
{
    char confirmation = 0;
    if (!socket->getChar(&confirmation))
        return;
    socket->setProperty(kStageProperty, Finished);
    if (confirmation != kConfirm) {
        Drop(socket);
        return;
    }
    const QStringList files = socket->property(kFilesProperty).toStringList();
    socket->disconnectFromServer();
    emit FilesReceived(files);
}
