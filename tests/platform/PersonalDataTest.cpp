#include "platform/PersonalData.h"
#include "platform/SystemInfo.h"
#include "support/QStringPrinter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr const char* kMachineId = "3e0f9c2a5b6d4e71a8c9d0e1f2a3b4c5";
constexpr const char* kBootId = "6f1b2c3d-1a2b-4c5d-8e9f-0123456789ab";

// This computer's ids, as the running system would give them.
class ThisMachinesIds {
public:
    ThisMachinesIds()
    {
        write("machine-id", QByteArray(kMachineId) + '\n');
        write("boot_id", QByteArray(kBootId) + '\n');
        SystemInfo::SetIdFilesForTests(m_folder.filePath("machine-id"), m_folder.filePath("boot_id"));
    }
    ~ThisMachinesIds() { SystemInfo::SetIdFilesForTests({}, {}); }

private:
    void write(const QString& name, const QByteArray& content)
    {
        QFile file(m_folder.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }
    QTemporaryDir m_folder;
};

} // namespace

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
        // Where the home folder's name ends, it goes.
        {"/home/ann", "~"},
        {"cd /home/ann: no such file", "cd ~: no such file"},
        {"HOME=\"/home/ann\" '/home/ann' /home/ann.", "HOME=\"~\" '~' ~."},
        {"/home/ann/workshop/x", "~/workshop/x"},
        // Not a whole word: left alone.
        {"planner annual", "planner annual"},
        // Another folder whose name starts with the home's stays.
        {"/home/annex/file /home/ann_old /home/ann-2", "/home/annex/file /home/ann_old /home/ann-2"},
        {"/home/ann/workbench", "~/workbench"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PersonalData::Scrub(QString::fromUtf8(c.in), homes, names), QString::fromUtf8(c.out)) << c.in;
}

TEST(PersonalData, ScrubTakesOutAddressesAndThisMachinesIdsButNotVersionsTimesOrChecksums)
{
    const QString longRun = QString("1:").repeated(5000);
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {"connected to 192.168.1.20:443.", "connected to (omitted):443."},
        {"from 10.0.0.1 and 255.255.255.255", "from (omitted) and (omitted)"},
        {"addr fe80::1ff:fe23:4567:890a%eth0 up", "addr (omitted) up"},
        {"[2001:db8::7]:8080 and ::1.", "[(omitted)]:8080 and (omitted)."},
        {"mapped ::ffff:10.1.2.3 here", "mapped (omitted) here"},
        {"2001:0db8:0000:0000:0000:ff00:0042:8329", "(omitted)"},
        {"ether 52:54:00:12:34:56 or 52-54-00-AB-CD-EF", "ether (omitted) or (omitted)"},
        {"2001:db8::ff00:42:8329 ::1 FE80::1", "(omitted) (omitted) (omitted)"},
        {"ether 5254.0012.3456, 0050.56AB.cdef.", "ether (omitted), (omitted)."},
        // This computer's own ids, plain or grouped, in either case.
        {"machine-id 3e0f9c2a5b6d4e71a8c9d0e1f2a3b4c5", "machine-id (omitted)"},
        {"/var/log/journal/3E0F9C2A5B6D4E71A8C9D0E1F2A3B4C5/system.journal", "/var/log/journal/(omitted)/system.journal"},
        {"3e0f9c2a-5b6d-4e71-a8c9-d0e1f2a3b4c5", "(omitted)"},
        {"boot 6f1b2c3d-1a2b-4c5d-8e9f-0123456789ab.", "boot (omitted)."},
        {"boot_id=6F1B2C3D1A2B4C5D8E9F0123456789AB", "boot_id=(omitted)"},
        // Followed by a colon, as in "address: error".
        {"connect to fe80::1: refused, 2001:db8::5: timeout", "connect to (omitted): refused, (omitted): timeout"},
        {"ether AA:BB:CC:DD:EE:FF: up, net fe80::", "ether (omitted): up, net (omitted)"},
        // Up to its "::" when a dot or a colon follows.
        {"net fe80::.", "net (omitted)."},
        {"fe80:::", "(omitted):"},
        // After a label, as tools write them.
        {"addr:2001:db8::42 inet6 addr:2001:db8::42/64", "addr:(omitted) inet6 addr:(omitted)/64"},
        {"IPv6:2001:db8::42 tcp6:2001:db8::42", "IPv6:(omitted) tcp6:(omitted)"},
        {"host.2001:db8::42 route_2001:db8::42 v6.2001:db8::42", "host.(omitted) route_(omitted) v6.(omitted)"},
        {"mac:52:54:00:12:34:56 addr:10.1.2.3", "mac:(omitted) addr:(omitted)"},
        {"host.10.1.2.3 route_52:54:00:12:34:56", "host.(omitted) route_(omitted)"},
        // Before a word or a port.
        {"peer 2001:db8::42:closed", "peer (omitted):closed"},
        {"tcp6 2001:db8::42.443 ESTABLISHED", "tcp6 (omitted).443 ESTABLISHED"},
        {"mac 52:54:00:9a:8b:7c:error", "mac (omitted):error"},
        {"2001:db8:aaaa:bbbb:cccc:dddd:eeee:4242:443", "(omitted):443"},
        // One-digit groups, leading zeros.
        {"neighbour 52:54:0:9a:8b:7c reachable", "neighbour (omitted) reachable"},
        {"gw 192.168.001.010 up", "gw (omitted) up"},
        // After a long run of what an address is made of, glued to a word.
        {"dump " + longRun + "zz then 2001:db8::42", "dump " + longRun + "zz then (omitted)"},
        // Not addresses: versions with a fifth part or fewer parts, times,
        // C++ names, hex numbers of another length, a 64-digit checksum.
        {"Qt 6.4.2, build 1.2.3.4.5, at 12:30:05", "Qt 6.4.2, build 1.2.3.4.5, at 12:30:05"},
        {"999.1.1.1 QObject::deleteLater std::abs", "999.1.1.1 QObject::deleteLater std::abs"},
        {"Face::Add Bad::Feed a::b", "Face::Add Bad::Feed a::b"},
        {"in Face::Add2 from Deed::Cafe1 at Face::Add2()", "in Face::Add2 from Deed::Cafe1 at Face::Add2()"},
        // Checksums and the ids of other things.
        {"md5 d41d8cd98f00b204e9800998ecf8427e", "md5 d41d8cd98f00b204e9800998ecf8427e"},
        {"uuid 123e4567-e89b-12d3-a456-426614174000, 0123456789ABCDEF0123456789ABCDEF",
         "uuid 123e4567-e89b-12d3-a456-426614174000, 0123456789ABCDEF0123456789ABCDEF"},
        {"build 2024.1.0, 1.2.3.4.5.6, 5254.0012.3456.7890", "build 2024.1.0, 1.2.3.4.5.6, 5254.0012.3456.7890"},
        {"[0x7f3a12bc] aa:bb:cc", "[0x7f3a12bc] aa:bb:cc"},
        {"sha256 0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef",
         "sha256 0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"},
        // The same after a label or before a word or a port.
        {"at:12:30:05 T12:30:05.123 Time:12:30:05:99 at 1:02:03",
         "at:12:30:05 T12:30:05.123 Time:12:30:05:99 at 1:02:03"},
        {"Face::Add2:closed Bad::Feed1.443 std::chrono:1:2", "Face::Add2:closed Bad::Feed1.443 std::chrono:1:2"},
        {"v1.2.3.4.5 libfoo.so.1.2.3.4 node_1.2.3.4.5", "v1.2.3.4.5 libfoo.so.1.2.3.4 node_1.2.3.4.5"},
        {"uuid:123e4567-e89b-12d3-a456-426614174000 md5:d41d8cd98f00b204e9800998ecf8427e",
         "uuid:123e4567-e89b-12d3-a456-426614174000 md5:d41d8cd98f00b204e9800998ecf8427e"},
    };
    const ThisMachinesIds ids;
    for (const auto& c : cases)
        EXPECT_EQ(PersonalData::Scrub(c.in, {}, {}), c.out) << c.in.left(200).toStdString();
    // The program's own labelled values keep their four-part version.
    EXPECT_EQ(PersonalData::ScrubHomesAndNames("3.3.0.0 255.255.255.0", {}, {"ann"}), "3.3.0.0 255.255.255.0");
}

TEST(PersonalData, AnUnpairedSurrogateAnywhereTurnsOffNoPass)
{
    // Each personal value with a surrogate of no pair before it, after it and
    // against both its ends; "^" stands for the surrogate, which comes out as
    // U+FFFD.
    const QStringList homes = {"/home/ann"};
    const QStringList names = {"ann", "Ann Example", "annbox"};
    const struct {
        const char* value;
        const char* scrubbed;
    } values[] = {
        {"/home/ann/x.zv2", "~/x.zv2"},
        {"ann", "(omitted)"},
        {"Ann Example", "(omitted)"},
        {"annbox", "(omitted)"},
        {"52:54:00:12:34:56", "(omitted)"},
        {"10.1.2.3", "(omitted)"},
        {"2001:db8::42", "(omitted)"},
        {"3e0f9c2a5b6d4e71a8c9d0e1f2a3b4c5", "(omitted)"},
    };
    const QStringList placements = {"^ line\n%1 end", "start %1\nline ^", "^%1^", "by ^ %1, ^ then"};
    const ThisMachinesIds ids;
    for (const QChar surrogate : {QChar(0xD83D), QChar(0xDE00)}) {
        for (const auto& v : values) {
            for (const QString& placement : placements) {
                QString in = placement.arg(QString::fromUtf8(v.value));
                QString out = placement.arg(QString::fromUtf8(v.scrubbed));
                in.replace(u'^', surrogate);
                out.replace(u'^', QChar::ReplacementCharacter);
                EXPECT_EQ(PersonalData::Scrub(in, homes, names), out)
                    << v.value << " in " << placement.toStdString() << " with U+" << std::hex
                    << int(surrogate.unicode());
            }
        }
    }
    // Inside a path after the home, and a pair that belongs together stays.
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80");
    EXPECT_EQ(PersonalData::Scrub(QString("/home/ann/") + QChar(0xDC00) + "/x " + pair + " ann", homes, names),
              QString("~/") + QChar::ReplacementCharacter + "/x " + pair + " (omitted)");
    EXPECT_EQ(PersonalData::ScrubHomesAndNames(QString(QChar(0xD800)) + "/home/ann", homes, names),
              QString(QChar::ReplacementCharacter) + "~");
    EXPECT_EQ(PersonalData::ScrubAddresses(QString(QChar(0xD800)) + " 10.1.2.3"),
              QString(QChar::ReplacementCharacter) + " (omitted)");
}

TEST(PersonalData, TheRunningSystemsOwnValuesAreScrubbed)
{
    const QString text = PersonalData::HomeFolders().join(" ") + " " + PersonalData::LoginName() + " "
                         + PersonalData::HostName() + " " + SystemInfo::MachineId() + " " + SystemInfo::BootId();
    const QString scrubbed = PersonalData::Scrub(text);
    for (const QString& home : PersonalData::HomeFolders())
        EXPECT_FALSE(scrubbed.contains(home)) << scrubbed.toStdString();
    for (const QString& id : {SystemInfo::MachineId(), SystemInfo::BootId()}) {
        if (!id.isEmpty()) {
            EXPECT_FALSE(scrubbed.contains(id)) << scrubbed.toStdString();
        }
    }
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

TEST(PersonalData, ALargeCrashLogIsScrubbedQuickly)
{
    // A megabyte of backtrace lines, with long runs of what each pattern
    // starts on: digits and dots, hexadecimal digits and colons, dotted
    // groups, the home folder's own prefix.
    const QString home = "/home/ann";
    QString log;
    while (log.size() < 500 * 1000)
        log += "/home/ann/games/bin/zorvath2(_ZN4Face4Add2Ev+0x1a2b)[0x55d0c0ffee00] at 12:30:05 from 10.0.0."
               + QString::number(log.size() % 256) + " Face::Add2 d41d8cd98f00b204e9800998ecf8427e\n";
    // Each run ends on a letter, so that a pattern that fails at the run's end
    // must give back what it took; what follows a run is scrubbed all the same,
    // also after a label. Labels and short candidates have runs of their own.
    const QStringList addresses = {"2001:db8::42", "10.1.2.3", "52:54:00:12:34:56", "IPv6:2001:db8::42"};
    for (const QString& run : {QString("1."), QString("a:"), QString("ab:cd:"), QString("5254."), QString("f"),
                               QString("1:."), QString("/home/an"), QString("::"), QString("a-"), QString("x:1"),
                               QString("host."), QString("_1:"), QString("h.1:2::"), QString("1:::")})
        log += run.repeated(100 * 1000 / run.size()) + "g then " + addresses.join(' ') + " by ann\n";
    ASSERT_GT(log.size(), 1000 * 1000);

    const ThisMachinesIds ids;
    QElapsedTimer timer;
    timer.start();
    const QString scrubbed = PersonalData::Scrub(log, {home}, {"ann"});
    const qint64 elapsed = timer.elapsed();

    EXPECT_FALSE(scrubbed.contains(home));
    for (const QString& address : addresses)
        EXPECT_FALSE(scrubbed.contains(address)) << address.toStdString();
    EXPECT_EQ(scrubbed.count("g then (omitted) (omitted) (omitted) IPv6:(omitted) by (omitted)\n"), 14);
    EXPECT_TRUE(scrubbed.startsWith("~/games/bin/zorvath2(_ZN4Face4Add2Ev+0x1a2b)[0x55d0c0ffee00] at 12:30:05 from "
                                    "(omitted) Face::Add2 d41d8cd98f00b204e9800998ecf8427e\n"))
        << scrubbed.left(200).toStdString();
    // It takes a few hundred milliseconds; a pattern that backtracks takes minutes.
    EXPECT_LT(elapsed, 10000);
}
