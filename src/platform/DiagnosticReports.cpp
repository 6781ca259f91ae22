#include "platform/DiagnosticReports.h"

#include "base/DebugLog.h"
#include "platform/UserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace DiagnosticReports {
namespace {

QString& folderOverride()
{
    static QString folder;
    return folder;
}

bool& refusalLogged()
{
    static bool logged = false;
    return logged;
}

void LogRefusal(const QString& folder, const QString& why)
{
    if (refusalLogged())
        return;
    refusalLogged() = true;
    CoreBasicUI::DebugLogTVL(QStringLiteral("Crash reports: %1 %2; no crash file is written there or read from it.")
                                 .arg(folder, why));
}

// Opens one folder below `parentFd` without following a link, made with mode
// 0700 first when `create` is set; -1 when missing or refused. With `own` it
// must be a folder of this user's, and is given mode 0700 through the
// descriptor (never through its name, which a link could redirect).
int OpenFolderAt(int parentFd, const QString& parentPath, const QString& name, bool create, bool own)
{
    const QByteArray encoded = QFile::encodeName(name);
    const QString path = parentPath + u'/' + name;
    if (create && ::mkdirat(parentFd, encoded.constData(), 0700) != 0 && errno != EEXIST)
        return -1;
    const int fd = ::openat(parentFd, encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP || errno == ENOTDIR)
            LogRefusal(path, QStringLiteral("is a symbolic link or no folder"));
        return -1;
    }
    if (!own)
        return fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) {
        LogRefusal(path, QStringLiteral("belongs to another user"));
        ::close(fd);
        return -1;
    }
    if ((st.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The report folder, opened without following links at its last two steps
// (the app's own folder and DiagnosticReports); -1 when missing or refused.
// Only the report folder itself must be the user's: tests and unusual set-ups
// may keep it in a shared parent such as /tmp.
int OpenFolder(bool create)
{
    const QFileInfo folder(FolderPath());
    const QFileInfo appFolder(folder.absolutePath());
    const QString base = appFolder.absolutePath();
    if (create && !QDir().mkpath(base))
        return -1;
    const int baseFd = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (baseFd < 0)
        return -1;
    const int appFd = OpenFolderAt(baseFd, base, appFolder.fileName(), create, false);
    ::close(baseFd);
    if (appFd < 0)
        return -1;
    const int fd = OpenFolderAt(appFd, appFolder.absoluteFilePath(), folder.fileName(), create, true);
    ::close(appFd);
    return fd;
}

} // namespace

void SetFolderForTests(const QString& folder)
{
    folderOverride() = folder;
    refusalLogged() = false;
}

QString FolderPath()
{
    if (!folderOverride().isEmpty())
        return QDir::cleanPath(folderOverride());
    return UserFolders::BaseFolderTVL("XDG_STATE_HOME", QStringLiteral(".local/state"))
        + QStringLiteral("/com.tavrelsw.ZorvathII/DiagnosticReports");
}

bool EnsureFolder()
{
    const int fd = OpenFolder(true);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

int OpenFolderDescriptor()
{
    return OpenFolder(true);
}

bool IsOwnReportName(const QString& fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^zorvath2_[0-9-]+\\.crash$"));
    return pattern.match(fileName).hasMatch();
}

QList<Report> OwnReports()
{
    QList<Report> reports;
    const int fd = OpenFolder(false);
    if (fd < 0)
        return reports;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return reports;
    }
    const QString folder = FolderPath();
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        struct stat st {};
        if (!IsOwnReportName(name) || ::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISREG(st.st_mode))
            continue;
        const qint64 modifiedMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
        reports.append({folder + u'/' + name, QDateTime::fromMSecsSinceEpoch(modifiedMs), qint64(st.st_size)});
    }
    ::closedir(dir);
    std::stable_sort(reports.begin(), reports.end(),
                     [](const Report& a, const Report& b) { return a.modified < b.modified; });
    return reports;
}

bool DeleteOwnReport(const QString& path, QString* error)
{
    const QFileInfo info(path);
    if (!IsOwnReportName(info.fileName())
        || QDir::cleanPath(info.absolutePath()) != QDir::cleanPath(QFileInfo(FolderPath()).absoluteFilePath())) {
        if (error)
            *error = QStringLiteral("(%1): Not a crash report of this program: %2").arg(EPERM).arg(path);
        return false;
    }
    const int fd = OpenFolder(false);
    if (fd < 0)
        return true; // no folder of ours: nothing of ours to delete
    const int result = ::unlinkat(fd, QFile::encodeName(info.fileName()).constData(), 0);
    const int err = errno;
    ::close(fd);
    if (result == 0 || err == ENOENT)
        return true;
    if (error)
        *error = QStringLiteral("(%1): %2").arg(err).arg(QString::fromLocal8Bit(std::strerror(err)));
    return false;
}

} // namespace DiagnosticReports
