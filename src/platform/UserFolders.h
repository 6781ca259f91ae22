#pragma once

#include <QString>

// The user's own folders, as the desktop names them.
namespace UserFolders {

// Where a downloaded file is put: the first existing of the download folder,
// the desktop, the documents folder, else the home folder.
QString DownloadDestinationTVL();

// A base folder by the desktop's base-directory rules: the environment variable
// when it holds an absolute path (a relative one is ignored), else `fallback`
// below the home folder (as ".config").
QString BaseFolderTVL(const char* variable, const QString& fallback);

} // namespace UserFolders
