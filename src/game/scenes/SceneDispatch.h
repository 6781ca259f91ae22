#pragma once

#include <QPoint>
#include <QString>

class wndMain;

// Entry points from the game window into the scene rules.
namespace SceneDispatch {

// A click on the scene picture, in 1x scene coordinates.
void MouseDown(wndMain& w, QPoint pos);

// A click on inventory slot `slot` (0-based) of the toolbar.
void ItemMouseDown(wndMain& w, int slot);

// A key typed in the game window; returns true when the key was handled.
bool KeyDown(wndMain& w, const QString& key);

// The fight timer ran out.
void FightTimerFired(wndMain& w);

} // namespace SceneDispatch
