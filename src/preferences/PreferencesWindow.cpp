/*
 * Answers a request for the preferences window with a debug log line only.
 */
#include "preferences/PreferencesWindow.h"

#include "core/DebugLog.h"

namespace CoreWhiteLabel {

void ShowPreferencesWindow()
{
    CoreBasicUI::DebugLogTVL(QStringLiteral("The preferences window is not available in this build."));
}

} // namespace CoreWhiteLabel
