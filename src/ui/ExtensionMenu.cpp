/*
 * Builds menu model items and hands them to their parent. Both ways of setting an icon go through
 * one conversion, which gives an empty icon when the 2x half is missing.
 */
#include "ui/ExtensionMenu.h"

#include "ui/ExtensionGraphics.h"
#include "ui/MenuModel.h"

#include <QIcon>
#include <QPixmap>

namespace ExtensionMenu {

namespace {

// A copy of the 2x half at 144 dots per inch, so the menu shows it at half its
// pixel size.
QIcon MenuIcon(const PictureTVL& icon)
{
    if (icon.Pic2x.isNull())
        return {};
    QImage copy = ExtensionGraphics::CloneTVL(icon.Pic2x);
    copy.setDotsPerMeterX(5669);
    copy.setDotsPerMeterY(5669);
    QPixmap pixmap = QPixmap::fromImage(copy);
    // The ratio is what halves the shown size: a picture 32 pixels wide takes up 16 points.
    pixmap.setDevicePixelRatio(2.0);
    return QIcon(pixmap);
}

} // namespace

void AddSeparatorTVL(MenuModelItem* parent)
{
    if (parent)
        parent->AddSeparator();
}

MenuModelItem* AppendTVL(MenuModelItem* parent, const QString& text, const QVariant& tag, bool enabled,
                         const PictureTVL& icon, bool checked, const QString& name, bool autoEnabled, int index)
{
    if (!parent)
        return nullptr;
    auto item = std::make_unique<MenuModelItem>(name, text);
    if (!icon.Pic2x.isNull())
        item->SetIcon(MenuIcon(icon));
    item->SetTag(tag);
    item->SetEnabled(enabled);
    item->SetChecked(checked);
    item->SetAutoEnabled(autoEnabled);
    if (index != -1)
        item->SetIndex(index);
    // Ownership moves into the parent here, so the caller gets a plain pointer that it must not
    // delete.
    return parent->AddChild(std::move(item));
}

void IconTVL(MenuModelItem* item, const PictureTVL& icon)
{
    if (item)
        item->SetIcon(MenuIcon(icon));
}

} // namespace ExtensionMenu
