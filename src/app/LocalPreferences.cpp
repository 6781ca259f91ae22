/*
 * The game hooks into the preferences store but adds nothing there.
 */
#include "app/LocalPreferences.h"

namespace LocalPreferences {

void SetupLocalDefaults() {}

void LoadLocalPreferences() {}

void SaveLocalPreferences() {}

} // namespace LocalPreferences
