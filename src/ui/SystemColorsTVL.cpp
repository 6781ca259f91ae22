#include "ui/SystemColorsTVL.h"

#include <QGuiApplication>

#include <array>
#include <utility>

namespace SystemColorsTVL {

namespace {

using S = SystemColor;

// One row per system colour: the one place that says which palette slot
// stands for it. The unfocused selection colours come from the Inactive group,
// the disabled text from the Disabled group.
constexpr std::array<std::pair<S, PaletteSlot>, 16> kSlots{{
    {S::textColor, {QPalette::Active, QPalette::Text}},
    {S::frameworkTextColor, {QPalette::Active, QPalette::WindowText}},
    {S::frameworkDisabledTextColor, {QPalette::Disabled, QPalette::WindowText}},
    {S::disabledControlTextColor, {QPalette::Disabled, QPalette::Text}},
    {S::unemphasizedSelectedTextColor, {QPalette::Inactive, QPalette::HighlightedText}},
    {S::controlShadowColor, {QPalette::Active, QPalette::Dark}},
    {S::quaternaryLabelColor, {QPalette::Active, QPalette::Mid}},
    {S::gridColor, {QPalette::Active, QPalette::Mid}},
    {S::controlBackgroundColor, {QPalette::Active, QPalette::Base}},
    {S::tableBackgroundColor, {QPalette::Active, QPalette::Base}},
    {S::alternatingContentBackgroundColor0, {QPalette::Active, QPalette::Base}},
    {S::alternatingContentBackgroundColor1, {QPalette::Active, QPalette::AlternateBase}},
    {S::selectedContentBackgroundColor, {QPalette::Active, QPalette::Highlight}},
    {S::unemphasizedSelectedContentBackgroundColor, {QPalette::Inactive, QPalette::Highlight}},
    {S::alternateSelectedControlColor, {QPalette::Active, QPalette::Highlight}},
    {S::secondarySelectedControlColor, {QPalette::Inactive, QPalette::Highlight}},
}};

QColor Opaque(QColor c)
{
    c.setAlpha(255);
    return c;
}

} // namespace

PaletteSlot SlotOf(SystemColor name)
{
    for (const auto& [n, slot] : kSlots) {
        if (n == name)
            return slot;
    }
    return {QPalette::Active, QPalette::Text};
}

QColor SystemColorTVL(SystemColor name, const QPalette& palette)
{
    const PaletteSlot slot = SlotOf(name);
    return Opaque(palette.color(slot.group, slot.role));
}

QColor SystemColorTVL(SystemColor name)
{
    return SystemColorTVL(name, QGuiApplication::palette());
}

QColor AlternatingRowColorTVL(qint64 row, const QPalette& palette)
{
    return SystemColorTVL((row % 2 + 2) % 2 == 0 ? S::alternatingContentBackgroundColor0 : S::alternatingContentBackgroundColor1,
                          palette);
}

QColor AlternatingRowColorTVL(qint64 row)
{
    return AlternatingRowColorTVL(row, QGuiApplication::palette());
}

bool IsDarkModeTVL(const QPalette& palette)
{
    return palette.color(QPalette::Active, QPalette::Window).lightness() <
           palette.color(QPalette::Active, QPalette::WindowText).lightness();
}

bool IsDarkModeTVL()
{
    return IsDarkModeTVL(QGuiApplication::palette());
}

} // namespace SystemColorsTVL
