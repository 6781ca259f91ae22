#pragma once

class QWindow;

// What the window manager reads of a window that shows already. Qt writes a
// window's WM_TRANSIENT_FOR only when the window is shown, so a window whose
// owner changes while it shows keeps naming the old one until it is shown
// again.
namespace WindowManagerHints {

// Makes the window manager see `window` as transient for `owner` (for none
// when `owner` is null) at once. Qt's own transient parent is set too. On a
// platform without such hints (offscreen, Wayland) only Qt's is set.
void SetTransientFor(QWindow* window, QWindow* owner);

} // namespace WindowManagerHints
