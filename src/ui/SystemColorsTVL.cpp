/*
 * Turns named system colours into colours of a QPalette and derives text colours that contrast
 * enough with their background. Look-ups go through one fixed table; the overloads without a
 * palette pass on the application's current one. The contrast functions compare luminances, and a
 * colour that falls short has its lightness moved until the ratio is met. The only lasting state
 * is an event filter tied to a widget, which works such a colour out again at each palette change.
 */
#include "ui/SystemColorsTVL.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace SystemColorsTVL {

namespace {

// Being a child of the widget it watches, it is deleted along with it, so the plain pointer needs
// no check.
class PaletteFollower : public QObject {
public:
    PaletteFollower(QWidget* widget, QPalette::ColorRole role, std::function<QColor(const QPalette&)> derive)
        : QObject(widget), m_widget(widget), m_role(role), m_derive(std::move(derive))
    {
        widget->installEventFilter(this);
        Apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::PaletteChange)
            Apply();
        // The widget still has to handle the change itself, so the event is passed on.
        return false;
    }

private:
    void Apply()
    {
        QPalette palette = m_widget->palette();
        // The derived colour must settle: setting it brings the filter back here, and only an
        // equal result ends the round. A colour that matches merely by inheritance is still set,
        // as isBrushSet asks for an explicit one.
        const QColor wanted = m_derive(palette);
        // Setting the palette sends another change: only a new colour is set.
        if (palette.color(QPalette::Active, m_role) == wanted && palette.isBrushSet(QPalette::Active, m_role))
            return;
        // Without a group this sets Active, Inactive and Disabled alike, so testing Active alone
        // is enough above.
        palette.setColor(m_role, wanted);
        m_widget->setPalette(palette);
    }

    QWidget* m_widget;
    QPalette::ColorRole m_role;
    std::function<QColor(const QPalette&)> m_derive;
};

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
    // Reached only by a name that has no row in kSlots; a new row also needs the array's size
    // raised.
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
    // The remainder of a negative row is 0 or -1 in C++, so 2 is added: row -3 gives -1, then 1,
    // and counts as odd.
    return SystemColorTVL((row % 2 + 2) % 2 == 0 ? S::alternatingContentBackgroundColor0 : S::alternatingContentBackgroundColor1,
                          palette);
}

QColor AlternatingRowColorTVL(qint64 row)
{
    return AlternatingRowColorTVL(row, QGuiApplication::palette());
}

bool IsDarkModeTVL(const QPalette& palette)
{
    // Equal lightness counts as light.
    return palette.color(QPalette::Active, QPalette::Window).lightness() <
           palette.color(QPalette::Active, QPalette::WindowText).lightness();
}

bool IsDarkModeTVL()
{
    return IsDarkModeTVL(QGuiApplication::palette());
}

// The order of the colours does not matter and alpha is ignored. The 0.05 keeps the divisor above
// zero: white and black give 1.05 / 0.05 = 21.
double ContrastRatioTVL(const QColor& a, const QColor& b)
{
    auto luminance = [](const QColor& c) {
        // Undoes the sRGB gamma, as the weights below hold for linear light only.
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        const QColor rgb = c.toRgb();
        return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOnTVL(const QColor& colour, const QColor& background, double ratio)
{
    QColor best = colour.toRgb();
    if (ContrastRatioTVL(best, background) >= ratio)
        return best;
    const bool darken = background.toHsl().lightnessF() >= 0.5;
    float h = 0, s = 0, l = 0, a = 0;
    // A grey has no hue and yields -1 here, which fromHslF accepts.
    colour.toHsl().getHslF(&h, &s, &l, &a);
    // Small steps of lightness keep the colour as close to the asked one as
    // will still read; the far end (black or white) always reaches the most.
    for (int step = 1; step <= 100; ++step) {
        // Each step counts from the original lightness, so rounding does not build up. Pure red on
        // white starts near 4.0; step 4, lightness 0.46, is the first to pass 4.5.
        const float next = darken ? std::max(0.0f, l - step * 0.01f) : std::min(1.0f, l + step * 0.01f);
        best = QColor::fromHslF(h, s, next, a).toRgb();
        if (ContrastRatioTVL(best, background) >= ratio)
            break;
    }
    return best;
}

QColor PlaceholderColourTVL(const QPalette& palette)
{
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    // Half-way between text and field: clearly a hint, and still readable.
    const QColor hint = QColor::fromRgbF((text.redF() + base.redF()) / 2, (text.greenF() + base.greenF()) / 2,
                                         (text.blueF() + base.blueF()) / 2);
    // Black on white gives a middle grey of about 4.0, which is then darkened to lightness 0.46.
    return ReadableOnTVL(hint, base);
}

// A null widget or an empty function does nothing. Use one follower per role of a widget: two that
// want different colours would keep answering each other's change.
void FollowPaletteTVL(QWidget* widget, QPalette::ColorRole role, std::function<QColor(const QPalette&)> derive)
{
    if (widget && derive)
        new PaletteFollower(widget, role, std::move(derive));
}

void ReadableTextColourTVL(QWidget* widget, const QColor& colour)
{
    // The asked colour is captured, so each change adjusts it afresh instead of the last adjusted
    // one.
    FollowPaletteTVL(widget, QPalette::WindowText, [colour](const QPalette& palette) {
        return ReadableOnTVL(colour, palette.color(QPalette::Window));
    });
}

} // namespace SystemColorsTVL
