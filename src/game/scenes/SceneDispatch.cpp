/*
 * Accepts the window's events without acting on them and reports keys as unhandled.
 */
#include "game/scenes/SceneDispatch.h"

namespace SceneDispatch {

void MouseDown(wndMain&, QPoint) {}
void ItemMouseDown(wndMain&, int) {}
bool KeyDown(wndMain&, const QString&) { return false; }
void FightTimerFired(wndMain&) {}

} // namespace SceneDispatch
