// vCard files of the address book (the reporter's contact picker reads them).
#include "FuzzSupport.h"

#include "bugreport/CNContactModule.h"
#include "platform/VCardContacts.h"

// Parses the input as cards with a limit of 50, then runs the name and address helpers on each
// card.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::Initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<VCardContacts::Contact> cards = VCardContacts::Parse(bytes, 50);
    FUZZ_CHECK(cards.size() <= 50);
    for (const VCardContacts::Contact& card : cards) {
        // No empty address may be listed; a card without addresses passes, so FirstEMailTVL can
        // meet an empty list.
        for (const QString& email : card.emails)
            FUZZ_CHECK(!email.isEmpty());
        CNContactModule::DisplayNameTVL(card);
        CNContactModule::FirstEMailTVL(card);
    }
    FuzzSupport::EndOfInput();
    return 0;
}
