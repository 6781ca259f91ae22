#pragma once

#include <functional>

class QWidget;

// The windows the program opens of its own accord (the maker's update window,
// announcement and rating prompt) take turns: one opens, and the next only
// when that one has closed, so a person is never met by a stack of them.
// One whose turn comes while the player is typing into another window of ours
// (CoreBasicUI::WindowTypedInTVL) shows without taking the keyboard.
// Once the program has begun to quit (WindowTVL::ApplicationQuitting) none
// opens any more: closing the window whose turn it is, as Quit & Install
// does, would otherwise open the next one on the way out. The program's own
// windows among them (those that delete themselves on close) are deleted
// instead, with what they hold: an announcement writes its page to the
// temporary folder before it waits, and only its viewer's end removes it.
namespace WindowTurns {

// Shows `window` with `show` now when no window of the turn is open, else once
// every window queued before it has closed. A window that goes away while it
// waits is passed over.
void ShowInTurnTVL(QWidget* window, std::function<void()> show);

// Shows `window` with `show` at once, out of turn, taking it out of the queue
// if it waits there: for a window the person asked for (unless the program is
// quitting).
void ShowNowTVL(QWidget* window, std::function<void()> show);

// The program begins to quit: the windows still waiting will never show.
// Those that delete themselves on close are deleted now, unshown and unclosed
// (closing one would count an announcement as seen); others are left to
// their owners. A window given to either call above from now on goes the
// same way, once its caller is done with it.
void DiscardWaitingTVL();

// How many windows wait for their turn (for tests).
int WaitingTVL();

} // namespace WindowTurns
