#include "platform/PlistDomain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    QTemporaryDir dir;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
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
    EXPECT_EQ(QDir(PlistDomain::DomainFolder()).entryList(QDir::Files), QStringList{"test.domain.plist"}); // no temp left

    PlistDomain::ResetForTests();
    qputenv("XDG_CONFIG_HOME", saved);
}
