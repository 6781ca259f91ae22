#include "platform/SpeechSynthesizerTVL.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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
    // A blank line is nothing to say (the back end would never report its end).
    EXPECT_FALSE(voice->StartSpeakingString(" "));
    voice->StartSpeakingString("Test.");
    voice->StopSpeaking();
    engine->SystemSpeak(" ");
    engine->StopAll();
}

// A line replaced or stopped while the back end is still synthesizing it (the
// game does this whenever the player clicks through lines quickly) must not
// take the program down, nor may the synthesizers left speaking.
TEST(SpeechSynthesizerTVL, LinesStoppedMidSynthesisNeverCrash)
{
    auto engine = SpeechSynthesizerTVL::SharedEngine();
    const QStringList ids = SpeechSynthesizerTVL::SpeakerProfileIds();
    for (int round = 0; round < 4; ++round) {
        for (const QString& id : ids) {
            auto voice = engine->MakeSynthesizer(id);
            voice->StartSpeakingString("One.");
            voice->StopSpeaking();
            voice->StartSpeakingString("Two.");
        }  // each voice is destroyed while its line may still be synthesized
        engine->SystemSpeak("Three.");
        engine->SystemSpeak("Four.");
        engine->StopAll();
    }
    // Let the line being spoken end before the program does.
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace
