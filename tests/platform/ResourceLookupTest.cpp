/*
 * Checks the lookup of support files against real folders on disk. The fixture builds a small
 * installed layout in a temporary folder and points the lookup at it; the tests add empty files
 * and compare the returned paths as strings. The tests outside the fixture set no such overrides:
 * they use the build tree, a temporary folder of their own or the user's data location.
 */
#include "platform/ResourceLookup.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace FolderItemExtension;

namespace {

// Creates an empty file. The folders come first, since opening a QFile does not create them. A
// failed ASSERT leaves only this function, and the calling test goes on.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// An installed layout in miniature: <root>/bin beside <root>/share/zorvath2.
class ResourceLookupTest : public ::testing::Test {
protected:
    // Sounds exists on both sides and Music on neither, which the fallback cases rely on.
    void SetUp() override
    {
        resources = root.path() + "/share/zorvath2";
        bin = root.path() + "/bin";
        QDir().mkpath(resources + "/Sounds");
        QDir().mkpath(bin + "/Sounds");
        SetResourcesFolderForTests(resources);
        SetExecutableFolderForTests(bin);
    }
    // Clears both overrides, so that a later test in the same process, such as
    // RealLayoutComesFromTheExecutable, sees the real folders.
    void TearDown() override
    {
        SetResourcesFolderForTests({});
        SetExecutableFolderForTests({});
    }
    // Each test gets a new fixture object and so a new folder, which is deleted with its files
    // afterwards.
    QTemporaryDir root;
    QString resources;
    QString bin;
};

} // namespace

TEST_F(ResourceLookupTest, ResourcesFolderWinsThenBesideExecutable)
{
    touch(resources + "/Sounds/1.wav");
    touch(bin + "/Sounds/1.wav");
    touch(bin + "/Sounds/2.wav");

    struct Case {
        QStringList parts;
        QString expected;
    } cases[] = {
        {{"Sounds", "1.wav"}, resources + "/Sounds/1.wav"},
        {{"Sounds", "2.wav"}, bin + "/Sounds/2.wav"},
        // Missing in both: the place beside the executable, which does not exist.
        {{"Sounds", "3.wav"}, bin + "/Sounds/3.wav"},
        // A missing folder on the way gives none.
        {{"Music", "1.m4a"}, QString()},
        {{}, resources},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetLocalSupportFileTVL(false, c.parts), c.expected) << c.parts.join('/').toStdString();
}

TEST_F(ResourceLookupTest, RefusesPartsThatLeaveTheFolder)
{
    // This file really exists one level above the resources, so the ".." case must be refused for
    // its form and cannot pass merely because nothing is there.
    touch(root.path() + "/share/secret.txt");
    touch(resources + "/Sounds/1.wav");
    const QStringList refused[] = {
        {"..", "secret.txt"}, {"Sounds", ""}, {".", "Sounds"}, {"Sounds/1.wav"}, {"/etc/passwd"},
    };
    for (const QStringList& parts : refused) {
        EXPECT_TRUE(GetLocalSupportFileTVL(false, parts).isEmpty()) << parts.join('|').toStdString();
        // The walk is also called directly, so it has to refuse these parts itself.
        EXPECT_TRUE(GetSubFolderItemTVL(resources, parts).isEmpty()) << parts.join('|').toStdString();
    }
}

TEST_F(ResourceLookupTest, MissingResourcesFolderFallsBackBesideExecutable)
{
    // This folder is never created, so the lookup has to go on to the one beside the executable.
    SetResourcesFolderForTests(root.path() + "/nowhere");
    touch(bin + "/versionhistory.html");
    EXPECT_EQ(GetLocalSupportFileTVL(false, {"versionhistory.html"}), bin + "/versionhistory.html");
}

TEST(ResourceLookup, RealLayoutComesFromTheExecutable)
{
    // Test programs are built into bin/ of the build tree, beside share/zorvath2.
    const QString buildDir = QDir(QStringLiteral(ZV_TEST_BINARY_DIR)).canonicalPath();
    EXPECT_EQ(ExecutableFolderTVL(), buildDir + "/bin");
    EXPECT_EQ(ResourcesFolderTVL(), buildDir + "/share/zorvath2");
}

TEST(SubFolderWalk, Cases)
{
    QTemporaryDir root;
    // Only the folders exist; c.txt is never made. The walk still returns its path, because just
    // the folders before the last name must exist, while the missing x ends it with an empty
    // result.
    QDir().mkpath(root.path() + "/a/b");
    struct Case {
        QString base;
        QStringList names;
        QString expected;
    } cases[] = {
        {QString(), {"a"}, QString()},
        {root.path() + "/a", {"b", "c.txt"}, root.path() + "/a/b/c.txt"},
        {root.path() + "/a", {"x", "c.txt"}, QString()},
        // No names: the base itself when its parent exists, even when it does not.
        {root.path() + "/missing", {}, root.path() + "/missing"},
        {root.path() + "/missing/deeper", {}, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSubFolderItemTVL(c.base, c.names), c.expected) << c.names.join('/').toStdString();
}

TEST(ApplicationData, WalksBelowTheApplicationIdFolder)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Starts without the application's folder, whatever an earlier run left there.
    QDir(data + "/com.tavrelsw.ZorvathII").removeRecursively();
    QDir().mkpath(data);
    // The file's folder is missing, so there is no path. With no names, as in the next check, only
    // the parent has to exist, which the mkpath above ensures.
    EXPECT_TRUE(GetLocalSupportFileTVL(true, {"notes.txt"}).isEmpty());
    EXPECT_EQ(GetLocalSupportFileTVL(true, {}), data + "/com.tavrelsw.ZorvathII");

    QDir().mkpath(data + "/com.tavrelsw.ZorvathII");
    // The same call now succeeds although notes.txt was not created: the folder alone made the
    // difference.
    EXPECT_EQ(GetLocalSupportFileTVL(true, {"notes.txt"}), data + "/com.tavrelsw.ZorvathII/notes.txt");
    EXPECT_EQ(ApplicationDataFolderTVL(), data + "/com.tavrelsw.ZorvathII");
}
