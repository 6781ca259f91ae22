#pragma once

#include "ui/PictureTVL.h"

#include <QString>
#include <QVariant>

class MenuModelItem;

// Building menus of the menu model item by item.
namespace ExtensionMenu {

// Appends a separator: text "-", disabled, not enabled automatically.
void AddSeparatorTVL(MenuModelItem* parent);

// Appends a new item after the parent's last child and returns it. An icon uses
// the pair's 2x half shown at half its pixel size; an index of -1 keeps the item's
// own index.
MenuModelItem* AppendTVL(MenuModelItem* parent, const QString& text, const QVariant& tag, bool enabled,
                         const PictureTVL& icon = PictureTVL(), bool checked = false,
                         const QString& name = QString(), bool autoEnabled = true, int index = -1);

// Sets the item's icon from the pair's 2x half; an empty pair removes the icon.
void IconTVL(MenuModelItem* item, const PictureTVL& icon);

} // namespace ExtensionMenu
