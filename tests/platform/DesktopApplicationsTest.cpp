/*
 * Checks how desktop entries are found, read and started, using folders built in a temporary
 * directory. One group of tests fills such folders and looks at what List and ReadEntry accept;
 * another gives Exec lines to ResolveExecutable; the last replaces the launcher, so no program is
 * started.
 */
#include "platform/DesktopApplications.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Creates the parent folders too. A failed ASSERT leaves only this helper, not the test that
// called it, and it compiles only because the function returns void.
void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// The extra text lands in the same group after Exec, so each line in it must bring its own line
// break.
QByteArray entry(const QByteArray& name, const QByteArray& exec, const QByteArray& extra = {})
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\n" + extra;
}

} // namespace

TEST(DesktopApplications, ListsEachIdOnceWithTheFirstFolderWinning)
{
    QTemporaryDir tmp;
    const QString user = tmp.filePath("user/applications");
    const QString system = tmp.filePath("system/applications");
    writeFile(user + "/com.tavrelsw.Alpha.desktop", entry("Alpha (mine)", "/bin/true"));
    writeFile(system + "/com.tavrelsw.Alpha.desktop", entry("Alpha (system)", "/bin/true"));
    // The id comes from the path below the applications folder, with the slash turned into a dash:
    // vendor/tool.desktop becomes "vendor-tool".
    writeFile(system + "/vendor/tool.desktop", entry("Tool", "/bin/true"));
    // A hidden entry in the first folder hides the system's entry of that id.
    writeFile(user + "/gone.desktop", entry("Gone", "/bin/true", "Hidden=true\n"));
    writeFile(system + "/gone.desktop", entry("Gone", "/bin/true"));
    // Neither a Link entry nor a file without the entry group is an application, so both must be
    // missing from the list.
    writeFile(system + "/link.desktop", "[Desktop Entry]\nType=Link\nName=Link\nURL=https://example.invalid\n");
    writeFile(system + "/broken.desktop", "not a desktop entry\n");

    // The order of the folders is the order of precedence: the user's Alpha replaces the system's.
    const QList<DesktopApplications::Entry> all = DesktopApplications::List({user, system});
    QStringList ids;
    for (const auto& e : all)
        ids << e.Id;
    // Sorted so that the test does not depend on the order in which List returns the entries.
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"com.tavrelsw.Alpha", "vendor-tool"}));
    for (const auto& e : all) {
        if (e.Id == "com.tavrelsw.Alpha") {
            EXPECT_EQ(e.Name, "Alpha (mine)");
        }
    }
}

// The applications folders belong to the user: a name ending in ".desktop" that
// is a FIFO or a link to a device is skipped, not read (the open of a FIFO would
// block the start-up, /dev/zero would never end).
TEST(DesktopApplications, EntriesThatAreNoRegularFilesAreSkipped)
{
    QTemporaryDir tmp;
    const QString apps = tmp.filePath("applications");
    writeFile(apps + "/com.tavrelsw.Real.desktop", entry("Real", "/bin/true"));
    ASSERT_TRUE(QFile::link("/dev/zero", apps + "/com.tavrelsw.Zero.desktop"));
    // The FIFO lies outside the applications folder and is reached through a link, so the check
    // has to look at the link's target and not at the link itself.
    const QString fifo = tmp.filePath("pipe");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(fifo, apps + "/com.tavrelsw.Pipe.desktop"));

    EXPECT_FALSE(DesktopApplications::ReadEntry(fifo, "pipe"));
    EXPECT_FALSE(DesktopApplications::ReadEntry("/dev/zero", "zero"));
    const QList<DesktopApplications::Entry> all = DesktopApplications::List({apps});
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].Id, "com.tavrelsw.Real");
}

TEST(DesktopApplications, ResolvesTheProgramAnExecLineRuns)
{
    QTemporaryDir tmp;
    // Spaces in both the folder and the program name make the quotes in the Exec line matter.
    const QString prog = tmp.filePath("bin dir/my game");
    writeFile(prog, "#!/bin/sh\n");
    QFile::setPermissions(prog, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Expected paths are canonical because /bin/sh, for one, is a link on many systems.
    const QString canonical = QFileInfo(prog).canonicalFilePath();
    const QString shell = QFileInfo("/bin/sh").canonicalFilePath();

    const struct {
        QString exec;
        QString expected;
    } cases[] = {
        {"\"" + prog + "\" %F", canonical},
        {"env LANG=C FOO=bar \"" + prog + "\"", canonical},
        {"sh -c 'echo hi'", shell},
        {"/nonexistent/program %U", QString()},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopApplications::ResolveExecutable(c.exec), c.expected) << qPrintable(c.exec);
}

TEST(DesktopApplications, LaunchRunsGioWithAnArgumentList)
{
    QString program;
    QStringList arguments;
    DesktopApplications::SetLauncherForTests([&](const QString& p, const QStringList& a) {
        program = p;
        arguments = a;
        return true;
    });
    DesktopApplications::Entry e;
    // The space, semicolon and $HOME would be split or expanded by a shell; the path must arrive
    // unchanged as a single argument.
    e.FilePath = "/tmp/odd; rm -rf $HOME.desktop";
    EXPECT_TRUE(DesktopApplications::Launch(e));
    // The test launcher refers to local variables of this test, so it has to be removed before
    // they go out of scope.
    DesktopApplications::SetLauncherForTests({});
    EXPECT_EQ(program, "gio");
    EXPECT_EQ(arguments, (QStringList{"launch", "/tmp/odd; rm -rf $HOME.desktop"}));
}
