#include "platform/UserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace UserFolders {

QString DownloadDestinationTVL()
{
    // QStandardPaths reads the XDG user folders (user-dirs.dirs) and falls back
    // to the usual names below the home folder; those need not exist.
    for (const auto location : {QStandardPaths::DownloadLocation, QStandardPaths::DesktopLocation,
                                QStandardPaths::DocumentsLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty() && folder != QDir::homePath() && QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::homePath();
}

QString BaseFolderTVL(const char* variable, const QString& fallback)
{
    const QString base = qEnvironmentVariable(variable);
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        return QDir::homePath() + u'/' + fallback;
    return base;
}

} // namespace UserFolders
