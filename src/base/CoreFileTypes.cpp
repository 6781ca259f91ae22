/*
 * Builds the two file types once and turns their extension lists into dialog filters and path
 * matching. Both uses go through Globs, so a type's filter and its matching follow the same
 * patterns. _Initialize must run first; until then the accessors give null and the list is empty.
 */
#include "base/CoreFileTypes.h"

#include <QFileInfo>

#include <memory>

namespace CoreFileTypes {
namespace {

// These two own the types; pAllFileTypes holds plain pointers to them, which stay good because
// neither owner is reset or refilled.
std::unique_ptr<FileType> pGameFile;
std::unique_ptr<FileType> pEveryFile;
QList<const FileType*> pAllFileTypes;

// Qt has no run-time registry of document types: the desktop learns the type
// from the shared-mime-info entry installed with the program. Registering here
// only marks the type, so that it is done at most once.
void Register(FileType& type)
{
    if (type.Registered)
        return;
    type.Registered = true;
}

QStringList Globs(const FileType& type)
{
    QStringList globs;
    // ".zv2; .abc" gives "*.zv2" and "*.abc"; the point must be in the list already, as only the
    // star is added.
    for (const QString& ext : type.Extensions.split(';', Qt::SkipEmptyParts))
        globs << "*" + ext.trimmed();
    return globs;
}

} // namespace

QString FileType::NameFilter() const
{
    const QStringList globs = Globs(*this);
    if (globs.isEmpty())
        return QStringLiteral("All Files (*)");
    return Name + " (" + globs.join(' ') + ")";
}

bool FileType::Matches(const QString& path) const
{
    const QStringList globs = Globs(*this);
    if (globs.isEmpty())
        return true;
    // Only the last part of the path counts, so an extension on a folder's name does not match.
    const QString name = QFileInfo(path).fileName();
    for (const QString& glob : globs) {
        // mid(1) drops the star: "*.zv2" becomes ".zv2", which "GAME.ZV2" ends with.
        if (name.endsWith(glob.mid(1), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void _Initialize()
{
    // Testing one pointer is enough, since both types are made in the same run.
    if (pGameFile)
        return;

    auto game = std::make_unique<FileType>();
    game->Name = QStringLiteral("Zorvath II Saved Game");
    game->Extensions = QStringLiteral(".zv2");
    game->MacType = QStringLiteral("XML?");
    game->MacCreator = QStringLiteral("TVZ2");
    game->Imported = false;
    game->UTI = QStringLiteral("com.tavrelsw.ZorvathII.saved-game");
    game->DesktopMimeType = QStringLiteral("application/x-zorvath2-saved-game");
    pGameFile = std::move(game);
    // Taken from pGameFile, because the move has left game empty.
    pAllFileTypes.append(pGameFile.get());
    Register(*pGameFile);

    // Its Extensions stay empty, which is what makes it match every path and show as "All Files
    // (*)".
    auto any = std::make_unique<FileType>();
    any->Name = QStringLiteral("special/any");
    any->MacType = QStringLiteral("????");
    any->MacCreator = QStringLiteral("????");
    any->Imported = true;
    pEveryFile = std::move(any);
    pAllFileTypes.append(pEveryFile.get());
    Register(*pEveryFile);
}

const FileType* GameFile()
{
    return pGameFile.get();
}

const FileType* EveryFile()
{
    return pEveryFile.get();
}

QList<const FileType*> AllFileTypes()
{
    return pAllFileTypes;
}

QStringList NameFilters(const QList<const FileType*>& types)
{
    QStringList filters;
    for (const FileType* type : types) {
        // Null entries are skipped, so the accessors' results can be passed even before
        // _Initialize has run.
        if (type)
            filters << type->NameFilter();
    }
    return filters;
}

} // namespace CoreFileTypes
