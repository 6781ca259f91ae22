/*
 * Fills an item record from constructor arguments; the longer constructor delegates to the shorter
 * one and then adds the selected picture.
 */
#include "controls/CrossToolbarItemTVL.h"

// A record built here starts with IconIsTemplate true, unlike a default-constructed one.
// Highlighted stays false, so ShownIconTVL answers Icon at first.
CrossToolbarItemTVL::CrossToolbarItemTVL(const QString& identifier, const QString& caption, const QVariant& tag,
                                         const std::optional<PictureTVL>& icon, int style, bool enabled,
                                         bool pressed)
    : Identifier(identifier)
    , Tag(tag)
    , Caption(caption)
    , Enabled(enabled)
    , Style(style)
    , Icon(icon)
    , Pressed(pressed)
    , IconIsTemplate(true)
{
}

CrossToolbarItemTVL::CrossToolbarItemTVL(const QString& identifier, const QString& caption, const QVariant& tag,
                                         const std::optional<PictureTVL>& icon,
                                         const std::optional<PictureTVL>& selectedIcon, int style, bool enabled,
                                         bool pressed)
    : CrossToolbarItemTVL(identifier, caption, tag, icon, style, enabled, pressed)
{
    // Assigned in the body because a delegating constructor cannot also initialise members.
    SelectedIcon = selectedIcon;
}
