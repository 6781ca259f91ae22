#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The program's file types: saved games and "any file". Built once at launch,
// before the application object exists, and never changed afterwards.
namespace CoreFileTypes {

struct FileType {
    QString Name;
    QString Extensions; // with the leading point, ";"-separated when several
    QString MacType;
    QString MacCreator;
    QString MIMEType;
    bool Imported = false;
    QString ConformsTo;
    QString UTI;

    // The desktop's name for the type, from the shared-mime-info entry the
    // program installs (empty for a type that stands for any file).
    QString DesktopMimeType;

    // A QFileDialog name filter, e.g. "Zorvath II Saved Game (*.zv2)"; "any
    // file" gives "All Files (*)".
    QString NameFilter() const;
    // True when the path carries one of the type's extensions (case ignored);
    // a type without extensions matches every path.
    bool Matches(const QString& path) const;

    bool Registered = false;
};

// Builds and registers both types; later calls do nothing.
void _Initialize();

// The saved-game type; nullptr before _Initialize has run.
const FileType* GameFile();
// The type that stands for any file; nullptr before _Initialize has run.
const FileType* EveryFile();
// Every type of the program, GameFile first.
QList<const FileType*> AllFileTypes();

// Name filters of the given types, for an open or save dialog.
QStringList NameFilters(const QList<const FileType*>& types);

} // namespace CoreFileTypes
