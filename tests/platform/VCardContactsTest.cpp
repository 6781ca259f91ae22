/*
 * Checks the vCard reader on two levels: Parse on a text in memory, and LoadAll on a folder of
 * files. The folder tests point the reader at a temporary folder, fill it with generated cards and
 * compare the names that come back, in order. The folder setting outlives a single call, so both
 * tests reset it with an empty path before their last checks.
 */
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

    // The second argument limits the number of cards, not the length of the text: with 1, the
    // second good card is left out.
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
    // The padding alone fills the size limit, so the card in front pushes the file over it. The
    // whole file is then skipped, although its card is well formed.
    write("huge.vcf", "BEGIN:VCARD\nFN:Huge\nEND:VCARD\n" + QByteArray(VCardContacts::kMaxFileBytes, ' '));
    // Were the link followed, "A" would be listed twice.
    QFile::link(folder.filePath("a.vcf"), folder.filePath("link.vcf"));

    QStringList names;
    for (const VCardContacts::Contact& c : VCardContacts::LoadAll())
        names << c.formattedName;
    VCardContacts::SetFolderForTests({});
    EXPECT_EQ(names, QStringList({"A", "B"}));
}

TEST(VCardContacts, AHugeFolderGivesAtMostItsFilesAndCards)
{
    QTemporaryDir folder;
    VCardContacts::SetFolderForTests(folder.path());
    auto cards = [](int count, const QByteArray& name) {
        QByteArray text;
        for (int i = 0; i < count; ++i)
            text += "BEGIN:VCARD\nFN:" + name + "\nEND:VCARD\n";
        return text;
    };
    auto write = [&](const QString& name, const QByteArray& data) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    };

    // More files than are read: only the first ones, in name order.
    for (int i = 0; i < VCardContacts::kMaxFiles + 20; ++i)
        write(QString("f%1.vcf").arg(i, 4, 10, QChar('0')), cards(1, "F" + QByteArray::number(i)));
    QList<VCardContacts::Contact> loaded = VCardContacts::LoadAll();
    ASSERT_EQ(loaded.size(), VCardContacts::kMaxFiles);
    // File numbers are padded to four digits so that name order equals number order; unpadded, f10
    // would sort before f2.
    EXPECT_EQ(loaded.last().formattedName, QString("F%1").arg(VCardContacts::kMaxFiles - 1));

    // More cards than are kept, spread over files: the count stops at the limit.
    ASSERT_TRUE(QDir(folder.path()).removeRecursively());
    // removeRecursively deletes the folder itself too, so it must exist again before write can
    // open files in it.
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    for (const char* name : {"a.vcf", "b.vcf", "c.vcf"})
        write(name, cards(VCardContacts::kMaxCards / 2, name));
    loaded = VCardContacts::LoadAll();
    VCardContacts::SetFolderForTests({});
    // Each file holds half the limit, so a.vcf and b.vcf use it up and c.vcf adds nothing.
    ASSERT_EQ(loaded.size(), VCardContacts::kMaxCards);
    EXPECT_EQ(loaded.first().formattedName, "a.vcf");
    EXPECT_EQ(loaded.last().formattedName, "b.vcf");
}
