/*
 * Builds paths by appending checked child names to a base folder, and picks the base to use.
 * GetLocalSupportFileTVL vets the parts, then joins them below the data folder, or below the
 * resources folder with the executable's folder as fallback. An empty string means no result, and
 * passing one on as a base gives an empty result again. The two override strings are shared state,
 * read and written under one mutex.
 */
#include "platform/ResourceLookup.h"

#include "platform/ExecutableLocation.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

namespace FolderItemExtension {

namespace {

const QString kApplicationId = QStringLiteral("com.tavrelsw.ZorvathII");

QMutex& seamMutex()
{
    static QMutex m;
    return m;
}
QString& resourcesOverride()
{
    static QString s;
    return s;
}
QString& executableOverride()
{
    static QString s;
    return s;
}

// A path part must name one child: anything else could walk out of the folder
// the caller meant.
bool isUsablePart(const QString& part)
{
    return !part.isEmpty() && part != QLatin1String(".") && part != QLatin1String("..")
        && !part.contains(QLatin1Char('/')) && !part.contains(QChar(0));
}

bool isExistingFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isDir();
}

} // namespace

QString GetSubFolderItemTVL(const QString& base, const QStringList& names)
{
    if (base.isEmpty())
        return {};
    QString item = QDir::cleanPath(base);
    for (const QString& name : names) {
        if (!isUsablePart(name))
            return {};
        // The root already ends in a slash: "/" plus "a" gives "/a", where the general form would
        // give "//a".
        item = item == QLatin1String("/") ? item + name : item + QLatin1Char('/') + name;
    }
    const QFileInfo info(item);
    // Checking the last item's parent covers the levels above it too: for "/opt" with "a" and "b",
    // only "/opt/a" is tested.
    const QString parent = info.absolutePath();
    if (item == QLatin1String("/") || !isExistingFolder(parent))
        return {};
    return item;
}

QString ExecutableFolderTVL()
{
    {
        QMutexLocker lock(&seamMutex());
        if (!executableOverride().isEmpty())
            return executableOverride();
    }
    return ExecutableLocation::ExecutableFolder();
}

QString ResourcesFolderTVL()
{
    {
        QMutexLocker lock(&seamMutex());
        if (!resourcesOverride().isEmpty())
            return resourcesOverride();
    }
    const QString exeFolder = ExecutableLocation::ExecutableFolder();
    if (exeFolder.isEmpty())
        return {};
    // The ".." is resolved as text, so "/opt/game/bin" gives "/opt/game/share/zorvath2" whether or
    // not that folder exists.
    return QDir::cleanPath(exeFolder + QStringLiteral("/../share/zorvath2"));
}

QString ApplicationDataFolderTVL()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return {};
    return QDir::cleanPath(base) + QLatin1Char('/') + kApplicationId;
}

void SetResourcesFolderForTests(const QString& folder)
{
    QMutexLocker lock(&seamMutex());
    resourcesOverride() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

void SetExecutableFolderForTests(const QString& folder)
{
    QMutexLocker lock(&seamMutex());
    executableOverride() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QString GetLocalSupportFileTVL(bool appSupport, const QStringList& parts)
{
    for (const QString& part : parts)
        if (!isUsablePart(part))
            return {};

    if (appSupport) {
        const QString dataBase = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        // The inner call succeeds even when the application's folder is missing, but the outer one
        // then fails for a single part, because that folder is its parent. An empty inner result
        // makes the outer one empty.
        return GetSubFolderItemTVL(GetSubFolderItemTVL(dataBase, {kApplicationId}), parts);
    }

    // No location is cached: the game may be moved or reinstalled while it runs.
    QString candidate;
    const QString resources = ResourcesFolderTVL();
    if (isExistingFolder(resources))
        candidate = GetSubFolderItemTVL(resources, parts);
    // A path that is missing from the resources folder is replaced by the one beside the
    // executable, even if that comes out empty. It is kept only when the executable's folder does
    // not exist.
    if (candidate.isEmpty() || !QFileInfo::exists(candidate)) {
        const QString outer = ExecutableFolderTVL();
        if (isExistingFolder(outer))
            candidate = GetSubFolderItemTVL(outer, parts);
    }
    return candidate;
}

} // namespace FolderItemExtension
