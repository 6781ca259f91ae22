#pragma once

#include <QString>

#include <vector>

// The rows of the program's one menu bar, in build order. A row's parent is the
// name of its menu or submenu (empty for a menu of the bar). Shortcuts are in
// QKeySequence's portable text form; captions use "&" for the access key and
// "&&" for a literal ampersand; a separator's caption is "-".
struct MenuItemRow {
    enum class Kind { Menu, Submenu, Command, Separator };

    QString Name;
    QString Text;
    QString Shortcut;
    QString Parent;
    Kind kind = Kind::Command;
    bool AutoEnabled = false;
};

const std::vector<MenuItemRow>& MenuBarTable();
