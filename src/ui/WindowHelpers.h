#pragma once

class MenuModelItem;
class QScreen;
class QWidget;

// Window helpers and the Window menu's list of windows, which every window
// keeps up to date as it opens, closes and comes to the front.
namespace CoreBasicUI {

// The display whose full bounds hold the window's top-left corner, or nullptr.
QScreen* ScreenTVL(const QWidget* window);
// Whether the control and every control above it (up to its window or its
// embedded panel) are switched on.
bool ParentsEnabledTVL(const QWidget* control);

// Rebuilds the Window menu's list of windows: one item per visible document
// window that wants to be listed, front-most first, disabled until the next
// WindowMenuEnable.
void WindowMenuCreate();
// The menu update: enables Help > Debug Log, Preferences and Bring All to
// Front, refreshes the window items' texts and checks the front window's item.
void WindowMenuEnable();
// Rebuilds the Window menu whenever a window opens, closes or changes places
// in front (from the menu model's WindowListChanged). The first
// WindowMenuEnable calls it when nobody has.
void InstallWindowMenuTVL();
// Removes every direct child of the menu that is `item` itself.
void RemoveMenuItemTVL(MenuModelItem* menu, MenuModelItem* item);
// Brings the application in front of all others, the window the player was
// using first.
void ActivateApplication();

} // namespace CoreBasicUI
