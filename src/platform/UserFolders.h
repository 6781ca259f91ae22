#pragma once

#include <QString>

// The user's own folders, as the desktop names them.
namespace UserFolders {

// Where a downloaded file is put: the first existing of the download folder,
// the desktop, the documents folder, else the home folder.
QString DownloadDestinationTVL();

} // namespace UserFolders
