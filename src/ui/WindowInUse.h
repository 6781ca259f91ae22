#pragma once

class QWidget;

// The window the player is using, and what every modal box or dialog owes it.
//
// A box opened without a parent (a message box, a save error) belongs to the
// window the player was using, not to whatever Qt thinks is active: right
// after a dialog closes Qt's active window is the closed dialog or none, and a
// window manager hands the focus to a window of its own choosing (one that
// skips utility windows such as the floating crash window hands it to the game
// window). So the program keeps the record itself:
// - the window in use is the one last activated, until a modal window closes:
//   then it is the window that modal window was opened over (its parent or
//   the window it was placed over, else the window in use when it opened),
//   which gets the focus back;
// - a modal window opened while one of ours that stays above all others shows
//   stays above too, so that it never opens, blocking every window, where the
//   player cannot see it.
namespace CoreBasicUI {

// The window the player is using, else the active window, else the oldest of
// our windows that shows; never `except`, and never a hidden or minimised one.
QWidget* WindowInUseTVL(const QWidget* except = nullptr);

// Starts keeping the record for this application (once; the first call of
// WindowInUseTVL or the first window does it).
void WatchWindowsInUseTVL();

} // namespace CoreBasicUI
