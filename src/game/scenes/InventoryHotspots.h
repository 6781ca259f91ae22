#pragma once

#include "game/scenes/SceneRules.h"

// Hotspots that several scenes share (the sea, the desert ooze, the Melchite).
// The scene rows call the window's overridable methods of the same names
// through these procedures; the window's methods come back to the Handle...
// functions unless a subclass replaced them.
namespace Scenes {

void HandleClickSeawater(SceneHost& host);
void HandlePickupDesertGoo(SceneHost& host);
void HandleClickMelchite(SceneHost& host);

extern const Procedure kClickSeawater;
extern const Procedure kPickupDesertGoo;
extern const Procedure kClickMelchite;

} // namespace Scenes
