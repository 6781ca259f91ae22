#pragma once

#include <QPoint>
#include <QString>

#include <functional>

class wndMain;

// Entry points from the game window into the scene rules.
namespace SceneDispatch {

// Test seam: receives one line per effect the rules have on the window and
// the audio engine, in the order they happen: "mask <id>", "redraw game
// <scene>", "redraw toolbar <score>", "redraw health <health>", "say <speaker>
// <voice file>", "sound <n>", "narrate <file>", "music <file> <name>", "music
// stop", "timer start <ms>", "timer off", ... Empty = no trace.
void SetTraceForTests(std::function<void(const QString& line)> trace);

// A click on the scene picture, in 1x scene coordinates.
void MouseDown(wndMain& w, QPoint pos);

// A click on inventory slot `slot` (0-based) of the toolbar; true after the
// uses that end a fight or change the scene for good (the handler's answer).
bool ItemMouseDown(wndMain& w, int slot);

// A key typed in the game window; returns true when the key was handled.
bool KeyDown(wndMain& w, const QString& key);

// The fight timer ran out.
void FightTimerFired(wndMain& w);

} // namespace SceneDispatch
