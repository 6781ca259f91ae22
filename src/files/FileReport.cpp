#include "files/FileReport.h"

#include "base/DebugLog.h"
#include "ui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>

namespace FolderItemExtension {

namespace {

// Long enough for any name a person gives a file; a longer one would run out
// of the box.
constexpr int kMessageNameLength = 60;
constexpr int kMessageNameEnd = 16;

struct BrokenFolder {
    QString path;
    bool missing; // else it is there, but no folder
};

// The first folder on the way to `folder` that is missing or is something else
// than a folder; none when every one is a folder or the way cannot be read. A
// message names this one, not the last folder of the path: of "nosuch/deeper",
// "deeper" is only missing because "nosuch" is.
std::optional<BrokenFolder> firstBrokenFolder(const QString& folder)
{
    QString path;
    for (const QString& part : QDir::cleanPath(QDir(folder).absolutePath()).split(u'/', Qt::SkipEmptyParts)) {
        path += u'/' + part;
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
            if (errno != ENOENT)
                return std::nullopt;
            return BrokenFolder{path, true};
        }
        if (!S_ISDIR(st.st_mode))
            return BrokenFolder{path, false};
    }
    return std::nullopt;
}

} // namespace

QString SaveFolderReason(const QString& folder, int err)
{
    const QString name = NameForMessage(folder);
    switch (err) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("There is not enough free space on the disk of the folder \"%1\".").arg(name);
    case EACCES:
    case EPERM:
        return QStringLiteral("You do not have permission to save in the folder \"%1\".").arg(name);
    case EROFS:
        return QStringLiteral("The disk of the folder \"%1\" can only be read.").arg(name);
    case ENOENT:
    case ENOTDIR: {
        if (const std::optional<BrokenFolder> broken = firstBrokenFolder(folder)) {
            return broken->missing ? QStringLiteral("The folder \"%1\" does not exist.").arg(NameForMessage(broken->path))
                                   : QStringLiteral("\"%1\" is not a folder.").arg(NameForMessage(broken->path));
        }
        // The folder is there, but its file system makes no files (as /proc).
        return QStringLiteral("Files cannot be saved in the folder \"%1\".").arg(name);
    }
    case ENAMETOOLONG:
        return QStringLiteral("The name is too long for a file.");
    case EISDIR:
        return QStringLiteral("A folder of that name is in the way.");
    default:
        return QStringLiteral("The system reported: %1.").arg(QString::fromLocal8Bit(std::strerror(err)));
    }
}

void ReportFileProblem(const QString& text, bool show)
{
    if (show)
        CoreBasicUI::MsgBoxTVL(text);
    else
        CoreBasicUI::DebugLogTVL(text);
}

QString NameForMessage(const QString& path)
{
    QString name = QFileInfo(path).fileName();
    if (name.isEmpty())
        name = QDir::toNativeSeparators(path);
    if (name.size() <= kMessageNameLength)
        return name;
    QString start = name.left(kMessageNameLength - kMessageNameEnd - 1);
    QString end = name.right(kMessageNameEnd);
    // Never half a character that takes two UTF-16 units.
    if (start.back().isHighSurrogate())
        start.chop(1);
    if (end.front().isLowSurrogate())
        end.remove(0, 1);
    return start + QChar(0x2026) + end;
}

QString SaveFailureText(const QString& destination, int err)
{
    return QStringLiteral("The file \"%1\" could not be saved.").arg(NameForMessage(destination)) + kEOL + kEOL
           + SaveFolderReason(QFileInfo(destination).absolutePath(), err);
}

void ReportSaveFailure(const QString& destination, int err, const QString& technical, bool show)
{
    CoreBasicUI::DebugLogTVL(technical);
    if (show)
        CoreBasicUI::MsgBoxTVL(SaveFailureText(destination, err));
}

} // namespace FolderItemExtension
