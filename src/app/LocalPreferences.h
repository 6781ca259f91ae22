#pragma once

// The game's own hooks into the preferences store.
namespace LocalPreferences {

// Registers the game's defaults; called by CorePreferences::Load.
void SetupLocalDefaults();
// Called by CorePreferences::Load once the store is loaded.
void LoadLocalPreferences();
// Called by CorePreferences::Save before its final synchronisation.
void SaveLocalPreferences();

} // namespace LocalPreferences
