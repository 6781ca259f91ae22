#include "files/FolderItemExtension.h"

#include "core/CoreBasicUI.h"

#include "support/ReadOnlyMount.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace FolderItemExtension;

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

QStringList tempFilesIn(const QString& folder)
{
    return QDir(folder).entryList({"TVLTemp-*"}, QDir::Files | QDir::Hidden);
}

class SafeSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoreBasicUI::SetMsgBoxInterceptor([this](const QString& text) { shown << text; });
    }
    void TearDown() override
    {
        CoreBasicUI::SetMsgBoxInterceptor({});
        SetSafeSaveFaultForTests({});
    }
    // A finished temporary file as a caller would hand it over.
    QString makeSource(const QByteArray& content)
    {
        const QString source = GetTempFolderItemTVL(false, {}, sources.path());
        writeFile(source, content);
        return source;
    }
    QTemporaryDir folder;
    QTemporaryDir sources;
    QStringList shown;
};

} // namespace

TEST_F(SafeSaveTest, TempFileIsCreatedExclusivelyAndPrivately)
{
    const QString a = GetTempFolderItemTVL(false, ".html", folder.path());
    const QString b = GetTempFolderItemTVL(true, "a/b", folder.path());
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFileInfo(a).fileName().contains(QRegularExpression("^TVLTemp-[a-z0-9]{20}\\.html$")));
    // The extension is cleaned like a file name and no dot is added.
    EXPECT_TRUE(QFileInfo(b).fileName().contains(QRegularExpression("^TVLTemp-[a-z0-9]{20}a_b$")));
    for (const QString& path : {a, b}) {
        EXPECT_TRUE(QFileInfo::exists(path));
        EXPECT_EQ(QFileInfo(path).size(), 0);
        EXPECT_EQ(modeOf(path), mode_t(0600));
    }
    const QString inSystemTemp = GetTempFolderItemTVL();
    EXPECT_EQ(QFileInfo(inSystemTemp).absolutePath(), QDir(QDir::tempPath()).absolutePath());
    QFile::remove(inSystemTemp);

    writeFile(folder.path() + "/plain", "x");
    EXPECT_TRUE(GetTempFolderItemTVL(true, {}, folder.path() + "/plain").isEmpty());
    EXPECT_TRUE(GetTempFolderItemTVL(true, {}, folder.path() + "/missing").isEmpty());
}

TEST_F(SafeSaveTest, NewDestinationIsCreatedWithTheUsualMode)
{
    const QString source = makeSource("new game");
    const QString dest = folder.path() + "/Saved Game.zv2";
    const mode_t previous = ::umask(027); // an unusual mask shows that the live one is used
    const bool applied = ApplyTempFile(source, dest, false);
    EXPECT_EQ(::umask(previous), mode_t(027)); // and that it was left as it was
    ASSERT_TRUE(applied);
    EXPECT_EQ(readFile(dest), "new game");
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(modeOf(dest), mode_t(0640));
    EXPECT_TRUE(tempFilesIn(folder.path()).isEmpty());
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(SafeSaveTest, ExistingDestinationIsReplacedKeepingItsMode)
{
    const QString dest = folder.path() + "/game.zv2";
    writeFile(dest, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(dest).constData(), 0640), 0);
    ASSERT_TRUE(ApplyTempFile(makeSource("new"), dest, true));
    EXPECT_EQ(readFile(dest), "new");
    EXPECT_EQ(modeOf(dest), mode_t(0640));
    EXPECT_TRUE(tempFilesIn(folder.path()).isEmpty());
}

// The box says which file and why in plain words; the codes and the full
// paths are in the debug log.
TEST_F(SafeSaveTest, FailureMidwayLeavesTheOldFileIntact)
{
    struct Case {
        SafeSaveStep step;
        int error;
        const char* reason;
        const char* logged;
    } cases[] = {
        {SafeSaveStep::Write, ENOSPC, "There is not enough free space on the disk of the folder \"%1\".",
         "Failed to copy temporary file to destination file.\n\nNo space left on disk (Code -34)."},
        {SafeSaveStep::Flush, EIO, "The system reported: Input/output error.",
         "Failed to copy temporary file to destination file.\n\nUnknown File System Error (Code 5).; "},
        {SafeSaveStep::Rename, EACCES, "You do not have permission to save in the folder \"%1\".",
         "Failed to delete pre-existing destination file.\n\nAccessDenied (Code 102)."},
    };
    const QString dest = folder.path() + "/game.zv2";
    for (const Case& c : cases) {
        writeFile(dest, "old content");
        shown.clear();
        const QString source = makeSource("new content");
        SetSafeSaveFaultForTests([&c](SafeSaveStep step) { return step == c.step ? c.error : 0; });
        EXPECT_FALSE(ApplyTempFile(source, dest, false));
        EXPECT_EQ(readFile(dest), "old content");
        // The new content is still there to retry with, and nothing is left behind.
        EXPECT_EQ(readFile(source), "new content");
        EXPECT_TRUE(tempFilesIn(folder.path()).isEmpty());
        EXPECT_EQ(shown, QStringList{"The file \"game.zv2\" could not be saved.\n\n"
                                     + QString::fromUtf8(c.reason).arg(QFileInfo(folder.path()).fileName())});
        const QString logged = CoreBasicUI::DebugLogLines().value(0);
        EXPECT_TRUE(logged.startsWith(QString::fromUtf8(c.logged))) << logged.toStdString();
        EXPECT_TRUE(logged.contains(dest));
    }
}

// A save through a temporary file of its own removes that file when it fails,
// wherever it fails, and before the box waits for the player: only the old
// destination is left, as it was. The box names what is wrong: the disk that
// is full, the first folder on the way that is missing or no folder, a folder
// that takes no files.
TEST_F(SafeSaveTest, AFailedSaveRemovesItsTemporaryFileAndSaysWhy)
{
    const QStringList before = tempFilesIn(QDir::tempPath());
    QStringList whileShown;
    CoreBasicUI::SetMsgBoxInterceptor([this, &whileShown](const QString& text) {
        shown << text;
        whileShown = tempFilesIn(folder.path());
    });
    const QString dest = folder.path() + "/log.txt";
    writeFile(dest, "old");
    writeFile(folder.path() + "/mygame.zv2", "a file");
    const QString folderName = QFileInfo(folder.path()).fileName();
    const QString noTempFile = "Failed to save out file content as no temporary file could be made beside it.";
    const struct {
        const char* name;
        QString destination;
        SafeSaveStep step;
        int error;
        QString reason;
        QString logged;
    } cases[] = {
        {"writing it", dest, SafeSaveStep::Write, ENOSPC,
         "There is not enough free space on the disk of the folder \"" + folderName + "\".",
         "There was an error writing to the temporary file.\n\nError Number: " + QString::number(ENOSPC)
             + "\nError Message: No space left on device\nFile: " + folder.path() + "/TVLTemp-"},
        {"replacing the file", dest, SafeSaveStep::Rename, EIO, "The system reported: Input/output error.",
         "Failed to delete pre-existing destination file."},
        {"a folder that is not there", folder.path() + "/nosuch/log.txt", SafeSaveStep::Write, 0,
         "The folder \"nosuch\" does not exist.", noTempFile},
        {"nor the one above it", folder.path() + "/nosuch/deeper/log.txt", SafeSaveStep::Write, 0,
         "The folder \"nosuch\" does not exist.", noTempFile},
        {"a file in the place of a folder", folder.path() + "/mygame.zv2/log.txt", SafeSaveStep::Write, 0,
         "\"mygame.zv2\" is not a folder.", noTempFile},
        {"below that file", folder.path() + "/mygame.zv2/deeper/log.txt", SafeSaveStep::Write, 0,
         "\"mygame.zv2\" is not a folder.", noTempFile},
        {"a folder that takes no files", "/proc/log.txt", SafeSaveStep::Write, 0,
         "Files cannot be saved in the folder \"proc\".", noTempFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        whileShown.clear();
        SetSafeSaveFaultForTests([&c](SafeSaveStep step) { return step == c.step ? c.error : 0; });
        EXPECT_FALSE(SaveInfoToFileTVL(c.destination, "new", true, false));
        EXPECT_EQ(readFile(dest), "old");
        EXPECT_EQ(whileShown, QStringList());
        EXPECT_TRUE(tempFilesIn(folder.path()).isEmpty());
        EXPECT_EQ(tempFilesIn(QDir::tempPath()), before);
        EXPECT_EQ(shown, QStringList{"The file \"log.txt\" could not be saved.\n\n" + c.reason});
        const QString logged = CoreBasicUI::DebugLogLines().value(0);
        EXPECT_TRUE(logged.startsWith(c.logged)) << logged.toStdString();
    }
}

// The temporary file is made beside the destination, where it is renamed into
// place: a save needs room there and nowhere else, so a temporary folder that
// takes no files (or is full) changes nothing.
TEST_F(SafeSaveTest, ASaveNeedsNothingOfTheTemporaryFolder)
{
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/proc");
    const QString dest = folder.path() + "/log.txt";
    writeFile(dest, "old");
    EXPECT_TRUE(SaveInfoToFileTVL(dest, "new", true, false));
    if (oldTemp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTemp);
    EXPECT_EQ(readFile(dest), "new");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"log.txt"});
}

// Through a symbolic link the save replaces the file the link points to, in its
// own folder, and leaves the link and nothing else behind.
TEST_F(SafeSaveTest, SavingThroughALinkReplacesTheFileItPointsTo)
{
    const QString target = sources.path() + "/real.txt";
    writeFile(target, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    const QString link = folder.path() + "/link.txt";
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(SaveInfoToFileTVL(link, "new", true, false));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(modeOf(target), mode_t(0640));
    EXPECT_EQ(QDir(sources.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"real.txt"});
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"link.txt"});
}

// The temporary file is made beside the file the link points to, not beside
// the link: a link kept in a folder that takes no files saves all the same.
TEST_F(SafeSaveTest, ALinkInAFolderThatTakesNoFilesSavesBesideWhatItPointsTo)
{
    const QString target = sources.path() + "/real.txt";
    writeFile(target, "old");
    const QString link = folder.path() + "/link.txt";
    ASSERT_TRUE(QFile::link(target, link));
    ReadOnlyMount mount(folder.path());
    if (!mount.readOnly())
        GTEST_SKIP() << mount.error.toStdString();
    EXPECT_TRUE(SaveInfoToFileTVL(link, "new", true, false));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(QDir(sources.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"real.txt"});
}

// A save makes a new file and renames it over the old one, so that a failure
// midway leaves the old one whole: another name of the old file (a hard link)
// goes on naming the old content.
TEST_F(SafeSaveTest, AnotherHardLinkOfTheOldFileKeepsTheOldContent)
{
    const QString dest = folder.path() + "/game.zv2";
    const QString other = sources.path() + "/backup.zv2";
    writeFile(dest, "old");
    ASSERT_EQ(::link(QFile::encodeName(dest).constData(), QFile::encodeName(other).constData()), 0);
    EXPECT_TRUE(SaveInfoToFileTVL(dest, "new", true, false));
    EXPECT_EQ(readFile(dest), "new");
    EXPECT_EQ(readFile(other), "old");
}

// The new file is the old one's in all but content: its owner and group too,
// so that root saving a player's file leaves it the player's.
TEST_F(SafeSaveTest, TheSavedFileKeepsTheOldFilesOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to someone else";
    const QString dest = folder.path() + "/game.zv2";
    writeFile(dest, "old");
    const QByteArray native = QFile::encodeName(dest);
    ASSERT_EQ(::chown(native.constData(), 4321, 8765), 0);
    EXPECT_TRUE(SaveInfoToFileTVL(dest, "new", true, false));
    EXPECT_EQ(readFile(dest), "new");
    struct stat st {};
    ASSERT_EQ(::stat(native.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, uid_t(4321));
    EXPECT_EQ(st.st_gid, gid_t(8765));
}

TEST_F(SafeSaveTest, DestinationThroughARegularFileFails)
{
    writeFile(folder.path() + "/plain", "x");
    const QString source = makeSource("content");
    const QString dest = folder.path() + "/plain/game.zv2";
    EXPECT_FALSE(ApplyTempFile(source, dest, true));
    EXPECT_EQ(readFile(source), "content");
    ASSERT_FALSE(CoreBasicUI::DebugLogLines().isEmpty());
    const QString logged = CoreBasicUI::DebugLogLines().first();
    EXPECT_TRUE(logged.startsWith("Failed to copy temporary file to destination file.")) << logged.toStdString();
    EXPECT_TRUE(logged.contains("From: " + QFileInfo(source).absoluteFilePath() + "\nTo: " + dest));
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(SafeSaveTest, SourceOnAnotherVolumeIsCopiedAcross)
{
    struct stat shm {}, here {};
    if (::stat("/dev/shm", &shm) != 0 || ::stat(QFile::encodeName(folder.path()).constData(), &here) != 0
        || shm.st_dev == here.st_dev || !QFileInfo("/dev/shm").isWritable())
        GTEST_SKIP() << "no second volume to save across";
    const QString source = GetTempFolderItemTVL(false, {}, "/dev/shm");
    writeFile(source, "across volumes");
    const QString dest = folder.path() + "/game.zv2";
    writeFile(dest, "old");
    ASSERT_TRUE(ApplyTempFile(source, dest, false));
    EXPECT_EQ(readFile(dest), "across volumes");
    EXPECT_FALSE(QFileInfo::exists(source));
}

TEST_F(SafeSaveTest, MissingItemsAreReportedInOrder)
{
    EXPECT_FALSE(ApplyTempFile({}, {}, false));
    EXPECT_EQ(shown, QStringList{"The destination location could not be found."});
    shown.clear();
    EXPECT_FALSE(ApplyTempFile({}, folder.path() + "/x", false));
    EXPECT_EQ(shown, QStringList{"The source file could not be found."});
}

TEST_F(SafeSaveTest, SavingAFileOntoItselfKeepsIt)
{
    const QString dest = folder.path() + "/game.zv2";
    writeFile(dest, "content");
    EXPECT_TRUE(ApplyTempFile(dest, dest, false));
    EXPECT_EQ(readFile(dest), "content");
}

TEST_F(SafeSaveTest, SaveInfoWritesTheMarkOfTheEncoding)
{
    struct Case {
        TextEncoding encoding;
        bool noMark;
        QByteArray expected;
    } cases[] = {
        {QStringConverter::Utf8, false, "A\xC3\xA9"},
        {std::nullopt, false, "A\xC3\xA9"},
        {QStringConverter::Utf16LE, false, QByteArray("\xFF\xFE" "A\x00\xE9\x00", 6)},
        {QStringConverter::Utf16LE, true, QByteArray("A\x00\xE9\x00", 4)},
        {QStringConverter::Utf16BE, false, QByteArray("\xFE\xFF\x00" "A\x00\xE9", 6)},
    };
    const QString dest = folder.path() + "/log.txt";
    for (const Case& c : cases) {
        ASSERT_TRUE(SaveInfoToFileTVL(dest, QString::fromUtf8("A\xC3\xA9"), true, c.noMark, c.encoding));
        EXPECT_EQ(readFile(dest), c.expected);
    }
    EXPECT_TRUE(shown.isEmpty());
}

TEST(SafeSave, MoveToFreeNameNeverReplacesAFile)
{
    QTemporaryDir from;
    QTemporaryDir to;
    auto make = [](const QString& path, const QByteArray& content) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    };
    auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    make(to.filePath("Update.dmg"), "old 1");
    make(to.filePath("Update2.dmg"), "old 2");
    make(to.filePath("notes"), "old notes");
    make(to.filePath("pack.tar.gz"), "old pack");

    const struct {
        QString name;
        QString placedAs;
    } cases[] = {
        {"Update.dmg", "Update3.dmg"},
        {"notes", "notes2"},
        {"pack.tar.gz", "pack.tar2.gz"},
        {"Fresh.zip", "Fresh.zip"},
    };
    for (const auto& c : cases) {
        const QString source = from.filePath("download");
        make(source, "new " + c.name.toUtf8());
        QString error;
        const QString placed = FolderItemExtension::MoveToFreeNameTVL(source, to.path(), c.name, &error);
        EXPECT_EQ(placed, to.filePath(c.placedAs)) << error.toStdString();
        EXPECT_EQ(read(placed), "new " + c.name.toUtf8());
        EXPECT_FALSE(QFile::exists(source));
    }
    EXPECT_EQ(read(to.filePath("Update.dmg")), "old 1");
    EXPECT_EQ(read(to.filePath("Update2.dmg")), "old 2");

    // A folder that is not there: nothing moves and the reason is given.
    const QString source = from.filePath("kept");
    make(source, "kept");
    QString error;
    EXPECT_TRUE(FolderItemExtension::MoveToFreeNameTVL(source, to.filePath("missing"), "x.zip", &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(read(source), "kept");
}
