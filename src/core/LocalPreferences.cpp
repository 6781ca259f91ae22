/*
 * Registers two default values with the preferences store; the load and save hooks are empty
 * bodies.
 */
#include "core/LocalPreferences.h"

#include "core/CorePreferences.h"

namespace LocalPreferences {

void SetupLocalDefaults()
{
    CorePreferences::SetPrefsDefaultValue(kSpeechEnabled, true);
    CorePreferences::SetPrefsDefaultValue(kMusicVolume, QStringLiteral("normal"));
}

void LoadLocalPreferences() {}

void SaveLocalPreferences() {}

} // namespace LocalPreferences
