#pragma once

#include <QString>

// What the file system of a folder allows a name to be. Linux counts a name's
// bytes (its UTF-8 form), not its characters, and each file system may set its
// own limit.
namespace FileSystemLimits {

// The most bytes one name in `folder` may have: the folder's own limit, or 255
// (the common one) when the folder cannot be asked.
int MaxNameBytes(const QString& folder);

// The bytes of `name` as the file system stores it.
int NameBytes(const QString& name);

} // namespace FileSystemLimits
