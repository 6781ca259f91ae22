#include "files/FileReport.h"
#include "files/FolderItemExtension.h"

#include "base/DebugLog.h"
#include "util/GlobalMethods.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FolderItemExtension {

namespace {

constexpr int kRandomNameLength = 20;
// Exclusive creation only collides when another file took the name; this many
// collisions in a row means something else is wrong with the folder.
constexpr int kMaxNameAttempts = 1000;

QMutex& faultMutex()
{
    static QMutex m;
    return m;
}
std::function<int(SafeSaveStep)>& faultHook()
{
    static std::function<int(SafeSaveStep)> f;
    return f;
}

int injectedFault(SafeSaveStep step)
{
    std::function<int(SafeSaveStep)> hook;
    {
        QMutexLocker lock(&faultMutex());
        hook = faultHook();
    }
    return hook ? hook(step) : 0;
}

QString randomName()
{
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QRandomGenerator* random = GlobalMethods::MasterRandom ? GlobalMethods::MasterRandom.get()
                                                           : QRandomGenerator::global();
    QString name = QStringLiteral("TVLTemp-");
    for (int i = 0; i < kRandomNameLength; ++i)
        name += QLatin1Char(kAlphabet[random->bounded(36)]);
    return name;
}

// Creates a new file that did not exist before (O_EXCL), mode 0600. Returns the
// open descriptor, or -1 with errno set.
int createExclusiveTemp(const QString& folder, const QString& extension, QString& pathOut)
{
    const QString cleanExtension = CleanFileName(extension);
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        const QString name = FileNameWithNewExtension(randomName(), cleanExtension);
        const QString path = QDir::cleanPath(folder + QLatin1Char('/') + name);
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            pathOut = path;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, const char* data, qsizetype size)
{
    if (const int fault = injectedFault(SafeSaveStep::Write)) {
        errno = fault;
        return false;
    }
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

bool flushToDisk(int fd)
{
    if (const int fault = injectedFault(SafeSaveStep::Flush)) {
        errno = fault;
        return false;
    }
    return ::fsync(fd) == 0;
}

mode_t currentUmask()
{
    // Read, not set and restored: umask is process-wide, and while it were 0
    // a file made by another thread would be created open to everyone.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:"))
                continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return mode_t(mask & 0777);
        }
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

QString systemErrorText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// Copies everything from `in` to `out`; 0, or the system error number.
int copyAll(int in, int out)
{
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        if (!writeAll(out, buffer, n))
            return errno;
    }
}

// Removes a temporary file that a failed save has no more use for; one that is
// gone already is fine.
void removeTempFile(const QString& path)
{
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        CoreBasicUI::DebugLogTVL(QStringLiteral("Failed to remove existing folder item: ") + path);
}

} // namespace

void SetSafeSaveFaultForTests(std::function<int(SafeSaveStep)> fault)
{
    QMutexLocker lock(&faultMutex());
    faultHook() = std::move(fault);
}

QString FileWrittenBySave(const QString& destination)
{
    const QString chosen = QDir::cleanPath(QFileInfo(destination).absoluteFilePath());
    const QFileInfo info(chosen);
    if (info.isSymLink() && QFileInfo::exists(info.canonicalFilePath()))
        return info.canonicalFilePath();
    return chosen;
}

QString GetTempFolderItemTVL(bool create, const QString& extension, const QString& folder)
{
    Q_UNUSED(create); // the file is always made at once: a name alone could be taken by another process
    const QString base = folder.isEmpty() ? QDir::tempPath() : folder;
    const QFileInfo info(base);
    if (base.isEmpty() || !info.exists() || !info.isDir())
        return {};
    QString path;
    const int fd = createExclusiveTemp(QDir::cleanPath(info.absoluteFilePath()), extension, path);
    if (fd < 0) {
        CoreBasicUI::DebugLogTVL(QStringLiteral("Failed to create a temporary file in ") + base
                                 + QStringLiteral(": ") + systemErrorText(errno));
        return {};
    }
    ::close(fd);
    return path;
}

namespace {

// ApplyTempFile; with `ownSource` the source is this save's own temporary file,
// and a failure removes it before it is reported: the box waits for the player,
// and a program ended meanwhile would leave the file behind.
bool applyTempFile(const QString& source, const QString& destination, bool quiet, bool ownSource)
{
    const auto dropSource = [&] {
        if (ownSource && !source.isEmpty())
            removeTempFile(source);
    };
    auto report = [&](const QString& text) {
        dropSource();
        ReportFileProblem(text, !quiet);
        return false;
    };
    if (destination.isEmpty())
        return report(QStringLiteral("The destination location could not be found."));
    if (source.isEmpty())
        return report(QStringLiteral("The source file could not be found."));

    // The box names the file the user chose, also when it is a link.
    const QString chosen = QDir::cleanPath(QFileInfo(destination).absoluteFilePath());
    const QString dest = FileWrittenBySave(destination);
    const QString src = QDir::cleanPath(QFileInfo(source).absoluteFilePath());

    const QString destPath = PathTVL(dest, false);
    const QString srcPath = PathTVL(src, false);
    // The codes and paths go to the debug log; a box says which file and why
    // in plain words, where a full path would run out of it.
    auto copyFailed = [&](int err) {
        dropSource();
        ReportSaveFailure(chosen, err,
                          QStringLiteral("Failed to copy temporary file to destination file.") + kEOL + kEOL
                              + RetrieveFolderItemErrMsg(FolderItemErrorCodeFromErrno(err), false)
                              + QStringLiteral("; ") + systemErrorText(err) + kEOL + kEOL
                              + QStringLiteral("From: ") + srcPath + kEOL + QStringLiteral("To: ") + destPath,
                          !quiet);
        return false;
    };
    auto replaceFailed = [&](int err) {
        dropSource();
        ReportSaveFailure(chosen, err,
                          QStringLiteral("Failed to delete pre-existing destination file.") + kEOL + kEOL
                              + RetrieveFolderItemErrMsg(FolderItemErrorCodeFromErrno(err), false) + kEOL + kEOL
                              + destPath,
                          !quiet);
        return false;
    };

    const QByteArray destNative = QFile::encodeName(dest);
    const QByteArray srcNative = QFile::encodeName(src);
    struct stat oldStat {};
    const bool existed = ::stat(destNative.constData(), &oldStat) == 0;
    if (existed && S_ISDIR(oldStat.st_mode))
        return replaceFailed(EISDIR);

    struct stat srcStat {};
    if (::stat(srcNative.constData(), &srcStat) == 0 && existed && srcStat.st_dev == oldStat.st_dev
        && srcStat.st_ino == oldStat.st_ino)
        return true; // already in place; deleting the "source" would delete the save

    // The file is renamed over the destination from a new file in the
    // destination's own folder, so the rename stays on one volume and is
    // atomic: the old file is replaced whole or not at all. This save's own
    // temporary file made there is that file already; any other is copied in.
    const bool inPlace = ownSource && QFileInfo(src).absolutePath() == QFileInfo(dest).absolutePath();
    QString staging = src;
    int in = -1;
    int out = -1;
    if (inPlace) {
        out = ::open(srcNative.constData(), O_WRONLY | O_CLOEXEC);
        if (out < 0)
            return copyFailed(errno);
    } else {
        in = ::open(srcNative.constData(), O_RDONLY | O_CLOEXEC);
        if (in < 0)
            return copyFailed(errno);
        out = createExclusiveTemp(QFileInfo(dest).absolutePath(), QString(), staging);
        if (out < 0) {
            const int err = errno;
            ::close(in);
            return copyFailed(err);
        }
    }
    const QByteArray stagingNative = QFile::encodeName(staging);
    auto abandon = [&](int err, bool closeOut) {
        if (closeOut)
            ::close(out);
        ::unlink(stagingNative.constData());
        return copyFailed(err);
    };
    if (in >= 0) {
        const int err = copyAll(in, out);
        ::close(in);
        if (err != 0)
            return abandon(err, true);
    }

    if (!flushToDisk(out))
        return abandon(errno, true);
    const mode_t mode = existed ? (oldStat.st_mode & 07777) : (0666 & ~currentUmask());
    if (::fchmod(out, mode) != 0)
        CoreBasicUI::DebugLogTVL(QStringLiteral("Failed to set the permissions of ") + destPath);
    if (existed) {
        // Only root may give a file away; for anyone else keeping their own
        // ownership is normal and no error.
        if (::fchown(out, oldStat.st_uid, oldStat.st_gid) != 0)
            (void)::fchown(out, uid_t(-1), oldStat.st_gid);
    }
    if (::close(out) != 0)
        return abandon(errno, false);

    int renameError = injectedFault(SafeSaveStep::Rename);
    if (renameError == 0 && ::rename(stagingNative.constData(), destNative.constData()) != 0)
        renameError = errno;
    if (renameError != 0) {
        ::unlink(stagingNative.constData());
        return existed ? replaceFailed(renameError) : copyFailed(renameError);
    }
    const int dirFd = ::open(QFile::encodeName(QFileInfo(dest).absolutePath()).constData(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }

    if (!inPlace && ::unlink(srcNative.constData()) != 0) {
        const int err = errno;
        return report(QStringLiteral("Failed to delete temp file: ")
                      + QString::number(FolderItemErrorCodeFromErrno(err)) + QLatin1Char('(') + srcPath
                      + QLatin1Char(')'));
    }
    return true;
}

} // namespace

bool ApplyTempFile(const QString& source, const QString& destination, bool quiet)
{
    return applyTempFile(source, destination, quiet, false);
}

int WriteTempFileContent(const QString& temp, const QByteArray& content)
{
    const QByteArray tempNative = QFile::encodeName(temp);
    int err = 0;
    const int fd = ::open(tempNative.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
    } else {
        if (!writeAll(fd, content.constData(), content.size()))
            err = errno;
        if (::close(fd) != 0 && err == 0)
            err = errno;
    }
    // A half-written temporary file is of no use to anyone.
    if (err != 0)
        removeTempFile(temp);
    return err;
}

bool ApplyOwnTempFile(const QString& temp, const QString& destination, bool quiet)
{
    return applyTempFile(temp, destination, quiet, true);
}

QString MakeSaveTempFile(const QString& destination, int& err)
{
    QString path;
    const int fd = createExclusiveTemp(QFileInfo(FileWrittenBySave(destination)).absolutePath(), QString(), path);
    if (fd < 0) {
        err = errno;
        return {};
    }
    ::close(fd);
    return path;
}

QString SaveFolderProblem(const QString& folder)
{
    QString probe;
    const int fd = createExclusiveTemp(folder, QString(), probe);
    if (fd < 0)
        return SaveFolderReason(folder, errno);
    ::close(fd);
    removeTempFile(probe);
    return {};
}

QString SystemErrorDetail(int err, const QString& path)
{
    return QStringLiteral("Error Number: ") + QString::number(err) + kEOL + QStringLiteral("Error Message: ")
           + systemErrorText(err) + kEOL + QStringLiteral("File: ") + PathTVL(path, false);
}

bool SaveContentBesideTVL(const QString& destination, const QByteArray& content, bool quiet,
                          const SaveFailureTexts& texts)
{
    int err = 0;
    const QString temp = MakeSaveTempFile(destination, err);
    if (temp.isEmpty()) {
        ReportSaveFailure(destination, err, texts.noTempFile + kEOL + kEOL + SystemErrorDetail(err, destination),
                          !quiet);
        return false;
    }
    err = WriteTempFileContent(temp, content);
    if (err != 0) {
        ReportSaveFailure(destination, err, texts.notWritten + kEOL + kEOL + SystemErrorDetail(err, temp), !quiet);
        return false;
    }
    return ApplyOwnTempFile(temp, destination, quiet);
}

bool SaveInfoToFileTVL(const QString& destination, const QString& text, bool showErrors,
                       bool noEncodingMark, TextEncoding encoding)
{
    if (destination.isEmpty())
        return ApplyTempFile(QString(), destination, !showErrors); // reports the missing destination
    QByteArray content = noEncodingMark ? QByteArray() : EncodingMarkTVL(encoding);
    content += EncodeTextTVL(text, encoding);
    return SaveContentBesideTVL(
        destination, content, !showErrors,
        {QStringLiteral("Failed to save out file content as no temporary file could be made beside it."),
         QStringLiteral("There was an error writing to the temporary file.")});
}

QString MoveToFreeNameTVL(const QString& source, const QString& folder, const QString& name, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return QString();
    };
    if (!QFileInfo(source).isFile())
        return fail(QStringLiteral("The file %1 does not exist.").arg(source));
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return fail(QStringLiteral("The folder %1 does not exist.").arg(folder));

    const QString base = FileNameWithoutExtension(name);
    const QString extension = FileExtension(name, true);
    QString target;
    for (qint64 n = 1;; ++n) {
        const QString candidate = n == 1 ? name : base + QString::number(n) + extension;
        target = dir.filePath(candidate);
        const QByteArray path = QFile::encodeName(target);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            break;
        }
        if (errno != EEXIST)
            return fail(QStringLiteral("%1: %2").arg(target, QString::fromLocal8Bit(std::strerror(errno))));
        if (n >= kMaxNameAttempts)
            return fail(QStringLiteral("No free name for %1 in %2.").arg(name, folder));
    }

    // The placeholder is ours: renaming over it replaces only our empty file.
    if (::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
        return target;
    if (errno != EXDEV) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(target);
        return fail(why);
    }
    // Another file system: copy into the placeholder, then drop the source.
    QFile in(source);
    QFile out(target);
    bool copied = in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    while (copied && !in.atEnd()) {
        const QByteArray block = in.read(1 << 20);
        copied = !block.isEmpty() && out.write(block) == block.size();
    }
    copied = copied && out.flush();
    const QString why = !copied ? (out.error() != QFile::NoError ? out.errorString() : in.errorString()) : QString();
    out.close();
    if (!copied) {
        QFile::remove(target);
        return fail(why);
    }
    in.close();
    QFile::remove(source);
    return target;
}

} // namespace FolderItemExtension
