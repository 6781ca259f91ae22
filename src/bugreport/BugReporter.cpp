/*
 * Turns an uncaught exception into a crash log and a window, and at the next start offers the file
 * a fatal signal left behind. Initialize comes first: it reserves memory and installs the signal
 * handler with the version line that CrashLogCheck later reads back. HandleCrash runs once per
 * process, guarded by appCrashed, and gets its text from BuildCrashLog. CrashLogCheck thins the
 * files on disk to one and decides whether it is worth showing. Both paths end in a window that
 * tests can replace.
 */
#include "bugreport/BugReporter.h"

#include "base/ApplicationHooks.h"
#include "base/DebugLog.h"
#include "base/ProductFacts.h"
#include "bugreport/ReporterWindows.h"
#include "files/FolderItemExtension.h"
#include "platform/CrashSignalHandler.h"
#include "platform/DiagnosticReports.h"

#include <QDateTime>
#include <QFileInfo>

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>

namespace BugReporter {
namespace {

bool appCrashed = false;
constexpr int kMaxNativeFrames = 128;
// A crash report older than this is not offered.
constexpr int kReportAgeLimitDays = 14;

std::function<void(const QString&)>& crashWindowOverride()
{
    // Made at first use, so the order in which static objects are built does not matter.
    static std::function<void(const QString&)> show;
    return show;
}

std::function<void(const QString&, const QString&)>& offerOverride()
{
    static std::function<void(const QString&, const QString&)> offer;
    return offer;
}

// Appends a line to the crash log; `logged` lines also go to the debug log on their own.
void Add(QStringList& lines, const QString& line, bool logged)
{
    lines.append(logged ? Log(line) : line);
}

// The version a crash report names: the text after the first "Version: " (up to
// a second one), trimmed, up to its first blank and its first line end.
QString ReportVersion(const QString& text)
{
    static const QString label = QStringLiteral("Version: ");
    const qsizetype start = text.indexOf(label);
    if (start < 0)
        return {};
    QString version = text.mid(start + label.size());
    const qsizetype next = version.indexOf(label);
    if (next >= 0)
        version.truncate(next);
    // Trimmed first, since a leading blank would make the first section empty.
    version = version.trimmed();
    // Both cuts are needed. "3.3 (zorvath2)" becomes "3.3" at the blank, while "3.3", a line end
    // and "Signal 11" still holds "Signal" after that cut and loses it at the line end.
    version = version.section(u' ', 0, 0);
    return version.section(u'\n', 0, 0);
}

// A failed delete is only logged; the start goes on, and the file is met again next time.
void DeleteLoggingFailure(const QString& file, const QString& what)
{
    QString error;
    if (!DiagnosticReports::DeleteOwnReport(file, &error))
        Log(what + u' ' + error);
}

} // namespace

QString Log(const QString& text)
{
    CoreBasicUI::DebugLogTVL(text);
    return text;
}

bool AppCrashed()
{
    return appCrashed;
}

void Initialize()
{
    // The block is made again after a reset, but the handler goes in once per process, because
    // handlerInstalled is not touched by ResetForTests. A failed attempt leaves the flag false, so
    // a later call tries again.
    if (!xBugReporterBuffer)
        xBugReporterBuffer = std::make_unique<char[]>(kReserveBytes);

    static bool handlerInstalled = false;
    if (handlerInstalled)
        return;
    const int folder = DiagnosticReports::OpenFolderDescriptor();
    if (folder < 0) {
        Log(QStringLiteral("The crash report folder cannot be made or used: ") + DiagnosticReports::FolderPath());
        return;
    }
    // ReportVersion reads this line back as the bare version, so the label and the blank after the
    // number must stay as they are.
    const QByteArray firstLine = (QStringLiteral("Version: ") + ProductFacts::Version() + QStringLiteral(" (zorvath2)")).toUtf8();
    handlerInstalled = CrashSignalHandler::Install(folder, firstLine.constData());
}

QString GetExceptionName(const std::type_info& type)
{
    int status = 0;
    // The demangler allocates with malloc, hence the free below, which accepts null. When
    // demangling fails, the raw type name is used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && demangled ? demangled : type.name());
    std::free(demangled);
    return name;
}

QString CurrentExceptionTypeName()
{
    // Null when no exception is being handled, which gives "unknown".
    const std::type_info* type = abi::__cxa_current_exception_type();
    return type ? GetExceptionName(*type) : QStringLiteral("unknown");
}

QStringList NativeStack(int skip)
{
    void* frames[kMaxNativeFrames];
    const int count = backtrace(frames, kMaxNativeFrames);
    QStringList lines;
    char** symbols = backtrace_symbols(frames, count);
    // Frame 0 is this function, so the loop starts one past `skip`. HandleCrash passes 1 and the
    // list begins at frame 2, its own caller. When the symbols cannot be allocated, the bare
    // addresses are listed.
    for (int i = skip + 1; i < count; ++i)
        lines.append(symbols ? QString::fromLocal8Bit(symbols[i]) : QStringLiteral("0x%1").arg(quintptr(frames[i]), 0, 16));
    // The symbol strings live inside this one block and are not freed singly.
    std::free(symbols);
    return lines;
}

QString BuildCrashLog(const QString& typeName, const std::optional<ExceptionInfo>& exception,
                      const QString& crashFile, const QString& extraDetails, const QStringList& nativeStack)
{
    QStringList lines;
    Add(lines, QStringLiteral("------> FW Stack: Begin <------"), false);
    if (exception) {
        Add(lines, QStringLiteral("Exception Type: ") + exception->className, true);
        Add(lines, QStringLiteral("Message: ") + exception->message, true);
        Add(lines, QStringLiteral("Error Number: ") + QString::number(exception->errorNumber), true);
    } else {
        Add(lines, QStringLiteral("Exception Type: ") + typeName, true);
    }
    Add(lines, QString(), true);
    // Without an exception the stack shown is the one of this crash call.
    const QStringList ownStack = exception ? exception->stack : nativeStack;
    for (const QString& frame : ownStack)
        Add(lines, frame, false);
    Add(lines, QStringLiteral("------> FW Stack: End <------"), false);
    Add(lines, QString(), true);
    Add(lines, QStringLiteral("------> Mac Stack: Begin <------"), false);
    for (const QString& frame : nativeStack)
        Add(lines, frame, false);
    Add(lines, QStringLiteral("------> Mac Stack: End <------"), false);

    if (!crashFile.isEmpty()) {
        Add(lines, QStringLiteral("Crash Peport: ") + QFileInfo(crashFile).fileName(), false);
        QString text;
        // An oversized or unreadable file adds just its name to the log, and the delete below is
        // tried all the same.
        if (QFileInfo(crashFile).size() <= DiagnosticReports::kMaxReportBytes
            && FolderItemExtension::ReadContentsSmartTVL(crashFile, text, std::nullopt, false, true, true, false)) {
            for (const QString& line : text.split(u'\n'))
                Add(lines, line, false);
        }
        // Only our own crash files are ever deleted.
        DiagnosticReports::DeleteOwnReport(crashFile);
    }

    if (!extraDetails.isEmpty()) {
        Add(lines, QString(), true);
        Add(lines, QStringLiteral("------> Extra Details <------"), true);
        Add(lines, extraDetails, true);
    }
    return lines.join(u'\n');
}

void HandleCrash(const QString& typeName, const QString& exceptionText, const QString& crashFile,
                 const QString& extraDetails)
{
    // This form has no stack to pass on, so the first stack section stays without frames and the
    // trace appears in the second one.
    HandleCrash(typeName, ExceptionInfo {typeName, exceptionText, 0, {}}, crashFile, extraDetails);
}

void HandleCrash(const QString& typeName, const std::optional<ExceptionInfo>& exception,
                 const QString& crashFile, const QString& extraDetails)
{
    if (appCrashed)
        return;
    // Set before the work starts: a further crash while the log is built or the window is open
    // then returns at once instead of starting over.
    appCrashed = true;

    const QString crashLog = BuildCrashLog(typeName, exception, crashFile, extraDetails, NativeStack(1));
    xBugReporterBuffer.reset();
    Log(crashLog);

    if (crashWindowOverride())
        crashWindowOverride()(crashLog);
    else
        OpenCrashWindow(crashLog);
}

void EndProcessAfterCrash()
{
    // A hook that answers true has taken over the exit, and this function returns to its caller.
    if (AppHooks().exitProcess && AppHooks().exitProcess(1))
        return;
    // _Exit runs no destructors or exit handlers, which might touch state the crash has broken. It
    // need not write out buffered streams either, so they are flushed first.
    std::fflush(nullptr);
    std::_Exit(1);
}

void ShowInteractiveBugReporter()
{
    OpenInteractiveWindow();
}

void CrashLogCheck()
{
    QList<DiagnosticReports::Report> reports = DiagnosticReports::OwnReports();
    // A file far larger than the handler writes was not written by it: it is
    // deleted unread, so that it cannot slow the start or fill the memory.
    for (qsizetype i = reports.size() - 1; i >= 0; --i) {
        if (reports[i].size <= DiagnosticReports::kMaxReportBytes)
            continue;
        Log(QStringLiteral("Deleted the crash report %1 unread: it holds %2 bytes.")
                .arg(QFileInfo(reports[i].path).fileName())
                .arg(reports[i].size));
        DiagnosticReports::DeleteOwnReport(reports[i].path);
        // Walking from the back keeps the indexes still to be visited unchanged by the removal.
        reports.removeAt(i);
    }
    if (reports.isEmpty())
        return;
    // Oldest first: every report but the newest goes, quietly.
    const DiagnosticReports::Report newest = reports.takeLast();
    for (const DiagnosticReports::Report& old : reports)
        DiagnosticReports::DeleteOwnReport(old.path);

    // A report last changed on 1 March at noon is dropped by a start after noon on 15 March. One
    // without a valid time passes this test.
    if (newest.modified.isValid()
        && newest.modified < QDateTime::currentDateTime().addDays(-kReportAgeLimitDays)) {
        DeleteLoggingFailure(newest.path, QStringLiteral("Error Deleting Old Log"));
        return;
    }

    QString text;
    if (!FolderItemExtension::ReadContentsSmartTVL(newest.path, text, std::nullopt, false, true, true, false)) {
        DeleteLoggingFailure(newest.path, QStringLiteral("Error Deleting Unreadable Log"));
        return;
    }
    if (text.isEmpty()) {
        DeleteLoggingFailure(newest.path, QStringLiteral("Error Deleting Most Recent Log"));
        return;
    }
    // With version "3.3" running, a report labelled "3.2" is deleted. A text without the label
    // cannot be compared and is still offered.
    if (text.contains(QStringLiteral("Version: "))
        && ReportVersion(text).compare(ProductFacts::Version(), Qt::CaseInsensitive) != 0) {
        DeleteLoggingFailure(newest.path, QStringLiteral("Error Deleting Most Recent Log"));
        return;
    }

    // The file stays until the window closes, so a report is not lost when the
    // program stops before the player has acted on it.
    if (offerOverride())
        offerOverride()(text, newest.path);
    else
        OpenFloatingCrashReport(text, newest.path);
}

void SetCrashWindowForTests(std::function<void(const QString&)> show)
{
    crashWindowOverride() = std::move(show);
}

void SetCrashReportOfferForTests(std::function<void(const QString&, const QString&)> offer)
{
    offerOverride() = std::move(offer);
}

void ResetForTests()
{
    // The test windows and the installed signal handler stay in place.
    appCrashed = false;
    xBugReporterBuffer.reset();
}

} // namespace BugReporter
