#pragma once

class QWidget;

// Which of our windows the player's keys go into, and what a held key may do
// in a window it did not go down in.
//
// - A key acts by its auto-repeat only in the window where it went down.
//   Return held on a button that opens a window (Save Report…, Save As…, a
//   box) presses that button once: its repeats press nothing in the window
//   that opened, nor in the window under it once that one has gone again, so
//   no file is written, replaced or sent by a key the player did not press
//   there. They are dropped until the key is let go; its next press acts
//   wherever it is made. A key held in the window it went down in repeats as
//   usual (Backspace held in a field, a shortcut such as Ctrl+PageDown), and
//   so does one held in a menu.
// - The program remembers which window last had the player's keys, so that a
//   window it opens by itself can leave the keyboard where the player types.
namespace CoreBasicUI {

// How long after the last key a window of ours still counts as the one the
// player is typing into.
constexpr int kTypingPauseMs = 5000;

// Starts watching the keys for this application (once; the first window
// does it).
void WatchKeysTVL();

// The window of ours, other than `except`, that shows and had a key pressed
// in it within the last `withinMs`, or nullptr.
QWidget* WindowTypedInTVL(const QWidget* except, int withinMs = kTypingPauseMs);

} // namespace CoreBasicUI
