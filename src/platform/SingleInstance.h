#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

class QLocalServer;
class QLocalSocket;

// One running copy per user. The first start listens on a local socket that only
// its user can reach; a later start hands its documents over that socket and
// exits, and the running copy opens them. What arrives on the socket is outside
// input: messages are bounded, only absolute paths are passed on, and anything
// else is dropped with a reason (RejectedInput) for the debug log.
//
// A message is a 4-byte big-endian length followed by that many bytes: the UTF-8
// paths, each ended by a NUL (a path cannot hold one). The running copy answers
// one byte once it has read the message, and the start, if it still waits,
// confirms with one byte of its own. Only a confirmed message is acted on: a
// start that gave up before the answer (the running copy was stopped or hung)
// runs as a second copy with its own files, and the running copy, when it
// comes back, must not open the same games.
//
// A copy that has begun to quit takes no more files: it gives up its place at
// the first start that comes, and that start, answered nothing, takes the place
// and opens its files itself. Its files would otherwise go to a copy that is
// about to end without opening them.
//
// At most kMaxConnections peers are served at once; a connection beyond them
// is closed as soon as it arrives, one that sends no header within
// kHeaderTimeoutMs is dropped, and one that has not sent its whole message and
// its confirmation within kMessageTimeoutMs too.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Bounds of one message, so a peer cannot make the running copy hoard memory.
    static constexpr int kMaxMessageBytes = 256 * 1024;
    static constexpr int kMaxFiles = 64;
    static constexpr int kMaxPathBytes = 4096;
    // Starts that may talk to the running copy at the same time. A real start
    // is done in milliseconds; more than a few at once is a script gone wrong,
    // and each open connection holds a descriptor and a read buffer.
    static constexpr int kMaxConnections = 4;
    // A connection that has not sent its message's header this long after it
    // came is dropped: a start sends it at once, and a peer that holds a
    // connection open without a word must not keep a real start out for long.
    static constexpr int kHeaderTimeoutMs = 1000;
    // A connection that has not sent its whole message and its confirmation
    // this long after it came is dropped: a start writes the message at once
    // and confirms as soon as the answer comes, and a peer that sends a header
    // and then stalls must not hold its place for long either.
    static constexpr int kMessageTimeoutMs = 2000;
    // How long a start that finds a running copy keeps trying to hand over
    // before it runs as a second copy: over twice the message time, so that
    // by then peers that held every place without sending a whole message
    // have been dropped.
    static constexpr int kHandOffPatienceMs = 5000;
    static_assert(kHandOffPatienceMs > 2 * kMessageTimeoutMs);

    // The socket of the user's running copy: in $XDG_RUNTIME_DIR when that is a
    // folder of this user's that only the user can enter; otherwise in a 0700
    // folder of our own in the temporary folder, made if missing and refused when
    // it is not ours or others may enter it. Empty when no safe place exists.
    static QString DefaultSocketPath();

    explicit SingleInstance(const QString& socketPath = DefaultSocketPath(), QObject* parent = nullptr);
    ~SingleInstance() override;

    QString SocketPath() const { return socketPath_; }

    // The second start: hands the files to a running copy. True when a running
    // copy answered within the time and this start confirmed: the running copy
    // opens them and the caller exits. False when none answered in time; this
    // start then has confirmed nothing, and no running copy opens its files.
    bool HandOff(const QStringList& files, int timeoutMs = 5000) const;

    // What a start is once it has looked for a running copy.
    enum class StartRole {
        HandedOver, // a running copy took the files: this start ends
        Listening,  // the first copy, serving later starts
        Alone,      // no socket could be made: runs without the hand-over
        SecondCopy, // a running copy never took the files: runs beside it
    };
    // The start-up's hand-over: hands the files to a running copy or listens
    // for later starts. A running copy that does not take them yet (it is
    // busy, not listening yet, or every place is held) is tried again until
    // `patienceMs` have passed; a copy that ends meanwhile is replaced. Only
    // then does this start run as a second copy, with a line in the debug log.
    StartRole HandOffOrListen(const QStringList& files, int patienceMs = kHandOffPatienceMs);

    // The first start: listens for later starts. A socket left behind by a copy
    // that crashed is replaced; a live copy's socket is not. False when another
    // copy runs or the socket cannot be made (the program then runs without the
    // hand-over).
    bool Listen();
    bool IsListening() const;
    // Tells whether the program has begun to quit; asked as each start comes
    // and whenever one sends. Once it says so, the socket and the lock go (in
    // that order, as at the end) and every start being served is closed
    // unanswered; later starts find no running copy.
    void SetQuitting(std::function<bool()> quitting) { quitting_ = std::move(quitting); }
    // After a failed Listen: whether it failed because another copy runs (which
    // may not listen yet when both started at the same moment).
    bool AnotherCopyRuns() const { return anotherCopyRuns_; }

    // The paths of one message: the absolute ones, in order; each other entry is
    // reported through `rejected`.
    static QStringList ParseMessage(const QByteArray& payload, const std::function<void(const QString&)>& rejected);
    static QByteArray EncodeMessage(const QStringList& files);

signals:
    // A later start handed these absolute paths over and confirmed that it
    // leaves them to this copy (possibly none: the start only asks to bring the
    // running copy forward).
    void FilesReceived(const QStringList& files);
    // A message or an entry was refused; the text says why.
    void RejectedInput(const QString& reason);

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);
    void TakeConfirmation(QLocalSocket* socket);
    bool Quitting() const { return quitting_ && quitting_(); }
    void GiveUpPlace();

    QString socketPath_;
    std::unique_ptr<QLocalServer> server_;
    int lockFd_ = -1;
    std::function<bool()> quitting_;
    bool anotherCopyRuns_ = false;
    int connections_ = 0;
    // Set while connections beyond the cap are being closed, so that a burst of
    // them gives one debug-log line.
    bool refusing_ = false;
};
