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

// Moves the keyboard to `window`, one of ours that shows, at once, while a
// window of ours holds it. Qt's own request is stamped with the last time the
// program heard from the X server, which on a busy machine is older than the
// window manager's last change of focus (giving the keyboard to the box now
// closing): the server then ignores it, and the window manager hands the
// keyboard to a window of its own choosing once the box goes. Stamped with
// the server's current time, the request always holds. Nothing is asked while
// another program has the keyboard, nor on a platform without X11.
void GiveKeyboardTo(QWindow* window);

} // namespace WindowManagerHints
