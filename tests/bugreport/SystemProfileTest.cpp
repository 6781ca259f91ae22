/*
 * Builds the system profile sent with a bug report and checks its layout and what it keeps back:
 * home paths, login and host names, machine and boot ids. The tests plant such values in the debug
 * log, the environment or the name list, build the profile and look for "(omitted)" or "~" in
 * their place. GetSystemProfile(true, true) includes the log excerpt and the output of a separate
 * program, while (false, false) gives the short form. HOME and the test overrides hold for the
 * whole process, so tests that change them put them back right after building.
 */
#include "bugreport/BugReporter.h"

#include "base/DebugLog.h"
#include "platform/PersonalData.h"
#include "platform/SystemInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QStringList kSections = {"==> Basic Information <==", "==> Version Information <==", "==> Host Information <==",
                               "==> Executable Information <==", "==> Hardware Information <==",
                               "==> Memory Information <==", "==> Network Information <=="};

} // namespace

TEST(SystemProfile, TheShortProfileHasItsSectionsAndEndsWithTheNetwork)
{
    const QString profile = BugReporter::GetSystemProfile(false, false);
    // Starting at -1 lets the first heading stand at position 0. Each later one has to lie further
    // on, and a missing heading gives -1, which fails as well.
    qsizetype at = -1;
    for (const QString& heading : kSections) {
        const qsizetype next = profile.indexOf(heading);
        EXPECT_GT(next, at) << heading.toStdString();
        at = next;
        if (heading != kSections.first()) {
            EXPECT_TRUE(profile.contains("\n\n" + heading + "\n")) << heading.toStdString();
        }
    }
    EXPECT_FALSE(profile.contains("Detailed Information"));
    EXPECT_FALSE(profile.endsWith("\n"));
    // The last line depends on the machine: the interface count if no interface is listed,
    // otherwise the subnet mask of the last one.
    const QString last = profile.section('\n', -1);
    EXPECT_TRUE(last.startsWith("Network Interface count: ") || last.contains("> SubnetMask: ")) << last.toStdString();
    EXPECT_TRUE(profile.contains("\nVersion: 3.3.0.0\n"));
    // This is the name of the test's own executable, so renaming its build target breaks the
    // check.
    EXPECT_TRUE(profile.contains("\nExecutable Name: test_bugreport\n"));
}

TEST(SystemProfile, NothingNamesThePlayerOrTheMachine)
{
    // The log excerpt carries what the program logged, home paths included.
    const QStringList homes = PersonalData::HomeFolders();
    CoreBasicUI::DebugLogTVL("Saved the game to " + homes.value(0) + "/x.zv2 as " + PersonalData::LoginName());
    // The machine id as the system writes it, the boot id grouped as the kernel does.
    const QString machineId = SystemInfo::MachineId();
    const QString bootId = SystemInfo::BootId();
    // The id comes without dashes. The cuts below at 8, 12, 16 and 20 turn it into groups of
    // 8-4-4-4-12 and need all 32 characters.
    ASSERT_EQ(bootId.size(), 32);
    const QString groupedBootId = bootId.left(8) + '-' + bootId.mid(8, 4) + '-' + bootId.mid(12, 4) + '-'
                                  + bootId.mid(16, 4) + '-' + bootId.mid(20);
    CoreBasicUI::DebugLogTVL("machine " + machineId + " boot " + groupedBootId);
    const QString profile = BugReporter::GetSystemProfile(true, true);

    for (const QString& home : homes)
        EXPECT_FALSE(profile.contains(home)) << home.toStdString();
    const QString host = PersonalData::HostName();
    // An empty host name has to be skipped, because every string contains the empty one and the
    // check would fail.
    if (!host.isEmpty()) {
        EXPECT_FALSE(profile.contains(host, Qt::CaseInsensitive)) << host.toStdString();
    }
    // The labels stay and just their values go, so a reader can tell that something was left out.
    for (const char* label : {"Computer name: ", "Short Username: ", "User Name: ", "Command Line: ", "Mac UUID: ",
                              "MAC Address: ", "Machine ID: ", "User Library: "})
        EXPECT_TRUE(profile.contains(QString("\n") + label + "(omitted)\n")) << label;
    // The numbered lines exist only where the machine has a network interface.
    if (profile.contains("0> IPAddress: ")) {
        EXPECT_TRUE(profile.contains("0> IPAddress: (omitted)\n0> MACAddress: (omitted)\n"));
    }
    EXPECT_TRUE(profile.contains("Saved the game to ~/x.zv2 as (omitted)"));
    EXPECT_TRUE(profile.contains("boot (omitted)")) << profile.toStdString();
    EXPECT_FALSE(profile.contains(groupedBootId));
    // On a system without a machine id the log line held nothing to replace.
    if (!machineId.isEmpty()) {
        EXPECT_TRUE(profile.contains("machine (omitted)"));
    }
}

TEST(SystemProfile, TheDetailedProfileCarriesTheLogAndTheProfileProgram)
{
    CoreBasicUI::DebugLogTVL("a line of our own log");
    QString profile = BugReporter::GetSystemProfile(true, true);
    EXPECT_TRUE(profile.contains("\n\n==> Detailed Information <==\n===> system.log <===\n..."));
    EXPECT_TRUE(profile.contains("a line of our own log"));
    // The program beside the executable (the test's folder holds it too).
    EXPECT_TRUE(profile.contains("\n===> Apple System Profiler <===\nOperating System: ")) << profile.toStdString();

    // A program that fails adds nothing.
    BugReporter::SetSystemProfileToolForTests("/bin/false");
    profile = BugReporter::GetSystemProfile(true, true);
    BugReporter::SetSystemProfileToolForTests({});
    EXPECT_FALSE(profile.contains("Apple System Profiler"));
}

TEST(SystemProfile, AnExecutableInstalledUnderTheHomeFolderIsShownFromThere)
{
    // The test's executable stands in for an install below the home folder.
    const QString bin = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath();
    // Home becomes the parent of the executable's folder: with the program in /b/bin, home is /b
    // and the path is shown from ~/bin on.
    const QString home = QFileInfo(bin).absolutePath();
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home));
    const QString profile = BugReporter::GetSystemProfile(false, false);
    qputenv("HOME", savedHome);

    // Takes everything after the label, then only the first line of that.
    const QString line = profile.section("\nExecutable Path: ", 1).section('\n', 0, 0);
    EXPECT_TRUE(line.startsWith("~")) << line.toStdString();
    EXPECT_TRUE(line.contains(QFileInfo(bin).fileName())) << line.toStdString();
    EXPECT_FALSE(profile.contains(home)) << home.toStdString();
}

TEST(SystemProfile, AHomePathCutByTheLogExcerptsStartIsStillLeftOut)
{
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", "/home/zv-excerpt-tester");
    // The newest lines end the excerpt, which holds the log's last 10,000
    // characters: the cut falls eight characters into the home path. The
    // lines are no longer than the log keeps whole.
    const QString path = "/home/zv-excerpt-tester/saves/a.zv2 ";
    const QString filler(3000, '.');
    // The path has 36 characters, so the first line gets 10008 - 36 - 3 * 3001 = 969 dots. Path
    // and tail then make 10,008 characters, and the last 10,000 begin at "-excerpt-tester": the
    // "/home/zv" by which the path could be recognised is already gone.
    const QString tail = QString(10000 + 8 - path.size() - 3 * (filler.size() + 1), '.') + '\n' + filler + '\n'
                         + filler + '\n' + filler;
    // The path goes in with the dots alone; the three fillers follow as lines of their own, and
    // joined by line ends they make up the tail again.
    CoreBasicUI::DebugLogTVL(path + tail.section('\n', 0, 0));
    for (int i = 0; i < 3; ++i)
        CoreBasicUI::DebugLogTVL(filler);
    const QString profile = BugReporter::GetSystemProfile(true, true);
    qputenv("HOME", savedHome);

    // The excerpt has to reach back to the dots right after the path, or finding no trace of the
    // path would prove nothing.
    ASSERT_TRUE(profile.contains(tail));
    EXPECT_FALSE(profile.contains("excerpt-tester")) << profile.section(tail, 0, 0).right(200).toStdString();
}

TEST(SystemProfile, ANameLikeALabelWordOrTheSystemsNameLeavesThoseAlone)
{
    // A login "user" and a host named after the distribution.
    const QString osWord = SystemInfo::OSName().section(' ', 0, 0).toLower();
    PersonalData::SetNamesForTests({"user", osWord});
    CoreBasicUI::DebugLogTVL("the game was saved by user");
    const QString profile = BugReporter::GetSystemProfile(true, true);
    PersonalData::SetNamesForTests({});

    // These labels contain the login name as part of their own wording and must come through
    // whole, while the same word in the logged sentence below is replaced.
    for (const char* line : {"\nUser Library: (omitted)\n", "\nUser Name: (omitted)\n", "\nShort Username: (omitted)\n"})
        EXPECT_TRUE(profile.contains(line)) << line;
    EXPECT_TRUE(profile.contains("\nOS Name: " + SystemInfo::OSName() + "\n")) << profile.toStdString();
    EXPECT_TRUE(profile.contains("the game was saved by (omitted)"));
}
