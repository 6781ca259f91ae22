#include "files/FileReport.h"

#include "base/DebugLog.h"
#include "ui/MsgBox.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace FolderItemExtension {

namespace {

// Long enough for any name a person gives a file; a longer one would run out
// of the box.
constexpr int kMessageNameLength = 60;
constexpr int kMessageNameEnd = 16;

QString reasonText(const QString& destination, int err)
{
    const QString folder = NameForMessage(QFileInfo(destination).absolutePath());
    switch (err) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("There is not enough free space on the disk.");
    case EACCES:
    case EPERM:
        return QStringLiteral("You do not have permission to save in the folder \"%1\".").arg(folder);
    case EROFS:
        return QStringLiteral("The disk of the folder \"%1\" can only be read.").arg(folder);
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("The folder \"%1\" does not exist.").arg(folder);
    case ENAMETOOLONG:
        return QStringLiteral("The name is too long for a file.");
    case EISDIR:
        return QStringLiteral("A folder of that name is in the way.");
    default:
        return QStringLiteral("The system reported: %1.").arg(QString::fromLocal8Bit(std::strerror(err)));
    }
}

} // namespace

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
           + reasonText(destination, err);
}

void ReportSaveFailure(const QString& destination, int err, const QString& technical, bool show)
{
    CoreBasicUI::DebugLogTVL(technical);
    if (show)
        CoreBasicUI::MsgBoxTVL(SaveFailureText(destination, err));
}

} // namespace FolderItemExtension
