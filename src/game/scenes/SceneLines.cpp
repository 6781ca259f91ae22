#include "game/scenes/SceneEngine.h"

#if __has_include("game/data/VoiceScript.h")
#include "game/data/VoiceScript.h"
#define ZV_SCENES_HAVE_SCRIPT 1
#endif

namespace Scenes {

// The rules name a line by its voice file only: what the bubble shows is the
// script's line for that recording, so the text and the voice never differ.
QString LineOf(const QString& voiceFile)
{
#ifdef ZV_SCENES_HAVE_SCRIPT
    return GameData::VoiceScript::Installed().Text(voiceFile);
#else
    // Until the script reader is in the tree the recording speaks alone.
    Q_UNUSED(voiceFile);
    return {};
#endif
}

} // namespace Scenes
