/*
 * Resolves the /proc/self/exe link and returns the absolute folder of the file it points to.
 */
#include "platform/ExecutableLocation.h"

#include <QFileInfo>

namespace ExecutableLocation {

QString ExecutableFolder()
{
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    const QString target = exe.canonicalFilePath();
    if (target.isEmpty())
        return {};
    return QFileInfo(target).absolutePath();
}

} // namespace ExecutableLocation
