#include "platform/SystemInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemInfo, OsReleaseGivesNameAndPaddedVersion)
{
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

} // namespace
