#include "platform/PersonalData.h"

#include "platform/SystemInfo.h"

#include "base/ValidUtf16.h"

#include <QDir>
#include <QHostAddress>
#include <QRegularExpression>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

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

// Every real address has a decimal digit somewhere; "Face::Add" has none.
bool HasDecimalDigit(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// As \w in the patterns here: ASCII letters, digits and the underscore.
bool IsWordChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

bool IsHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool InAddressRun(QChar c)
{
    return IsHexDigit(c) || c == u':' || c == u'.';
}

struct Span {
    qsizetype start = 0;
    qsizetype length = 0;
};

// The next stretch from `from` on that may hold an IPv6 address: a run of
// hexadecimal digits, colons and dots that no word, colon or dot runs into,
// with its zone ("%eth0") when one follows, up to the furthest point where
// neither a word nor a colon goes on, with two colons at least. It is found
// by a scan and not by a pattern: a pattern for it backtracks over a long run
// of colons in the cube of the run's length, and QRegularExpression, at its
// match limit, answers "no match", which ended the search there and left
// every address after the run in the text.
std::optional<Span> NextIpv6Candidate(QStringView text, qsizetype from)
{
    const qsizetype size = text.size();
    auto endsHere = [&](qsizetype end) { return end == size || (!IsWordChar(text[end]) && text[end] != u':'); };
    qsizetype start = from;
    while (start < size) {
        if (!InAddressRun(text[start]) || (start > 0 && (IsWordChar(text[start - 1]) || InAddressRun(text[start - 1])))) {
            ++start;
            continue;
        }
        qsizetype runEnd = start;
        while (runEnd < size && InAddressRun(text[runEnd]))
            ++runEnd;
        qsizetype zoneEnd = runEnd;
        if (runEnd < size && text[runEnd] == u'%') {
            zoneEnd = runEnd + 1;
            while (zoneEnd < size && (IsWordChar(text[zoneEnd]) || text[zoneEnd] == u'.' || text[zoneEnd] == u'-'))
                ++zoneEnd;
            if (zoneEnd == runEnd + 1)
                zoneEnd = runEnd;
        }
        // The longest end first; a zone is never cut to nothing but its "%".
        qsizetype end = zoneEnd;
        while (end > start && (!endsHere(end) || end == runEnd + 1))
            --end;
        if (end > start && text.mid(start, end - start).count(u':') >= 2)
            return Span {start, end - start};
        start = runEnd;
    }
    return std::nullopt;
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
    // Both patterns try a bounded number of ways at each place: at its match
    // limit QRegularExpression answers "no match" and a replacement stops
    // there, so a pattern that backtracks over a run would end its pass early.

    // A pattern matches nothing at all in a text that is not valid UTF-16.
    QString result = ValidUtf16(text);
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
    // A candidate of hexadecimal digits, colons and dots goes only when the
    // address parser takes it as IPv6 (not a time such as 12:30:05, nor a C++
    // name with "::").
    QString scrubbed;
    qsizetype done = 0;
    for (auto span = NextIpv6Candidate(result, 0); span; span = NextIpv6Candidate(result, span->start + span->length)) {
        const QString candidate = result.mid(span->start, span->length);
        // No address with its zone is this long, and none is without a digit.
        if (candidate.size() > kLongestAddressText || !HasDecimalDigit(candidate))
            continue;
        // A sentence may end right after an address, and a log line may put
        // ": error" after it; "fe80::" itself ends in a colon, so the whole
        // candidate is tried first. Without its zone an address ends in a
        // hexadecimal digit or in "::" after one, so only those two shorter
        // forms are worth the parser's time.
        auto isAddress = [](const QString& text) {
            QHostAddress parsed;
            const QString address = text.section(u'%', 0, 0);
            return HasDecimalDigit(address) && !HasMixedCaseGroup(address) && parsed.setAddress(address)
                && parsed.protocol() == QAbstractSocket::IPv6Protocol;
        };
        qsizetype digitEnd = candidate.size();
        while (digitEnd > 0 && (candidate[digitEnd - 1] == u'.' || candidate[digitEnd - 1] == u':'))
            --digitEnd;
        qsizetype length = candidate.size();
        if (!isAddress(candidate)) {
            if (QStringView(candidate).mid(digitEnd, 2) == u"::" && isAddress(candidate.left(digitEnd + 2)))
                length = digitEnd + 2;
            else if (digitEnd > 0 && isAddress(candidate.left(digitEnd)))
                length = digitEnd;
            else
                continue;
        }
        scrubbed += QStringView(result).mid(done, span->start - done);
        scrubbed += omitted;
        done = span->start + length;
    }
    scrubbed += QStringView(result).mid(done);
    scrubbed.replace(ipv4, omitted);
    return scrubbed;
}

QString ScrubHomesAndNames(const QString& text, const QStringList& homes, const QStringList& names)
{
    // A pattern matches nothing at all in a text that is not valid UTF-16.
    QString result = ValidUtf16(text);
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
