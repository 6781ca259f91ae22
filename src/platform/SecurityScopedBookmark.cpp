/*
 * Packs a path with its device and inode numbers into a versioned byte record, and later compares
 * them with the item now at that path. Creating and resolving both clear the error first, so it is
 * set only on failure, together with an empty result. Fields must be read in the order and stream
 * version they were written with.
 */
#include "platform/SecurityScopedBookmark.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>

#include <sys/stat.h>

namespace SecurityScopedBookmark {

namespace {

constexpr quint32 kMagic = 0x5A56424D; // "ZVBM"
constexpr quint8 kVersion = 1;
// Error codes as the file layer numbers them: 4 no such file, 259 corrupt data.
constexpr int kNoSuchFile = 4;
constexpr int kCorruptData = 259;

// Follows symbolic links, so the numbers recorded for a link are those of its target.
bool statPath(const QString& path, struct stat& st)
{
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

QByteArray CreateBookmarkData(const QString& path, std::optional<Error>& error)
{
    error.reset();
    struct stat st {};
    // A relative path is refused because its meaning would change with the working directory.
    if (path.isEmpty() || !path.startsWith(QLatin1Char('/')) || !statPath(path, st)) {
        error = Error{QStringLiteral("The file couldn't be opened because it doesn't exist."),
                      QStringLiteral("No bookmark can be made for a missing item."), kNoSuchFile};
        return {};
    }
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << kVersion << quint64(st.st_dev) << quint64(st.st_ino) << path;
    return data;
}

QString ResolveBookmarkData(const QByteArray& data, bool& isStale, std::optional<Error>& error)
{
    error.reset();
    isStale = false;
    QDataStream in(data);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint8 version = 0;
    quint64 device = 0;
    quint64 inode = 0;
    QString path;
    in >> magic >> version >> device >> inode >> path;
    // One status check after all the reads is enough: a stream that ran short keeps its error
    // status.
    if (in.status() != QDataStream::Ok || magic != kMagic || version != kVersion || path.isEmpty()) {
        error = Error{QStringLiteral("The bookmark data is not valid."),
                      QStringLiteral("The file couldn't be opened because it isn't in the correct format."),
                      kCorruptData};
        return {};
    }
    struct stat st {};
    if (!statPath(path, st)) {
        error = Error{QStringLiteral("The file couldn't be opened because it doesn't exist."),
                      QStringLiteral("The bookmarked item is gone."), kNoSuchFile};
        return {};
    }
    // A file replaced by renaming a new one over it has another inode, so its path is still
    // returned but marked stale; editing in place keeps the inode.
    isStale = quint64(st.st_dev) != device || quint64(st.st_ino) != inode;
    return path;
}

bool StartAccessingSecurityScopedResource(const QString& path)
{
    // No sandbox scope exists on Linux; ordinary permissions apply.
    return !path.isEmpty();
}

void StopAccessingSecurityScopedResource(const QString& path)
{
    Q_UNUSED(path);
}

} // namespace SecurityScopedBookmark
