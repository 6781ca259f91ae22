#pragma once

class QWidget;

// The window the player is using, what every modal box or dialog owes it, and
// what every window owes one of ours that stays above all others.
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
// - every window of ours opened while one of ours that stays above all others
//   shows (the floating crash window) stays above too, so that none opens
//   under it, holding the keyboard (a modal one blocking every window) where
//   the player cannot see it; once no such window shows, they stay above no
//   more.
namespace CoreBasicUI {

// The window the player is using, else the active window, else the oldest of
// our windows that shows; never `except`, and never a hidden or minimised one.
QWidget* WindowInUseTVL(const QWidget* except = nullptr);

// Starts keeping the record for this application (once; the first call of
// WindowInUseTVL or the first window does it).
void WatchWindowsInUseTVL();

} // namespace CoreBasicUI
