#pragma once

#include <functional>

class QWidget;

// Runs `action` once, from the event loop, right after `window` has painted for
// the first time, so that work its first picture does not need does not delay
// it. A window that has not painted after `fallbackMs` (hidden, minimised) or
// that goes away first gets the action then.
void AfterFirstFrameTVL(QWidget* window, std::function<void()> action, int fallbackMs = 2000);
