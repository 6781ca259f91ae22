/*
 * Runs the middle step of start-up: it loads the preferences, checks disk space, executable, build
 * date and home folder, then settles which home folder the program uses. The facts behind those
 * checks come from the functions of one shared Environment, so a test can swap a single function
 * and make its check fail. The checks run in a fixed order, and the first failure shows its
 * message and ends the step with false. The side features run in a separate call, where an
 * exception is logged instead of passed on.
 */
#include "app/App.h"
#include "app/CoreWhiteLabel.h"
#include "app/MenuAccessors.h"
#include "app/Startup.h"
#include "base/DebugLog.h"
#include "base/ProductText.h"
#include "bugreport/BugReporter.h"
#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "platform/SecurityScopedBookmark.h"
#include "preferences/wndDebugLog.h"
#include "update/LegacyUpdateEngine.h"
#include "update/SoftwareUpdate.h"
#include "update/WebNotices.h"
#include "util/GlobalMethods.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QUrl>

#include <exception>

namespace Startup {
namespace {

const QString kHomeBookmarkKey = QStringLiteral("GlobalHomeBookmark");

// The volume that holds the home folder. When the home folder cannot be
// examined (it may not exist) the root volume stands in, so that a volume that
// cannot be read is not reported as a full one.
QStorageInfo homeVolume()
{
    QStorageInfo volume(QDir::homePath());
    if (!volume.isValid() || !volume.isReady())
        volume = QStorageInfo::root();
    return volume;
}

Environment realEnvironment()
{
    Environment env;
    // This and VolumeName use the same lookup, so the disk space message names the volume that was
    // measured, also when the root volume stands in.
    env.FreeBytes = [] { return homeVolume().bytesAvailable(); };
    env.VolumeName = [] { return homeVolume().displayName(); };
    env.ExecutableFile = [] { return App::ExecutableFile(); };
    env.BuildDate = [] { return BuildDateTime(); };
    // A home folder that does not exist is one that could not be found.
    env.HomeFolder = [] {
        const QString home = GlobalMethods::UserHomeActualTVL();
        return QFileInfo(home).isDir() ? home : QString();
    };
    env.ResolveBookmark = [](const QByteArray& data) {
        // A stale bookmark is used as resolved, as the folder it names now.
        bool isStale = false;
        std::optional<SecurityScopedBookmark::Error> error;
        // Only the path goes back; establishHomeFolder takes an empty one as failure, so the error
        // itself is dropped here.
        return SecurityScopedBookmark::ResolveBookmarkData(data, isStale, error);
    };
    env.StartAccessing = [](const QString& folder) {
        return SecurityScopedBookmark::StartAccessingSecurityScopedResource(folder);
    };
    env.StartupExtras = [] { CoreWhiteLabel::StartupExtras(); };
    return env;
}

// Logs (when there is a log line), shows the message and ends the step.
bool fail(const QString& logLine, const QString& header, const QString& detail)
{
    if (!logLine.isEmpty())
        CoreBasicUI::DebugLogTVL(logLine);
    CoreBasicUI::MsgBoxTVL(header + QStringLiteral("\n\n") + detail, false, true, false, nullptr);
    // The constant false lets a check log, show its message and leave StandardInitialize in one
    // return statement.
    return false;
}

// Side features of the start-up never stop it: their failures are logged.
void runSideFeature(const char* what, const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        // Both values go into one arg call, so a "%1" inside the exception's own text is not taken
        // for a placeholder.
        CoreBasicUI::DebugLogTVL(QStringLiteral("Start-up: %1 failed: %2").arg(QLatin1String(what), QString::fromLocal8Bit(e.what())));
    } catch (...) {
        CoreBasicUI::DebugLogTVL(QStringLiteral("Start-up: %1 failed.").arg(QLatin1String(what)));
    }
}

void removeFromHelpMenu(MenuModelItem* item)
{
    MenuModelItem* menu = HelpMenu();
    // Either pointer may be null, so callers pass what the menu accessors return without checking
    // it.
    if (menu && item)
        CoreBasicUI::RemoveMenuItemTVL(menu, item);
}

// Chooses between the bookmarked folder and the one already in xHomeStatic, so StandardInitialize
// must fill xHomeStatic first. The path, the URL and the access flag are then set from that one
// choice and stay in step.
void establishHomeFolder()
{
    Environment& env = CurrentEnvironment();
    const QByteArray bookmark = CorePreferences::GetPrefsBinaryValue(kHomeBookmarkKey);
    QString home = GlobalMethods::xHomeStatic;
    if (!bookmark.isEmpty()) {
        const QString resolved = env.ResolveBookmark(bookmark);
        // A path that is now a file, or a folder that is gone, counts as unresolved too; home then
        // keeps the value found by StandardInitialize.
        if (resolved.isEmpty() || !QFileInfo(resolved).isDir()) {
            // Forget the bookmark so that later launches do not trip over it again.
            CoreBasicUI::DebugLogTVL(QStringLiteral(
                "The stored home folder bookmark could not be resolved; it has been removed and the home folder is used."));
            CorePreferences::SetPrefsValue(kHomeBookmarkKey, QVariant());
        } else {
            home = resolved;
        }
    }
    GlobalMethods::xHomeStatic = home;
    GlobalMethods::xHomeURL = QUrl::fromLocalFile(home);
    // A refusal is only recorded in the flag; start-up goes on.
    GlobalMethods::xHomeWasAccessed = env.StartAccessing(home);
}

} // namespace

// Built on the first call and handed out by reference, so a member that a test replaces is what
// later callers get.
Environment& CurrentEnvironment()
{
    static Environment env = realEnvironment();
    return env;
}

void ResetEnvironment()
{
    // Assigns into the same object, so references taken earlier stay valid and reach the real
    // functions again.
    CurrentEnvironment() = realEnvironment();
}

bool StandardInitialize()
{
    Environment& env = CurrentEnvironment();
    // A copy, with the default options standing in when LoadEssentials has not set any.
    const StartupOptionsTVL options = xStartupOptions ? *xStartupOptions : StartupOptionsTVL{};

    // Comes before the bookmark lookup in establishHomeFolder, which reads from the preferences
    // without forcing a direct read.
    CorePreferences::Load();
    CoreBasicUI::DebugLogTVL(QStringLiteral("Debugging Enabled: ") + GlobalMethods::GetBundleName());

    // With 99999999 free bytes the start fails, with exactly 100000000 it goes on. The test stands
    // before the services below, so a full disk ends the step with none of them installed.
    if (env.FreeBytes() < kMinimumFreeBytes) {
        return fail(QStringLiteral("Failed to launch: Insufficient boot volume free disk space!"),
                    QStringLiteral("A minium of 100 MB of free hard drive space is required on the startup disk \"")
                        + env.VolumeName() + QStringLiteral("\" to use ") + ProductText::kTitle + QStringLiteral("."),
                    QStringLiteral("Please free up disk space and try again."));
    }

    CoreWhiteLabel::xWebNoticeChecker = std::make_unique<WebNotices>();
    CoreWhiteLabel::InstallUpdateServices();
    CoreBasicUI::InstallDebugLogWindow();

    // The captions carry "^0" where the program's title belongs; an entry that does not exist is
    // skipped.
    for (MenuModelItem* item : {HelpAbout(), HelpHelp()}) {
        if (item)
            item->SetText(item->Text().replace(QStringLiteral("^0"), ProductText::kTitle));
    }

    if (!options.HasOnlineHelp) {
        removeFromHelpMenu(HelpHelp());
        // The divider goes together with the help entry.
        removeFromHelpMenu(HelpDividerSection4());
    }

    const QString executable = env.ExecutableFile();
    // An unknown path and a path whose file is no longer there fail alike.
    if (executable.isEmpty() || !QFileInfo::exists(executable)) {
        const QString text = QStringLiteral("This application was unable to find the executable file from where it was launched.");
        return fail(text, text,
                    QStringLiteral("Please report this error to ") + ProductText::kCompany
                        + QStringLiteral(" along with details about the installation of this application."));
    }

    if (!env.BuildDate().isValid()) {
        const QString text = QStringLiteral("Unable to determine build date for this application.");
        return fail(text, text, QStringLiteral("Please redownload this program."));
    }

    GlobalMethods::xHomeStatic = env.HomeFolder();
    if (GlobalMethods::xHomeStatic.isEmpty()) {
        // The empty log line makes fail show the message without logging it.
        return fail(QString(),
                    ProductText::kTitle + QStringLiteral("  could not launch as the user home folder could not be found."),
                    QStringLiteral("Please check the security perferences to ensure this app has permission to access the home folder."));
    }
    establishHomeFolder();

    // Comes last, so a start that fails a check makes no update engine.
    StandardInitialize_ConfigureSU();

    return true;
}

void SideChecks()
{
    Environment& env = CurrentEnvironment();
    // Each feature has its own guard: a failing crash log check does not keep the apps menu from
    // being built.
    runSideFeature("the crash log check", [] { BugReporter::CrashLogCheck(); });
    runSideFeature("the maker's apps menu", [&env] { env.StartupExtras(); });
}

void StandardInitialize_ConfigureSU()
{
    // Without start-up options, checking counts as allowed.
    const bool allowed = xStartupOptions ? xStartupOptions->UpdateCheckingAllowed : true;
    if (allowed) {
        // Owned by the application object; one per run.
        if (!CoreBasicUI::xUpdateChecker)
            CoreBasicUI::xUpdateChecker = new LegacyUpdateEngine(qApp);
        // Leaves the Check for Updates entry in the Help menu; it goes only when checking is not
        // allowed.
        return;
    }
    removeFromHelpMenu(HelpCheckForUpdates());
}

} // namespace Startup
