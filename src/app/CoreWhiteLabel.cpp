#include "app/CoreWhiteLabel.h"

#include "app/App.h"
#include "app/MenuAccessors.h"
#include "base/DebugLog.h"
#include "base/ProductText.h"
#include "core/CoreBasicUI.h"
#include "files/FolderItemExtension.h"
#include "platform/DesktopApplications.h"
#include "update/wndVersionHistory.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QUrl>

#include <algorithm>

namespace CoreWhiteLabel {

namespace {

QIcon appIcon(const QString& icon)
{
    if (icon.isEmpty())
        return {};
    // An entry's icon is a theme name or an absolute path to an image; loading
    // reads the file at once, so a FIFO or device named there is not opened.
    const QFileInfo info(icon);
    if (info.isAbsolute())
        return info.isFile() ? QIcon(icon) : QIcon();
    if (icon.contains(QLatin1Char('/')))
        return {};
    return QIcon::fromTheme(icon);
}

} // namespace

void EnableMenus_AppHelp()
{
    for (MenuModelItem* item : {HelpCheckForUpdates(), HelpAbout(), HelpHelp(), HelpReleaseNotes(), HelpReportaBug()}) {
        if (item)
            item->SetEnabled(true);
    }
}

void ShowReleaseNotes()
{
    const QString file = FolderItemExtension::GetLocalSupportFileTVL(false, {QStringLiteral("versionhistory.html")});
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        CoreBasicUI::MsgBoxTVL(QStringLiteral("Failed to locate the version history for this product.\n\n"
                                              "Please redownload and install this application. If the problem "
                                              "persists, please contact ")
                                   + ProductText::kCompany,
                               false, true, false, nullptr);
        return;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* open = qobject_cast<wndVersionHistory*>(w); open && !open->ClosedForSureTVL) {
            open->Show(nullptr);
            return;
        }
    }
    auto* window = new wndVersionHistory();
    window->htmlMessage()->LoadURL(QUrl::fromLocalFile(file).toString());
    window->Show(QString(), false);
}

BusinessGenericAppMenuItemTVL::BusinessGenericAppMenuItemTVL(const DesktopApplications::Entry& entry)
    : MenuModelItem(QString(), QString(entry.Name).replace(QLatin1Char('&'), QLatin1String("&&")))
    , BundleUID(entry.Id)
    , app(entry)
{
    SetIcon(appIcon(entry.Icon));
    SetAutoEnabled(false);
}

void BusinessGenericAppMenuItemTVL::Event_MenuBarSelected()
{
    SetEnabled(true);
}

bool BusinessGenericAppMenuItemTVL::Event_MenuItemSelected()
{
    // A launcher that cannot start (gio missing, entry removed since start-up)
    // is logged; the game goes on.
    if (!DesktopApplications::Launch(app))
        CoreBasicUI::DebugLogTVL(QStringLiteral("Could not start ") + app.Name + QStringLiteral(" (")
                                 + app.FilePath + QStringLiteral(")."));
    return false;
}

void StartupExtras()
{
    CreateBusinessMenu();
}


void CreateBusinessMenu()
{
    const QString running = QFileInfo(App::ExecutableFile()).canonicalFilePath();

    // Only the maker's entries are read (each id once), not every application on the desktop.
    QList<DesktopApplications::Entry> found;
    for (const DesktopApplications::Entry& entry :
         DesktopApplications::List(DesktopApplications::ApplicationDirs(), kMakerIdPrefix)) {
        if (entry.ExecutablePath.isEmpty())
            continue;
        // The running copy itself is not listed; another copy of the game is.
        if (!running.isEmpty() && entry.ExecutablePath == running)
            continue;
        found << entry;
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return QString::localeAwareCompare(a.Name, b.Name) < 0;
    });

    MenuModelItem* submenu = HelpTavrel();
    if (found.isEmpty() || !submenu) {
        if (submenu)
            submenu->SetVisible(false);
        if (MenuModelItem* divider = HelpTavrelDivider())
            divider->SetVisible(false);
        return;
    }
    for (const DesktopApplications::Entry& entry : found)
        submenu->AddChild(std::make_unique<BusinessGenericAppMenuItemTVL>(entry));
}

} // namespace CoreWhiteLabel
