#pragma once

#include "ui/PictureTVL.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class FWToolbarButtonTVL;
class QAction;

// One toolbar item as its window describes it: a button, a separator or a space.
// Plain data; the owner's list and the toolbar control share the same records.
class CrossToolbarItemTVL
{
public:
    // The toolbar button styles the records and both back ends use.
    enum Styles {
        StylePushButton = 0,
        StyleSeparator = 1,
        StyleToggleButton = 2,
        StyleDropDownMenu = 3,
        StyleSpace = 5,
        StyleFlexibleSpace = 6,
    };

    CrossToolbarItemTVL() = default;
    CrossToolbarItemTVL(const QString& identifier, const QString& caption, const QVariant& tag,
                        const std::optional<PictureTVL>& icon, int style, bool enabled, bool pressed);
    CrossToolbarItemTVL(const QString& identifier, const QString& caption, const QVariant& tag,
                        const std::optional<PictureTVL>& icon, const std::optional<PictureTVL>& selectedIcon,
                        int style, bool enabled, bool pressed);
    virtual ~CrossToolbarItemTVL() = default;

    // Compared ignoring case; separators and spaces may share an empty one.
    QString Identifier;
    QVariant Tag;
    QString Caption;
    bool Enabled = false;
    int Style = StylePushButton;
    std::optional<PictureTVL> Icon;
    // Initial state of a toggle in the framework back end only.
    bool Pressed = false;
    std::optional<PictureTVL> SelectedIcon;
    // Shows SelectedIcon in place of Icon.
    bool Highlighted = false;
    // The icon shown now: SelectedIcon while highlighted and there is one, else
    // Icon; nullptr for none.
    const PictureTVL* ShownIconTVL() const
    {
        if (Highlighted && SelectedIcon)
            return &*SelectedIcon;
        return Icon ? &*Icon : nullptr;
    }
    // A template image is drawn in the toolbar's own colour.
    bool IconIsTemplate = false;
};

using CrossToolbarItemPtr = std::shared_ptr<CrossToolbarItemTVL>;

// How a toolbar back end reports a click or a menu choice to the toolbar control
// without knowing its class.
class ButtonInterfaceTVL
{
public:
    virtual ~ButtonInterfaceTVL() = default;
    virtual void ButtonPressed(const QString& name) = 0;
    virtual void MenuItemSelected(const FWToolbarButtonTVL& toolbarItem, QAction* menuItem) = 0;
};
