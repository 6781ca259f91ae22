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
    bool lower = false;
    bool upper = false;
    for (const QChar c : address) {
        if (c == u':') {
            lower = false;
            upper = false;
        }
        lower = lower || (c >= u'a' && c <= u'f');
        upper = upper || (c >= u'A' && c <= u'F');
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

// A quick test that spares the address parser most text that cannot be IPv6:
// "::" once at most, and without it all eight groups (the last two may be
// written as an IPv4 address).
bool MayBeIpv6(QStringView address)
{
    const qsizetype colons = address.count(u':');
    // Overlapping ones count: ":::" holds two.
    const qsizetype doubleColons = address.count(u"::");
    if (doubleColons == 1)
        return colons <= 8;
    return doubleColons == 0 && (colons == 7 || (colons == 6 && address.contains(u'.')));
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

// Whether a label ends right before `at`, so that an address may start there
// although a word comes before it, as tools write "addr:", "IPv6:", "host."
// and "route_": a word with a character in it that is no hexadecimal digit
// ("fe80:" or "12:" is a group of an address or a time), followed by ":" or
// ".", or a word that ends in "_". The MAC and IPv4 patterns below take the
// same labels, but before "." only a word of letters: a dot and four numbers
// after "v1" are more likely the rest of a version than an address.
bool LabelEndsAt(QStringView text, qsizetype at)
{
    if (at < 1)
        return false;
    const QChar separator = text[at - 1];
    if (separator == u'_')
        return true;
    if (separator != u':' && separator != u'.')
        return false;
    for (qsizetype i = at - 1; i > 0 && IsWordChar(text[i - 1]); --i) {
        if (!IsHexDigit(text[i - 1]))
            return true;
    }
    return false;
}

struct Span {
    qsizetype start = 0;
    qsizetype length = 0;
};

// The next stretch from `from` on that may hold an IPv6 address: a run of
// hexadecimal digits, colons and dots that no word, colon or dot runs into
// (but a label may end right before it), with its zone ("%eth0") when one
// follows, and with two colons at least. A word glued to the run's end
// ("2001:db8::42:closed") is no part of it: the stretch then ends before the
// colon or dot in front of that word. It is found by a scan and not by a
// pattern: a pattern for it backtracks over a long run of colons in the cube
// of the run's length, and QRegularExpression, at its match limit, answers
// "no match", which ended the search there and left every address after the
// run in the text.
std::optional<Span> NextIpv6Candidate(QStringView text, qsizetype from)
{
    const qsizetype size = text.size();
    qsizetype start = from;
    while (start < size) {
        const bool opens = InAddressRun(text[start])
                           && (start == 0 || (!IsWordChar(text[start - 1]) && !InAddressRun(text[start - 1]))
                               || (IsHexDigit(text[start]) && LabelEndsAt(text, start)));
        if (!opens) {
            ++start;
            continue;
        }
        qsizetype runEnd = start;
        while (runEnd < size && InAddressRun(text[runEnd]))
            ++runEnd;
        qsizetype end = runEnd;
        if (runEnd < size && text[runEnd] == u'%') {
            qsizetype zoneEnd = runEnd + 1;
            while (zoneEnd < size && (IsWordChar(text[zoneEnd]) || text[zoneEnd] == u'.' || text[zoneEnd] == u'-'))
                ++zoneEnd;
            if (zoneEnd > runEnd + 1)
                end = zoneEnd;
        } else if (runEnd < size && IsWordChar(text[runEnd])) {
            while (end > start && text[end - 1] != u':' && text[end - 1] != u'.')
                --end;
            end = std::max(start, end - 1);
        }
        if (end > start && text.mid(start, end - start).count(u':') >= 2)
            return Span {start, end - start};
        start = runEnd;
    }
    return std::nullopt;
}

// A pattern for an address of the form `address` that starts where no word
// nor one of `notAfter` comes before it, or after a label that starts so (see
// LabelEndsAt), which the pattern takes as its first group for the replacement
// to put back. Each run in the label takes what it gets and gives nothing back.
QRegularExpression AddressPattern(const QString& notAfter, const QString& address)
{
    const QString label = QStringLiteral(
        "([0-9A-Fa-f]*+[G-Zg-z_]\\w*+:|[A-Fa-f]*+[G-Zg-z][A-Za-z]*+\\.|(?:[^\\W_]*+_)++)?");
    return QRegularExpression(QStringLiteral("(?<![\\w") + notAfter + QStringLiteral("])") + label + QStringLiteral("(?:")
                              + address + u')');
}

} // namespace

QString ScrubAddresses(const QString& text)
{
    constexpr qsizetype kLongestAddressText = 100;
    const QString omitted = QString::fromLatin1(kOmitted);
    const QString kept = QStringLiteral("\\1") + omitted;
    // A MAC address first: six hexadecimal pairs with ":" also look like the
    // start of an IPv6 address. Some tools leave out a group's leading zero
    // ("52:54:0:9a:8b:7c"); switches write three dotted groups of four. A
    // word after a colon may follow ("…:7c:error"), a seventh group or "::"
    // may not: that is an IPv6 address.
    static const QRegularExpression mac = AddressPattern(
        QStringLiteral(":.-"),
        QStringLiteral("(?:[0-9A-Fa-f]{1,2}(?::[0-9A-Fa-f]{1,2}){5}|[0-9A-Fa-f]{2}(?:-[0-9A-Fa-f]{2}){5})"
                       "(?![\\w-]|::|:[0-9A-Fa-f]++(?!\\w))"
                       "|[0-9A-Fa-f]{4}\\.[0-9A-Fa-f]{4}\\.[0-9A-Fa-f]{4}(?![\\w-]|\\.\\w)"));
    // Each part in decimal, with leading zeros or without ("192.168.001.010").
    // A fifth part after a dot makes it a version ("1.2.3.4.5").
    static const QRegularExpression ipv4 = AddressPattern(
        QStringLiteral("."), QStringLiteral("(?:(?:25[0-5]|2[0-4]\\d|[01]\\d\\d|\\d\\d?)\\.){3}"
                                            "(?:25[0-5]|2[0-4]\\d|[01]\\d\\d|\\d\\d?)(?!\\w|\\.\\d)"));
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
    result.replace(mac, kept);
    // A candidate of hexadecimal digits, colons and dots goes only when the
    // address parser takes it as IPv6 (not a time such as 12:30:05, nor a C++
    // name with "::").
    QString scrubbed;
    qsizetype done = 0;
    for (auto span = NextIpv6Candidate(result, 0); span; span = NextIpv6Candidate(result, span->start + span->length)) {
        const QStringView candidate = QStringView(result).mid(span->start, span->length);
        // No address with its zone is this long, and none is without a digit.
        if (candidate.size() > kLongestAddressText || !HasDecimalDigit(candidate))
            continue;
        // A sentence may end right after an address, a log line may put
        // ": error" after it and a tool its port (".443", or ":443" after all
        // eight groups); "fe80::" itself ends in a colon, so the whole
        // candidate is tried first. Without its zone an address ends in a
        // hexadecimal digit or in "::" after one, so only the shorter forms
        // that end so are worth the parser's time: up to its "::", up to its
        // last digit, and up to the colon or dot before its last group.
        auto isAddress = [](QStringView text) {
            const QStringView address = text.left(text.indexOf(u'%'));
            QHostAddress parsed;
            return MayBeIpv6(address) && HasDecimalDigit(address) && !HasMixedCaseGroup(address)
                && parsed.setAddress(address.toString()) && parsed.protocol() == QAbstractSocket::IPv6Protocol;
        };
        qsizetype digitEnd = candidate.size();
        while (digitEnd > 0 && (candidate[digitEnd - 1] == u'.' || candidate[digitEnd - 1] == u':'))
            --digitEnd;
        const qsizetype lastGroup = digitEnd > 0 ? std::max(candidate.lastIndexOf(u':', digitEnd - 1),
                                                            candidate.lastIndexOf(u'.', digitEnd - 1))
                                                 : -1;
        qsizetype length = candidate.size();
        if (!isAddress(candidate)) {
            if (candidate.mid(digitEnd, 2) == u"::" && isAddress(candidate.left(digitEnd + 2)))
                length = digitEnd + 2;
            else if (digitEnd > 0 && isAddress(candidate.left(digitEnd)))
                length = digitEnd;
            else if (lastGroup > 0 && IsHexDigit(candidate[lastGroup - 1]) && isAddress(candidate.left(lastGroup)))
                length = lastGroup;
            else
                continue;
        }
        scrubbed += QStringView(result).mid(done, span->start - done);
        scrubbed += omitted;
        done = span->start + length;
    }
    scrubbed += QStringView(result).mid(done);
    scrubbed.replace(ipv4, kept);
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
