#pragma once

#include "game/scenes/SceneRules.h"

#include <QPoint>
#include <QString>

#include <vector>

// The one engine that runs every scene rule on the game window's state.
//
// How the rules are laid out:
//   - Each region of the world is one file in this folder (IslandScenes.cpp,
//     BaseScenes.cpp, ...) defining `Scenes::Region Make<Name>Region()`, which
//     returns the region's tables (SceneRules.h): one SceneBlock per scene
//     (its mask, then rows of colour, condition and effects in order), the
//     ItemRules of inventory slots, and optional turn/key hooks.
//   - Scenes that are numbered step procedures are small named functions in
//     the region's file, reached from a row with Call({"Name", &Function});
//     they run the same effects through Run() below.
//
// How to add a region:
//   1. Write src/game/scenes/<Name>Scenes.cpp (or a name that says better
//      what it holds, as GunItem.cpp) with
//        namespace Scenes { Region Make<Name>Region() { return {"<Name>", {...}}; } }
//   2. Add the line `ZV_REGION(<Name>)` to Regions.def. Regions are searched
//      in that order; a scene id must belong to one region only (a test
//      checks it), and so must an inventory slot's rules.
//   3. Voice files used by a rule must be lines of the voice script, masks and
//      colours must be in the scene-layout data: the completeness test in
//      tests/game/scenes/ walks every region's tables and checks them.
//   4. Tests: tests/game/scenes/SceneTestWindow.h gives a game window on fakes
//      with the rules' trace (SceneDispatch::SetTraceForTests), RunCases for a
//      table of clicks, and click points found in the scene-layout data.
namespace Scenes {

class SceneHost;

// Every region, in the order of Regions.def.
const std::vector<Region>& AllRegions();

// A click in the scene view at `pos` (scene-view coordinates).
void RunClick(SceneHost& host, QPoint pos);
// The use of inventory slot `slot`; the answer of the mouse-down handler.
bool RunItem(SceneHost& host, int slot);
// Turning and keys: the first region hook that takes the event.
bool RunTurn(SceneHost& host, Turn turn);
bool RunKey(SceneHost& host, const QString& key);

// Effects in order, as a table row or a step procedure gives them.
void Run(SceneHost& host, const Effects& effects);

// The player's death with a line and its voice file.
void KillPlayer(SceneHost& host, const QString& text, const QString& voiceFile);

// The fight timer ran out, in either fight (defined with the governor's scenes).
void FightTimerExpired(SceneHost& host);

// The text of a line of the voice script, by its voice file.
QString LineOf(const QString& voiceFile);

} // namespace Scenes
