/*
 * Turns a folder of vCard files into one flat list of contacts. LoadAll chooses the files and
 * passes each one's bytes to Parse with the number of cards still allowed. Parse first joins
 * folded lines, then walks them with two flags, one for being inside a card and one for having met
 * a malformed line in it. Structured values are split before their escapes are resolved, an order
 * that keeps escaped semicolons inside their part.
 */
#include "platform/VCardContacts.h"

#include "platform/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace VCardContacts {
namespace {

QString& folderOverride()
{
    static QString folder;
    return folder;
}

// The logical lines of a vCard text: a line that starts with a blank or a tab
// continues the one before it (the blank is dropped).
QStringList Unfold(const QByteArray& data)
{
    const QString text = QString::fromUtf8(data);
    QStringList lines;
    for (QString line : text.split(u'\n')) {
        // Splitting at the line feed leaves the carriage return of a CRLF ending. It must go
        // before joining, or it would end up in the middle of an unfolded value.
        if (line.endsWith(u'\r'))
            line.chop(1);
        // "FN:Jo" followed by " hn" becomes "FN:John". A blank-led first line has nothing to
        // continue and is kept as a line of its own.
        if ((line.startsWith(u' ') || line.startsWith(u'\t')) && !lines.isEmpty())
            lines.last() += line.mid(1);
        else
            lines.append(line);
    }
    return lines;
}

// A value with the vCard escapes resolved (\\n, \\, \\; \\,).
QString Unescape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash at the very end has no partner and is kept. Before a character other than n
        // or N, the backslash goes and the character stays.
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            out += (next == u'n' || next == u'N') ? QChar(u'\n') : next;
        } else {
            out += value[i];
        }
    }
    return out;
}

// The parts of a structured value split at unescaped semicolons.
QStringList SplitParts(const QString& value)
{
    // Starting with one empty part makes last() valid from the first character on.
    QStringList parts(1);
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            // The escape pair is copied unresolved, so its semicolon does not split:
            // "Doe\;Roe;Jane" gives "Doe;Roe" and "Jane". Unescape then runs once on each finished
            // part.
            parts.last() += value[i];
            parts.last() += value[++i];
        } else if (value[i] == u';') {
            parts.append(QString());
        } else {
            parts.last() += value[i];
        }
    }
    for (QString& part : parts)
        part = Unescape(part);
    return parts;
}

} // namespace

QList<Contact> Parse(const QByteArray& data, int maxCards)
{
    QList<Contact> contacts;
    Contact card;
    bool inCard = false;
    bool broken = false;
    for (const QString& line : Unfold(data)) {
        // Tested before each line, so a maxCards of 0 or less returns an empty list.
        if (contacts.size() >= maxCards)
            break;
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype colon = line.indexOf(u':');
        // Parameters are cut off and case is levelled: "item1.email;TYPE=work" becomes
        // "ITEM1.EMAIL" here and "EMAIL" below.
        QString name = (colon < 0 ? line : line.left(colon)).section(u';', 0, 0).trimmed().toUpper();
        // "item1.EMAIL": the group in front of the property name plays no part.
        name = name.section(u'.', -1);
        const QString value = colon < 0 ? QString() : line.mid(colon + 1);

        if (name == QLatin1String("BEGIN") && value.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0) {
            // A card that never ended is dropped with the new one starting.
            card = Contact();
            inCard = true;
            broken = false;
            continue;
        }
        if (!inCard)
            continue;
        if (name == QLatin1String("END") && value.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0) {
            // A card with only a middle name, prefix or suffix counts as empty and is dropped.
            const bool hasSomething = !card.formattedName.isEmpty() || !card.givenName.isEmpty()
                                      || !card.familyName.isEmpty() || !card.emails.isEmpty();
            if (!broken && hasSomething)
                contacts.append(card);
            inCard = false;
            continue;
        }
        // One line without a colon spoils the whole card. Reading goes on so that END still closes
        // it and the next BEGIN clears the flag.
        if (colon < 0) {
            broken = true;
            continue;
        }
        // A repeated FN or N replaces the earlier one, while EMAIL lines add up.
        if (name == QLatin1String("FN")) {
            card.formattedName = Unescape(value).trimmed();
        } else if (name == QLatin1String("N")) {
            const QStringList parts = SplitParts(value);
            // value() gives an empty string past the end, so an N with fewer than five parts is
            // fine.
            card.familyName = parts.value(0).trimmed();
            card.givenName = parts.value(1).trimmed();
            card.middleName = parts.value(2).trimmed();
            card.namePrefix = parts.value(3).trimmed();
            card.nameSuffix = parts.value(4).trimmed();
        } else if (name == QLatin1String("EMAIL")) {
            const QString address = Unescape(value).trimmed();
            if (!address.isEmpty())
                card.emails.append(address);
        }
    }
    return contacts;
}

QString Folder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return UserFolders::BaseFolderTVL("XDG_DATA_HOME", QStringLiteral(".local/share")) + QStringLiteral("/contacts");
}

QList<Contact> LoadAll()
{
    QList<Contact> contacts;
    const QDir folder(Folder());
    const QFileInfoList files = folder.entryInfoList({QStringLiteral("*.vcf"), QStringLiteral("*.vcard")},
                                                     QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    int filesRead = 0;
    for (const QFileInfo& info : files) {
        // Stopping at the card limit also keeps the allowance passed to Parse above zero.
        if (contacts.size() >= kMaxCards || filesRead >= kMaxFiles)
            break;
        // isFile() and size() look through a link at its target, so links need a test of their
        // own.
        if (info.isSymLink() || !info.isFile() || info.size() > kMaxFileBytes)
            continue;
        QFile file(info.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Files skipped above do not use up the file limit.
        ++filesRead;
        // The read is capped as well, since the file may have grown after its size was checked.
        contacts += Parse(file.read(kMaxFileBytes), kMaxCards - static_cast<int>(contacts.size()));
    }
    return contacts;
}

void SetFolderForTests(const QString& folder)
{
    folderOverride() = folder;
}

} // namespace VCardContacts
