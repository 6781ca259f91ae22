#include "platform/PlistDomain.h"

#include "base/DebugLog.h"
#include "platform/UserFolders.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

#include <cerrno>
#include <functional>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PlistDomain {
namespace {

// What identifies one version of the file: another program's write replaces
// the file (new inode) or at least changes its size or time.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modifiedNs = 0;

    static FileStamp Of(const QString& path)
    {
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            return FileStamp();
        return Of(st);
    }
    static FileStamp Of(const struct stat& st)
    {
        FileStamp stamp;
        stamp.exists = true;
        stamp.device = st.st_dev;
        stamp.inode = st.st_ino;
        stamp.size = st.st_size;
        stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        return stamp;
    }
    bool operator==(const FileStamp&) const = default;
};

struct Domain {
    bool loaded = false;
    bool dirty = false;
    // Set when a file we could not read could not be moved aside either: we
    // must not write over it, so changes then stay in memory.
    bool blocked = false;
    // Set when the last write gave up waiting for the lock another program held.
    bool lockBusy = false;
    // While another program holds the lock, writes only try it and do not
    // wait: a burst of changes then costs one wait, not one each. Running
    // while the lock stays busy; a retry from the event loop writes what is
    // pending once it is free.
    QDeadlineTimer busyBackoff;
    bool retryScheduled = false;
    // A failed write is logged once: a full disk must not fill the log.
    bool failureLogged = false;
    PlistValue::Dictionary values;
    // The keys this process set or removed since its last write: they win over
    // the file when another program wrote it in between.
    QSet<QString> changedKeys;
    FileStamp stamp;
};

// After another program kept the lock for the whole wait, writes do not wait
// again for this long; the event loop tries a pending write this often.
constexpr qint64 kBusyBackoffMs = 30000;
constexpr int kBusyRetryMs = 1000;
// A temporary file older than this is left from a write that was killed.
constexpr qint64 kStaleTemporarySeconds = 60;

std::function<void()>& afterReadHook()
{
    static std::function<void()> hook;
    return hook;
}

qint64& lockWaitMs()
{
    static qint64 ms = 5000;
    return ms;
}

QHash<QString, Domain>& domains()
{
    static QHash<QString, Domain> d;
    return d;
}

void log(const QString& line)
{
    CoreBasicUI::DebugLogTVL(line);
}

void rememberFileStamp(Domain& d, const QString& path)
{
    d.stamp = FileStamp::Of(path);
}

bool fileChangedSinceRead(const Domain& d, const QString& path)
{
    return !(FileStamp::Of(path) == d.stamp);
}

void moveAside(Domain& d, const QString& path, const QString& reason)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString("yyyyMMddTHHmmssZ");
    QString aside = path + ".corrupt-" + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + ".corrupt-" + stamp + "-" + QString::number(n);
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0) {
        log(QStringLiteral("Preferences: %1 could not be read (%2); it was renamed to %3 and the defaults are used.")
                .arg(path, reason, aside));
        d.blocked = false;
    } else {
        log(QStringLiteral("Preferences: %1 could not be read (%2) nor renamed aside (%3); changes are kept in memory only.")
                .arg(path, reason, QString::fromLocal8Bit(std::strerror(errno))));
        d.blocked = true;
    }
}

void readFile(Domain& d, const QString& path)
{
    d.values.clear();
    d.blocked = false;
    d.loaded = true;
    const QFileInfo info(path);
    if (!info.exists()) {
        // No file: one that another program makes from now on counts as a change.
        d.stamp = FileStamp();
        return;
    }
    // A preference file holds some KB; a megabyte is far more than any needs.
    PlistValue::Limits limits;
    limits.maxBytes = 1024 * 1024;
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        log(QStringLiteral("Preferences: %1 cannot be opened (%2); changes are kept in memory only.")
                .arg(path, info.isFile() ? file.errorString() : QStringLiteral("not a regular file")));
        d.blocked = true;
        return;
    }
    // The stamp of the very file that is read, taken before reading: another
    // program that replaces or rewrites it meanwhile leaves a different stamp on
    // the path, so the next write merges instead of overwriting its values.
    struct stat opened {};
    if (::fstat(file.handle(), &opened) != 0) {
        log(QStringLiteral("Preferences: %1 cannot be examined (%2); changes are kept in memory only.")
                .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        d.blocked = true;
        return;
    }
    const FileStamp readStamp = FileStamp::Of(opened);
    if (file.size() > limits.maxBytes) {
        file.close();
        moveAside(d, path, QStringLiteral("larger than %1 bytes").arg(limits.maxBytes));
        rememberFileStamp(d, path);
        return;
    }
    // A buffer of the file's size; a byte more shows a file that grew since.
    const QByteArray xml = file.read(file.size() + 1);
    file.close();
    // A copy: the hook may replace itself.
    if (const std::function<void()> hook = afterReadHook())
        hook();
    QString error;
    QStringList dropped;
    const PlistValue root = PlistValue::fromXml(xml, &error, limits, &dropped);
    if (root.kind() != PlistValue::Kind::Dictionary) {
        moveAside(d, path, root.isNull() ? error : QStringLiteral("the top level is no dictionary"));
        rememberFileStamp(d, path);
        return;
    }
    // One bad value costs only itself: the rest of the file stays in force.
    for (const QString& what : dropped)
        log(QStringLiteral("Preferences: %1: a value that cannot be read was left out: %2").arg(path, what));
    d.values = root.toDictionary();
    d.stamp = readStamp;
}

void removeStaleTemporaries(const QString& path);

Domain& domainFor(const QString& path)
{
    Domain& d = domains()[path];
    if (!d.loaded) {
        removeStaleTemporaries(path);
        readFile(d, path);
    }
    return d;
}

// Writes the file through a temporary file in the same folder that is renamed
// over it, so that a crash or a full disk never leaves half a file behind.
bool writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        *error = QStringLiteral("cannot create the folder %1").arg(info.absolutePath());
        return false;
    }
    ::chmod(QFile::encodeName(info.absolutePath()).constData(), 0700);
    QByteArray templ = QFile::encodeName(path + ".tmp-XXXXXX");
    const int fd = ::mkstemp(templ.data()); // created exclusively, mode 0600
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    bool ok = ::fchmod(fd, 0600) == 0;
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= n;
    }
    ok = ok && ::fsync(fd) == 0;
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::rename(templ.constData(), QFile::encodeName(path).constData()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(templ.constData());
        *error = QString::fromLocal8Bit(std::strerror(savedErrno));
    }
    return ok;
}

// An advisory lock on a file beside the domain's file, held while a write
// reads, merges and replaces the file, so that two programs sharing the domain
// take turns. The system drops it when the process ends.
class WriteLock {
public:
    WriteLock(const QString& path, qint64 waitMs)
    {
        fd_ = ::open(QFile::encodeName(path + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ < 0) {
            error_ = QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        // Only a plain file of this user's serves as the lock: one that another
        // user owns could be held by that user for good.
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
            error_ = QStringLiteral("it is not a plain file of this user's");
            return;
        }
        // Another program holds the lock only while it writes, a moment. One
        // that holds it for long (stopped in a debugger, say) must not freeze this
        // one: after a while the write fails and the change stays in memory.
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                locked_ = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) {
                error_ = QString::fromLocal8Bit(std::strerror(errno));
                return;
            }
            if (waited.elapsed() >= waitMs) {
                error_ = QStringLiteral("another program holds it");
                busy_ = true;
                return;
            }
            ::usleep(5000);
        }
    }
    ~WriteLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    bool locked() const { return locked_; }
    // The wait for another program's lock ran out.
    bool busy() const { return busy_; }
    QString error() const { return error_; }

private:
    int fd_ = -1;
    bool locked_ = false;
    bool busy_ = false;
    QString error_;
};

// The write of a domain with changes. When another program wrote the file since
// this one read it, the file is read again first and this process's changed
// keys are laid over it, so nothing the other program stored is lost.
bool writeMerged(Domain& d, const QString& path, qint64 lockWaitMs, QString* error)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create the folder %1").arg(folder);
        return false;
    }
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    const WriteLock lock(path, lockWaitMs);
    if (!lock.locked()) {
        d.lockBusy = lock.busy();
        *error = QStringLiteral("cannot lock %1.lock: %2").arg(path, lock.error());
        return false;
    }
    if (fileChangedSinceRead(d, path)) {
        const bool existed = FileStamp::Of(path).exists;
        Domain onDisk;
        readFile(onDisk, path);
        if (onDisk.blocked) {
            d.blocked = true;
            *error = QStringLiteral("the file changed and cannot be read again");
            return false;
        }
        // A file the other program left unreadable was moved aside: what this
        // process holds is then the best base. A file it removed is respected.
        const bool movedAside = existed && !onDisk.stamp.exists;
        PlistValue::Dictionary merged = movedAside ? d.values : onDisk.values;
        for (const QString& key : std::as_const(d.changedKeys)) {
            const auto mine = d.values.constFind(key);
            if (mine != d.values.cend())
                merged.insert(key, *mine);
            else
                merged.remove(key);
        }
        d.values = merged;
        d.stamp = onDisk.stamp;
    }
    if (!writeFile(path, PlistValue(d.values).toXml(), error))
        return false;
    d.dirty = false;
    d.changedKeys.clear();
    rememberFileStamp(d, path);
    return true;
}

// Removes the temporary files (<file>.tmp-XXXXXX) that writes killed halfway
// left, once they are older than a minute or dated in the future; under the
// lock, so that a write in progress elsewhere is never touched. When another
// program holds the lock they wait for the next start.
void removeStaleTemporaries(const QString& path)
{
    const QFileInfo file(path);
    const QString prefix = file.fileName() + QStringLiteral(".tmp-");
    const QDir folder(file.absolutePath());
    const QStringList candidates = folder.entryList({prefix + QStringLiteral("??????")},
                                                     QDir::Files | QDir::Hidden | QDir::System);
    if (candidates.isEmpty())
        return;
    const WriteLock lock(path, 0);
    if (!lock.locked())
        return;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const QString& name : candidates) {
        const QByteArray stale = QFile::encodeName(folder.filePath(name));
        struct stat st {};
        if (::lstat(stale.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        // A file dated in the future (the clock was set back since it was
        // written) would otherwise never grow old: it is stale like an old one.
        const qint64 age = now - st.st_mtim.tv_sec;
        if (age >= 0 && age < kStaleTemporarySeconds)
            continue;
        if (::unlink(stale.constData()) == 0)
            log(QStringLiteral("Preferences: removed %1, left by a write that did not finish.").arg(folder.filePath(name)));
    }
}

// Writes a domain's pending changes; while another program holds the lock,
// only tries it. A write that gives up on a busy lock is tried again from the
// event loop.
bool writePending(const QString& path, Domain& d)
{
    const bool backingOff = !d.busyBackoff.hasExpired();
    d.lockBusy = false;
    QString error;
    if (writeMerged(d, path, backingOff ? 0 : lockWaitMs(), &error)) {
        d.busyBackoff = QDeadlineTimer();
        return true;
    }
    if (d.lockBusy) {
        d.busyBackoff = QDeadlineTimer(kBusyBackoffMs);
        if (!d.retryScheduled && QCoreApplication::instance()) {
            d.retryScheduled = true;
            QTimer::singleShot(kBusyRetryMs, QCoreApplication::instance(), [path] {
                const auto it = domains().find(path);
                if (it == domains().end())
                    return;
                it->retryScheduled = false;
                if (it->dirty && !it->blocked)
                    writePending(path, *it);
            });
        }
    }
    if (!d.failureLogged) {
        d.failureLogged = true;
        log(QStringLiteral("Preferences: could not write %1 (%2); the change is kept and written again with the next "
                           "change. Later failures of this file are not logged.")
                .arg(path, error));
    }
    return false;
}

} // namespace

bool IsValidDomainId(const QString& domainId)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9.-]+$"));
    return !domainId.startsWith(u'.') && pattern.match(domainId).hasMatch();
}

QString DomainFolder()
{
    return UserFolders::BaseFolderTVL("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/tavrelsw");
}

QString DomainFilePath(const QString& domainId)
{
    if (!IsValidDomainId(domainId))
        return QString();
    return DomainFolder() + u'/' + domainId + QStringLiteral(".plist");
}

PlistValue Value(const QString& domainId, const QString& key)
{
    const QString path = DomainFilePath(domainId);
    if (path.isEmpty())
        return PlistValue();
    return domainFor(path).values.value(key);
}

bool SetValue(const QString& domainId, const QString& key, const PlistValue& value)
{
    const QString path = DomainFilePath(domainId);
    if (path.isEmpty()) {
        log(QStringLiteral("Preferences: refused the domain id \"%1\".").arg(domainId));
        return false;
    }
    if (!value.isNull() && !PlistValue(PlistValue::Dictionary{{key, value}}).isWritable()) {
        log(QStringLiteral("Preferences: the value of \"%1\" cannot be stored in a property list; it was not set.")
                .arg(key));
        return false;
    }
    Domain& d = domainFor(path);
    if (value.isNull()) {
        if (d.values.remove(key) == 0)
            return true;
    } else {
        auto it = d.values.find(key);
        if (it != d.values.end() && *it == value)
            return true;
        d.values.insert(key, value);
    }
    d.changedKeys.insert(key);
    d.dirty = true;
    return true;
}

bool Synchronize(const QString& domainId)
{
    const QString path = DomainFilePath(domainId);
    if (path.isEmpty())
        return false;
    Domain& d = domainFor(path);
    if (!d.dirty) {
        if (fileChangedSinceRead(d, path))
            readFile(d, path);
        return !d.blocked;
    }
    if (d.blocked)
        return false;
    return writePending(path, d);
}

bool LockWasBusy(const QString& domainId)
{
    const QString path = DomainFilePath(domainId);
    if (path.isEmpty())
        return false;
    const auto it = domains().constFind(path);
    return it != domains().cend() && it->lockBusy;
}

void EndBusyBackoff(const QString& domainId)
{
    const QString path = DomainFilePath(domainId);
    if (path.isEmpty())
        return;
    const auto it = domains().find(path);
    if (it != domains().end())
        it->busyBackoff = QDeadlineTimer();
}

PlistValue::Dictionary Contents(const QString& domainId)
{
    const QString path = DomainFilePath(domainId);
    if (path.isEmpty())
        return {};
    return domainFor(path).values;
}

void ResetForTests()
{
    domains().clear();
}

void SetLockWaitForTests(qint64 ms)
{
    lockWaitMs() = ms;
}

void SetAfterReadHookForTests(std::function<void()> hook)
{
    afterReadHook() = std::move(hook);
}

} // namespace PlistDomain
