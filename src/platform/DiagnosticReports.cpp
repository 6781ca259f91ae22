#include "platform/DiagnosticReports.h"

#include "platform/UserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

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

} // namespace

void SetFolderForTests(const QString& folder)
{
    folderOverride() = folder;
}

QString FolderPath()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return UserFolders::BaseFolderTVL("XDG_STATE_HOME", QStringLiteral(".local/state"))
        + QStringLiteral("/com.tavrelsw.ZorvathII/DiagnosticReports");
}

bool EnsureFolder()
{
    const QString folder = FolderPath();
    if (!QDir().mkpath(folder))
        return false;
    return ::chmod(QFile::encodeName(folder).constData(), 0700) == 0;
}

int OpenFolderDescriptor()
{
    if (!EnsureFolder())
        return -1;
    return ::open(QFile::encodeName(FolderPath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

bool IsOwnReportName(const QString& fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^zorvath2_[0-9-]+\\.crash$"));
    return pattern.match(fileName).hasMatch();
}

QList<Report> OwnReports()
{
    QList<Report> reports;
    const QDir folder(FolderPath());
    if (!folder.exists())
        return reports;
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink() || !entry.isFile() || !IsOwnReportName(entry.fileName()))
            continue;
        reports.append({entry.absoluteFilePath(), entry.lastModified()});
    }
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
    if (::unlink(QFile::encodeName(info.absoluteFilePath()).constData()) == 0 || errno == ENOENT)
        return true;
    const int err = errno;
    if (error)
        *error = QStringLiteral("(%1): %2").arg(err).arg(QString::fromLocal8Bit(std::strerror(err)));
    return false;
}

} // namespace DiagnosticReports
