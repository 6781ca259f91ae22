#pragma once

#include "platform/SpeechEngine.h"

#include <memory>

// Text-to-speech on Linux (QTextToSpeech, flite on Debian). The three voices of
// the game's speakers are profiles of their own, "com.tavrelsw.voice.Daniel",
// "...Rishi" and "...Tessa": each takes a different engine voice where the
// engine has several, and a different pitch and rate in any case, so the
// speakers stay distinguishable with a single installed voice. Without an
// audio output device nothing is spoken and one debug-log line says why.
// Lines are spoken one at a time; stopping drops a line not yet begun and lets
// the current one finish, as the flite back end cannot be stopped safely while
// it synthesizes (see LineSpeaker in the source).
namespace SpeechSynthesizerTVL {

// The engine used by the game windows; made on first use, never at start-up.
std::shared_ptr<SpeechEngine> SharedEngine();

// The identifiers of the three speaker profiles.
QStringList SpeakerProfileIds();

} // namespace SpeechSynthesizerTVL
