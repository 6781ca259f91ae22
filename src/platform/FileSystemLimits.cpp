/*
 * Measures names and their limit in the same encoded bytes, so both compare directly.
 */
#include "platform/FileSystemLimits.h"

#include <QFile>

#include <climits>
#include <unistd.h>

namespace FileSystemLimits {

int MaxNameBytes(const QString& folder)
{
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    // pathconf returns -1 both on failure and for no limit.
    return limit > 0 && limit < INT_MAX ? int(limit) : NAME_MAX;
}

int NameBytes(const QString& name)
{
    return int(QFile::encodeName(name).size());
}

} // namespace FileSystemLimits
