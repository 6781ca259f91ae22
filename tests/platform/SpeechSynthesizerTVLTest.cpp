#include "platform/SpeechSynthesizerTVL.h"

#include <QTextToSpeech>

#include <gtest/gtest.h>

namespace {

TEST(SpeechSynthesizerTVL, EachSpeakerHasAVoiceOfItsOwn)
{
    const QStringList ids = SpeechSynthesizerTVL::SpeakerProfileIds();
    ASSERT_EQ(ids.size(), 3);
    // The game picks a speaker's voice by the suffix of its identifier.
    EXPECT_TRUE(ids[0].endsWith(".Daniel"));
    EXPECT_TRUE(ids[1].endsWith(".Rishi"));
    EXPECT_TRUE(ids[2].endsWith(".Tessa"));

    auto engine = SpeechSynthesizerTVL::SharedEngine();
    ASSERT_TRUE(engine);
    const QStringList voices = engine->AvailableVoices();
    if (QTextToSpeech::availableEngines().isEmpty())
        EXPECT_TRUE(voices.isEmpty());
    else
        EXPECT_EQ(voices, ids);

    // Speaking never fails loudly, with or without an audio device.
    auto voice = engine->MakeSynthesizer(ids[2]);
    ASSERT_TRUE(voice);
    voice->StartSpeakingString("Test.");
    voice->StopSpeaking();
    engine->SystemSpeak(" ");
    engine->StopAll();
}

} // namespace
