/*
 * Drives SpeakCharacter through a fake timer, fake players and a fake speech engine, and checks
 * whether a line gets a recording, synthesized speech or only a silent bubble. Each test first
 * sets the preferences, voices and files, then speaks, then reads the bubble, the timer and the
 * log of spoken text. Log entries have the form "voice|text", with "system" in place of the voice
 * for the system speech call. No test waits for real time: Fire() stands for the bubble timer
 * running out and MediaFailed() for a player that reports an error.
 */
#include "game/wndMain.h"
#include "game/CoreEngine.h"

#include "GameFakes.h"
#include "GameTestResources.h"

#include <gtest/gtest.h>

namespace {

class SpeechTest : public ::testing::Test {
protected:
    SpeechTest()
    {
        // Preferences are set through static calls and not through the window, so each test starts
        // by putting both speech settings into a known state.
        CorePreferences::SetPrefsValue("SpeechEnabled", true);
        CorePreferences::SetPrefsValue("PrefsTTS", false);
        // The tests below expect speaker 0 to get Daniel, 1 to get Rishi and 2 to get Tessa.
        fakes.speech->voices = {"com.tavrelsw.voice.Daniel", "com.tavrelsw.voice.Rishi",
                                "com.tavrelsw.voice.Tessa"};
        w.SetScaleFactorForTests(1.0);
        w.TextSpeed = 12000;
    }
    // static_cast checks nothing at run time: these accessors hold only while the window really
    // owns the fake timer and players.
    FakeTimer* bubbleTimer() const { return static_cast<FakeTimer*>(w.tmrSpeech()); }
    FakePlayer* voice() const { return static_cast<FakePlayer*>(w.movVoiceActing()); }
    QStringList& spoken() { return fakes.speech->log->spoken; }

    // Members are built in this order and destroyed in reverse, so the resources and fakes exist
    // before the window is made and outlive it.
    GameTestResources res;
    GameFakes fakes;
    wndMain w;
};

TEST_F(SpeechTest, SpeechOffShowsTheBubbleAndStaysSilent)
{
    CorePreferences::SetPrefsValue("SpeechEnabled", false);
    // The recording exists, so the silence checked below comes from the preference and not from a
    // missing file.
    res.File("VoiceActing", "1002-GymGuy.m4a");
    w.SpeakCharacter("Hello there", 0, "1002-GymGuy.m4a");
    ASSERT_TRUE(w.CurrentSpeech);
    EXPECT_EQ(w.CurrentSpeech->Pic.size(), QSize(642, 33));
    EXPECT_EQ(bubbleTimer()->RunMode(), GameTimer::Mode::Off);
    EXPECT_FALSE(voice()->playing);
    EXPECT_TRUE(spoken().isEmpty());
    EXPECT_TRUE(res.messages.isEmpty());
}

TEST_F(SpeechTest, RecordingPlaysWhenPresentAndTheBubbleTimerRuns)
{
    const QString file = res.File("VoiceActing", "1002-GymGuy.m4a");
    w.SpeakCharacter("I prefer the gym.", 0, "1002-GymGuy.m4a");
    EXPECT_EQ(bubbleTimer()->RunMode(), GameTimer::Mode::Single);
    // The period is the TextSpeed that the fixture set, not the length of the recording.
    EXPECT_EQ(bubbleTimer()->Period(), 12000);
    EXPECT_TRUE(voice()->playing);
    EXPECT_EQ(voice()->movie, file);
    EXPECT_TRUE(spoken().isEmpty());

    bubbleTimer()->Fire();
    EXPECT_FALSE(w.CurrentSpeech);
    EXPECT_TRUE(voice()->playing) << "the bubble timer never stops a voice";
}

// Three routes lead to synthesized speech: the preference overrides a recording that exists, the
// line names no recording, or the named file is missing.
TEST_F(SpeechTest, SynthesizedWhenPreferredMissingOrUnnamed)
{
    res.File("VoiceActing", "exists.m4a");
    CorePreferences::SetPrefsValue("PrefsTTS", true);
    w.SpeakCharacter("Preferred", 0, "exists.m4a");
    // Switching the preference between two lines works because it takes effect at the next
    // SpeakCharacter call.
    CorePreferences::SetPrefsValue("PrefsTTS", false);
    w.SpeakCharacter("Announcement", 2, "");
    w.SpeakCharacter("Missing", 1, "missing.m4a");
    EXPECT_EQ(spoken(), QStringList({"com.tavrelsw.voice.Daniel|Preferred",
                                     "com.tavrelsw.voice.Tessa|Announcement",
                                     "com.tavrelsw.voice.Rishi|Missing"}));
    EXPECT_FALSE(voice()->playing);
    // Only the missing file produces a message; an empty name is a normal case and reports
    // nothing.
    ASSERT_EQ(res.messages.size(), 1);
    EXPECT_EQ(res.messages[0], "Cannot find the voice acting file: missing.m4a\n\n" + kReinstallText);
    // Three lines give two stops, as nothing was being spoken before the first.
    EXPECT_EQ(fakes.speech->log->stopped, 2) << "each synthesized line cuts off the one before";
}

TEST_F(SpeechTest, VoiceChoicePerSpeaker)
{
    struct Case {
        QStringList installed;
        qint64 speaker;
        QString expected;  // "system" for the system speech call
    };
    // In order: a voice is found by the name inside a longer identifier; the premium variant wins
    // although it is listed second; letter case is ignored; speaker 7, who has no voice of his
    // own, gets Daniel; with no matching voice, or none installed at all, the system speech call
    // is used.
    const Case cases[] = {
        {{"com.apple.voice.compact.en-ZA.Tessa"}, 2, "com.apple.voice.compact.en-ZA.Tessa"},
        {{"com.apple.speech.synthesis.voice.daniel", "com.apple.speech.synthesis.voice.daniel.premium"},
         0, "com.apple.speech.synthesis.voice.daniel.premium"},
        {{"other.voice.TESSA"}, 2, "other.voice.TESSA"},
        {{"other.voice.Daniel"}, 7, "other.voice.Daniel"},
        {{"other.voice.Fred"}, 1, "system"},
        {{}, 0, "system"},
    };
    for (const Case& c : cases) {
        fakes.speech->voices = c.installed;
        // The log grows with every line, so it is emptied to compare this case alone.
        spoken().clear();
        w.SpeakCharacter("Line", c.speaker, "");
        EXPECT_EQ(spoken(), QStringList(c.expected + "|Line")) << c.speaker;
    }

    fakes.speech->voices = {"com.tavrelsw.voice.Daniel"};
    // A matching voice is installed but the synthesizer fails to start, so the line must still be
    // spoken, by the system call.
    fakes.speech->synthesizerStarts = false;
    spoken().clear();
    w.SpeakCharacter("Fallback", 0, "");
    EXPECT_EQ(spoken(), QStringList("system|Fallback"));
}

TEST_F(SpeechTest, AnOlderBubbleTimerNeverRemovesANewerBubble)
{
    w.SpeakCharacter("First", 0, "");
    ASSERT_EQ(bubbleTimer()->RunMode(), GameTimer::Mode::Single);

    // The next line comes with speech switched off: it must stay.
    CorePreferences::SetPrefsValue("SpeechEnabled", false);
    w.SpeakCharacter("Second", 0, "");
    // Kept to compare identity: the bubble must be this very one after both ticks, not merely some
    // bubble.
    auto second = w.CurrentSpeech;
    bubbleTimer()->Fire();
    w.tmrSpeech_Action();  // a late tick of the first line's timer
    EXPECT_EQ(w.CurrentSpeech, second);

    // With speech on, the bubble goes TextSpeed after the latest line.
    CorePreferences::SetPrefsValue("SpeechEnabled", true);
    w.TextSpeed = 3000;
    w.SpeakCharacter("Third", 0, "");
    EXPECT_EQ(bubbleTimer()->Period(), 3000);
    bubbleTimer()->Fire();
    EXPECT_FALSE(w.CurrentSpeech);
    EXPECT_EQ(bubbleTimer()->RunMode(), GameTimer::Mode::Off);
}

TEST_F(SpeechTest, BubbleAtScaleTwoAndLongTextIsCut)
{
    // At scale 2 the 642 by 33 bubble is drawn as 1284 by 66 pixels, and 200 repeats of "word "
    // are far more than it can hold.
    w.SetScaleFactorForTests(2.0);
    w.SpeakCharacter(QString("word ").repeated(200), 0, "");
    ASSERT_TRUE(w.CurrentSpeech);
    EXPECT_EQ(w.CurrentSpeech->Pic2x.size(), QSize(1284, 66));
    // Wrapped lines fill the bubble at full size (a second line in its lower
    // half); the rest is cut, not shrunk.
    bool yellowInLowerHalf = false;
    const QImage& pic = w.CurrentSpeech->Pic2x;
    // The middle of the 66 rows is row 33; starting at 40 leaves a margin so that the first line's
    // descenders are not taken for a second line.
    for (int y = 40; y < 66; ++y)
        for (int x = 0; x < pic.width(); ++x)
            yellowInLowerHalf |= pic.pixelColor(x, y).alpha() > 0;
    EXPECT_TRUE(yellowInLowerHalf);
}

} // namespace

// A recording that is there but cannot be played: the line on screen is spoken
// by text-to-speech as if it had no recording, and the music comes back up. A
// narration without a bubble that fails stays silent.
TEST_F(SpeechTest, ARecordingThatCannotBePlayedIsSpokenInstead)
{
    CorePreferences::SetPrefsValue("MusicVolume", QString("loud"));
    auto* music = static_cast<FakePlayer*>(w.movMusic());
    res.File("VoiceActing", "1002-GymGuy.m4a");
    res.File("VoiceActing", "Narration.m4a");
    w.SpeakCharacter("I prefer the gym.", 1, "1002-GymGuy.m4a");
    ASSERT_TRUE(voice()->playing);
    // The music is turned down to 10 while the voice plays, and must return to 100, the level for
    // "loud", once the recording has failed.
    EXPECT_EQ(music->volume, 10);

    CoreBasicUI::DebugLogClear();
    voice()->MediaFailed("Could not decode");
    EXPECT_EQ(spoken(), QStringList{"com.tavrelsw.voice.Rishi|I prefer the gym."});
    EXPECT_FALSE(voice()->playing);
    EXPECT_FALSE(voice()->HasMovie());
    EXPECT_EQ(music->volume, 100);
    EXPECT_TRUE(CoreBasicUI::DebugLogLines().contains(
        "The voice file 1002-GymGuy.m4a cannot be played (Could not decode)."));
    // Unlike a missing file, one that cannot be played is reported in the debug log only.
    EXPECT_TRUE(res.messages.isEmpty());

    ASSERT_TRUE(CoreEngine::LoadSpeech("Narration.m4a"));
    voice()->MediaFailed("Could not decode");
    // The count is still 1 from the first line, so the failed narration added nothing and did not
    // repeat the earlier text.
    EXPECT_EQ(spoken().size(), 1) << "the narration has no text to speak";
}
