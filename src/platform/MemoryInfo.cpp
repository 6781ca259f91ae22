/*
 * Takes one snapshot of memory figures from /proc, getrusage and the allocator, converting kB and
 * page counts to bytes. Each source fills its own fields, so one that fails leaves the others
 * intact.
 */
#include "platform/MemoryInfo.h"

#include <QFile>
#include <QStringList>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace MemoryInfo {
namespace {

QByteArray ReadSmall(const char* path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // /proc files report size 0, so a fixed cap bounds the read.
    return file.read(64 * 1024);
}

// A "Key:   123 kB" line of /proc/meminfo, in bytes.
qint64 MemInfoBytes(const QList<QByteArray>& lines, const QByteArray& key)
{
    for (const QByteArray& line : lines) {
        // The colon keeps "Active" from matching "Active(anon):".
        if (!line.startsWith(key + ':'))
            continue;
        // For "MemFree:   123 kB" the parts are "123" and "kB", giving 125952.
        const QList<QByteArray> parts = line.mid(key.size() + 1).simplified().split(' ');
        const qint64 value = parts.value(0).toLongLong();
        return parts.value(1) == "kB" ? value * 1024 : value;
    }
    return 0;
}

} // namespace

Figures Current()
{
    Figures f;
    const QList<QByteArray> meminfo = ReadSmall("/proc/meminfo").split('\n');
    f.available = MemInfoBytes(meminfo, "MemAvailable");
    f.free = MemInfoBytes(meminfo, "MemFree");
    f.inactive = MemInfoBytes(meminfo, "Inactive");
    f.active = MemInfoBytes(meminfo, "Active");
    f.wired = MemInfoBytes(meminfo, "Unevictable");

    const long pageSize = sysconf(_SC_PAGESIZE);
    const QList<QByteArray> statm = ReadSmall("/proc/self/statm").simplified().split(' ');
    // An unreadable statm splits into one empty part, so the size check keeps both fields 0.
    if (statm.size() >= 2 && pageSize > 0) {
        f.virtualSize = statm[0].toLongLong() * pageSize;
        f.residentSize = statm[1].toLongLong() * pageSize;
    }

    rusage usage {};
    if (getrusage(RUSAGE_SELF, &usage) == 0) {
        // Linux gives ru_maxrss in kilobytes.
        f.maxResidentSize = static_cast<qint64>(usage.ru_maxrss) * 1024;
        f.pageIns = usage.ru_majflt;
    }
    f.heapInUse = static_cast<qint64>(mallinfo2().uordblks);
    return f;
}

} // namespace MemoryInfo
