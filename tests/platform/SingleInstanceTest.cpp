#include "platform/SingleInstance.h"

#include "base/DebugLog.h"
#include "support/IdlePeers.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// The socket file that a copy which crashed leaves behind: bound, never removed,
// nobody listening.
void LeaveStaleSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    ASSERT_LT(size_t(name.size()), sizeof(address.sun_path));
    memcpy(address.sun_path, name.constData(), size_t(name.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(path));
}

// The byte with which a start confirms the running copy's answer.
const QByteArray kConfirmation = "C";

// Sends raw bytes to the listening copy as a start does: once the running copy
// answers, the start confirms (with `confirmation`). Then waits for the copy to
// take or drop them. Returns the copy's answer, empty when it gave none.
QByteArray Send(const QString& path, const QByteArray& bytes, SingleInstance& running,
                const QByteArray& confirmation = kConfirmation)
{
    QSignalSpy received(&running, &SingleInstance::FilesReceived);
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(2000)) {
        ADD_FAILURE() << "the running copy does not listen";
        return {};
    }
    socket.write(bytes);
    socket.flush();
    // The running copy is served by this thread's event loop, as the socket is.
    auto closed = [&] { return socket.state() != QLocalSocket::ConnectedState; };
    (void)QTest::qWaitFor([&] { return socket.bytesAvailable() > 0 || closed(); }, 5000);
    const QByteArray answer = socket.read(1);
    if (!answer.isEmpty()) {
        socket.write(confirmation);
        socket.flush();
    }
    (void)QTest::qWaitFor([&] { return !received.isEmpty() || closed(); }, 5000);
    return answer;
}

} // namespace

TEST(SingleInstance, OnlyAbsolutePathsPassAndTheRestIsReported)
{
    // Entries as sent: each ended by a NUL.
    auto entries = [](std::initializer_list<QByteArray> list) {
        QByteArray payload;
        for (const QByteArray& entry : list)
            payload += entry + '\0';
        return payload;
    };
    const QByteArray tooLong = "/" + QByteArray(SingleInstance::kMaxPathBytes, 'a');
    const struct {
        QByteArray payload;
        QStringList files;
        int rejections;
    } cases[] = {
        {"", {}, 0},
        {entries({"/saves/one.zv2", "/saves/two words.zv2"}), {"/saves/one.zv2", "/saves/two words.zv2"}, 0},
        {entries({"relative.zv2", "/ok.zv2", ""}), {"/ok.zv2"}, 2},
        {entries({"/bad\xff.zv2"}), {}, 1},
        {entries({tooLong}), {}, 1},
        {QByteArray("/no/terminator.zv2"), {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload.left(40).toStdString());
        int rejections = 0;
        EXPECT_EQ(SingleInstance::ParseMessage(c.payload, [&](const QString&) { ++rejections; }), c.files);
        EXPECT_EQ(rejections, c.rejections);
    }

    QStringList many;
    for (int i = 0; i < SingleInstance::kMaxFiles + 5; ++i)
        many << QStringLiteral("/saves/%1.zv2").arg(i);
    int rejections = 0;
    const QStringList kept = SingleInstance::ParseMessage(SingleInstance::EncodeMessage(many).mid(4),
                                                          [&](const QString&) { ++rejections; });
    EXPECT_EQ(kept, many.mid(0, SingleInstance::kMaxFiles));
    EXPECT_EQ(rejections, 1);

    // A message of nothing but empty entries gives a bounded number of reports.
    rejections = 0;
    EXPECT_TRUE(SingleInstance::ParseMessage(QByteArray(SingleInstance::kMaxMessageBytes, '\0'),
                                             [&](const QString&) { ++rejections; })
                    .isEmpty());
    EXPECT_EQ(rejections, SingleInstance::kMaxFiles + 1);
}

TEST(SingleInstance, ALaterStartHandsItsFilesToTheRunningCopy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("zv.socket");
    SingleInstance running(path);
    ASSERT_TRUE(running.Listen());
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    // A second copy does not take the socket from a live one.
    SingleInstance second(path);
    EXPECT_FALSE(second.Listen());
    EXPECT_TRUE(second.AnotherCopyRuns());

    QSignalSpy received(&running, &SingleInstance::FilesReceived);
    Send(path, SingleInstance::EncodeMessage({"/saves/game.zv2", "not/absolute.zv2"}), running);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.at(0).at(0).toStringList(), QStringList{"/saves/game.zv2"});

    // A message longer than allowed is dropped without reading it.
    QSignalSpy rejected(&running, &SingleInstance::RejectedInput);
    QByteArray header(4, '\0');
    qToBigEndian<quint32>(quint32(SingleInstance::kMaxMessageBytes + 1), header.data());
    Send(path, header + QByteArray(64, 'x'), running);
    EXPECT_EQ(received.size(), 1);
    ASSERT_EQ(rejected.size(), 1);
    EXPECT_TRUE(rejected.at(0).at(0).toString().contains("more than allowed"));
}

// A start with more files than one message may carry (a whole folder of long
// file names, say) still hands over, the first files of it.
TEST(SingleInstance, AStartWithManyFilesStillHandsOver)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("zv.socket");
    SingleInstance running(path);
    ASSERT_TRUE(running.Listen());
    QSignalSpy received(&running, &SingleInstance::FilesReceived);

    QStringList many;
    for (int i = 0; i < 200; ++i)
        many << "/saves/" + QString(2000, QLatin1Char('a' + i % 26)) + QString::number(i) + ".zv2";
    ASSERT_GT(SingleInstance::EncodeMessage(many).size(), SingleInstance::kMaxMessageBytes);
    // The later start waits for the answer, so it runs beside this event loop.
    std::atomic<int> handedOver = -1;
    std::thread second([&] { handedOver = SingleInstance(path).HandOff(many) ? 1 : 0; });
    for (int i = 0; i < 100 && handedOver < 0; ++i)
        received.wait(50);
    second.join();
    EXPECT_EQ(handedOver, 1);
    // The running copy takes the files once it reads the start's confirmation,
    // which may be after the start has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 5000));
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.at(0).at(0).toStringList(), many.mid(0, SingleInstance::kMaxFiles));
}

TEST(SingleInstance, ASocketLeftByACrashedCopyDoesNotBlockTheStart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("zv.socket");
    LeaveStaleSocket(path);
    SingleInstance nobody(path);
    EXPECT_FALSE(nobody.HandOff({"/saves/game.zv2"}, 500)) << "no copy answers";
    SingleInstance start(path);
    EXPECT_TRUE(start.Listen());
    EXPECT_TRUE(start.IsListening());
}

TEST(SingleInstance, TheSocketLivesOnlyInAFolderNoOtherUserCanEnter)
{
    QTemporaryDir dir;
    const QString runtime = dir.filePath("run");
    const QString tmp = dir.filePath("tmp");
    ASSERT_TRUE(QDir().mkpath(runtime));
    ASSERT_TRUE(QDir().mkpath(tmp));
    ScopedEnv tmpdir("TMPDIR", tmp.toUtf8());
    const QString own = tmp + "/zorvath2-" + QString::number(::getuid());

    {
        ::chmod(QFile::encodeName(runtime).constData(), 0700);
        ScopedEnv env("XDG_RUNTIME_DIR", runtime.toUtf8());
        EXPECT_EQ(SingleInstance::DefaultSocketPath(), runtime + "/com.tavrelsw.ZorvathII.socket");
    }
    {
        // A runtime folder that others may enter is not used: our own folder is.
        ::chmod(QFile::encodeName(runtime).constData(), 0755);
        ScopedEnv env("XDG_RUNTIME_DIR", runtime.toUtf8());
        EXPECT_EQ(SingleInstance::DefaultSocketPath(), own + "/com.tavrelsw.ZorvathII.socket");
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(own).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    {
        ScopedEnv env("XDG_RUNTIME_DIR", QByteArray());
        EXPECT_EQ(SingleInstance::DefaultSocketPath(), own + "/com.tavrelsw.ZorvathII.socket");
        // Our folder opened to others, or replaced by a link: no socket at all.
        ::chmod(QFile::encodeName(own).constData(), 0755);
        EXPECT_EQ(SingleInstance::DefaultSocketPath(), QString());
        ASSERT_TRUE(QDir(own).removeRecursively());
        ASSERT_TRUE(QFile::link(runtime, own));
        EXPECT_EQ(SingleInstance::DefaultSocketPath(), QString());
    }
}

// With no runtime folder and a TMPDIR that is not there, the socket's folder
// goes into the system's temporary folder, never at the root.
TEST(SingleInstance, AMissingTemporaryFolderFallsBackToTheSystemOne)
{
    QTemporaryDir dir;
    ScopedEnv tmpdir("TMPDIR", dir.filePath("missing").toUtf8());
    ScopedEnv env("XDG_RUNTIME_DIR", QByteArray());
    const QString name = "zorvath2-" + QString::number(::getuid());
    const bool atRootBefore = QFileInfo::exists("/" + name);
    const QString path = SingleInstance::DefaultSocketPath();
    if (!atRootBefore && QFileInfo::exists("/" + name))
        QDir("/").rmdir(name);
    EXPECT_EQ(path, "/tmp/" + name + "/com.tavrelsw.ZorvathII.socket");
}

// Starts that connect and stall after their message's header hold a
// connection each, for as long as a message may take: beyond a few of them
// every new one is closed at once (with one debug-log line for the burst), and
// a real start is served again once they are gone.
TEST(SingleInstance, ConnectionsBeyondTheCapAreClosedAtOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("zv.socket");
    SingleInstance running(path);
    ASSERT_TRUE(running.Listen());
    QSignalSpy rejected(&running, &SingleInstance::RejectedInput);

    IdlePeers stalled(path, 20, SingleInstance::EncodeMessage({"/saves/game.zv2"}).left(4));
    ASSERT_TRUE(stalled.AllConnected());
    ASSERT_TRUE(QTest::qWaitFor([&] { return stalled.StillOpen() == SingleInstance::kMaxConnections; }, 5000))
        << stalled.StillOpen() << " still open";
    ASSERT_EQ(rejected.size(), 1);
    EXPECT_TRUE(rejected.at(0).at(0).toString().contains("extra ones were closed"));

    stalled.Close();
    QSignalSpy received(&running, &SingleInstance::FilesReceived);
    std::atomic<int> handedOver = -1;
    std::thread second([&] { handedOver = SingleInstance(path).HandOff({"/saves/game.zv2"}) ? 1 : 0; });
    for (int i = 0; i < 100 && handedOver < 0; ++i)
        received.wait(50);
    second.join();
    EXPECT_EQ(handedOver, 1);
    // The running copy takes the files once it reads the start's confirmation,
    // which may be after the start has ended.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 5000));
    EXPECT_EQ(received.size(), 1);
}

// Starts that connect and say nothing, or stall after their message's header,
// hold every place the running copy serves. A real start still hands over,
// well before it would give up: a connection that has sent no header within
// about a second is dropped, and one that has not sent its whole message
// within two.
TEST(SingleInstance, IdleConnectionsDoNotKeepAStartFromHandingOver)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("zv.socket");
    SingleInstance running(path);
    ASSERT_TRUE(running.Listen());

    const struct {
        const char* name;
        QByteArray sent;
    } cases[] = {
        {"silent", {}},
        {"stalled after the header", SingleInstance::EncodeMessage({"/saves/other.zv2"}).left(4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy received(&running, &SingleInstance::FilesReceived);
        IdlePeers idle(path, SingleInstance::kMaxConnections + 2, c.sent);
        ASSERT_TRUE(idle.AllConnected());
        ASSERT_TRUE(QTest::qWaitFor([&] { return idle.StillOpen() == SingleInstance::kMaxConnections; }, 2000));

        QElapsedTimer clock;
        clock.start();
        std::atomic<int> role = -1;
        std::thread second([&] { role = int(SingleInstance(path).HandOffOrListen({"/saves/game.zv2"})); });
        (void)QTest::qWaitFor([&] { return role >= 0; }, SingleInstance::kHandOffPatienceMs + 5000);
        second.join();
        EXPECT_EQ(role, int(SingleInstance::StartRole::HandedOver));
        EXPECT_LT(clock.elapsed(), SingleInstance::kHandOffPatienceMs);
        // The running copy takes the files once it reads the start's confirmation,
        // which may be after the start has ended.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 5000));
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(received.at(0).at(0).toStringList(), QStringList{"/saves/game.zv2"});
        EXPECT_TRUE(QTest::qWaitFor([&] { return idle.StillOpen() == 0; }, 2000)) << "the idle ones were dropped";
    }
}

// A running copy that never takes the files: the start goes on as a second
// copy only once it has tried for the whole time, and says so in the debug
// log. When the running copy ends while a start waits, the start takes its
// place instead.
TEST(SingleInstance, ASecondCopyIsTheLastResortAndIsLogged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("zv.socket");
    // A copy that holds the lock, with a socket that nobody serves.
    LeaveStaleSocket(path);
    const int lock = ::open(QFile::encodeName(path + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);

    CoreBasicUI::DebugLogClear();
    QElapsedTimer clock;
    clock.start();
    SingleInstance start(path);
    EXPECT_EQ(start.HandOffOrListen({"/saves/game.zv2"}, 600), SingleInstance::StartRole::SecondCopy);
    EXPECT_GE(clock.elapsed(), 600);
    EXPECT_FALSE(start.IsListening());
    const QStringList log = CoreBasicUI::DebugLogLines();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.first().contains("second copy")) << qPrintable(log.first());

    std::thread quits([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::close(lock);
    });
    SingleInstance later(path);
    EXPECT_EQ(later.HandOffOrListen({"/saves/game.zv2"}, 5000), SingleInstance::StartRole::Listening);
    quits.join();
    EXPECT_TRUE(later.IsListening());
    CoreBasicUI::DebugLogClear();
}

// A start that gave up before the running copy answered (the copy was stopped
// or hung, and the start went on as a second copy with its files) has handed
// nothing over: when the copy comes back and reads the message, it opens none
// of it. Only a start that confirms the answer hands over.
TEST(SingleInstance, AStartThatGaveUpBeforeTheAnswerHandsNothingOver)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("zv.socket");
    SingleInstance running(path);
    ASSERT_TRUE(running.Listen());
    QSignalSpy received(&running, &SingleInstance::FilesReceived);

    // The running copy serves no event while this start waits for it.
    std::atomic<int> role = -1;
    std::thread stopped([&] { role = int(SingleInstance(path).HandOffOrListen({"/saves/stopped.zv2"}, 600)); });
    stopped.join();
    EXPECT_EQ(role, int(SingleInstance::StartRole::SecondCopy));

    // A start that sent its message and closed before any answer.
    {
        QLocalSocket closed;
        closed.connectToServer(path);
        ASSERT_TRUE(closed.waitForConnected(2000));
        closed.write(SingleInstance::EncodeMessage({"/saves/closed.zv2"}));
        ASSERT_TRUE(closed.waitForBytesWritten(2000));
    }
    // One whose answer came as it gave up: it goes without confirming.
    {
        QLocalSocket late;
        late.connectToServer(path);
        ASSERT_TRUE(late.waitForConnected(2000));
        late.write(SingleInstance::EncodeMessage({"/saves/late.zv2"}));
        late.flush();
        ASSERT_TRUE(QTest::qWaitFor([&] { return late.bytesAvailable() > 0; }, 5000));
    }

    std::atomic<int> handedOver = -1;
    std::thread confirms([&] { handedOver = SingleInstance(path).HandOff({"/saves/confirmed.zv2"}) ? 1 : 0; });
    (void)QTest::qWaitFor([&] { return handedOver >= 0; }, 5000);
    confirms.join();
    EXPECT_EQ(handedOver, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 5000));
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.at(0).at(0).toStringList(), QStringList{"/saves/confirmed.zv2"});
}

// Only the confirmation after the answer lets the running copy open a start's
// files: any other byte there, a stray one or an older start's, opens nothing,
// and the copy goes on serving the starts after it.
TEST(SingleInstance, OnlyTheConfirmationAfterTheAnswerOpensTheFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("zv.socket");
    SingleInstance running(path);
    ASSERT_TRUE(running.Listen());

    const struct {
        QByteArray confirmation;
        bool opened;
    } cases[] = {
        {"C", true}, {"X", false}, {"c", false}, {"K", false}, {"R", false}, {QByteArray(1, '\0'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.confirmation.toHex().toStdString());
        QSignalSpy received(&running, &SingleInstance::FilesReceived);
        EXPECT_EQ(Send(path, SingleInstance::EncodeMessage({"/saves/game.zv2"}), running, c.confirmation), "R");
        QCoreApplication::processEvents();
        ASSERT_EQ(received.size(), c.opened ? 1 : 0);
        if (c.opened) {
            EXPECT_EQ(received.at(0).at(0).toStringList(), QStringList{"/saves/game.zv2"});
        }
    }
}

// What a start makes of the running copy's answer. `K` comes from a running
// copy of an earlier version, which took the files on the message alone: the
// start is done and sends nothing more. `R` wants the confirmation; anything
// else, or no answer at all, hands nothing over.
TEST(SingleInstance, AStartTakesAnEarlierVersionsAnswerAsDone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("zv.socket");
    const struct {
        QByteArray answer; // empty: the copy closes without one
        bool handedOver;
        QByteArray sentAfter;
    } cases[] = {
        {"K", true, ""}, {"R", true, "C"}, {"X", false, ""}, {"k", false, ""}, {"", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        // A running copy as far as the start can tell: it reads the message,
        // answers and keeps what the start sends after the answer.
        QLocalServer copy;
        ASSERT_TRUE(copy.listen(path));
        std::atomic<int> handedOver = -1;
        std::thread start([&] { handedOver = SingleInstance(path).HandOff({"/saves/game.zv2"}) ? 1 : 0; });
        const QByteArray message = SingleInstance::EncodeMessage({"/saves/game.zv2"});
        QByteArray read;
        QByteArray sentAfter;
        if (copy.waitForNewConnection(5000)) {
            QLocalSocket* peer = copy.nextPendingConnection();
            while (read.size() < message.size() && peer->waitForReadyRead(5000))
                read += peer->read(message.size() - read.size());
            if (c.answer.isEmpty()) {
                peer->abort();
            } else {
                peer->write(c.answer);
                peer->waitForBytesWritten(5000);
            }
            start.join();
            if (!c.answer.isEmpty()) {
                peer->waitForReadyRead(1000); // returns at once when the start has gone
                sentAfter = peer->readAll();
            }
        } else {
            start.join();
        }
        EXPECT_EQ(read, message);
        EXPECT_EQ(handedOver, c.handedOver ? 1 : 0);
        EXPECT_EQ(sentAfter, c.sentAfter);
        copy.close();
    }
}

// A copy that has begun to quit (its last box may stay open for long) takes no
// more files, which it would never open: the start that comes then is closed
// unanswered, takes the place the copy gave up and opens its files itself, and
// so does a start that connected before the quit and sends its message after.
TEST(SingleInstance, ACopyThatQuitsTakesNoMoreFilesAndTheStartRunsItself)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("zv.socket");
    SingleInstance running(path);
    ASSERT_TRUE(running.Listen());
    bool quitting = false;
    running.SetQuitting([&] { return quitting; });
    QSignalSpy received(&running, &SingleInstance::FilesReceived);
    QSignalSpy rejected(&running, &SingleInstance::RejectedInput);

    const QByteArray message = SingleInstance::EncodeMessage({"/saves/early.zv2"});
    QLocalSocket early;
    early.connectToServer(path);
    ASSERT_TRUE(early.waitForConnected(2000));
    early.write(message.left(4));
    early.flush();
    QTest::qWait(50); // the running copy takes it in

    quitting = true;
    // A QThread: a start that takes the place listens, with a socket notifier.
    std::atomic<int> role = -1;
    std::unique_ptr<QThread> start(
        QThread::create([&] { role = int(SingleInstance(path).HandOffOrListen({"/saves/game.zv2"})); }));
    start->start();
    (void)QTest::qWaitFor([&] { return role >= 0; }, SingleInstance::kHandOffPatienceMs + 5000);
    start->wait();
    EXPECT_EQ(role, int(SingleInstance::StartRole::Listening)) << "it runs as the one copy";
    EXPECT_FALSE(running.IsListening());

    if (early.state() == QLocalSocket::ConnectedState) {
        early.write(message.mid(4));
        early.flush();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return early.state() != QLocalSocket::ConnectedState; }, 5000));
    EXPECT_EQ(early.bytesAvailable(), 0) << "no answer";
    QCoreApplication::processEvents();
    EXPECT_TRUE(received.isEmpty());
    ASSERT_EQ(rejected.size(), 1);
    EXPECT_TRUE(rejected.at(0).at(0).toString().contains("quitting")) << qPrintable(rejected.at(0).at(0).toString());
}
