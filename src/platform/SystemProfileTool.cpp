/*
 * Gathers facts from SystemInfo, /proc/meminfo, the environment and Qt into one text, a line for
 * each fact in a fixed order. A value that cannot be found leaves its label with nothing after it,
 * so the line itself stays. The joined text goes through PersonalData::Scrub as the last step,
 * which means a newly added line is covered as long as it is appended before the join.
 */
#include "platform/SystemProfileTool.h"

#include "platform/PersonalData.h"
#include "platform/SystemInfo.h"

#include <QFile>
#include <QLocale>
#include <QStringList>
#include <QtGlobal>

namespace SystemProfileTool {
namespace {

QString MemInfoValue(const QString& key)
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromLatin1(file.read(64 * 1024)).split(u'\n');
    for (const QString& line : lines) {
        // The colon belongs to the match, so a key that is only the start of a longer one does not
        // hit: "Swap" would not find "SwapTotal:". The unit stays in the result, as in "2048 kB".
        if (line.startsWith(key + u':'))
            return line.mid(key.size() + 1).trimmed();
    }
    return {};
}

QString OsPrettyName()
{
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile file(QString::fromLatin1(path));
        // An unopened file, or one without PRETTY_NAME, leads on to the next path, and after both
        // to SystemInfo::OSName.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(file.read(64 * 1024)).split(u'\n');
        for (const QString& line : lines) {
            if (line.startsWith(QLatin1String("PRETTY_NAME="))) {
                // 12 is the length of "PRETTY_NAME=".
                QString value = line.mid(12).trimmed();
                if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\''))
                    value = value.mid(1, value.size() - 2);
                return value;
            }
        }
    }
    return SystemInfo::OSName();
}

} // namespace

QString Report()
{
    const SystemInfo::OSVersion v = SystemInfo::OSVersionNumbers();
    QStringList lines;
    lines << QStringLiteral("Operating System: ") + OsPrettyName();
    lines << QStringLiteral("OS Version: %1.%2.%3").arg(v.Major).arg(v.Minor).arg(v.Patch);
    lines << QStringLiteral("Kernel: ") + SystemInfo::KernelDescription();
    lines << QStringLiteral("Processor: ") + SystemInfo::CPUModel();
    lines << QStringLiteral("Processor Count: %1").arg(SystemInfo::CPUCount());
    lines << QStringLiteral("Memory: ") + MemInfoValue(QStringLiteral("MemTotal"));
    lines << QStringLiteral("Swap: ") + MemInfoValue(QStringLiteral("SwapTotal"));
    // An unset variable reads as an empty string.
    lines << QStringLiteral("Session Type: ") + qEnvironmentVariable("XDG_SESSION_TYPE");
    lines << QStringLiteral("Desktop: ") + qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    lines << QStringLiteral("Locale: ") + QLocale::system().name();
    lines << QStringLiteral("Qt Version: ") + QString::fromLatin1(qVersion());
    return PersonalData::Scrub(lines.join(u'\n'));
}

} // namespace SystemProfileTool
