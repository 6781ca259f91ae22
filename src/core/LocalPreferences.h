#pragma once

#include <QString>

// The game's own hooks into the preferences store: CorePreferences::Load calls
// SetupLocalDefaults and LoadLocalPreferences, CorePreferences::Save calls
// SaveLocalPreferences.
namespace LocalPreferences {

inline const QString kSpeechEnabled = QStringLiteral("SpeechEnabled");
inline const QString kMusicVolume = QStringLiteral("MusicVolume");

// Registers the game's defaults (nothing is written to the store, so the
// player's own choices stay in force): SpeechEnabled true, MusicVolume "normal".
void SetupLocalDefaults();

// The game reads its preferences when it uses them: nothing to load or save.
void LoadLocalPreferences();
void SaveLocalPreferences();

} // namespace LocalPreferences
