#include "game/scenes/SceneEngine.h"

#include "game/data/VoiceScript.h"

namespace Scenes {

// The rules name a line by its voice file only: what the bubble shows is the
// script's line for that recording, so the text and the voice never differ.
QString LineOf(const QString& voiceFile)
{
    return GameData::VoiceScript::Installed().Text(voiceFile);
}

} // namespace Scenes
