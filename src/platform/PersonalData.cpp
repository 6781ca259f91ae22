#include "platform/PersonalData.h"

#include "platform/SystemInfo.h"

#include <QDir>
#include <QHostAddress>
#include <QRegularExpression>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>

namespace PersonalData {

QStringList HomeFolders()
{
    QStringList homes;
    for (const QString& home : {qEnvironmentVariable("HOME"), SystemInfo::PasswdHomeFolder()}) {
        const QString clean = home.isEmpty() ? QString() : QDir::cleanPath(home);
        if (!clean.isEmpty() && clean != QStringLiteral("/") && !homes.contains(clean))
            homes.append(clean);
    }
    return homes;
}

QString LoginName()
{
    return SystemInfo::ShortUsername();
}

QString FullName()
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) != 0 || !found || !found->pw_gecos)
        return {};
    return QString::fromLocal8Bit(found->pw_gecos).section(u',', 0, 0).trimmed();
}

QString HostName()
{
    return QSysInfo::machineHostName();
}

namespace {

QStringList& namesOverride()
{
    static QStringList names;
    return names;
}

} // namespace

void SetNamesForTests(const QStringList& names)
{
    namesOverride() = names;
}

QStringList IdentifyingNames()
{
    const QStringList names = namesOverride().isEmpty() ? QStringList {LoginName(), FullName(), HostName()}
                                                        : namesOverride();
    static const QRegularExpression separators(QStringLiteral("[^\\w.-]+"));
    const QString system = SystemInfo::OSName() + u' ' + SystemInfo::KernelDescription();
    const QStringList systemWords = system.split(separators, Qt::SkipEmptyParts);
    QStringList identifying;
    for (const QString& name : names) {
        if (!name.trimmed().isEmpty() && !systemWords.contains(name.trimmed(), Qt::CaseInsensitive))
            identifying.append(name);
    }
    return identifying;
}

QString Scrub(const QString& text)
{
    return Scrub(text, HomeFolders(), IdentifyingNames());
}

QString Scrub(const QString& text, const QStringList& homes, const QStringList& names)
{
    return ScrubAddresses(ScrubHomesAndNames(text, homes, names));
}

QStringList MachineIds()
{
    QStringList ids;
    for (const QString& id : {SystemInfo::MachineId(), SystemInfo::BootId()}) {
        if (!id.isEmpty() && !ids.contains(id))
            ids.append(id);
    }
    return ids;
}

namespace {

// A C++ name such as Face::Add2 is spelled in hexadecimal letters and digits
// too, but no tool writes one group of an address in both cases.
bool HasMixedCaseGroup(QStringView address)
{
    for (const QStringView group : address.split(u':')) {
        bool lower = false;
        bool upper = false;
        for (const QChar c : group) {
            lower = lower || (c >= u'a' && c <= u'f');
            upper = upper || (c >= u'A' && c <= u'F');
        }
        if (lower && upper)
            return true;
    }
    return false;
}

} // namespace

QString ScrubAddresses(const QString& text)
{
    constexpr qsizetype kLongestAddressText = 100;
    const QString omitted = QString::fromLatin1(kOmitted);
    // A MAC address first: six hexadecimal pairs with ":" also look like the
    // start of an IPv6 address. Switches write it as three dotted groups of four.
    static const QRegularExpression mac(
        QStringLiteral("(?<![\\w:.-])[0-9A-Fa-f]{2}([:-])[0-9A-Fa-f]{2}(?:\\1[0-9A-Fa-f]{2}){4}"
                       "(?![\\w-]|:[0-9A-Fa-f])"
                       "|(?<![\\w:.-])[0-9A-Fa-f]{4}\\.[0-9A-Fa-f]{4}\\.[0-9A-Fa-f]{4}(?![\\w-]|\\.\\w)"));
    static const QRegularExpression ipv4(
        QStringLiteral("(?<![\\w.])(?:(?:25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]?\\d)\\.){3}"
                       "(?:25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]?\\d)(?![\\w]|\\.\\d)"));
    // Anything of hexadecimal digits, colons and dots with two colons at least
    // is a candidate; only what the address parser takes as IPv6 goes (not a
    // time such as 12:30:05, nor a C++ name with "::").
    static const QRegularExpression ipv6Candidate(
        QStringLiteral("(?<![\\w:.])[0-9A-Fa-f:.]*:[0-9A-Fa-f.]*:[0-9A-Fa-f:.]*(?:%[\\w.-]+)?(?![\\w:])"));

    // Every real address has a decimal digit somewhere; "Face::Add" has none.
    static const QRegularExpression decimalDigit(QStringLiteral("\\d"));

    QString result = text;
    // Only this computer's own ids identify it: any other 32-digit value is a
    // checksum or the id of something else, and stays. Each id is taken out
    // in both the plain and the grouped 8-4-4-4-12 form, in either case.
    for (const QString& id : MachineIds()) {
        const QString grouped = id.left(8) + u'-' + id.mid(8, 4) + u'-' + id.mid(12, 4) + u'-' + id.mid(16, 4)
                                + u'-' + id.mid(20);
        result.replace(id, omitted, Qt::CaseInsensitive);
        result.replace(grouped, omitted, Qt::CaseInsensitive);
    }
    result.replace(mac, omitted);
    QString scrubbed;
    qsizetype done = 0;
    auto matches = ipv6Candidate.globalMatch(result);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const QString candidate = match.captured();
        // No address with its zone is this long; trying each shorter form of a
        // long run of colons would take time in the square of its length.
        if (candidate.size() > kLongestAddressText)
            continue;
        // A sentence may end right after an address, and a log line may put
        // ": error" after it; "fe80::" itself ends in a colon, so the whole
        // candidate is tried first.
        auto isAddress = [](const QString& text) {
            QHostAddress parsed;
            const QString address = text.section(u'%', 0, 0);
            return address.contains(decimalDigit) && !HasMixedCaseGroup(address) && parsed.setAddress(address)
                && parsed.protocol() == QAbstractSocket::IPv6Protocol;
        };
        qsizetype length = candidate.size();
        while (length > 0 && !isAddress(candidate.left(length))
               && (candidate[length - 1] == u'.' || candidate[length - 1] == u':'))
            --length;
        if (length == 0 || !isAddress(candidate.left(length)))
            continue;
        scrubbed += QStringView(result).mid(done, match.capturedStart() - done);
        scrubbed += omitted;
        done = match.capturedStart() + length;
    }
    scrubbed += QStringView(result).mid(done);
    scrubbed.replace(ipv4, omitted);
    return scrubbed;
}

QString ScrubHomesAndNames(const QString& text, const QStringList& homes, const QStringList& names)
{
    QString result = text;
    // Longest first, so that a home inside another is not cut in half.
    QStringList sortedHomes = homes;
    std::sort(sortedHomes.begin(), sortedHomes.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& home : sortedHomes) {
        if (home.isEmpty() || home == QStringLiteral("/"))
            continue;
        // Only where the folder's name ends: /home/ann/x, /home/ann: and a
        // sentence's "/home/ann." go, /home/annex and /home/ann.old are other
        // folders and stay.
        const QRegularExpression folder(QRegularExpression::escape(home) + QStringLiteral("(?![\\w-]|\\.[\\w-])"),
                                        QRegularExpression::UseUnicodePropertiesOption);
        result.replace(folder, QStringLiteral("~"));
    }
    QStringList sortedNames = names;
    std::sort(sortedNames.begin(), sortedNames.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& name : sortedNames) {
        if (name.trimmed().isEmpty())
            continue;
        const QRegularExpression word(QStringLiteral("(?<![\\w.-])") + QRegularExpression::escape(name)
                                          + QStringLiteral("(?![\\w-])"),
                                      QRegularExpression::CaseInsensitiveOption);
        result.replace(word, QLatin1String(kOmitted));
    }
    return result;
}

} // namespace PersonalData
