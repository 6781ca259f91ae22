/*
 * Walks the menu table once in row order, remembering the names and kinds already met, then
 * compares the number of rows of each kind with fixed totals.
 */
#include "app/MenuBarTable.h"

#include <QSet>

#include <gtest/gtest.h>

// The bar's names are the program's menu vocabulary: they must be unique (also
// without regard to case) and every item must come after its parent.
TEST(MenuBarTable, NamesAreUniqueAndParentsComeFirst)
{
    QSet<QString> seen;
    // Keyed by the exact name, unlike the lowercased set above, so a parent reference must match
    // in case too.
    QHash<QString, MenuItemRow::Kind> kinds;
    int menus = 0, submenus = 0, commands = 0, separators = 0;
    for (const MenuItemRow& item : MenuBarTable()) {
        EXPECT_FALSE(seen.contains(item.Name.toLower())) << qPrintable(item.Name);
        seen.insert(item.Name.toLower());
        if (item.kind == MenuItemRow::Kind::Menu) {
            EXPECT_TRUE(item.Parent.isEmpty()) << qPrintable(item.Name);
        } else {
            // Stops the test here, since looking up an unknown parent below would yield a default
            // kind.
            ASSERT_TRUE(kinds.contains(item.Parent)) << qPrintable(item.Name) << " before its parent";
            const MenuItemRow::Kind parentKind = kinds.value(item.Parent);
            EXPECT_TRUE(parentKind == MenuItemRow::Kind::Menu || parentKind == MenuItemRow::Kind::Submenu)
                << qPrintable(item.Name);
        }
        if (item.kind == MenuItemRow::Kind::Separator) {
            EXPECT_EQ(item.Text, "-");
            EXPECT_TRUE(item.Shortcut.isEmpty());
        }
        // Recorded only after the parent check, so an item naming itself as parent fails.
        kinds.insert(item.Name, item.kind);
        switch (item.kind) {
        case MenuItemRow::Kind::Menu: ++menus; break;
        case MenuItemRow::Kind::Submenu: ++submenus; break;
        case MenuItemRow::Kind::Command: ++commands; break;
        case MenuItemRow::Kind::Separator: ++separators; break;
        }
    }
    // Adding or removing a row means changing its total here.
    EXPECT_EQ(menus, 6);
    EXPECT_EQ(submenus, 5);
    EXPECT_EQ(commands, 45);
    EXPECT_EQ(separators, 16);
}
