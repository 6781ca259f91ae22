/*
 * Finds desktop entry files, parses them and starts the chosen one through gio. List walks the
 * folders, turns each path into an id and passes the files it keeps to ReadEntry, which fills an
 * Entry and has ResolveExecutable work out the program behind its Exec value. Launch hands over
 * only the entry's file path, so the resolved program is information for callers and plays no part
 * in the start. The one piece of shared state is the launcher override, empty unless
 * SetLauncherForTests has set it.
 */
#include "platform/DesktopApplications.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

namespace DesktopApplications {
namespace {

Launcher& launcherOverride()
{
    static Launcher launcher;
    return launcher;
}

// Splits an Exec= value into words, undoing the double quotes and backslash
// escapes that the desktop entry format allows.
QStringList splitExec(const QString& exec)
{
    QStringList words;
    QString word;
    bool inQuotes = false;
    // Tells an empty quoted word from no word at all: `run ""` gives two words, the second empty.
    bool hasWord = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (inQuotes) {
            // A backslash escapes only inside quotes; outside them it is kept as an ordinary
            // character. A quote left open runs to the end of the value.
            if (c == '\\' && i + 1 < exec.size()) {
                word += exec.at(++i);
            } else if (c == '"') {
                inQuotes = false;
            } else {
                word += c;
            }
        } else if (c == '"') {
            inQuotes = true;
            hasWord = true;
        } else if (c.isSpace()) {
            if (hasWord)
                words << word;
            word.clear();
            hasWord = false;
        } else {
            word += c;
            hasWord = true;
        }
    }
    if (hasWord)
        words << word;
    return words;
}

} // namespace

QStringList ApplicationDirs()
{
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

std::optional<Entry> ReadEntry(const QString& filePath, const QString& id)
{
    // Only a regular file can be an entry: a FIFO would block the open and a
    // link to a device such as /dev/zero would never end. Entries are small, so
    // the read is bounded too.
    constexpr qint64 kMaxEntryBytes = 1024 * 1024;
    const QFileInfo info(filePath);
    if (!info.isFile() || info.size() > kMaxEntryBytes)
        return std::nullopt;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A buffer of the file's size; a byte more shows a file that grew since.
    const QByteArray data = file.read(info.size() + 1);
    if (data.size() > kMaxEntryBytes)
        return std::nullopt;

    QTextStream in(data);
    bool inMainGroup = false;
    bool sawMainGroup = false;
    QString type;
    bool hidden = false;
    Entry entry;
    entry.Id = id;
    entry.FilePath = filePath;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            // Any other group header switches reading off, so keys of later groups cannot
            // overwrite those of the main one.
            inMainGroup = (line == QLatin1String("[Desktop Entry]"));
            sawMainGroup = sawMainGroup || inMainGroup;
            continue;
        }
        if (!inMainGroup)
            continue;
        // Splits at the first '=' only, so `Exec=env A=b prog` keeps `env A=b prog` whole. Lines
        // without a key are dropped.
        const int eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // Keys must match exactly, so a translated `Name[de]` does not replace Name. When a key is
        // repeated, the last one counts.
        if (key == QLatin1String("Type"))
            type = value;
        else if (key == QLatin1String("Name"))
            entry.Name = value;
        else if (key == QLatin1String("Exec"))
            entry.Exec = value;
        else if (key == QLatin1String("Icon"))
            entry.Icon = value;
        else if (key == QLatin1String("Hidden"))
            hidden = value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    if (!sawMainGroup || hidden || type != QLatin1String("Application"))
        return std::nullopt;
    // May be empty; the entry is returned all the same, so callers must check.
    entry.ExecutablePath = ResolveExecutable(entry.Exec);
    return entry;
}

QList<Entry> List(const QStringList& dirs, const QString& idPrefix)
{
    QList<Entry> entries;
    QStringList seen;
    for (const QString& dir : dirs) {
        const QString root = QDir(dir).absolutePath();
        QDirIterator it(root, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files << it.next();
        // The iterator promises no order, and order decides between files with the same id:
        // "a-b.desktop" and "a/b.desktop" both give "a-b", and the first sorts ahead and wins.
        files.sort();
        for (const QString& path : files) {
            // The id comes from the path below the root: "kde/foo.desktop" gives "kde-foo".
            QString id = QDir(root).relativeFilePath(path);
            id.chop(int(qstrlen(".desktop")));
            id.replace('/', '-');
            if (!id.startsWith(idPrefix) || seen.contains(id))
                continue;
            // The first folder that holds an id decides, even when its entry is hidden.
            seen << id;
            if (auto entry = ReadEntry(path, id))
                entries << *entry;
        }
    }
    return entries;
}

QString ResolveExecutable(const QString& exec)
{
    QStringList words = splitExec(exec);
    if (!words.isEmpty() && words.first() == QLatin1String("env")) {
        words.removeFirst();
        // Skips the assignments: `env LANG=C /usr/bin/foo %U` leaves /usr/bin/foo first. A word
        // that starts with '/' is taken as the program even if its path contains '='.
        while (!words.isEmpty() && words.first().contains('=') && !words.first().startsWith('/'))
            words.removeFirst();
    }
    if (words.isEmpty())
        return {};
    QString program = words.first();
    if (!program.contains('/'))
        program = QStandardPaths::findExecutable(program);
    if (program.isEmpty())
        return {};
    // Resolves links, and gives an empty string when the file does not exist.
    return QFileInfo(program).canonicalFilePath();
}

bool Launch(const Entry& entry)
{
    const QString program = QStringLiteral("gio");
    const QStringList arguments{QStringLiteral("launch"), entry.FilePath};
    // With an override set no process is started, and its result is returned as it is.
    if (const Launcher& launcher = launcherOverride())
        return launcher(program, arguments);
    return QProcess::startDetached(program, arguments);
}

void SetLauncherForTests(Launcher launcher)
{
    launcherOverride() = std::move(launcher);
}

} // namespace DesktopApplications
