#include "platform/PersonalData.h"

#include "platform/SystemInfo.h"

#include <QDir>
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
    QString result = text;
    // Longest first, so that a home inside another is not cut in half.
    QStringList sortedHomes = homes;
    std::sort(sortedHomes.begin(), sortedHomes.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& home : sortedHomes) {
        if (!home.isEmpty() && home != QStringLiteral("/"))
            result.replace(home, QStringLiteral("~"));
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
