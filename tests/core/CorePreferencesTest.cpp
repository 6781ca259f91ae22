/*
 * Exercises CorePreferences against a real domain file, with the PrefsTest fixture writing that
 * file and reading it back. Getters show what is in memory and onDisk() what was stored, so the
 * two can be seen to differ, as with defaults or after a failed write. Load reads the file once
 * and sets up the defaults, so a test that needs special content writes it first. Bad input,
 * failing writes and a held lock are produced with real files, and their messages are read from
 * the debug log, cleared beforehand.
 */
#include "PrefsTestFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace CorePreferences;

TEST_F(PrefsTest, FirstLoadWritesTheDomainFileAndSaveAddsTheVersion)
{
    // The stored text has whole seconds, so a date saved at 12:00:00.7 reads back as 12:00:00. One
    // second of slack keeps it from appearing earlier than the start.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    Load();
    EXPECT_TRUE(HasInitialized());
    const QFileInfo info(domainFile());
    ASSERT_TRUE(info.exists());
    EXPECT_TRUE(info.absoluteFilePath().endsWith("/tavrelsw/com.tavrelsw.ZorvathII.plist"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(domainFile()).constData(), &st), 0);
    // The mask strips the file type from st_mode and leaves the permission bits: read and write
    // for the owner, nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    auto disk = onDisk();
    EXPECT_EQ(disk.value("NSApplicationShowExceptions"), PlistValue(true));
    ASSERT_EQ(disk.value("FirstUseDate").kind(), PlistValue::Kind::Text);
    const QDateTime firstUse = QDateTime::fromString(disk.value("FirstUseDate").toText(), Qt::ISODate);
    EXPECT_GE(firstUse, before);
    EXPECT_FALSE(disk.contains("CheckUpdatesAtStartup")); // defaults stay in memory
    // True in memory although the file has no such key, so the answer comes from the defaults.
    EXPECT_TRUE(GetPrefsBoolValue("CheckUpdatesAtStartup"));

    Save();
    disk = onDisk();
    EXPECT_EQ(disk.value("LastVersion"), PlistValue("3.3"));
    EXPECT_EQ(disk.value("LastSKU"), PlistValue("Zorvath II"));
}

TEST_F(PrefsTest, SecondLoadChangesNothing)
{
    Load();
    SetPrefsDefaultValue("Extra", 5);
    // If the second Load did its work again, it would write this key anew and could drop the
    // "Extra" default.
    AppRemoveKeyTVL(kOwnDomainId, "NSApplicationShowExceptions");
    Load();
    EXPECT_EQ(GetDefault("Extra", 0).toInt(), 5);
    EXPECT_FALSE(onDisk().contains("NSApplicationShowExceptions"));
}

TEST_F(PrefsTest, DefaultsDictionary)
{
    EXPECT_EQ(GetDefault("Anything", "fallback").toString(), "fallback"); // no dictionary yet
    Load();
    EXPECT_EQ(GetDefault("Anything", 7).toInt(), 7);
    // A default registered by Load wins over the fallback passed in, here an invalid variant.
    EXPECT_EQ(GetDefault("SoftwareUpdateLastMsg", {}).toString(), "Not checked.");
    SetPrefsDefaultValue("Key", 1);
    SetPrefsDefaultValue("Key", 2);
    EXPECT_EQ(GetDefault("Key", 0).toInt(), 2);
}

TEST_F(PrefsTest, StoredFirstUseDateIsKeptAndRewrittenAsText)
{
    // Legacy seconds count from 1904-01-01 on the local clock.
    const QDateTime moment(QDate(2024, 1, 1), QTime(0, 0), Qt::LocalTime);
    // Both ends use local time, as the legacy format does. The span is 43830 days, or 3786912000
    // seconds where the zone's offset is equal on both days, which is too large for a signed
    // 32-bit integer.
    const qint64 legacy = QDateTime(QDate(1904, 1, 1), QTime(0, 0), Qt::LocalTime).secsTo(moment);
    writeDomainFile({{"FirstUseDate", PlistValue(legacy)}});
    // Load does the conversion, so the legacy value has to be on disk before it.
    Load();
    EXPECT_EQ(onDisk().value("FirstUseDate").kind(), PlistValue::Kind::Text);
    EXPECT_EQ(GetPrefsDateValue("FirstUseDate"), moment);
}

TEST_F(PrefsTest, UnreadableFirstUseDateIsReplacedByNow)
{
    // The kind is the expected text, but the content does not parse as a date.
    writeDomainFile({{"FirstUseDate", PlistValue("not a date")}});
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    Load();
    const QDateTime firstUse = GetPrefsDateValue("FirstUseDate");
    ASSERT_TRUE(firstUse.isValid());
    EXPECT_GE(firstUse, before);
}

TEST_F(PrefsTest, CorruptFileIsRenamedAsideAndDefaultsAreUsed)
{
    writeRaw("<plist><dict><key>ShowDebugMenu</key><true/>"); // cut short
    CoreBasicUI::DebugLogClear();
    Load();
    // The key was complete before the cut, yet nothing from a damaged file is used.
    EXPECT_FALSE(GetPrefsBoolValue("ShowDebugMenu"));
    const QStringList aside = QDir(PlistDomain::DomainFolder()).entryList({"*.corrupt-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile bad(PlistDomain::DomainFolder() + "/" + aside.first());
    ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
    // The renamed file keeps its bytes unchanged, so its content can still be recovered by hand.
    EXPECT_EQ(bad.readAll(), "<plist><dict><key>ShowDebugMenu</key><true/>");
    EXPECT_TRUE(CoreBasicUI::DebugLogLines().join("\n").contains("renamed"));
    EXPECT_TRUE(onDisk().contains("FirstUseDate")); // a fresh, readable file
}

TEST_F(PrefsTest, OneBadValueIsLeftOutAndTheRestKept)
{
    // The XML is well formed, but the number exceeds the 64-bit maximum of 9223372036854775807. So
    // one value is dropped, while the file is neither rejected nor renamed.
    writeRaw("<plist><dict><key>ShowDebugMenu</key><true/>"
             "<key>ProxyPort</key><integer>99999999999999999999</integer></dict></plist>");
    CoreBasicUI::DebugLogClear();
    Load();
    EXPECT_TRUE(GetPrefsBoolValue("ShowDebugMenu"));
    EXPECT_EQ(GetPrefsNumberValue("ProxyPort"), 80); // the default
    EXPECT_TRUE(QDir(PlistDomain::DomainFolder()).entryList({"*.corrupt-*"}, QDir::Files).isEmpty());
    EXPECT_TRUE(CoreBasicUI::DebugLogLines().join("\n").contains("\"ProxyPort\" (bad <integer>)"));
}

TEST_F(PrefsTest, HugeStampOrCrowdedElementLoadsWithoutDelay)
{
    // A 150 KB time stamp is no date: the first-use date starts afresh.
    writeDomainFile({{"FirstUseDate", PlistValue(QString(150 * 1024, u'9'))}, {"ShowDebugMenu", true}});
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    Load();
    EXPECT_GE(GetPrefsDateValue("FirstUseDate"), before);
    EXPECT_TRUE(GetPrefsBoolValue("ShowDebugMenu"));

    // Thousands of attributes on one element: the file is set aside.
    CorePreferences::ResetForTests();
    QByteArray attributes;
    for (int i = 0; i < 20000; ++i)
        attributes += " a" + QByteArray::number(i) + "=''";
    writeRaw("<plist" + attributes + "><dict><key>ShowDebugMenu</key><true/></dict></plist>");
    Load();
    EXPECT_FALSE(GetPrefsBoolValue("ShowDebugMenu"));
    // One renamed file in total: the earlier one with the huge stamp was read normally and not set
    // aside.
    EXPECT_EQ(QDir(PlistDomain::DomainFolder()).entryList({"*.corrupt-*"}, QDir::Files).size(), 1);
}

TEST_F(PrefsTest, FailedWriteKeepsTheValueAndIsWrittenWithTheNextChange)
{
    Load();
    // A folder path that runs through a regular file makes every write fail,
    // also as root.
    const QString folder = PlistDomain::DomainFolder();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    {
        // The file is created empty and closed at the end of this block, leaving a regular file
        // where the folder was.
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    CoreBasicUI::DebugLogClear();
    SetPrefsValue("MusicVolume", "loud");
    EXPECT_EQ(GetPrefsStrValue("MusicVolume"), "loud");
    const QString log = CoreBasicUI::DebugLogLines().join("\n");
    EXPECT_TRUE(log.contains("CFPreferencesMBS: Failed to synchronize preferences between RAM and disk."));
    // Every later change fails the same way (a full disk, say): one line each
    // flooded the log.
    for (int i = 0; i < 50; ++i)
        SetPrefsValue("ProxyPort", QVariant(qlonglong(i)));
    const QStringList lines = CoreBasicUI::DebugLogLines();
    // 51 changes have failed by now, the one to "MusicVolume" and these 50, and they share a
    // single line.
    EXPECT_EQ(lines.filter("could not write").size(), 1);
    EXPECT_EQ(lines.filter("CFPreferencesMBS: Failed").size(), 1);
    EXPECT_LE(lines.filter("NSUserDefaultsMBS: Failed").size(), 1);

    ASSERT_TRUE(QFile::remove(folder));
    // Changing another key also writes "MusicVolume", whose own write failed earlier. The blocking
    // file has to be gone by then.
    SetPrefsValue("PrefsTTS", true);
    const auto disk = onDisk();
    EXPECT_EQ(disk.value("MusicVolume"), PlistValue("loud"));
    EXPECT_EQ(disk.value("PrefsTTS"), PlistValue(true));
}

// Another program holding the lock costs one wait for a burst of changes, not
// one each, and one line in the log; the values stay in memory and reach the
// disk from the event loop once the lock is free, without a further change.
TEST_F(PrefsTest, ABurstOfChangesWhileTheLockIsHeldElsewhereWaitsOnceAndLogsOnce)
{
    Load();
    const QByteArray lock = QFile::encodeName(domainFile() + ".lock");
    const int holder = ::open(lock.constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(holder, 0);
    // flock belongs to the open file description, so this separate descriptor blocks the
    // preferences code just as another process would, although both run in one process.
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    constexpr qint64 wait = 300;
    PlistDomain::SetLockWaitForTests(wait);

    CoreBasicUI::DebugLogClear();
    QElapsedTimer burst;
    burst.start();
    for (int i = 0; i < 10; ++i)
        SetPrefsValue("MusicVolume", QString::number(i));
    EXPECT_GE(burst.elapsed(), wait);
    // At least one wait of 300 ms but less than two; ten separate waits would take about 3000 ms.
    EXPECT_LT(burst.elapsed(), 2 * wait);
    // The write at quit, which nothing retries, waits once more.
    burst.restart();
    Save();
    EXPECT_GE(burst.elapsed(), wait);
    EXPECT_LT(burst.elapsed(), 2 * wait);
    const QStringList log = CoreBasicUI::DebugLogLines();
    // The failed Save adds no second line to the one from the burst.
    EXPECT_EQ(log.filter("could not write").size(), 1) << log.join("\n").toStdString();
    EXPECT_EQ(log.filter("CFPreferencesMBS: Failed").size(), 1);
    EXPECT_LE(log.filter("NSUserDefaultsMBS: Failed").size(), 1);
    EXPECT_EQ(GetPrefsStrValue("MusicVolume"), "9");
    EXPECT_FALSE(onDisk().contains("MusicVolume"));

    ::close(holder);
    // Closing the descriptor above released the lock, as no other one refers to that open file.
    PlistDomain::SetLockWaitForTests(5000);
    // qWaitFor runs the event loop, which the delayed write needs; a plain sleep would not let it
    // happen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return onDisk().value("MusicVolume") == PlistValue("9"); }, 5000));
    // What the failed Save had set reaches the disk with the same late write.
    EXPECT_EQ(onDisk().value("LastSKU"), PlistValue("Zorvath II"));
}

TEST_F(PrefsTest, SaveBeforeLoadStillWrites)
{
    Save();
    EXPECT_EQ(onDisk().value("LastVersion"), PlistValue("3.3"));
    // Save writes its keys without marking the preferences as loaded.
    EXPECT_FALSE(HasInitialized());
}

TEST_F(PrefsTest, AppGetKeyAddressesDomains)
{
    // No Load has run, so the folder has to exist before the global file can be opened for
    // writing.
    QDir().mkpath(PlistDomain::DomainFolder());
    QFile global(PlistDomain::DomainFilePath(kGlobalDomainId));
    ASSERT_TRUE(global.open(QIODevice::WriteOnly));
    global.write(PlistValue(PlistValue::Dictionary{{"Key", PlistValue("global")}}).toXml());
    // Closing flushes the buffered bytes, so the lookups below find the complete file.
    global.close();
    writeDomainFile({{"Key", PlistValue("own")}});

    // Both files hold the same key with different values, so the answer tells which one was read.
    // An empty domain id means the global one.
    EXPECT_EQ(AppGetKeyTVL("", "Key").toString(), "global");
    EXPECT_EQ(AppGetKeyTVL(kGlobalDomainId, "Key").toString(), "global");
    EXPECT_EQ(AppGetKeyTVL(kOwnDomainId, "Key").toString(), "own");
    EXPECT_FALSE(AppGetKeyTVL(kOwnDomainId, "Missing").isValid());
    EXPECT_TRUE(AppRemoveKeyTVL(kOwnDomainId, "Missing")); // no error
}
