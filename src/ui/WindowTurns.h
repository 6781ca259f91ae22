#pragma once

#include <functional>

class QWidget;

// The windows the program opens of its own accord (the maker's update window,
// announcement and rating prompt) take turns: one opens, and the next only
// when that one has closed, so a person is never met by a stack of them.
// Once the program has begun to quit (WindowTVL::ApplicationQuitting) none
// opens any more: closing the window whose turn it is, as Quit & Install
// does, would otherwise open the next one on the way out.
namespace WindowTurns {

// Shows `window` with `show` now when no window of the turn is open, else once
// every window queued before it has closed. A window that goes away while it
// waits is passed over.
void ShowInTurnTVL(QWidget* window, std::function<void()> show);

// Shows `window` with `show` at once, out of turn, taking it out of the queue
// if it waits there: for a window the person asked for (unless the program is
// quitting).
void ShowNowTVL(QWidget* window, std::function<void()> show);

// How many windows wait for their turn (for tests).
int WaitingTVL();

} // namespace WindowTurns
