/*
 * Covers how a vCard contact becomes a line of text and how the picker serves its owner.
 * ShowRelativeTo starts reading the cards, the Loaded signal tells that the list is filled, and
 * ChooseRow then reports the contact and the closing of the picker through the interface.
 */
#include "bugreport/CNContactModule.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(CNContactModule, TheDisplayNameJoinsTheNonEmptyPartsInOrder)
{
    VCardContacts::Contact full;
    full.namePrefix = "Dr.";
    full.givenName = "Ann";
    full.middleName = "Marie";
    full.familyName = "Example";
    full.nameSuffix = "PhD";
    full.formattedName = "ignored";
    EXPECT_EQ(CNContactModule::DisplayNameTVL(full), "Dr. Ann Marie Example PhD");

    VCardContacts::Contact two;
    two.givenName = "Ann";
    two.familyName = "Example";
    EXPECT_EQ(CNContactModule::DisplayNameTVL(two), "Ann Example");

    VCardContacts::Contact organisation;
    // The formatted name counts when there are no name parts, as with an organisation; the full
    // contact above shows it passed over in favour of its parts.
    organisation.formattedName = "Tavrel Software";
    EXPECT_EQ(CNContactModule::DisplayNameTVL(organisation), "Tavrel Software");
    organisation.emails = {"first@x.example", "second@x.example", "third@x.example"};
    EXPECT_EQ(CNContactModule::FirstEMailTVL(organisation), "first@x.example");
    EXPECT_EQ(CNContactModule::FirstEMailTVL(two), "");
}

namespace {

struct Owner : CNContactPickerInterfaceTVL {
    void ContactSelected(const VCardContacts::Contact& contact) override { selected << contact.formattedName; }
    void ContactPickerClosed() override { ++closed; }
    QStringList selected;
    int closed = 0;
};

} // namespace

TEST(CNContactModule, ThePickerListsTheCardsWhenReadAndReportsChoiceAndClose)
{
    QTemporaryDir folder;
    QFile file(folder.filePath("all.vcf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BEGIN:VCARD\nFN:Ann\nEMAIL:ann@x.example\nEND:VCARD\nBEGIN:VCARD\nFN:Bo\nEND:VCARD\n");
    file.close();
    VCardContacts::SetFolderForTests(folder.path());

    Owner owner;
    auto* picker = new CNContactPickerTVL;
    picker->xInterface = &owner;
    // The spy has to listen before the picker is shown, or an early signal would be missed and the
    // wait would run out.
    QSignalSpy loaded(picker, &CNContactPickerTVL::Loaded);
    picker->ShowRelativeTo(nullptr);
    ASSERT_TRUE(loaded.wait(10000));
    // The folder setting is put back only after Loaded, when the cards have been read.
    VCardContacts::SetFolderForTests({});
    ASSERT_EQ(picker->List()->count(), 2);
    EXPECT_EQ(picker->List()->item(0)->text(), "Ann <ann@x.example>");
    EXPECT_EQ(picker->List()->item(1)->text(), "Bo");

    picker->ChooseRow(0);
    EXPECT_EQ(owner.selected, QStringList{"Ann"});
    EXPECT_EQ(owner.closed, 1);
}
