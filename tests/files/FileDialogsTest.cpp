#include "files/FolderDialogOptionsTVL.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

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

TEST_F(FileDialogsTest, ASaveNameWithoutExtensionGetsTheFirstAllowedOne)
{
    const CoreFileTypes::FileType game = fileType(".zv2");
    const struct {
        QString typed;
        bool withTypes;
        QString saved;
    } cases[] = {
        {"/saves/Shield", true, "/saves/Shield.zv2"},
        {"/saves/Shield.zv2", true, "/saves/Shield.zv2"},
        {"/saves/Shield.backup", true, "/saves/Shield.backup"}, // the player's own extension stays
        {"/saves/Debug Log", false, "/saves/Debug Log"},        // no types: any name
    };
    for (const auto& c : cases) {
        answer = {c.typed};
        const QList<const CoreFileTypes::FileType*> types =
            c.withTypes ? QList<const CoreFileTypes::FileType*>{&game} : QList<const CoreFileTypes::FileType*>{};
        EXPECT_EQ(GetSaveFileTVL("Save Game", "", "Saved Game.zv2", {}, types), c.saved) << c.typed.toStdString();
    }
}

// The real dialog, as a person uses it: a full path into another folder than
// the one shown is pasted into the name field, and Save is clicked.
TEST(FileDialogRealRoute, ATypedFullPathSavesThereWithTheExtensionAndTheNextDialogOpensThere)
{
    SetFileDialogAnswererForTests({});
    ForgetLastDialogFolderForTests();
    QTemporaryDir shown;
    QTemporaryDir elsewhere;
    const CoreFileTypes::FileType game = fileType(".zv2");

    QString seenFolder;
    auto typeIntoDialog = [&](const QString& text) {
        QTimer::singleShot(0, [&, text] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seenFolder = dialog->directory().absolutePath();
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
            if (!name || !buttons) {
                dialog->reject();
                FAIL() << "the dialog's name field or buttons are missing";
            }
            // Pasted whole: typed at test speed, each folder on the way would
            // be selected before the dialog's model has read it.
            QApplication::clipboard()->setText(text);
            name->setFocus();
            name->selectAll();
            QTest::keySequence(name, QKeySequence::Paste);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
            if (dialog->isVisible())
                dialog->reject();
        });
    };

    typeIntoDialog(elsewhere.path() + "/Shield");
    const QString saved = GetSaveFileTVL("Save Game", "", "Saved Game.zv2", shown.path(), {&game});
    EXPECT_EQ(seenFolder, QDir(shown.path()).absolutePath());
    EXPECT_EQ(saved, QDir(elsewhere.path()).absoluteFilePath("Shield.zv2"));

    // The next dialog without a start folder opens where the file went, not
    // where the dialog was showing.
    typeIntoDialog("Other");
    const QString next = GetSaveFileTVL("Save Game", "", "Saved Game.zv2", {}, {&game});
    EXPECT_EQ(seenFolder, QDir(elsewhere.path()).absolutePath());
    EXPECT_EQ(next, QDir(elsewhere.path()).absoluteFilePath("Other.zv2"));
    ForgetLastDialogFolderForTests();
}
