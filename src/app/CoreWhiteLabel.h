#pragma once

#include "platform/DesktopApplications.h"
#include "ui/MenuModel.h"

#include <QString>

// The product hooks of the shared framework that serve the Help menu: enabling
// its items, the release notes, and the submenu of the maker's other apps.
namespace CoreWhiteLabel {

// Enables Check for Updates, About, Help, Version History and Contact Support
// (each only when the bar still holds it); never disables anything.
void EnableMenus_AppHelp();

// Shows "versionhistory.html" in the release-notes window, bringing an open one
// forward instead of opening a second.
void ShowReleaseNotes();

// The start-up hook of the Help extras: builds the maker's-apps submenu.
void StartupExtras();

// Fills "HelpTavrel" with one item per other installed app of the maker (by
// display name), or hides it and its divider when there is none.
void CreateBusinessMenu();

// An item of the maker's-apps submenu: it has no name (no handler attached by
// name reaches it) and starts its application itself.
class BusinessGenericAppMenuItemTVL : public MenuModelItem {
    Q_OBJECT
public:
    explicit BusinessGenericAppMenuItemTVL(const DesktopApplications::Entry& app);

    // The desktop entry id of the item's application.
    QString BundleUID;

    // Starts the application; returns false (the choice is not marked handled).
    bool Event_MenuItemSelected() override;
    bool HasOwnHandler() const override { return true; }
    // Enables the item at every menu update.
    void Event_MenuBarSelected() override;

private:
    DesktopApplications::Entry app;
};

// The prefix of the maker's application ids (12 characters).
inline const QString kMakerIdPrefix = QStringLiteral("com.tavrelsw");

} // namespace CoreWhiteLabel
