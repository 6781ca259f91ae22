/*
 * Checks how the system's name, version and ids are read, first from fixed texts and then from the
 * running machine. The id cases go through a file in a temporary folder that SetIdFilesForTests
 * names as the source. That setting stays in force between calls, so the last test hands back
 * empty paths before it asks for the live boot id.
 */
#include "platform/SystemInfo.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SystemInfo, OsReleaseGivesNameAndPaddedVersion)
{
    // Missing version parts count as 0, and a part is read as a number: "22.04" gives 22, 4, 0. A
    // text with NAME but no VERSION_ID still succeeds, with 0, 0, 0.
    struct Case {
        const char* text;
        const char* name;
        int major, minor, patch;
    } cases[] = {
        {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n",
         "Debian GNU/Linux", 12, 0, 0},
        {"NAME=Ubuntu\nVERSION_ID=\"22.04\"\n", "Ubuntu", 22, 4, 0},
        {"NAME='Alpine Linux'\nVERSION_ID=3.19.1\n", "Alpine Linux", 3, 19, 1},
        {"NAME=\"Debian GNU/Linux\"\n", "Debian GNU/Linux", 0, 0, 0},
    };
    for (const Case& c : cases) {
        QString name;
        SystemInfo::OSVersion v;
        EXPECT_TRUE(SystemInfo::ParseOsRelease(c.text, &name, &v)) << c.text;
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(v.Major, c.major) << c.text;
        EXPECT_EQ(v.Minor, c.minor) << c.text;
        EXPECT_EQ(v.Patch, c.patch) << c.text;
    }
    EXPECT_FALSE(SystemInfo::ParseOsRelease("garbage", nullptr, nullptr));
}

TEST(SystemInfo, KernelReleaseNumbers)
{
    const SystemInfo::OSVersion v = SystemInfo::ParseVersionNumbers("6.1.0-13-amd64");
    EXPECT_EQ(v.Major, 6);
    EXPECT_EQ(v.Minor, 1);
    EXPECT_EQ(v.Patch, 0);
    EXPECT_EQ(SystemInfo::ParseVersionNumbers("abc").Major, 0);
}

TEST(SystemInfo, LiveValuesAreThere)
{
    EXPECT_FALSE(SystemInfo::OSName().isEmpty());
    EXPECT_FALSE(SystemInfo::ShortUsername().isEmpty());
    EXPECT_GT(SystemInfo::PhysicalMemoryBytes(), 0);
    EXPECT_GT(SystemInfo::CPUCount(), 0);
}

TEST(SystemInfo, MachineAndBootIdsAreReadInOneForm)
{
    QTemporaryDir folder;
    // An accepted id is 32 hex digits, plain or grouped 8-4-4-4-12, and comes back in lower case
    // without dashes. 31 digits, misplaced dashes or a second line give an empty id.
    const struct {
        const char* file;
        const char* id;
    } cases[] = {
        {"0123456789ABCDEF0123456789abcdef\n", "0123456789abcdef0123456789abcdef"},
        {"6f1b2c3d-1a2b-4c5d-8e9f-0123456789ab\n", "6f1b2c3d1a2b4c5d8e9f0123456789ab"},
        // What an image keeps before its first boot, and damaged files.
        {"uninitialized\n", ""},
        {"", ""},
        {"0123456789abcdef0123456789abcde\n", ""},
        {"6f1b2c3d1a2b-4c5d-8e9f-0123-456789ab\n", ""},
        {"0123456789abcdef0123456789abcdef\n0123456789abcdef0123456789abcdef\n", ""},
    };
    const QString path = folder.filePath("id");
    for (const auto& c : cases) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.file);
        // Closing flushes QFile's buffer, so the reads below find the whole text on disk.
        file.close();
        SystemInfo::SetIdFilesForTests(path, path);
        EXPECT_EQ(SystemInfo::MachineId(), c.id) << c.file;
        EXPECT_EQ(SystemInfo::BootId(), c.id) << c.file;
    }
    SystemInfo::SetIdFilesForTests(folder.filePath("missing"), folder.filePath("missing"));
    EXPECT_EQ(SystemInfo::MachineId(), "");
    EXPECT_EQ(SystemInfo::BootId(), "");
    SystemInfo::SetIdFilesForTests({}, {});

    // Every Linux kernel gives a boot id.
    EXPECT_EQ(SystemInfo::BootId().size(), 32);
}

} // namespace
