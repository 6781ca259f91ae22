#include "base/ProductText.h"
#include "files/FolderDialogOptionsTVL.h"
#include "files/FolderItemExtension.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QCompleter>
#include <QAbstractItemView>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QScreen>
#include <QSignalSpy>
#include <QSizeGrip>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include "support/QStringPrinter.h"
#include "support/QuestionAnswerer.h"
#include "support/ReadOnlyMount.h"
#include "support/SaveDialogTyping.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <thread>
#include <unistd.h>

using namespace FolderItemExtension;

namespace {

CoreFileTypes::FileType fileType(const QString& extensions)
{
    CoreFileTypes::FileType type;
    type.Name = "Test";
    type.Extensions = extensions;
    return type;
}

class FileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetFileDialogAnswererForTests([this](const FileDialogRequest& r) {
            requests.append(r);
            return answer;
        });
    }
    void TearDown() override { SetFileDialogAnswererForTests({}); }
    QList<FileDialogRequest> requests;
    QStringList answer;
};

} // namespace

TEST_F(FileDialogsTest, OpenAsksForOneFileOfTheGivenTypes)
{
    const CoreFileTypes::FileType game = fileType(".zv2");
    answer = {"/saves/a.zv2", "/saves/b.zv2"};
    EXPECT_EQ(GetOpenFileTVL("Choose a Game Save", "", {}, {&game, nullptr}), "/saves/a.zv2");
    ASSERT_EQ(requests.size(), 1);
    const FileDialogRequest& r = requests.first();
    EXPECT_EQ(r.kind, FileDialogRequest::Kind::Open);
    EXPECT_EQ(r.allowedTypes, QStringList{"zv2"});
    EXPECT_TRUE(r.canChooseFiles);
    EXPECT_FALSE(r.canChooseDirectories);
    EXPECT_FALSE(r.allowsMultipleSelection);
    EXPECT_TRUE(r.resolvesAliases);
    EXPECT_FALSE(r.showsHiddenFiles);
    EXPECT_EQ(r.confirmText, "Choose");
    // The open dialog always takes title and prompt, also empty ones.
    EXPECT_TRUE(r.setTitle);
    EXPECT_TRUE(r.setPrompt);
    EXPECT_EQ(r.title, "Choose a Game Save");

    answer.clear();
    EXPECT_TRUE(GetOpenFileTVL("t", "p", {}, {&game}).isEmpty());
}

TEST_F(FileDialogsTest, AllowedTypesAndSuggestedNames)
{
    EXPECT_EQ(AllowedFileTypes({fileType(".txt; .log"), fileType("zv2")}), QStringList({"txt", "log", "zv2"}));
    EXPECT_TRUE(AllowedFileTypes({}).isEmpty());

    const QString long300 = QString(300, QLatin1Char('n'));
    struct Case {
        QString name;
        QString shown;
    } cases[] = {
        {"Saved Game.zv2", "Saved Game.zv2"},
        {"a:b/c?d\"e.zv2", "a_b_c_d_e.zv2"},
        {"", "Untitled"},
        {long300 + ".txt", long300.left(251) + ".txt"},
        {long300, long300.left(255)},
    };
    for (const Case& c : cases) {
        requests.clear();
        GetSaveFileTVL("Save Game", "Save the current game state to a file.", c.name, {});
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests.first().nameField, c.shown);
    }
}

TEST_F(FileDialogsTest, SaveSetsTitleAndPromptOnlyWhenGiven)
{
    QTemporaryDir dir;
    answer = {dir.path() + "/new.txt"};
    EXPECT_EQ(GetSaveFileTVL("", "", "Debug Log.txt", dir.path()), dir.path() + "/new.txt");
    EXPECT_FALSE(requests.last().setTitle);
    EXPECT_FALSE(requests.last().setPrompt);
    EXPECT_EQ(requests.last().startFolder, dir.path());
    EXPECT_EQ(requests.last().confirmText, "Save");
    EXPECT_TRUE(requests.last().allowsOtherFileTypes);

    GetSaveFileTVL("Save Game", "Prompt", "x", dir.path() + "/missing");
    EXPECT_TRUE(requests.last().setTitle);
    EXPECT_TRUE(requests.last().setPrompt);
    EXPECT_TRUE(requests.last().startFolder.isEmpty()); // a missing folder is never the dialog's folder
}

TEST(FileDialogConfiguration, TheRealDialogFollowsTheRequest)
{
    QTemporaryDir dir;
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.title = "Save Game";
    request.setTitle = true;
    request.prompt = "Save the current game state to a file.";
    request.setPrompt = true;
    request.confirmText = "Save";
    request.nameField = "Saved Game.zv2";
    request.allowedTypes = {"zv2"};
    request.allowsOtherFileTypes = true;
    request.startFolder = dir.path();
    request.showsHiddenFiles = true;

    QFileDialog dialog;
    ConfigureFileDialog(dialog, request);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.windowTitle(), "Save Game");
    EXPECT_EQ(dialog.labelText(QFileDialog::Accept), "Save");
    EXPECT_EQ(dialog.nameFilters(), QStringList({"Files (*.zv2)", "All Files (*)"}));
    EXPECT_EQ(dialog.directory().absolutePath(), QDir(dir.path()).absolutePath());
    EXPECT_TRUE(dialog.filter().testFlag(QDir::Hidden));
    const QLabel* prompt = dialog.findChild<QLabel*>("promptLabel");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->text(), request.prompt);

    FileDialogRequest open;
    open.allowsMultipleSelection = true;
    open.resolvesAliases = false;
    QFileDialog openDialog;
    ConfigureFileDialog(openDialog, open);
    EXPECT_EQ(openDialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(openDialog.fileMode(), QFileDialog::ExistingFiles);
    EXPECT_TRUE(openDialog.testOption(QFileDialog::DontResolveSymlinks));
    EXPECT_EQ(openDialog.findChild<QLabel*>("promptLabel"), nullptr);
}

TEST(PrepareSaveFileNameTest, KeepsTheExtensionAndStaysWithinTheNameLimit)
{
    const QString longStem(300, QLatin1Char('a'));
    const struct {
        QString name;
        QString expected;
    } cases[] = {
        {"My: Game?.zv2", "My_ Game_.zv2"},
        {longStem + ".zv2", QString(251, QLatin1Char('a')) + ".zv2"},
        {longStem, QString(255, QLatin1Char('a'))},
        // A leading dot alone marks no extension: the whole name is bounded.
        {"." + longStem, "." + QString(254, QLatin1Char('a'))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrepareSaveFileName(c.name), c.expected) << c.name.left(20).toStdString();
}

// A dialog given no start folder opens where the last one was, else in the
// documents folder, else at home; never in the working folder.
TEST_F(FileDialogsTest, WithoutAStartFolderTheDialogOpensWhereTheLastOneWas)
{
    ForgetLastDialogFolderForTests();
    QTemporaryDir work;
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(work.path());
    const QString documents = QDir::homePath() + "/Documents";
    QDir(documents).removeRecursively();

    auto shownFolder = [] {
        QFileDialog dialog;
        ConfigureFileDialog(dialog, FileDialogRequest());
        return dialog.directory().absolutePath();
    };
    EXPECT_EQ(shownFolder(), QDir::homePath());
    ASSERT_TRUE(QDir().mkpath(documents));
    EXPECT_EQ(shownFolder(), documents);

    QTemporaryDir saves;
    answer = {saves.path() + "/game.zv2"};
    GetOpenFileTVL("Choose a Game Save", "", {});
    EXPECT_EQ(shownFolder(), saves.path());
    // A folder that has gone since is passed over.
    saves.remove();
    EXPECT_EQ(shownFolder(), documents);

    QDir::setCurrent(cwd);
    QDir(documents).removeRecursively();
    ForgetLastDialogFolderForTests();
}

// A save name that does not end with one of the dialog's types gets the first
// of them, also when it holds a dot of its own: Open Game lists only those.
TEST_F(FileDialogsTest, ASaveNameWithoutTheDialogsTypeGetsTheFirstAllowedOne)
{
    const CoreFileTypes::FileType game = fileType(".zv2");
    QTemporaryDir dir;
    const struct {
        QString typed;
        bool withTypes;
        QString saved;
    } cases[] = {
        {"Shield", true, "Shield.zv2"},
        {"Dr. Vex", true, "Dr. Vex.zv2"},
        {"a.zv2", true, "a.zv2"},
        {"Game.ZV2", true, "Game.ZV2"}, // the type in another case is the type
        {"Dezv2", true, "Dezv2.zv2"},   // its letters without a dot are not
        {"notes.txt", true, "notes.txt.zv2"},
        {"Debug Log", false, "Debug Log"}, // no types: any name
    };
    for (const auto& c : cases) {
        answer = {dir.filePath(c.typed)};
        const QList<const CoreFileTypes::FileType*> types =
            c.withTypes ? QList<const CoreFileTypes::FileType*>{&game} : QList<const CoreFileTypes::FileType*>{};
        EXPECT_EQ(GetSaveFileTVL("Save Game", "", "Saved Game.zv2", {}, types), dir.filePath(c.saved))
            << c.typed.toStdString();
    }

    // A name the dialog would refuse is refused for the stand-in too.
    QuestionAnswerer ok(QMessageBox::Ok);
    answer = {dir.filePath("nosuch/x")};
    EXPECT_TRUE(GetSaveFileTVL("Save Game", "", "Saved Game.zv2", {}, {&game}).isEmpty());
    EXPECT_EQ(ok.asked, QStringList{"The folder \"nosuch\" does not exist."});
}

// A folder that cannot take the save is refused with what is wrong with it:
// the first folder on the way that is missing, a file in the place of a
// folder, or a folder that is there but takes no files. (The real dialog is
// not shown /proc: its file list would read what is there.)
TEST_F(FileDialogsTest, AFolderThatCannotTakeTheSaveIsRefusedWithWhatIsWrong)
{
    const CoreFileTypes::FileType game = fileType(".zv2");
    QTemporaryDir dir;
    QFile plain(dir.filePath("mygame.zv2"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const struct {
        QString answered;
        QString refusal;
    } cases[] = {
        {dir.filePath("nosuch/deeper/x"), "The folder \"nosuch\" does not exist."},
        {dir.filePath("mygame.zv2/x"), "\"mygame.zv2\" is not a folder."},
        {"/proc/x", "Files cannot be saved in the folder \"proc\"."},
    };
    for (const auto& c : cases) {
        QuestionAnswerer ok(QMessageBox::Ok);
        answer = {c.answered};
        EXPECT_TRUE(GetSaveFileTVL("Save Game", "", "Saved Game.zv2", {}, {&game}).isEmpty());
        EXPECT_EQ(ok.asked, QStringList{c.refusal});
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"mygame.zv2"});
}

// The stand-in for the dialog answers as the dialog would, having asked about
// the name as typed: the program asks about the name it added the type to.
TEST_F(FileDialogsTest, ReplacingTheNameWithTheAddedTypeIsAskedFirst)
{
    const CoreFileTypes::FileType game = fileType(".zv2");
    QTemporaryDir dir;
    const QString existing = dir.filePath("Dr. Vex.zv2");
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    {
        QuestionAnswerer no(QMessageBox::No);
        answer = {dir.filePath("Dr. Vex")};
        EXPECT_TRUE(GetSaveFileTVL("Save Game", "", "Saved Game.zv2", {}, {&game}).isEmpty());
        EXPECT_EQ(no.asked, QStringList{"Dr. Vex.zv2 already exists.\nDo you want to replace it?"});
    }
    {
        QuestionAnswerer yes(QMessageBox::Yes);
        EXPECT_EQ(GetSaveFileTVL("Save Game", "", "Saved Game.zv2", {}, {&game}), existing);
        EXPECT_EQ(yes.asked.size(), 1);
        answer = {existing};
        EXPECT_EQ(GetSaveFileTVL("Save Game", "", "Saved Game.zv2", {}, {&game}), existing);
        EXPECT_EQ(yes.asked.size(), 1) << "the dialog itself asked about the name as typed";
    }
}

namespace {

// The real dialog, as a person uses it: a name is typed (or a full path
// pasted) into the name field and Save is clicked.
class FileDialogRealRoute : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetFileDialogAnswererForTests({});
        ForgetLastDialogFolderForTests();
    }
    void TearDown() override { ForgetLastDialogFolderForTests(); }

    void typeIntoDialog(const QString& text) { TypeIntoNextSaveDialog(&alive, text, seen); }

    const CoreFileTypes::FileType game = fileType(".zv2");
    SaveDialogSeen seen;
    QObject alive; // a dialog that never showed leaves no typing behind
};

} // namespace

TEST_F(FileDialogRealRoute, ATypedFullPathSavesThereWithTheExtensionAndTheNextDialogOpensThere)
{
    QTemporaryDir shown;
    QTemporaryDir elsewhere;

    typeIntoDialog(elsewhere.path() + "/Shield");
    const QString saved = GetSaveFileTVL("Save Game", "", "Saved Game.zv2", shown.path(), {&game});
    EXPECT_EQ(seen.folder, QDir(shown.path()).absolutePath());
    EXPECT_EQ(saved, QDir(elsewhere.path()).absoluteFilePath("Shield.zv2"));

    // The next dialog without a start folder opens where the file went, not
    // where the dialog was showing.
    typeIntoDialog("Other");
    const QString next = GetSaveFileTVL("Save Game", "", "Saved Game.zv2", {}, {&game});
    EXPECT_EQ(seen.folder, QDir(elsewhere.path()).absolutePath());
    EXPECT_EQ(next, QDir(elsewhere.path()).absoluteFilePath("Other.zv2"));
}

TEST_F(FileDialogRealRoute, ATypedNameIsSavedWithTheDialogsType)
{
    QTemporaryDir dir;
    const struct {
        QString typed;
        QString saved;
    } cases[] = {
        {"Shield", "Shield.zv2"},
        {"Dr. Vex", "Dr. Vex.zv2"},
        {"a.zv2", "a.zv2"},
        {"Game.ZV2", "Game.ZV2"}, // the type in another case is the type
        {"Dezv2", "Dezv2.zv2"},   // its letters without a dot are not
        {"notes.txt", "notes.txt.zv2"},
    };
    for (const auto& c : cases) {
        typeIntoDialog(c.typed);
        EXPECT_EQ(GetSaveFileTVL("Save Game", "", "Saved Game.zv2", dir.path(), {&game}), dir.filePath(c.saved))
            << c.typed.toStdString();
        EXPECT_FALSE(seen.stayedOpen);
    }
}

// The dialog asks about replacing the file that will be written, not the name
// as typed; answered no, it stays open, and cancelling it writes nothing.
TEST_F(FileDialogRealRoute, ReplacingIsAskedForTheFileReallyWritten)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath("Dr. Vex.zv2");
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept");
    file.close();

    {
        QuestionAnswerer no(QMessageBox::No);
        typeIntoDialog("Dr. Vex");
        EXPECT_TRUE(GetSaveFileTVL("Save Game", "", "Saved Game.zv2", dir.path(), {&game}).isEmpty());
        EXPECT_EQ(no.asked, QStringList{"Dr. Vex.zv2 already exists.\nDo you want to replace it?"});
        EXPECT_TRUE(seen.stayedOpen);
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "kept");
    file.close();

    QuestionAnswerer yes(QMessageBox::Yes);
    typeIntoDialog("Dr. Vex");
    EXPECT_EQ(GetSaveFileTVL("Save Game", "", "Saved Game.zv2", dir.path(), {&game}), existing);
    EXPECT_EQ(yes.asked.size(), 1);
    EXPECT_FALSE(seen.stayedOpen);
}

// A name that cannot be saved is refused while the dialog is open, with a
// sentence that says what is wrong; the dialog stays open with the name as
// typed. Qt lets a folder through that is missing or takes no files, and counts
// characters before the type is added, where the file system counts the bytes
// of the final name.
TEST_F(FileDialogRealRoute, ANameThatCannotBeSavedIsRefusedAndTheDialogStaysOpen)
{
    QTemporaryDir dir;
    QFile plain(dir.filePath("notes.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString e = QString::fromUtf8("\xC3\xA9"); // two bytes
    const struct {
        QString typed;
        QString refusal; // none: saved under the name with its type
    } cases[] = {
        {"nosuch/x", "The folder \"nosuch\" does not exist."},
        {"nosuch/deeper/x", "The folder \"nosuch\" does not exist."}, // the first missing one
        {"notes.txt/x", "\"notes.txt\" is not a folder."},
        // A folder that takes no files: refused before the dialog lists it.
        {"/proc/x", "Files cannot be saved in the folder \"proc\"."},
        {QString(252, 'a'), "The name \"" + QString(43, 'a') + QChar(0x2026) + QString(16, 'a')
                                + "\" is too long: with \".zv2\" added it has 256 bytes, and a file name can have at "
                                  "most 255."},
        {e.repeated(126), "The name \"" + e.repeated(43) + QChar(0x2026) + e.repeated(16)
                              + "\" is too long: with \".zv2\" added it has 256 bytes, and a file name can have at "
                                "most 255."},
        {QString(251, 'a'), {}}, // 255 bytes with its type: fits exactly
        {e.repeated(125) + "a", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.left(20).toStdString());
        QuestionAnswerer ok(QMessageBox::Ok);
        typeIntoDialog(c.typed);
        const QString saved = GetSaveFileTVL("Save Game", "", "Saved Game.zv2", dir.path(), {&game});
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(saved, dir.filePath(c.typed + ".zv2"));
            EXPECT_FALSE(seen.stayedOpen);
            EXPECT_TRUE(ok.asked.isEmpty());
        } else {
            EXPECT_TRUE(saved.isEmpty());
            EXPECT_TRUE(seen.stayedOpen);
            EXPECT_EQ(seen.nameField, c.typed);
            EXPECT_EQ(ok.asked, QStringList{c.refusal});
        }
    }
}

// A saved game kept as a symbolic link in a folder that takes no files (a
// read-only mount) is saved beside the file the link points to, so the dialog
// lets it through; a new name in that folder is still refused.
TEST_F(FileDialogRealRoute, ALinkInAFolderThatTakesNoFilesIsSavedBesideWhatItPointsTo)
{
    QTemporaryDir root;
    const QString ro = root.filePath("ro");
    const QString saves = root.filePath("saves");
    ASSERT_TRUE(QDir().mkpath(ro) && QDir().mkpath(saves));
    QFile real(saves + "/real.zv2");
    ASSERT_TRUE(real.open(QIODevice::WriteOnly));
    real.write("old");
    real.close();
    ASSERT_TRUE(QFile::link(real.fileName(), ro + "/kept.zv2"));
    ReadOnlyMount mount(ro);
    if (!mount.readOnly())
        GTEST_SKIP() << mount.error.toStdString();

    {
        QuestionAnswerer yes(QMessageBox::Yes);
        typeIntoDialog("kept");
        const QString chosen = GetSaveFileTVL("Save Game", "", "Saved Game.zv2", ro, {&game});
        EXPECT_EQ(yes.asked, QStringList{"kept.zv2 already exists.\nDo you want to replace it?"});
        EXPECT_FALSE(seen.stayedOpen);
        ASSERT_EQ(chosen, ro + "/kept.zv2");
        EXPECT_TRUE(SaveInfoToFileTVL(chosen, "new", false, false));
    }
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    EXPECT_EQ(real.readAll(), "new");
    EXPECT_TRUE(QFileInfo(ro + "/kept.zv2").isSymLink());

    QuestionAnswerer ok(QMessageBox::Ok);
    typeIntoDialog("fresh");
    EXPECT_TRUE(GetSaveFileTVL("Save Game", "", "Saved Game.zv2", ro, {&game}).isEmpty());
    EXPECT_TRUE(seen.stayedOpen);
    EXPECT_EQ(ok.asked, QStringList{"The disk of the folder \"ro\" can only be read."});
}

namespace {

// A file that never answers a read, as one on a network share that hangs: a
// write lease held here makes the kernel hold whoever else opens it until the
// lease is given up. Whoever tries is noted and let through at once, so that
// a test where the program reads it fails there rather than waiting.
class FileThatNeverAnswers {
public:
    explicit FileThatNeverAnswers(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("nothing to see here\n") < 0)
            return;
        file.close();
        previousSigio_ = std::signal(SIGIO, SIG_IGN); // the kernel's word that someone waits
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0 || ::fcntl(fd_, F_SETLEASE, F_WRLCK) != 0)
            return;
        leased_ = true;
        watcher_ = std::thread([this] {
            while (!stop_) {
                if (::fcntl(fd_, F_GETLEASE) != F_WRLCK) {
                    opened = true;
                    ::fcntl(fd_, F_SETLEASE, F_UNLCK);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~FileThatNeverAnswers()
    {
        stop_ = true;
        if (watcher_.joinable())
            watcher_.join();
        if (fd_ >= 0)
            ::close(fd_);
        std::signal(SIGIO, previousSigio_);
    }
    bool leased() const { return leased_; }
    std::atomic<bool> opened{false};

private:
    int fd_ = -1;
    bool leased_ = false;
    void (*previousSigio_)(int) = SIG_DFL;
    std::atomic<bool> stop_{false};
    std::thread watcher_;
};

} // namespace

// A folder holding a file whose name tells no type and that never answers a
// read: the dialog lists it with a type told by its name, without opening
// it, and saves as ever. Qt's own dialog read the start of such a file on
// showing the folder and froze with it.
TEST_F(FileDialogRealRoute, AFileThatNeverAnswersIsListedWithoutBeingRead)
{
    QTemporaryDir dir;
    FileThatNeverAnswers stuck(dir.filePath("notes"));
    if (!stuck.leased())
        GTEST_SKIP() << "no lease on a file in " << dir.path().toStdString();

    QString typeShown;
    QTimer::singleShot(0, &alive, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* model = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        (void)QTest::qWaitFor([&] {
            typeShown = model->index(dir.filePath("notes"), 2).data().toString();
            return !typeShown.isEmpty();
        });
        typeIntoDialog("Debug Log");
    });
    // No types, as the debug log's Save As: the dialog lists every file.
    EXPECT_EQ(GetSaveFileTVL("Save As", "", "Debug Log.txt", dir.path()), dir.filePath("Debug Log"));
    EXPECT_FALSE(typeShown.isEmpty());
    EXPECT_FALSE(stuck.opened) << "the dialog opened the file to tell its type (" << typeShown.toStdString() << ")";
}

namespace {

// The saved-game type as the install gives it to the desktop: the program's
// own description, put where the desktop looks in the test's private home.
// The MIME database looks again at its folders every few seconds, so a test
// program that asked it before waits for it to take the new type in.
class InstalledSavedGameType {
public:
    InstalledSavedGameType()
    {
        const QString packages =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/mime/packages";
        installed_ = packages + "/" + ProductText::kApplicationId + ".xml";
        if (!QDir().mkpath(packages)
            || !QFile::copy(QStringLiteral(ZV_SOURCE_DIR "/desktop/") + ProductText::kApplicationId + ".mime.xml",
                            installed_))
            return;
        known = QTest::qWaitFor(
            [] { return QMimeDatabase().mimeTypeForName("application/x-zorvath2-saved-game").isValid(); }, 10000);
    }
    ~InstalledSavedGameType() { QFile::remove(installed_); }
    bool known = false;

private:
    QString installed_;
};

} // namespace

namespace {

// What a person reads of a column of one file's row in the detail view: its
// text, whether the column is wide enough for all of it and whether it lies in
// the view, unscrolled.
struct Shown {
    QString text;
    int width = 0;
    bool whole = false;
    bool inView = false;
};

struct DetailRow {
    Shown name;
    Shown type;
    Shown time;
    QSize dialog;
};

// The name, the type and the time of a row, each whole and inside the view.
void ExpectWholeInView(const DetailRow& row)
{
    EXPECT_TRUE(row.name.whole && row.name.inView)
        << row.name.width << " px in a dialog of " << row.dialog.width() << " px";
    EXPECT_TRUE(row.type.whole && row.type.inView) << row.type.width << " px";
    EXPECT_TRUE(row.time.whole && row.time.inView) << row.time.width << " px";
}

// Turns the open dialog to its detail view with its button, as a person does,
// and reads the row of `file` until its type and time (and, when `wholeName`,
// its name) read whole in the view, for at most a few seconds; then cancels
// the dialog.
void ReadDetailRowAndCancel(const QString& file, bool wholeName, DetailRow& row)
{
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* detail = dialog->findChild<QToolButton*>("detailModeButton");
    auto* view = dialog->findChild<QTreeView*>("treeView");
    auto* model = dialog->findChild<QFileSystemModel*>();
    auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
    if (!detail || !view || !model || !buttons) {
        dialog->reject();
        FAIL() << "the dialog's detail view is missing";
    }
    QTest::mouseClick(detail, Qt::LeftButton);
    EXPECT_TRUE(view->isVisible());
    // An item's text has the style's margin on either side.
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const auto read = [&](int column, Shown& shown) {
        const QModelIndex index = model->index(file, column);
        shown.text = index.data().toString();
        shown.width = view->columnWidth(column);
        // The name has its icon beside it, which the item's own size counts.
        shown.whole = !shown.text.isEmpty()
                      && (column == 0 ? view->sizeHintForIndex(index).width() <= shown.width
                                      : view->fontMetrics().elidedText(shown.text, Qt::ElideRight,
                                                                       shown.width - margins)
                                            == shown.text);
        const int left = view->header()->sectionViewportPosition(column);
        shown.inView = left >= 0 && left + shown.width <= view->viewport()->width();
        return shown.whole && shown.inView;
    };
    (void)QTest::qWaitFor(
        [&] { return (read(0, row.name) || !wholeName) & read(2, row.type) & read(3, row.time); }, 3000);
    row.dialog = dialog->size();
    QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
}

} // namespace

// Installed, a saved game's type and its modification time with the hour are
// read whole in the detail view, without widening a column.
TEST_F(FileDialogRealRoute, TheDetailViewShowsASavedGamesTypeAndTimeWhole)
{
    InstalledSavedGameType installed;
    ASSERT_TRUE(installed.known);
    QTemporaryDir dir;
    const QString saved = dir.filePath("Lighthouse.zv2");
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    DetailRow row;
    QTimer::singleShot(0, &alive, [&] { ReadDetailRowAndCancel(saved, false, row); });
    EXPECT_TRUE(GetOpenFileTVL("Choose a Game Save", "", dir.path(), {&game}).isEmpty());
    EXPECT_EQ(row.type.text, "Zorvath II Saved Game");
    EXPECT_TRUE(row.type.whole) << row.type.width << " px";
    EXPECT_TRUE(row.type.inView);
    EXPECT_TRUE(row.time.text.contains(QFileInfo(saved).lastModified().toString("HH:mm")))
        << row.time.text.toStdString();
    EXPECT_TRUE(row.time.whole) << row.time.text.toStdString() << ": " << row.time.width << " px";
    EXPECT_TRUE(row.time.inView);
}

// Every dialog of a run, not only the first, opens with the type, the time
// and a long name whole: Qt gives each dialog the columns the one before left.
TEST_F(FileDialogRealRoute, EveryDialogOfARunShowsTheTypeTimeAndALongNameWhole)
{
    InstalledSavedGameType installed;
    ASSERT_TRUE(installed.known);
    QTemporaryDir dir;
    const QString saved = dir.filePath("A much longer saved game name here.zv2");
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString hour = QFileInfo(saved).lastModified().toString("HH:mm:ss");

    const auto open = [&] { return GetOpenFileTVL("Choose a Game Save", "", dir.path(), {&game}); };
    const auto save = [&] {
        return GetSaveFileTVL("Save Game", "Save the current game state to a file.", "Saved Game.zv2", dir.path(),
                              {&game});
    };
    const struct {
        const char* name;
        std::function<QString()> run;
    } dialogs[] = {{"open", open}, {"save", save}, {"save again", save}, {"open again", open}};
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        DetailRow row;
        QTimer::singleShot(0, &alive, [&] { ReadDetailRowAndCancel(saved, true, row); });
        EXPECT_TRUE(d.run().isEmpty());
        ExpectWholeInView(row);
        EXPECT_TRUE(row.time.text.contains(hour)) << row.time.text.toStdString();
    }
}

// A column the person drags wider or narrower stays as they left it while the
// dialog is open: through another folder and a wider dialog.
TEST_F(FileDialogRealRoute, AColumnThePersonResizedStaysAsTheyLeftIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("Older saves"));
    QFile file(dir.filePath("Older saves/Lighthouse.zv2"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const struct {
        const char* name;
        int column;
        int by;
    } cases[] = {{"name wider", 0, 60}, {"type narrower", 2, -60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int before = 0;
        int set = 0;
        int afterFolder = 0;
        int afterWidening = 0;
        QTimer::singleShot(0, &alive, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* view = dialog->findChild<QTreeView*>("treeView");
            auto* model = dialog->findChild<QFileSystemModel*>();
            if (!view || !model) {
                dialog->reject();
                FAIL() << "the dialog's detail view is missing";
            }
            QTest::mouseClick(dialog->findChild<QToolButton*>("detailModeButton"), Qt::LeftButton);
            QHeaderView* header = view->header();
            const QModelIndex folder = model->index(dir.filePath("Older saves"));
            (void)QTest::qWaitFor([&] { return view->visualRect(folder).isValid(); }, 3000);
            // The column's right edge, dragged as a person does.
            const int edge = header->sectionViewportPosition(c.column) + header->sectionSize(c.column) - 1;
            const int middle = header->height() / 2;
            before = view->columnWidth(c.column);
            QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, middle));
            QTest::mouseMove(header->viewport(), QPoint(edge + c.by / 2, middle));
            QTest::mouseMove(header->viewport(), QPoint(edge + c.by, middle));
            QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + c.by, middle));
            set = view->columnWidth(c.column);

            QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(folder).center());
            EXPECT_TRUE(loaded.wait(3000)) << "the folder was not entered";
            afterFolder = view->columnWidth(c.column);
            const int viewWidth = view->viewport()->width();
            dialog->resize(dialog->width() + 40, dialog->height());
            EXPECT_TRUE(QTest::qWaitFor([&] { return view->viewport()->width() > viewWidth; }, 3000));
            afterWidening = view->columnWidth(c.column);
            dialog->reject();
        });
        EXPECT_TRUE(GetOpenFileTVL("Choose a Game Save", "", dir.path(), {&game}).isEmpty());
        EXPECT_NE(set, before) << "the drag resized nothing";
        EXPECT_EQ(afterFolder, set);
        EXPECT_EQ(afterWidening, set);
    }
}

// A folder entered by typing its path into the name field is fitted as one
// opened by a click: the completion has read the folder before it is entered,
// and the model reports no loading for it again.
TEST_F(FileDialogRealRoute, AFolderEnteredByTypingItsPathShowsALongNameWhole)
{
    InstalledSavedGameType installed;
    ASSERT_TRUE(installed.known);
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("Older saves"));
    const QString saved = dir.filePath("Older saves/A much longer saved game name here.zv2");
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    DetailRow row;
    QTimer::singleShot(0, &alive, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* model = dialog->findChild<QFileSystemModel*>();
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (!model || !name) {
            dialog->reject();
            FAIL() << "the dialog's name field is missing";
        }
        QTest::mouseClick(dialog->findChild<QToolButton*>("detailModeButton"), Qt::LeftButton);
        QTest::mouseClick(name, Qt::LeftButton);
        // At a person's pace: typed all at once, the path outran the
        // completion, which then took Return for a folder on the way.
        QTest::keyClicks(name, dir.filePath("Older saves/"), {}, 20);
        // The person waits for the completion to offer the folder's files,
        // and Return goes where the window system sends it: to the
        // completion's list while it shows.
        (void)QTest::qWaitFor(
            [&] {
                return model->rowCount(model->index(dir.filePath("Older saves"))) > 0
                       && name->completer()->completionCount() > 0;
            },
            3000);
        QWidget* popup = QApplication::activePopupWidget();
        QTest::keyClick(popup ? popup : name, Qt::Key_Return);
        ReadDetailRowAndCancel(saved, true, row);
    });
    EXPECT_TRUE(GetOpenFileTVL("Choose a Game Save", "", dir.path(), {&game}).isEmpty());
    ExpectWholeInView(row);
}

// The width the person gives the dialog with its size grip stays as they go
// on: typing a folder's path into the name field, whose completion lists the
// folders on the way, does not grow the dialog back.
TEST_F(FileDialogRealRoute, TheWidthThePersonGaveTheDialogStaysAsTheyTypeAPath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("Older saves"));
    QFile file(dir.filePath("A much longer saved game name here.zv2"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    int grown = 0;
    int narrowed = 0;
    int afterTyping = 0;
    QStringList listed;
    QTimer::singleShot(0, &alive, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* view = dialog->findChild<QTreeView*>("treeView");
        auto* model = dialog->findChild<QFileSystemModel*>();
        auto* grip = dialog->findChild<QSizeGrip*>();
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (!view || !model || !grip || !name) {
            dialog->reject();
            FAIL() << "the dialog's detail view, size grip or name field is missing";
        }
        QTest::mouseClick(dialog->findChild<QToolButton*>("detailModeButton"), Qt::LeftButton);
        // Shown, the folder's long name reads whole, the dialog grown for it.
        const QModelIndex longName = model->index(file.fileName());
        (void)QTest::qWaitFor(
            [&] { return view->columnWidth(0) >= view->sizeHintForIndex(longName).width(); }, 3000);
        grown = dialog->width();
        const QPoint corner = grip->rect().center();
        QTest::mousePress(grip, Qt::LeftButton, {}, corner);
        QTest::mouseMove(grip, corner - QPoint(200, 0));
        QTest::mouseRelease(grip, Qt::LeftButton, {}, grip->rect().center());
        narrowed = dialog->width();

        QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
        QTest::mouseClick(name, Qt::LeftButton);
        QTest::keyClicks(name, dir.filePath("Older saves/"));
        (void)QTest::qWaitFor([&] { return loaded.count() > 0; }, 3000);
        for (const QList<QVariant>& report : loaded)
            listed << report.first().toString();
        afterTyping = dialog->width();
        dialog->reject();
    });
    EXPECT_TRUE(GetOpenFileTVL("Choose a Game Save", "", dir.path(), {&game}).isEmpty());
    EXPECT_LT(narrowed, grown) << "the grip narrowed nothing";
    EXPECT_FALSE(listed.isEmpty()) << "the name field's completion listed no folder";
    EXPECT_EQ(afterTyping, narrowed) << "grown back after " << listed.join(", ").toStdString();
}

// A name longer than the screen is wide grows the dialog to the screen's width
// and keeps it on the screen: grown where it stood, its right part, with the
// time and its buttons, lay past the screen's edge.
TEST_F(FileDialogRealRoute, ADialogGrownForANameWiderThanTheScreenStaysOnIt)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("A saved game whose name goes on and on ").repeated(5) + ".zv2"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    QRect frame;
    QRect screen;
    QRect cancel;
    QTimer::singleShot(0, &alive, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
        ASSERT_NE(buttons, nullptr);
        QTest::mouseClick(dialog->findChild<QToolButton*>("detailModeButton"), Qt::LeftButton);
        screen = dialog->screen()->availableGeometry();
        const int frameWidth = dialog->frameGeometry().width() - dialog->width();
        (void)QTest::qWaitFor([&] { return dialog->width() + frameWidth == screen.width(); }, 3000);
        frame = dialog->frameGeometry();
        QPushButton* button = buttons->button(QDialogButtonBox::Cancel);
        cancel = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        QTest::mouseClick(button, Qt::LeftButton);
    });
    EXPECT_TRUE(GetOpenFileTVL("Choose a Game Save", "", dir.path(), {&game}).isEmpty());
    EXPECT_EQ(frame.width(), screen.width()) << "the dialog did not grow to the screen's width";
    EXPECT_TRUE(screen.contains(frame)) << frame.x() << ", " << frame.width() << " px on a screen of "
                                        << screen.width();
    EXPECT_TRUE(screen.contains(cancel));
}
