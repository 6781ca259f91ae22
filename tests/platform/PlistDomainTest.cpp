#include "platform/PlistDomain.h"
#include "support/PrivateConfigFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The domain's lock held as another program holds it: a lock of its own open
// file, until Release or the end of the scope.
class HeldLock {
public:
    explicit HeldLock(const QString& domainId)
        : fd_(::open(QFile::encodeName(PlistDomain::DomainFilePath(domainId) + ".lock").constData(),
                     O_RDWR | O_CREAT, 0600))
    {
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0)
            Release();
    }
    ~HeldLock() { Release(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    void Release()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

} // namespace

TEST(PlistDomain, DomainIdsBecomeFileNamesOnlyWhenSafe)
{
    const struct {
        const char* id;
        bool valid;
    } cases[] = {
        {"com.tavrelsw.ZorvathII", true}, {"NSGlobalDomain", true}, {"a-b.c9", true},
        {"", false}, {".hidden", false}, {"../escape", false}, {"a/b", false},
        {"with space", false}, {"under_score", false}, {"\u00e9", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(PlistDomain::IsValidDomainId(QString::fromUtf8(c.id)), c.valid);
        EXPECT_EQ(PlistDomain::DomainFilePath(QString::fromUtf8(c.id)).isEmpty(), !c.valid);
    }
    EXPECT_FALSE(PlistDomain::SetValue("../escape", "k", PlistValue(1)));
}

TEST(PlistDomain, ChangesByAnotherProgramAreSeenAtTheNextSynchronize)
{
    const PrivateConfigFolder dir;
    PlistDomain::ResetForTests();

    ASSERT_TRUE(PlistDomain::SetValue("test.domain", "k", PlistValue("mine")));
    ASSERT_TRUE(PlistDomain::Synchronize("test.domain"));
    {
        QFile f(PlistDomain::DomainFilePath("test.domain"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(PlistValue(PlistValue::Dictionary{{"k", PlistValue("theirs")}, {"extra", PlistValue(1)}}).toXml());
    }
    EXPECT_TRUE(PlistDomain::Synchronize("test.domain"));
    EXPECT_EQ(PlistDomain::Value("test.domain", "k"), PlistValue("theirs"));
    // No temporary file left; the lock file of the writes stays.
    EXPECT_EQ(QDir(PlistDomain::DomainFolder()).entryList(QDir::Files),
              (QStringList{"test.domain.plist", "test.domain.plist.lock"}));

    PlistDomain::ResetForTests();
}

namespace {

void WriteDomainFile(const QString& domainId, const PlistValue::Dictionary& values)
{
    QFile f(PlistDomain::DomainFilePath(domainId));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(PlistValue(values).toXml());
}

} // namespace

// Another program wrote the file after this one read it: the next write merges.
// This process's changes win for their keys (a removal included); every other
// key comes from the file.
TEST(PlistDomain, AWriteMergesWhatAnotherProgramWroteMeanwhile)
{
    const PrivateConfigFolder dir;
    PlistDomain::ResetForTests();

    ASSERT_TRUE(PlistDomain::SetValue("test.domain", "shared", PlistValue("old")));
    ASSERT_TRUE(PlistDomain::SetValue("test.domain", "gone", PlistValue(1)));
    ASSERT_TRUE(PlistDomain::Synchronize("test.domain"));

    WriteDomainFile("test.domain", {{"shared", PlistValue("theirs")}, {"gone", PlistValue(1)},
                                    {"theirOnly", PlistValue(7)}});
    ASSERT_TRUE(PlistDomain::SetValue("test.domain", "shared", PlistValue("mine")));
    ASSERT_TRUE(PlistDomain::SetValue("test.domain", "gone", PlistValue()));
    ASSERT_TRUE(PlistDomain::SetValue("test.domain", "mineOnly", PlistValue(true)));
    ASSERT_TRUE(PlistDomain::Synchronize("test.domain"));

    const PlistValue::Dictionary expected{
        {"shared", PlistValue("mine")}, {"theirOnly", PlistValue(7)}, {"mineOnly", PlistValue(true)}};
    EXPECT_EQ(PlistDomain::Contents("test.domain"), expected);
    PlistDomain::ResetForTests();
    EXPECT_EQ(PlistDomain::Contents("test.domain"), expected) << "as written to the file";

    // A file the other program left unreadable is moved aside; this process's
    // values are kept, not only its latest change.
    ASSERT_TRUE(PlistDomain::Synchronize("test.domain"));
    {
        QFile f(PlistDomain::DomainFilePath("test.domain"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<plist><dict><key>broken");
    }
    ASSERT_TRUE(PlistDomain::SetValue("test.domain", "later", PlistValue(2)));
    ASSERT_TRUE(PlistDomain::Synchronize("test.domain"));
    PlistDomain::ResetForTests();
    PlistValue::Dictionary withLater = expected;
    withLater.insert("later", PlistValue(2));
    EXPECT_EQ(PlistDomain::Contents("test.domain"), withLater);

    PlistDomain::ResetForTests();
}

// Another program replaces the file just as this one reads it: the next write
// still merges, because what was read is known by the stamp of the file
// actually read, not of whatever the path names a moment later.
TEST(PlistDomain, AFileReplacedWhileItIsReadIsMergedAtTheNextWrite)
{
    const PrivateConfigFolder dir;
    PlistDomain::ResetForTests();
    ASSERT_TRUE(QDir().mkpath(PlistDomain::DomainFolder()));
    const QString path = PlistDomain::DomainFilePath("test.domain");
    // Written beside and renamed over, as a program that shares the file writes it.
    auto replace = [&](const PlistValue::Dictionary& values) {
        QFile f(path + ".other");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(PlistValue(values).toXml());
        f.close();
        ASSERT_EQ(::rename(QFile::encodeName(path + ".other").constData(), QFile::encodeName(path).constData()), 0);
    };
    replace({{"theirs", PlistValue(1)}});
    PlistDomain::SetAfterReadHookForTests([&] {
        PlistDomain::SetAfterReadHookForTests({});
        replace({{"theirs", PlistValue(1)}, {"written meanwhile", PlistValue(2)}});
    });
    EXPECT_EQ(PlistDomain::Value("test.domain", "theirs"), PlistValue(1));
    PlistDomain::SetAfterReadHookForTests({});

    ASSERT_TRUE(PlistDomain::SetValue("test.domain", "mine", PlistValue(3)));
    ASSERT_TRUE(PlistDomain::Synchronize("test.domain"));
    PlistDomain::ResetForTests();
    const PlistValue::Dictionary expected{
        {"theirs", PlistValue(1)}, {"written meanwhile", PlistValue(2)}, {"mine", PlistValue(3)}};
    EXPECT_EQ(PlistDomain::Contents("test.domain"), expected);

    PlistDomain::ResetForTests();
}

// A lock file that is a link, no plain file, or another user's is not used:
// the write fails, the value stays in memory (the link's target untouched),
// and the next write after the lock file is sound again stores it.
TEST(PlistDomain, AWriteWithoutASoundLockFileKeepsItsValues)
{
    const PrivateConfigFolder dir;
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/tavrelsw"));
    const QString lock = dir.path() + "/tavrelsw/test.domain.plist.lock";
    const QString elsewhere = dir.path() + "/elsewhere";

    const struct {
        const char* what;
        std::function<bool()> make;
    } cases[] = {
        {"a link", [&] { return QFile::link(elsewhere, lock); }},
        {"a FIFO", [&] { return ::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0; }},
        {"another user's file",
         [&] {
             QFile f(lock);
             return f.open(QIODevice::WriteOnly) && ::chown(QFile::encodeName(lock).constData(), 65534, 65534) == 0;
         }},
    };
    int value = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlistDomain::ResetForTests();
        QFile::remove(lock);
        if (!c.make()) {
            EXPECT_EQ(QString(c.what), "another user's file") << "only that one needs the right to give files away";
            continue;
        }
        ++value;
        ASSERT_TRUE(PlistDomain::SetValue("test.domain", "k", PlistValue(value)));
        EXPECT_FALSE(PlistDomain::Synchronize("test.domain"));
        EXPECT_EQ(PlistDomain::Value("test.domain", "k"), PlistValue(value));
        EXPECT_FALSE(QFileInfo::exists(elsewhere));

        ASSERT_TRUE(QFile::remove(lock));
        EXPECT_TRUE(PlistDomain::Synchronize("test.domain"));
        PlistDomain::ResetForTests();
        EXPECT_EQ(PlistDomain::Value("test.domain", "k"), PlistValue(value));
    }

    PlistDomain::ResetForTests();
}

// Another program that holds the lock for good does not freeze this one: the
// write gives up, keeps the change in memory and stores it once the lock is free.
TEST(PlistDomain, AWriteDoesNotWaitForeverForTheLock)
{
    const PrivateConfigFolder dir;
    PlistDomain::ResetForTests();
    ASSERT_TRUE(QDir().mkpath(PlistDomain::DomainFolder()));
    HeldLock other("test.domain");
    ASSERT_TRUE(other.Held());
    PlistDomain::SetLockWaitForTests(50);

    ASSERT_TRUE(PlistDomain::SetValue("test.domain", "k", PlistValue(1)));
    EXPECT_FALSE(PlistDomain::Synchronize("test.domain"));
    EXPECT_EQ(PlistDomain::Value("test.domain", "k"), PlistValue(1));
    EXPECT_FALSE(QFile::exists(PlistDomain::DomainFilePath("test.domain")));

    other.Release();
    EXPECT_TRUE(PlistDomain::Synchronize("test.domain"));
    PlistDomain::ResetForTests();
    EXPECT_EQ(PlistDomain::Value("test.domain", "k"), PlistValue(1));

    PlistDomain::SetLockWaitForTests(5000);
    PlistDomain::ResetForTests();
}

// After a busy lock, writes only try it for a while; the last write before
// quitting, which nothing retries, waits the full time again.
TEST(PlistDomain, TheLastWriteWaitsForABusyLockAgain)
{
    const PrivateConfigFolder dir;
    PlistDomain::ResetForTests();
    ASSERT_TRUE(QDir().mkpath(PlistDomain::DomainFolder()));
    HeldLock other("test.domain");
    ASSERT_TRUE(other.Held());
    PlistDomain::SetLockWaitForTests(1000);

    ASSERT_TRUE(PlistDomain::SetValue("test.domain", "k", PlistValue(1)));
    EXPECT_FALSE(PlistDomain::Synchronize("test.domain")) << "the whole wait";
    // The other program lets go a moment after the last write has begun.
    std::thread release([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        other.Release();
    });
    ASSERT_TRUE(PlistDomain::SetValue("test.domain", "k", PlistValue(2)));
    PlistDomain::EndBusyBackoff("test.domain");
    EXPECT_TRUE(PlistDomain::Synchronize("test.domain"));
    release.join();
    PlistDomain::ResetForTests();
    EXPECT_EQ(PlistDomain::Value("test.domain", "k"), PlistValue(2));

    PlistDomain::SetLockWaitForTests(5000);
    PlistDomain::ResetForTests();
}

// Run as a separate process by the test below: writes its own keys, one write
// each, into the shared domain.
TEST(PlistDomainWriter, WritesItsKeysOneByOne)
{
    const QString folder = qEnvironmentVariable("ZV_PLIST_SHARED_CONFIG");
    const QString prefix = qEnvironmentVariable("ZV_PLIST_WRITER");
    if (folder.isEmpty() || prefix.isEmpty())
        GTEST_SKIP() << "started by TwoProcessesOnOneFileKeepEachOthersValues";
    qputenv("XDG_CONFIG_HOME", folder.toUtf8());
    PlistDomain::ResetForTests();
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(PlistDomain::SetValue("shared.domain", prefix + QString::number(i), PlistValue(i)));
        ASSERT_TRUE(PlistDomain::Synchronize("shared.domain"));
    }
}

TEST(PlistDomain, TwoProcessesOnOneFileKeepEachOthersValues)
{
    // The writers are told the folder themselves; this process reads it after.
    const PrivateConfigFolder dir;
    QList<QProcess*> writers;
    for (const char* prefix : {"a", "b", "c"}) {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZV_PLIST_SHARED_CONFIG", dir.path());
        env.insert("ZV_PLIST_WRITER", prefix);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=PlistDomainWriter.WritesItsKeysOneByOne"});
        writers << p;
    }
    for (QProcess* p : writers) {
        EXPECT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
        delete p;
    }

    PlistDomain::ResetForTests();
    const PlistValue::Dictionary values = PlistDomain::Contents("shared.domain");
    EXPECT_EQ(values.size(), 120);
    for (const char* prefix : {"a", "b", "c"})
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(values.value(prefix + QString::number(i)), PlistValue(i)) << prefix << i;
    PlistDomain::ResetForTests();
}

// What a stock machine's property lists look like, and what a write killed
// halfway leaves beside the file.
TEST(PlistDomain, AStandardFileReadsAndTemporariesLeftByKilledWritesGo)
{
    const PrivateConfigFolder dir;
    PlistDomain::ResetForTests();
    ASSERT_TRUE(QDir().mkpath(PlistDomain::DomainFolder()));
    const QDir folder(PlistDomain::DomainFolder());
    auto write = [&](const QString& name, const QByteArray& bytes, qint64 ageSeconds) {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.flush();
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    };
    write("test.domain.plist",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<!DOCTYPE plist PUBLIC \"-//Example//DTD PLIST 1.0//EN\" \"https://example.org/PropertyList-1.0.dtd\">\n"
          "<plist version=\"1.0\">\n<dict>\n\t<key>k</key>\n\t<string>v</string>\n</dict>\n</plist>\n",
          0);
    write("test.domain.plist.tmp-Ab12Cd", "<plist>", 120);
    write("test.domain.plist.tmp-Fresh1", "<plist>", 5);
    // Dated in the future (a clock set back since): no write is that young.
    write("test.domain.plist.tmp-Futur1", "<plist>", -3600);
    write("other.domain.plist.tmp-Ab12Cd", "<plist>", 120);
    write("outside", "<plist>", 120);
    ASSERT_TRUE(QFile::link(folder.filePath("outside"), folder.filePath("test.domain.plist.tmp-Link12")));

    EXPECT_EQ(PlistDomain::Value("test.domain", "k"), PlistValue("v"));
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::System, QDir::Name),
              (QStringList {"other.domain.plist.tmp-Ab12Cd", "outside", "test.domain.plist",
                            "test.domain.plist.lock", "test.domain.plist.tmp-Fresh1",
                            "test.domain.plist.tmp-Link12"}));

    // While another program writes (holds the lock), nothing is removed.
    write("test.domain.plist.tmp-Ab12Cd", "<plist>", 120);
    HeldLock other("test.domain");
    ASSERT_TRUE(other.Held());
    PlistDomain::ResetForTests();
    EXPECT_EQ(PlistDomain::Value("test.domain", "k"), PlistValue("v"));
    EXPECT_TRUE(folder.exists("test.domain.plist.tmp-Ab12Cd"));
    other.Release();
    PlistDomain::ResetForTests();
}
