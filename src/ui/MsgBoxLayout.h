#pragma once

#include <QRect>

#include <optional>

// Where the parts of a message box go once its texts are known: the header
// (bold) on top, the description 8 points under it, the OK button 12 points
// under the description or the icon, whichever ends lower, and 20 points of
// margin under the button. A box that would reach below the usable area of
// its display gets a shorter description, then a shorter header, which scroll.
namespace MsgBoxLayout {

constexpr int kIconTop = 15;
constexpr int kIconHeight = 64;
constexpr int kHeaderTop = 15;
constexpr int kButtonHeight = 20;
// One line of the description and of the header: the least they may shrink to.
constexpr int kMinDescriptionHeight = 14;
constexpr int kMinHeaderHeight = 17;

struct Input {
    bool hasHeader = true;
    int headerBestHeight = 17;
    int descriptionBestHeight = 14;
    // The window's top in desktop coordinates.
    int windowTop = 0;
    // The usable area of the display that holds the window's top-left corner;
    // none when no display holds it.
    std::optional<QRect> availableArea;
};

struct Result {
    bool headerVisible = true;
    int headerHeight = 17;
    int descriptionTop = 40;
    int descriptionHeight = 14;
    int buttonTop = 66;
    int windowHeight = 106;
};

Result Compute(const Input& in);

} // namespace MsgBoxLayout
