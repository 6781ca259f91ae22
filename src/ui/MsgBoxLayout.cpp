#include "ui/MsgBoxLayout.h"

#include <algorithm>

namespace MsgBoxLayout {

Result Compute(const Input& in)
{
    Result r;
    r.headerVisible = in.hasHeader;
    if (in.hasHeader) {
        r.headerHeight = std::max(in.headerBestHeight, 1);
        r.descriptionTop = kHeaderTop + r.headerHeight + 8;
    } else {
        r.headerHeight = 0;
        r.descriptionTop = kHeaderTop; // the description moves up into the header's place
    }
    r.descriptionHeight = std::max(in.descriptionBestHeight, 0);
    r.buttonTop = std::max(r.descriptionTop + r.descriptionHeight + 12, kIconTop + kIconHeight + 12);
    const int wanted = r.buttonTop + kButtonHeight + 20;
    r.windowHeight = wanted;
    if (!in.availableArea)
        return r;
    const int usableBottom = in.availableArea->top() + in.availableArea->height();
    if (in.windowTop + wanted <= usableBottom - 20)
        return r;

    // Too tall for the display: the description gets what is left, but never
    // less than one line, so the box never collapses.
    const int cap = usableBottom - in.windowTop - r.descriptionTop - kButtonHeight - 40;
    r.descriptionHeight = std::max(std::min(r.descriptionHeight, cap), kMinDescriptionHeight);
    r.buttonTop = r.descriptionTop + r.descriptionHeight + 12;
    r.windowHeight = r.buttonTop + kButtonHeight + 20;

    // A header taller than the display (a long text without a blank line is
    // all header) is cut short too, down to one line, and scrolls likewise.
    const int excess = in.windowTop + r.windowHeight - (usableBottom - 8);
    const int shorterHeader = std::max(r.headerHeight - excess, std::min(r.headerHeight, kMinHeaderHeight));
    if (in.hasHeader && shorterHeader < r.headerHeight) {
        r.headerHeight = shorterHeader;
        r.descriptionTop = kHeaderTop + r.headerHeight + 8;
        r.buttonTop = r.descriptionTop + r.descriptionHeight + 12;
        r.windowHeight = r.buttonTop + kButtonHeight + 20;
    }
    return r;
}

} // namespace MsgBoxLayout
