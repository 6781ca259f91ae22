#pragma once

#include <QColor>
#include <QPalette>

#include <functional>

class QWidget;

// The desktop's named system colours and its light or dark appearance, read
// from a palette. Qt 6.4 has no appearance query of its own, so the palette
// decides: a window background darker than its text is the dark appearance.
// Every call reads the palette afresh, so a change of appearance shows at the
// next paint without any stored state.
namespace SystemColorsTVL {

// The system colours that controls paint with, by the names the framework's
// drawing code uses for them.
enum class SystemColor {
    textColor,                                  // text in lists and fields
    frameworkTextColor,                         // the framework's own text colour
    frameworkDisabledTextColor,                 // ... and its disabled form
    disabledControlTextColor,
    unemphasizedSelectedTextColor,              // selected text in an unfocused list
    controlShadowColor,
    quaternaryLabelColor,                       // the faintest label colour
    gridColor,
    controlBackgroundColor,
    tableBackgroundColor,                       // a fresh table's background
    alternatingContentBackgroundColor0,         // even rows
    alternatingContentBackgroundColor1,         // odd rows
    selectedContentBackgroundColor,
    unemphasizedSelectedContentBackgroundColor, // selection of an unfocused list
    alternateSelectedControlColor,
    secondarySelectedControlColor,
};

// The palette slot that stands for each system colour.
struct PaletteSlot {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};
PaletteSlot SlotOf(SystemColor name);

// The colour as an opaque RGB value from the palette (the application's
// palette by default).
QColor SystemColorTVL(SystemColor name);
QColor SystemColorTVL(SystemColor name, const QPalette& palette);

// The `alternatingContentBackgroundColors` entry of the row: the first for
// even rows, the second for odd rows.
QColor AlternatingRowColorTVL(qint64 row);
QColor AlternatingRowColorTVL(qint64 row, const QPalette& palette);

// True when the palette's window background is darker than its window text.
bool IsDarkModeTVL();
bool IsDarkModeTVL(const QPalette& palette);

// The contrast ratio of two colours by their relative luminance (1 to 21);
// 4.5 is the least that small text needs to be read comfortably.
double ContrastRatioTVL(const QColor& a, const QColor& b);
inline constexpr double kReadableContrast = 4.5;

// `colour` with its hue kept, made darker on a light background or lighter on
// a dark one until it reaches `ratio` against `background` (as near as the
// hue allows). A colour that already reaches it is returned as it is.
QColor ReadableOnTVL(const QColor& colour, const QColor& background, double ratio = kReadableContrast);

// The colour of hints in empty text fields, derived from the palette's text
// colour so that it reads on the palette's own field background.
QColor PlaceholderColourTVL(const QPalette& palette);

// Sets `role` of the widget's palette to `derive` of its palette now and again
// whenever the palette changes (a switch between light and dark), so a colour
// chosen for one appearance never stays on the other.
void FollowPaletteTVL(QWidget* widget, QPalette::ColorRole role, std::function<QColor(const QPalette&)> derive);

// The widget's text in `colour`, made readable on its window background and
// kept so through a switch between light and dark (a warning line in red).
void ReadableTextColourTVL(QWidget* widget, const QColor& colour);

} // namespace SystemColorsTVL
