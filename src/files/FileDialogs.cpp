#include "files/FolderDialogOptionsTVL.h"

#include "files/FileDialogColumns.h"
#include "files/FileReport.h"
#include "files/FolderItemExtension.h"

#include "platform/FileSystemLimits.h"
#include "ui/WindowInUse.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPointer>
#include <QStandardPaths>

#include <memory>

namespace FolderItemExtension {

namespace {

std::function<QStringList(const FileDialogRequest&)>& answerer()
{
    static std::function<QStringList(const FileDialogRequest&)> a;
    return a;
}

QString existingFolder(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

// Tells a file's kind by its name alone. Qt's own provider reads the start of
// every file whose name does not tell, on the event loop, as soon as its
// folder shows: one file that never answers (the kernel's log in /proc, a file
// on a network share that hangs) froze the whole program with the dialog.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::icon(info);
        return QIcon::fromTheme(mimeTypeByName(info).iconName(), QFileIconProvider::icon(File));
    }
    QString type(const QFileInfo& info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info);
        const QMimeType mime = mimeTypeByName(info);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    QMimeType mimeTypeByName(const QFileInfo& info) const
    {
        return mimes.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    }
    QMimeDatabase mimes;
};

// The dialog does not own its icon provider: this child of it does, and goes
// with it.
class DialogIconProvider : public QObject {
public:
    using QObject::QObject;
    NameOnlyIconProvider provider;
};

QString& lastDialogFolder()
{
    static QString folder;
    return folder;
}

// Open Game lists only the saved-game type, so a save name that does not end
// with one of the dialog's types gets the first of them, also when it holds a
// dot of its own ("Dr. Vex"), which Qt's default suffix would take for an
// extension. The comparison ignores case, as Open's filter does.
QString withDialogType(const QString& path, const QStringList& allowedTypes)
{
    if (path.isEmpty() || allowedTypes.isEmpty() || allowedTypes.first().isEmpty())
        return path;
    const QFileInfo info(path);
    if (info.isDir())
        return path;
    const QString name = info.fileName();
    for (const QString& type : allowedTypes) {
        if (!type.isEmpty() && name.endsWith(QLatin1Char('.') + type, Qt::CaseInsensitive))
            return path;
    }
    return path + QLatin1Char('.') + allowedTypes.first();
}

// Why nothing can be saved under `path`, in words a player understands, or
// nothing when it can be tried. Qt's dialog lets a folder through that is
// missing or takes no files, and counts the name's characters before the type
// is added, while the file system counts the bytes of the final name: either
// way the save would fail only after the dialog had closed. The folder asked
// is the one the save writes in: through a symbolic link, that of the file it
// points to, so a link kept in a folder that takes no files is no reason.
QString saveNameProblem(const QString& path, const QString& typed)
{
    const QFileInfo info(path);
    const QString writtenIn = QFileInfo(FileWrittenBySave(path)).absolutePath();
    if (const QString problem = SaveFolderProblem(writtenIn); !problem.isEmpty())
        return problem;
    const QString name = info.fileName();
    const int bytes = FileSystemLimits::NameBytes(name);
    const int limit = FileSystemLimits::MaxNameBytes(info.absolutePath());
    if (bytes <= limit)
        return {};
    const QString typedName = QFileInfo(typed).fileName();
    const QString added = name.mid(typedName.size());
    const QString count = added.isEmpty()
                              ? QStringLiteral("it has %1 bytes").arg(bytes)
                              : QStringLiteral("with \"%1\" added it has %2 bytes").arg(added, QString::number(bytes));
    return QStringLiteral("The name \"%1\" is too long: %2, and a file name can have at most %3.")
        .arg(NameForMessage(typedName), count, QString::number(limit));
}

// Qt's own text for the question, so that it reads as the dialog's.
bool confirmReplace(QWidget* parent, const QString& title, const QString& path)
{
    const QString text =
        QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName());
    return QMessageBox::warning(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

// Whether the dialog may close with `target`, the name as `typed` with its
// type: a name that cannot be saved is refused in a box over the dialog, which
// stays open with the name as typed, and replacing a file is asked when
// `askReplace`.
bool mayCloseWith(QWidget* parent, const QString& title, const QString& target, const QString& typed,
                  bool askReplace)
{
    if (const QString problem = saveNameProblem(target, typed); !problem.isEmpty()) {
        QMessageBox::warning(parent, title, problem);
        return false;
    }
    return !askReplace || !QFileInfo::exists(target) || confirmReplace(parent, title, target);
}

// The save dialog asks about replacing the file that will be written: Qt would
// ask about the name as typed, before the program adds the type to it.
class SaveFileDialog : public QFileDialog {
public:
    SaveFileDialog(QWidget* parent, const QStringList& allowedTypes)
        : QFileDialog(parent)
        , allowedTypes_(allowedTypes)
    {
    }

    void accept() override
    {
        const QStringList typed = selectedFiles();
        // A folder typed into the name field is entered, as Qt does.
        if (typed.isEmpty() || QFileInfo(typed.first()).isDir()) {
            QFileDialog::accept();
            return;
        }
        const QString target = withDialogType(typed.first(), allowedTypes_);
        if (QFileInfo(target).isDir()) {
            setDirectory(target);
            return;
        }
        if (mayCloseWith(this, windowTitle(), target, typed.first(), true))
            QFileDialog::accept();
    }

private:
    QStringList allowedTypes_;
};

QStringList run(const FileDialogRequest& request)
{
    const bool save = request.kind == FileDialogRequest::Kind::Save;
    QStringList chosen;
    if (answerer()) {
        chosen = answerer()(request);
        if (save && !chosen.isEmpty()) {
            const QString typed = chosen.first();
            chosen = {withDialogType(typed, request.allowedTypes)};
            // The stand-in answered for the dialog, which would have refused
            // the name and stayed open, or asked about the name as typed.
            const QString title = request.setTitle ? request.title : QStringLiteral("Save");
            if (!mayCloseWith(CoreBasicUI::WindowInUseTVL(), title, chosen.first(), typed, chosen.first() != typed))
                return {};
        }
    } else {
        QWidget* parent = CoreBasicUI::WindowInUseTVL();
        const std::unique_ptr<QFileDialog> dialog = save ? std::make_unique<SaveFileDialog>(parent, request.allowedTypes)
                                                         : std::make_unique<QFileDialog>(parent);
        ConfigureFileDialog(*dialog, request);
        if (save)
            dialog->setOption(QFileDialog::DontConfirmOverwrite, true); // asked in its accept()
        if (dialog->exec() != QDialog::Accepted) {
            // The next dialog opens where the user last looked.
            lastDialogFolder() = dialog->directory().absolutePath();
            return {};
        }
        for (const QString& path : dialog->selectedFiles())
            chosen << QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        if (save && !chosen.isEmpty())
            chosen = {withDialogType(chosen.first(), request.allowedTypes)};
    }
    // A typed or pasted full path leaves the dialog showing another folder
    // than the one the file went to; the next dialog belongs with the file.
    if (!chosen.isEmpty())
        RememberChosenFile(chosen.first());
    return chosen;
}

FolderDialogOptionsTVL singleFileOptions(const QString& title, const QString& prompt, const QString& startFolder,
                                         const QList<const CoreFileTypes::FileType*>& types)
{
    FolderDialogOptionsTVL options;
    options.AllowFileSelection = true;
    options.AllowFolderSelection = false;
    options.AllowMultipleSelection = false;
    options.AllowOpeningPackages = false;
    for (const CoreFileTypes::FileType* type : types)
        if (type)
            options.FilterExtensions.append(*type);
    options.Prompt = prompt;
    options.ShowInvisibleFiles = false;
    options.StartDirectory = startFolder;
    options.Title = title;
    return options;
}

} // namespace

QStringList AllowedFileTypes(const QList<CoreFileTypes::FileType>& types)
{
    QStringList allowed;
    for (const CoreFileTypes::FileType& type : types) {
        for (QString piece : type.Extensions.split(QLatin1Char(';'))) {
            piece = piece.trimmed();
            if (piece.startsWith(QLatin1Char('.')))
                piece.remove(0, 1);
            allowed.append(piece);
        }
    }
    return allowed;
}

QString PrepareSaveFileName(const QString& name)
{
    return CleanFileName(FileNameWithNewExtension(name, FileExtension(name, true)));
}

QStringList GetOpenMasterDialogTVL(const FolderDialogOptionsTVL& options)
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.title = options.Title;
    request.setTitle = true;
    request.prompt = options.Prompt;
    request.setPrompt = true;
    request.confirmText = QStringLiteral("Choose");
    request.allowedTypes = AllowedFileTypes(options.FilterExtensions);
    request.startFolder = existingFolder(options.StartDirectory);
    request.canChooseFiles = options.AllowFileSelection;
    request.canChooseDirectories = options.AllowFolderSelection;
    request.allowsMultipleSelection = options.AllowMultipleSelection;
    request.resolvesAliases = options.ResolveAliases;
    request.showsHiddenFiles = options.ShowInvisibleFiles;
    request.treatsFilePackagesAsDirectories = options.AllowOpeningPackages;
    QStringList chosen = run(request);
    if (!request.allowsMultipleSelection && chosen.size() > 1)
        chosen = chosen.mid(0, 1);
    return chosen;
}

QString GetSaveMasterDialogTVL(const FolderDialogOptionsTVL& options)
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.title = options.Title;
    request.setTitle = !options.Title.isEmpty();
    request.prompt = options.Prompt;
    request.setPrompt = !options.Prompt.isEmpty();
    request.confirmText = QStringLiteral("Save");
    const QString name = PrepareSaveFileName(options.SaveFileName);
    request.nameField = name.isEmpty() ? QStringLiteral("Untitled") : name;
    request.allowedTypes = AllowedFileTypes(options.FilterExtensions);
    request.startFolder = existingFolder(options.StartDirectory);
    request.canChooseFiles = true;
    request.canChooseDirectories = false;
    request.showsHiddenFiles = options.ShowInvisibleFiles;
    request.treatsFilePackagesAsDirectories = options.AllowOpeningPackages;
    request.allowsOtherFileTypes = true;
    const QStringList chosen = run(request);
    return chosen.isEmpty() ? QString() : chosen.first();
}

QString GetOpenFileTVL(const QString& title, const QString& prompt, const QString& startFolder,
                       const QList<const CoreFileTypes::FileType*>& types)
{
    const QStringList chosen = GetOpenMasterDialogTVL(singleFileOptions(title, prompt, startFolder, types));
    return chosen.isEmpty() ? QString() : chosen.first();
}

QString GetSaveFileTVL(const QString& title, const QString& prompt, const QString& name, const QString& startFolder,
                       const QList<const CoreFileTypes::FileType*>& types)
{
    FolderDialogOptionsTVL options = singleFileOptions(title, prompt, startFolder, types);
    options.SaveFileName = name;
    return GetSaveMasterDialogTVL(options);
}

void ConfigureFileDialog(QFileDialog& dialog, const FileDialogRequest& request)
{
    // Qt's own dialog honours every option (hidden files, the prompt line);
    // platform dialogs may silently drop some.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    auto* icons = new DialogIconProvider(&dialog);
    dialog.setIconProvider(&icons->provider);
    FitDetailColumns(dialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    const bool save = request.kind == FileDialogRequest::Kind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (save)
        dialog.setFileMode(QFileDialog::AnyFile);
    else if (request.canChooseDirectories && !request.canChooseFiles)
        dialog.setFileMode(QFileDialog::Directory);
    else
        dialog.setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontResolveSymlinks, !request.resolvesAliases);
    dialog.setOption(QFileDialog::ReadOnly, !request.canCreateDirectories);
    QDir::Filters filters = dialog.filter();
    dialog.setFilter(request.showsHiddenFiles ? filters | QDir::Hidden : filters & ~QDir::Filters(QDir::Hidden));
    if (request.setTitle)
        dialog.setWindowTitle(request.title);
    dialog.setLabelText(QFileDialog::Accept, request.confirmText);

    if (!request.allowedTypes.isEmpty()) {
        QStringList patterns;
        for (const QString& type : request.allowedTypes)
            patterns << QStringLiteral("*.") + type;
        QStringList nameFilters{QStringLiteral("Files (%1)").arg(patterns.join(QLatin1Char(' ')))};
        if (request.allowsOtherFileTypes)
            nameFilters << QStringLiteral("All Files (*)");
        dialog.setNameFilters(nameFilters);
    }
    dialog.setDirectory(request.startFolder.isEmpty() ? DefaultDialogFolder() : request.startFolder);
    if (save)
        dialog.selectFile(request.nameField);

    if (request.setPrompt && !request.prompt.isEmpty()) {
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            auto* label = new QLabel(request.prompt, &dialog);
            label->setObjectName(QStringLiteral("promptLabel"));
            label->setWordWrap(true);
            grid->addWidget(label, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }
}

QString DefaultDialogFolder()
{
    if (const QString last = existingFolder(lastDialogFolder()); !last.isEmpty())
        return last;
    const QString documents =
        existingFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    return documents.isEmpty() ? QDir::homePath() : documents;
}

void RememberChosenFile(const QString& file)
{
    if (!file.isEmpty())
        lastDialogFolder() = QFileInfo(file).absolutePath();
}

void ForgetLastDialogFolderForTests()
{
    lastDialogFolder().clear();
}

void SetFileDialogAnswererForTests(std::function<QStringList(const FileDialogRequest&)> a)
{
    answerer() = std::move(a);
}

} // namespace FolderItemExtension
