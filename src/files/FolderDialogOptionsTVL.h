#pragma once

// Open and save dialogs. The dialogs are QFileDialog; everything they are asked
// goes through one request record, so tests can answer it without a window.

#include "base/CoreFileTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QFileDialog;

// The options of one open or save dialog.
class FolderDialogOptionsTVL {
public:
    bool AllowMultipleSelection = false;
    bool AllowFolderSelection = true;
    bool AllowFileSelection = true;
    bool AllowOpeningPackages = false;
    bool ShowInvisibleFiles = false;
    QString StartDirectory;
    QString Title = QStringLiteral("Open");
    QString Prompt;
    QList<CoreFileTypes::FileType> FilterExtensions;
    bool ResolveAliases = true;
    QString SaveFileName;
};

// What a dialog is asked to show, as the options make it.
struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    QString title;      // set on the dialog only when `setTitle`
    bool setTitle = false;
    QString prompt;     // shown only when `setPrompt`
    bool setPrompt = false;
    QString confirmText; // "Choose" or "Save"
    QString nameField;   // save: the prepared name, "Untitled" for none
    QStringList allowedTypes; // extensions without dots; empty = anything
    QString startFolder;      // an existing folder, or empty
    bool canChooseFiles = true;
    bool canChooseDirectories = false;
    bool allowsMultipleSelection = false;
    bool resolvesAliases = true;
    bool showsHiddenFiles = false;
    bool treatsFilePackagesAsDirectories = false;
    bool canCreateDirectories = true;
    bool allowsOtherFileTypes = false;
};

namespace FolderItemExtension {

// The chosen items in the dialog's order; empty when cancelled.
QStringList GetOpenMasterDialogTVL(const FolderDialogOptionsTVL& options);
// The chosen item (which need not exist yet); empty when cancelled. A name that
// does not end with one of the allowed types gets the first of them, and
// replacing an existing file of that name is asked first. A name that cannot
// be saved (its folder does not exist, or with its type it is longer than the
// file system allows) is refused in a box and the dialog stays open.
QString GetSaveMasterDialogTVL(const FolderDialogOptionsTVL& options);

// One existing file of the given types (null entries are skipped); empty when cancelled.
QString GetOpenFileTVL(const QString& title, const QString& prompt, const QString& startFolder,
                       const QList<const CoreFileTypes::FileType*>& types = {});
// Where to save, suggesting `name`; empty when cancelled.
QString GetSaveFileTVL(const QString& title, const QString& prompt, const QString& name,
                       const QString& startFolder, const QList<const CoreFileTypes::FileType*>& types = {});

// The allowed-types list: every ";"-separated extension, trimmed, without its dot.
QStringList AllowedFileTypes(const QList<CoreFileTypes::FileType>& types);
// The suggested save name: cut to 255 characters keeping the extension, cleaned.
QString PrepareSaveFileName(const QString& name);

// Sets a dialog up as the request says (the real dialogs use this). A request
// without a start folder opens in DefaultDialogFolder.
void ConfigureFileDialog(QFileDialog& dialog, const FileDialogRequest& request);

// Where a dialog without a start folder opens: the folder the program's last
// file dialog was in, else the user's documents folder, else the home folder;
// never the working folder, which a desktop start makes arbitrary.
QString DefaultDialogFolder();
// Counts a file the program opened without a dialog (named at start, opened
// from the file manager, handed over by a second start) as one chosen in a
// dialog: the next dialog without a start folder opens in its folder.
void RememberChosenFile(const QString& file);
// Forgets the last dialog's folder (tests start from nothing).
void ForgetLastDialogFolderForTests();

// Test seam: while set, the answerer gets every request in place of a dialog and
// returns the chosen paths (empty = cancelled). A save answer is taken as typed
// into the dialog: the type is added to it, a name the dialog would refuse is
// refused in the same box (and the call gives none, as no dialog stays open to
// try again), and replacing the file it then names is asked.
void SetFileDialogAnswererForTests(std::function<QStringList(const FileDialogRequest&)> answerer);

} // namespace FolderItemExtension
