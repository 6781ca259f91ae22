#include "platform/PersonalData.h"
#include "platform/SystemInfo.h"

#include <gtest/gtest.h>

TEST(PersonalData, ScrubReplacesHomesAndWholeNamesOnly)
{
    const QStringList homes = {"/home/ann", "/home/ann/work"};
    const QStringList names = {"ann", "Ann Example", "annbox", ""};
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"/home/ann/work/game/zorvath2", "~/game/zorvath2"},
        {"saved /home/ann/x.zv2", "saved ~/x.zv2"},
        {"user ann logged in on annbox", "user (omitted) logged in on (omitted)"},
        {"By Ann Example.", "By (omitted)."},
        {"ANN", "(omitted)"},
        // Not a whole word: left alone.
        {"planner annual", "planner annual"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PersonalData::Scrub(QString::fromUtf8(c.in), homes, names), QString::fromUtf8(c.out)) << c.in;
}

TEST(PersonalData, ScrubTakesOutAddressesAndMachineIdsButNotVersionsOrTimes)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"connected to 192.168.1.20:443.", "connected to (omitted):443."},
        {"from 10.0.0.1 and 255.255.255.255", "from (omitted) and (omitted)"},
        {"addr fe80::1ff:fe23:4567:890a%eth0 up", "addr (omitted) up"},
        {"[2001:db8::7]:8080 and ::1.", "[(omitted)]:8080 and (omitted)."},
        {"mapped ::ffff:10.1.2.3 here", "mapped (omitted) here"},
        {"2001:0db8:0000:0000:0000:ff00:0042:8329", "(omitted)"},
        {"ether 52:54:00:12:34:56 or 52-54-00-AB-CD-EF", "ether (omitted) or (omitted)"},
        {"machine-id 0123456789abcdef0123456789ABCDEF", "machine-id (omitted)"},
        {"boot 6f1b2c3d-1a2b-4c5d-8e9f-0123456789ab.", "boot (omitted)."},
        // Followed by a colon, as in "address: error".
        {"connect to fe80::1: refused, 2001:db8::5: timeout", "connect to (omitted): refused, (omitted): timeout"},
        {"ether AA:BB:CC:DD:EE:FF: up, net fe80::", "ether (omitted): up, net (omitted)"},
        // Not addresses: versions with a fifth part or fewer parts, times,
        // C++ names, hex numbers of another length, a 64-digit checksum.
        {"Qt 6.4.2, build 1.2.3.4.5, at 12:30:05", "Qt 6.4.2, build 1.2.3.4.5, at 12:30:05"},
        {"999.1.1.1 QObject::deleteLater std::abs", "999.1.1.1 QObject::deleteLater std::abs"},
        {"Face::Add Bad::Feed a::b", "Face::Add Bad::Feed a::b"},
        {"[0x7f3a12bc] aa:bb:cc", "[0x7f3a12bc] aa:bb:cc"},
        {"sha256 0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef",
         "sha256 0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PersonalData::Scrub(QString::fromUtf8(c.in), {}, {}), QString::fromUtf8(c.out)) << c.in;
    // The program's own labelled values keep their four-part version.
    EXPECT_EQ(PersonalData::ScrubHomesAndNames("3.3.0.0 255.255.255.0", {}, {"ann"}), "3.3.0.0 255.255.255.0");
}

TEST(PersonalData, TheRunningSystemsOwnValuesAreScrubbed)
{
    const QString text = PersonalData::HomeFolders().join(" ") + " " + PersonalData::LoginName() + " "
                         + PersonalData::HostName();
    const QString scrubbed = PersonalData::Scrub(text);
    for (const QString& home : PersonalData::HomeFolders())
        EXPECT_FALSE(scrubbed.contains(home)) << scrubbed.toStdString();
    if (!PersonalData::HostName().isEmpty()) {
        EXPECT_FALSE(scrubbed.contains(PersonalData::HostName(), Qt::CaseInsensitive));
    }
}

TEST(PersonalData, ANameThatIsAWordOfTheSystemsOwnNameIdentifiesNobody)
{
    // Many installs keep the distribution's or the kernel's name as host name.
    const QString osWord = SystemInfo::OSName().section(' ', 0, 0).toLower();
    const QString kernelWord = SystemInfo::KernelDescription().section(' ', 0, 0).toUpper();
    ASSERT_FALSE(osWord.isEmpty());
    PersonalData::SetNamesForTests({osWord, "annbox", kernelWord, "Ann Example"});
    const QStringList names = PersonalData::IdentifyingNames();
    const QString scrubbed = PersonalData::Scrub(SystemInfo::OSName() + " on annbox by Ann Example");
    PersonalData::SetNamesForTests({});

    EXPECT_EQ(names, QStringList({"annbox", "Ann Example"}));
    EXPECT_EQ(scrubbed, SystemInfo::OSName() + " on (omitted) by (omitted)");
}
