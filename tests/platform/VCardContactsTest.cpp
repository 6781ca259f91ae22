#include "platform/VCardContacts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(VCardContacts, CardsAreUnfoldedAndOnlyWellFormedOnesKept)
{
    const QByteArray text = "BEGIN:VCARD\r\n"
                            "VERSION:3.0\r\n"
                            "FN:Ann Example\r\n"
                            "N:Example;Ann;Marie;Dr.;PhD\r\n"
                            "item1.EMAIL;TYPE=work:ann@work.exa\r\n"
                            " mple\r\n"
                            "EMAIL:ann@home.example\r\n"
                            "TEL:12345\r\n"
                            "END:VCARD\r\n"
                            // No colon in a property line: the card is skipped.
                            "BEGIN:VCARD\nFN:Broken\nNONSENSE\nEND:VCARD\n"
                            // Never ended: dropped when the next one begins.
                            "BEGIN:VCARD\nFN:Unended\n"
                            "begin:vcard\nfn:Semi\\; Colon\nend:vcard\n"
                            // Nothing to show: skipped.
                            "BEGIN:VCARD\nTEL:1\nEND:VCARD\n";
    const QList<VCardContacts::Contact> cards = VCardContacts::Parse(text);
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0].formattedName, "Ann Example");
    EXPECT_EQ(cards[0].familyName, "Example");
    EXPECT_EQ(cards[0].givenName, "Ann");
    EXPECT_EQ(cards[0].middleName, "Marie");
    EXPECT_EQ(cards[0].namePrefix, "Dr.");
    EXPECT_EQ(cards[0].nameSuffix, "PhD");
    EXPECT_EQ(cards[0].emails, QStringList({"ann@work.example", "ann@home.example"}));
    EXPECT_EQ(cards[1].formattedName, "Semi; Colon");

    EXPECT_EQ(VCardContacts::Parse(text, 1).size(), 1);
    EXPECT_TRUE(VCardContacts::Parse("garbage\0\xff\xfe", 10).isEmpty());
}

TEST(VCardContacts, TheFolderIsReadWithinItsBounds)
{
    QTemporaryDir folder;
    VCardContacts::SetFolderForTests(folder.path());
    auto write = [&](const QString& name, const QByteArray& data) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    };
    write("a.vcf", "BEGIN:VCARD\nFN:A\nEND:VCARD\n");
    write("b.VCARD", "BEGIN:VCARD\nFN:B\nEND:VCARD\n");
    write("c.txt", "BEGIN:VCARD\nFN:C\nEND:VCARD\n");
    write("huge.vcf", "BEGIN:VCARD\nFN:Huge\nEND:VCARD\n" + QByteArray(VCardContacts::kMaxFileBytes, ' '));
    QFile::link(folder.filePath("a.vcf"), folder.filePath("link.vcf"));

    QStringList names;
    for (const VCardContacts::Contact& c : VCardContacts::LoadAll())
        names << c.formattedName;
    VCardContacts::SetFolderForTests({});
    EXPECT_EQ(names, QStringList({"A", "B"}));
}
