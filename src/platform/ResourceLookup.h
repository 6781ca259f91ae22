#pragma once

#include <QString>
#include <QStringList>

// Resource lookup: the resources folder beside the executable and the
// application's own data folder. Part of the file helpers (files/ includes it
// with them); it sits here so that every room can find its resources.
namespace FolderItemExtension {

// Walks down from `base`, one child per name. None when the base is none, when
// a name is not usable as one path part (empty, ".", "..", or holding "/"), or
// when the folder that would hold the last item does not exist. The last item
// itself need not exist. Nothing is created.
QString GetSubFolderItemTVL(const QString& base, const QStringList& names);

// Finds a resource by its path parts. With appSupport false: the item in the
// resources folder when it exists there, else the item at the same parts beside
// the executable (which may not exist; none when a folder on the way is
// missing). With appSupport true: the item below the application's data folder.
QString GetLocalSupportFileTVL(bool appSupport, const QStringList& parts);

// The resources folder (<exe dir>/../share/zorvath2) and the executable's folder,
// as the lookup uses them.
QString ResourcesFolderTVL();
QString ExecutableFolderTVL();
// The application's own data folder (may not exist).
QString ApplicationDataFolderTVL();

// Test seams: point the lookup at other folders; an empty text restores the
// real location.
void SetResourcesFolderForTests(const QString& folder);
void SetExecutableFolderForTests(const QString& folder);

} // namespace FolderItemExtension
