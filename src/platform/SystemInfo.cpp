/*
 * Answers questions about the host from small text files, uname and the password database, reading
 * them afresh on each call; only compiled patterns and the two id-file paths stay in memory. The
 * file helpers hand raw text to parsers that know nothing of its origin, so ParseOsRelease and
 * ParseVersionNumbers work on text from anywhere. An unreadable file becomes empty text, which the
 * callers turn into a second source, a zero or an empty string, and no failure is reported
 * otherwise.
 */
#include "platform/SystemInfo.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace SystemInfo {
namespace {

QString ReadSmallFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Read up to a fixed 1 MiB instead of asking for the size, because files under /proc report a
    // size of 0.
    return QString::fromUtf8(f.read(1 << 20));
}

QString OsReleaseText()
{
    QString text = ReadSmallFile(QStringLiteral("/etc/os-release"));
    if (text.isEmpty())
        text = ReadSmallFile(QStringLiteral("/usr/lib/os-release"));
    return text;
}

QString Unquote(QString value)
{
    value = value.trimmed();
    // Strips a single pair, and only when both ends carry the same quote. The size check keeps a
    // lone quote from serving as its own partner.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

utsname Uname()
{
    utsname u {};
    // A zeroed structure makes each field an empty string, so callers can use the fields without a
    // separate error check.
    if (uname(&u) != 0)
        return utsname {};
    return u;
}

// Paths, not ids; an empty path selects the system's own file.
struct IdFiles {
    QString machineId;
    QString bootId;
};

IdFiles& idFilesOverride()
{
    static IdFiles files;
    return files;
}

// The file's id as 32 lowercase hexadecimal digits, whether it is written
// plain (machine-id) or grouped 8-4-4-4-12 (boot_id).
QString ReadId(const QString& path)
{
    static const QRegularExpression idForm(
        QStringLiteral("^(?:[0-9a-f]{32}|[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})$"));
    // Trimming and lowercasing come before the match, so a trailing newline or uppercase digits do
    // not make an id invalid.
    const QString id = ReadSmallFile(path).trimmed().toLower();
    return idForm.match(id).hasMatch() ? QString(id).remove(u'-') : QString();
}

} // namespace

OSVersion ParseVersionNumbers(const QString& text)
{
    OSVersion v;
    static const QRegularExpression leading(QStringLiteral(R"(^\s*(\d+)(?:\.(\d+))?(?:\.(\d+))?)"));
    const auto m = leading.match(text);
    if (!m.hasMatch())
        return v;
    // A group that took no part captures an empty string, and toInt turns that into 0: "12" gives
    // 12.0.0. Text that starts with a letter does not match at all and gives 0.0.0.
    v.Major = m.captured(1).toInt();
    v.Minor = m.captured(2).toInt();
    v.Patch = m.captured(3).toInt();
    return v;
}

bool ParseOsRelease(const QString& text, QString* name, OSVersion* version)
{
    QString foundName;
    QString foundVersion;
    for (const QString& line : text.split(u'\n')) {
        const qsizetype eq = line.indexOf(u'=');
        // Skips lines without "=" and lines with nothing before it. A commented "#NAME=x" passes
        // here, but its key "#NAME" matches neither name below.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        if (key == QLatin1String("NAME"))
            foundName = Unquote(line.mid(eq + 1));
        else if (key == QLatin1String("VERSION_ID"))
            foundVersion = Unquote(line.mid(eq + 1));
    }
    // Either pointer may be null. Both results are written even when the return value is false, as
    // an empty name and 0.0.0.
    if (name)
        *name = foundName;
    if (version)
        *version = ParseVersionNumbers(foundVersion);
    return !foundName.isEmpty() || !foundVersion.isEmpty();
}

QString OSName()
{
    QString name;
    // The parser also succeeds on a version alone, so the name needs its own check before it is
    // used.
    if (ParseOsRelease(OsReleaseText(), &name, nullptr) && !name.isEmpty())
        return name;
    const utsname u = Uname();
    return u.sysname[0] ? QString::fromLocal8Bit(u.sysname) : QStringLiteral("Linux");
}

OSVersion OSVersionNumbers()
{
    QString name;
    OSVersion v;
    const QString text = OsReleaseText();
    // Some distributions have no VERSION_ID, and a non-numeric one parses to 0.0.0; both cases go
    // on to the kernel release.
    if (text.contains(QLatin1String("VERSION_ID=")) && ParseOsRelease(text, &name, &v)
        && (v.Major || v.Minor || v.Patch))
        return v;
    return ParseVersionNumbers(QString::fromLocal8Bit(Uname().release));
}

QString ShortUsername()
{
    // getpwuid returns storage that a later call may overwrite, so the name is copied into a
    // QString at once.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString PasswdHomeFolder()
{
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return QString::fromLocal8Bit(pw->pw_dir);
    return {};
}

qint64 PhysicalMemoryBytes()
{
    static const QRegularExpression total(QStringLiteral(R"(^MemTotal:\s+(\d+)\s*kB)"),
                                          QRegularExpression::MultilineOption);
    const auto m = total.match(ReadSmallFile(QStringLiteral("/proc/meminfo")));
    // The kernel gives the figure in units of 1024 bytes: "MemTotal: 2048 kB" becomes 2097152.
    return m.hasMatch() ? m.captured(1).toLongLong() * 1024 : 0;
}

QString CPUModel()
{
    static const QRegularExpression model(QStringLiteral(R"(^model name\s*:\s*(.+)$)"),
                                          QRegularExpression::MultilineOption);
    // The file repeats the model for each logical processor, and the first match is taken. Some
    // architectures have no such line; the machine name, such as "aarch64", then stands in.
    const auto m = model.match(ReadSmallFile(QStringLiteral("/proc/cpuinfo")));
    if (m.hasMatch())
        return m.captured(1).trimmed();
    return QString::fromLocal8Bit(Uname().machine);
}

int CPUCount()
{
    return QThread::idealThreadCount();
}

QString KernelDescription()
{
    const utsname u = Uname();
    return QStringLiteral("%1 %2 %3")
        .arg(QString::fromLocal8Bit(u.sysname), QString::fromLocal8Bit(u.release),
             QString::fromLocal8Bit(u.machine));
}

QString MachineId()
{
    // An override is final: if its file holds no valid id the result is empty, without trying the
    // system's files.
    if (!idFilesOverride().machineId.isEmpty())
        return ReadId(idFilesOverride().machineId);
    const QString id = ReadId(QStringLiteral("/etc/machine-id"));
    return id.isEmpty() ? ReadId(QStringLiteral("/var/lib/dbus/machine-id")) : id;
}

QString BootId()
{
    return ReadId(idFilesOverride().bootId.isEmpty() ? QStringLiteral("/proc/sys/kernel/random/boot_id")
                                                     : idFilesOverride().bootId);
}

void SetIdFilesForTests(const QString& machineIdFile, const QString& bootIdFile)
{
    // Both paths are replaced together, so an empty argument puts that one id back on the system's
    // file.
    idFilesOverride() = {machineIdFile, bootIdFile};
}

} // namespace SystemInfo
