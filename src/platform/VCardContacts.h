#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The address book of a Linux desktop, as far as the bug reporter needs it: the
// vCard files under $XDG_DATA_HOME/contacts/. Only the formatted name (FN), the
// structured name (N) and the e-mail addresses (EMAIL) are read; a card that is
// not well formed is skipped. Files, their sizes and the number of cards are
// bounded, so a huge or hostile folder cannot stall or exhaust the program.
namespace VCardContacts {

struct Contact {
    QString formattedName;
    // The N parts, in the vCard order: family, given, additional, prefixes, suffixes.
    QString familyName;
    QString givenName;
    QString middleName;
    QString namePrefix;
    QString nameSuffix;
    QStringList emails;
};

inline constexpr qint64 kMaxFileBytes = 1024 * 1024;
inline constexpr int kMaxCards = 5000;
inline constexpr int kMaxFiles = 500;

// The cards of one vCard text (lines unfolded), at most `maxCards`.
QList<Contact> Parse(const QByteArray& data, int maxCards = kMaxCards);

// The folder of the vCard files.
QString Folder();
// Every card of the ".vcf" and ".vcard" files in the folder (not its subfolders),
// files larger than kMaxFileBytes and symbolic links skipped, in file-name order.
QList<Contact> LoadAll();

// Test seam: another folder (empty: the real one).
void SetFolderForTests(const QString& folder);

} // namespace VCardContacts
