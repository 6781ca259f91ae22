/*
 * Builds the plain-text system profile of a report: titled blocks of "label: value" lines, joined
 * by line feeds. Personal values are printed as a fixed omission text or scrubbed, and a last pass
 * cleans the collected lines before the detailed blocks are appended. Those blocks hold an excerpt
 * of the debug log and the output of an external program, both scrubbed where they are read. The
 * profile may be built on a worker thread, so the widget count in it comes from a value stored by
 * an earlier call on the main thread.
 */
#include "bugreport/BugReporter.h"

#include "base/DebugLog.h"
#include "base/ProductFacts.h"
#include "files/FolderItemExtension.h"
#include "platform/ExecutableLocation.h"
#include "platform/MemoryInfo.h"
#include "platform/PersonalData.h"
#include "platform/SystemInfo.h"
#include "util/ExtensionDate.h"
#include "util/GlobalMethods.h"
#include "util/NSTaskTVL.h"
#include "util/UniversalExtension.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QNetworkInterface>
#include <QStorageInfo>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace BugReporter {
namespace {

// How much of our debug log the detailed profile carries.
constexpr qsizetype kLogExcerptCharacters = 10000;
// The system-profile program gets this long and may write this much.
constexpr std::chrono::seconds kToolTimeLimit {20};
constexpr qint64 kToolOutputLimit = 256 * 1024;

// The last widget count taken on the main thread. It is atomic because a profile worker may read
// it while the main thread stores a new one, and it stays 0 until RuntimeObjectCount has run on
// the main thread.
std::atomic<qint64> lastObjectCount {0};

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other files. It is returned by reference so that the setter can assign through it.
QString& toolOverride()
{
    static QString path;
    return path;
}

// Byte counts arrive as double, which holds whole numbers exactly up to 2^53, about nine million
// gigabytes.
QString Size(double bytes)
{
    return FolderItemExtension::FormatFileSize(bytes, 0, true);
}

// Printed in place of a personal value. The label stays, so the report keeps its layout, and the
// value itself is not even looked up.
QString Omitted()
{
    return QString::fromLatin1(PersonalData::kOmitted);
}

// clang is tested first because it defines __GNUC__ as well: in the other order a clang build
// would be reported as GCC.
QString Compiler()
{
#if defined(__clang__)
    return QStringLiteral("clang ") + QStringLiteral(__clang_version__);
#elif defined(__GNUC__)
    return QStringLiteral("GCC ") + QStringLiteral(__VERSION__);
#else
    return QStringLiteral("unknown");
#endif
}

// The newest lines of our own debug log, oldest first, at most the last
// kLogExcerptCharacters characters. Personal values are taken out before the
// cut: a name cut in half at its start would no longer be found.
QString DebugLogExcerpt()
{
    // The lines come newest first, so they are turned round to read in the order of time.
    QStringList lines = CoreBasicUI::DebugLogLines();
    std::reverse(lines.begin(), lines.end());
    const QString text = PersonalData::Scrub(lines.join(u'\n'));
    // right() keeps the end of the text, where the newest lines stand. Of 12000 characters the
    // first 2000 are dropped, so the excerpt can begin in the middle of a line.
    return text.size() > kLogExcerptCharacters ? text.right(kLogExcerptCharacters) : text;
}

// Returns the scrubbed output of the external program, or an empty string when it fails, which
// makes the caller leave out the whole block. Both limits are set before Run so that they apply to
// this run.
QString ToolReport()
{
    NSTaskTVL task;
    task.TimeLimit = kToolTimeLimit;
    task.OutputLimitBytes = kToolOutputLimit;
    task.Run(SystemProfileToolPath(), {}, true);
    if (task.ErrorCode != 0 || task.HadError) {
        Log(QStringLiteral("The system profile program failed: ") + task.Result.left(500));
        return {};
    }
    return PersonalData::Scrub(task.Result.trimmed());
}

} // namespace

// An override wins when one is set; otherwise the program is expected in the folder of our own
// executable.
QString SystemProfileToolPath()
{
    if (!toolOverride().isEmpty())
        return toolOverride();
    return ExecutableLocation::ExecutableFolder() + QStringLiteral("/zorvath2-system-profile");
}

// Call it while no profile worker is running, because the worker reads the path without a lock. An
// empty path brings back the default program.
void SetSystemProfileToolForTests(const QString& path)
{
    toolOverride() = path;
}

// Widgets may be looked at only on the main thread, so a fresh count is taken only there, and only
// while an application object exists. Any other caller gets the count stored last, which is why
// the main thread calls this just before it starts a worker.
qint64 RuntimeObjectCount()
{
    if (QApplication::instance() && QThread::currentThread() == QApplication::instance()->thread())
        lastObjectCount = QApplication::allWidgets().size();
    return lastObjectCount;
}

// The label lines must be complete before the scrubbing loop runs, and the detailed blocks must
// come after it, since they are free text without labels to protect. A detailed call can last as
// long as the external program may run, 20 seconds, so it belongs on a worker.
QString GetSystemProfile(bool detailed, bool quiet)
{
    Q_UNUSED(quiet); // our own debug log is read from memory: nothing can fail to be read
    // One snapshot serves all the lines that print it, so the totals further down agree with their
    // parts.
    const MemoryInfo::Figures memory = MemoryInfo::Current();
    QStringList lines;

    lines << QStringLiteral("==> Basic Information <==");
    lines << QStringLiteral("Current date: ") + ExtensionDate::ISO8601TimeStampTVL(QDateTime::currentDateTime());
    lines << QStringLiteral("Version: %1.%2.%3.%4")
                 .arg(ProductFacts::MajorVersion)
                 .arg(ProductFacts::MinorVersion)
                 .arg(ProductFacts::BugVersion)
                 .arg(ProductFacts::NonReleaseVersion);
    lines << QStringLiteral("Retail Build: ") + UniversalExtension::ToEnglishTVL(true);
    lines << QStringLiteral("SetApp Build: ") + UniversalExtension::ToEnglishTVL(false);
    lines << QStringLiteral("Sandboxed: ") + UniversalExtension::ToEnglishTVL(GlobalMethods::IsSandboxed());
    lines << QStringLiteral("Cocoa Build: ") + UniversalExtension::ToEnglishTVL(true);
    lines << QStringLiteral("Available HDD: ") + Size(static_cast<double>(QStorageInfo::root().bytesAvailable()));
    lines << QStringLiteral("Available RAM: ") + Size(static_cast<double>(memory.available));
    lines << QStringLiteral("Runtime.MemoryUsed: ") + Size(static_cast<double>(memory.heapInUse));
    lines << QStringLiteral("Runtime.ObjectCount: ") + QString::number(RuntimeObjectCount());
    lines << QStringLiteral("Compiler Version: ") + Compiler();
    lines << QStringLiteral("User Library: ") + Omitted();
    lines << QString();

    lines << QStringLiteral("==> Version Information <==");
    lines << QStringLiteral("Description: ") + ProductFacts::Description();
    lines << QStringLiteral("Version: ") + ProductFacts::Version();
    lines << QStringLiteral("Copyright: ") + ProductFacts::Copyright();
    lines << QStringLiteral("Build Date: ") + ExtensionDate::ISO8601TimeStampTVL(BuildDateTime());
    lines << QString();

    lines << QStringLiteral("==> Host Information <==");
    lines << QStringLiteral("Computer name: ") + Omitted();
    lines << QStringLiteral("Short Username: ") + Omitted();
    lines << QStringLiteral("User Name: ") + Omitted();
    lines << QStringLiteral("Command Line: ") + Omitted();
    lines << QStringLiteral("OS Name: ") + SystemInfo::OSName();
    lines << QStringLiteral("OS Version: ") + GlobalMethods::GetSystemVersion(false);
    // Section -1 is the text after the last space: a description ending in " x86_64" gives
    // "x86_64". Without a space the whole text is used.
    lines << QStringLiteral("Mac Model: ") + SystemInfo::KernelDescription().section(u' ', -1);
    lines << QStringLiteral("Mac UUID: ") + Omitted();
    lines << QString();

    lines << QStringLiteral("==> Executable Information <==");
    // If the executable is unknown or gone, the block keeps its heading but gets no lines.
    const QFileInfo executable(ProductFacts::ExecutableFile());
    if (!ProductFacts::ExecutableFile().isEmpty() && executable.exists()) {
        lines << QStringLiteral("Executable Name: ") + executable.fileName();
        lines << QStringLiteral("Executable Path: ")
                     + PersonalData::Scrub(FolderItemExtension::PathTVL(executable.absoluteFilePath(), false));
        lines << QStringLiteral("Executable Size: ")
                     + FolderItemExtension::FormatFileSize(static_cast<double>(executable.size()), 1, true);
        lines << QStringLiteral("Executable Modification Date: ")
                     + ExtensionDate::ISO8601TimeStampTVL(executable.lastModified());
        // The birth time is invalid where the file system does not record one; the label then
        // stands with an empty value.
        const QDateTime created = executable.birthTime();
        lines << QStringLiteral("Executable Creation Date: ")
                     + (created.isValid() ? ExtensionDate::ISO8601TimeStampTVL(created) : QString());
    }
    lines << QString();

    lines << QStringLiteral("==> Hardware Information <==");
    lines << QStringLiteral("CPU Brand: ") + SystemInfo::CPUModel();
    lines << QStringLiteral("MAC Address: ") + Omitted();
    lines << QStringLiteral("Machine ID: ") + Omitted();
    lines << QStringLiteral("Processor Count: ") + QString::number(SystemInfo::CPUCount());
    lines << QString();

    lines << QStringLiteral("==> Memory Information <==");
    lines << QStringLiteral("RAM: ") + Size(static_cast<double>(SystemInfo::PhysicalMemoryBytes()));
    lines << QStringLiteral("Application Resident Size: ") + Size(static_cast<double>(memory.residentSize));
    lines << QStringLiteral("Application Virtual Size: ") + Size(static_cast<double>(memory.virtualSize));
    lines << QStringLiteral("Application Integral Max Resident Size: ")
                 + Size(static_cast<double>(memory.maxResidentSize));
    lines << QStringLiteral("Application Page Ins: ") + QString::number(memory.pageIns);
    lines << QStringLiteral("Computer Free Memory: ") + Size(static_cast<double>(memory.free));
    lines << QStringLiteral("Computer Inactive Memory: ") + Size(static_cast<double>(memory.inactive));
    lines << QStringLiteral("Computer Active Memory: ") + Size(static_cast<double>(memory.active));
    lines << QStringLiteral("Computer Wired Memory: ") + Size(static_cast<double>(memory.wired));
    // Inactive memory counts as free and wired memory as used. With 2 GB free, 3 GB inactive, 6 GB
    // active and 1 GB wired, the two totals are 5 GB and 7 GB.
    lines << QStringLiteral("Computer Total Free Memory: ") + Size(static_cast<double>(memory.inactive + memory.free));
    lines << QStringLiteral("Computer Total Used Memory: ") + Size(static_cast<double>(memory.active + memory.wired));
    lines << QString();

    lines << QStringLiteral("==> Network Information <==");
    // The list is fetched once, so the count and the numbered lines agree. Numbering starts at 0:
    // three interfaces appear as 0 to 2.
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    lines << QStringLiteral("Network Interface count: ") + QString::number(interfaces.size());
    for (qsizetype i = 0; i < interfaces.size(); ++i) {
        const QList<QNetworkAddressEntry> entries = interfaces[i].addressEntries();
        // Only the mask of the first address is printed. The emptiness check is needed because
        // first() must not be called on an empty list.
        const QString mask = entries.isEmpty() ? QString() : entries.first().netmask().toString();
        lines << QString::number(i) + QStringLiteral("> IPAddress: ") + Omitted();
        lines << QString::number(i) + QStringLiteral("> MACAddress: ") + Omitted();
        lines << QString::number(i) + QStringLiteral("> SubnetMask: ") + mask;
    }

    // A last pass over the values, never the labels and headings, whose words a
    // login such as "user" could match, for home paths and names that a value
    // may still carry. The blocks below are cleaned as they are read.
    const QStringList homes = PersonalData::HomeFolders();
    const QStringList names = PersonalData::IdentifyingNames();
    for (QString& line : lines) {
        // The first ": " ends the label, so a value may contain further colons. In "OS Name: A: B"
        // the colon is at 7, left(9) keeps "OS Name: " and only "A: B" is scrubbed. Headings and
        // blank lines hold no ": " and pass unchanged.
        const qsizetype colon = line.indexOf(QLatin1String(": "));
        if (colon >= 0)
            line = line.left(colon + 2) + PersonalData::ScrubHomesAndNames(line.mid(colon + 2), homes, names);
    }

    if (detailed) {
        lines << QString();
        lines << QStringLiteral("==> Detailed Information <==");
        const QString excerpt = DebugLogExcerpt();
        if (!excerpt.isEmpty()) {
            lines << QStringLiteral("===> system.log <===");
            lines << QStringLiteral("...") + excerpt;
        }
        const QString report = ToolReport();
        if (!report.isEmpty()) {
            lines << QStringLiteral("===> Apple System Profiler <===");
            lines << report;
        }
    }
    // No line feed follows the last line, so a caller that appends text adds its own separation.
    return lines.join(u'\n');
}

} // namespace BugReporter
