#pragma once

// Stand-in for the sandbox's security-scoped bookmarks. On Linux there is no
// sandbox scope to open: a bookmark remembers an item by its path plus device
// and inode, so a replaced item shows as stale, and starting access does nothing.
// Bookmark data identifies a user's file: callers never write it to a log.

#include <QByteArray>
#include <QString>

#include <optional>

namespace SecurityScopedBookmark {

struct Error {
    QString failureReason;
    QString description;
    int code = 0;
};

// Bookmark data for an existing item; empty data and an error otherwise.
QByteArray CreateBookmarkData(const QString& path, std::optional<Error>& error);

// The item's path, or empty with an error when the data is not a bookmark or the
// item is gone. `isStale` tells that the path now holds another item.
QString ResolveBookmarkData(const QByteArray& data, bool& isStale, std::optional<Error>& error);

bool StartAccessingSecurityScopedResource(const QString& path);
void StopAccessingSecurityScopedResource(const QString& path);

} // namespace SecurityScopedBookmark
