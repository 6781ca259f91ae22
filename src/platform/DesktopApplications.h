#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The desktop's installed applications, as XDG desktop entries (.desktop files
// in the "applications" folders of the XDG data folders), and starting one of
// them with `gio launch`.
namespace DesktopApplications {

struct Entry {
    QString Id;             // desktop file id: path below "applications", "/" as "-", no suffix
    QString FilePath;       // the .desktop file
    QString Name;           // Name= (untranslated)
    QString Exec;           // Exec= as written
    QString Icon;           // Icon=: a theme name or an absolute path
    QString ExecutablePath; // the program Exec runs, resolved and canonical; empty when not found
};

// The "applications" folders, most important first ($XDG_DATA_HOME, then $XDG_DATA_DIRS).
QStringList ApplicationDirs();

// Every application entry below the folders, each id once (the first folder
// that has it wins, as on the desktop); hidden entries and entries that are not
// of type Application are left out. Unreadable files are skipped. With an id
// prefix, only the files whose ids start with it are read.
QList<Entry> List(const QStringList& dirs = ApplicationDirs(), const QString& idPrefix = {});

// Reads one desktop entry; nothing when the file has no [Desktop Entry] group,
// is hidden or is not an application.
std::optional<Entry> ReadEntry(const QString& filePath, const QString& id);

// The program that an Exec= line runs (its first word, with quoting and a
// leading `env` with its assignments undone), looked up on PATH when it has no
// folder, then made canonical. Empty when it does not exist.
QString ResolveExecutable(const QString& exec);

// Starts the entry's application through `gio launch <file>`: a program and an
// argument list, never a shell. False when the launcher could not be started.
bool Launch(const Entry& entry);

// Test seam: replaces the process start of Launch (program, arguments) -> started.
using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;
void SetLauncherForTests(Launcher launcher);

} // namespace DesktopApplications
