/*
 * Checks how CoreEngine chooses a music volume, loads music and speech into the open game windows,
 * plays numbered sounds and lists the windows. The fixture resets the engine and installs a
 * temporary resource folder, fresh preferences and fake players before a test body runs. A test
 * then creates the media files it needs, builds wndMain windows, calls CoreEngine and reads the
 * results from the fakes, the caught messages or the recorded sound paths.
 */
#include "game/CoreEngine.h"
#include "game/wndMain.h"

#include "GameFakes.h"
#include "GameTestResources.h"

#include <QCloseEvent>

#include <gtest/gtest.h>

namespace {

class CoreEngineTest : public ::testing::Test {
protected:
    CoreEngineTest()
    {
        CoreEngine::ResetForTests();
        // The member res has already reset the preferences when this body runs, so the value set
        // here stays in force for the test.
        CorePreferences::SetPrefsValue("SpeechEnabled", true);
        CoreEngine::SetSoundPlayerForTests([this](const QString& f) { sounds << f; });
    }
    // The sound hook captures this fixture, so it is removed before the sounds list it writes to
    // is destroyed.
    ~CoreEngineTest() override { CoreEngine::SetSoundPlayerForTests({}); }
    // The downcast holds because fakes is installed before a test body can build a window, so the
    // window's players come from GameFakes.
    FakePlayer* music(wndMain& w) { return static_cast<FakePlayer*>(w.movMusic()); }
    FakePlayer* voice(wndMain& w) { return static_cast<FakePlayer*>(w.movVoiceActing()); }

    GameTestResources res;
    GameFakes fakes;
    QStringList sounds;
};

TEST_F(CoreEngineTest, VolumeLevels)
{
    // Upper and lower case are treated alike, and an empty or unknown word gives 40, the same as
    // "normal".
    const std::pair<const char*, int> cases[] = {
        {"quiet", 20}, {"Quiet", 20}, {"loud", 100}, {"LOUD", 100},
        {"normal", 40}, {"", 40}, {"deafening", 40},
    };
    for (const auto& [pref, level] : cases) {
        CorePreferences::SetPrefsValue("MusicVolume", QString(pref));
        EXPECT_EQ(CoreEngine::GetVolumeLevel(), level) << pref;
    }
}

TEST_F(CoreEngineTest, MusicLoopsInEveryGameWindowAndAMissingTrackChangesNothing)
{
    CorePreferences::SetPrefsValue("MusicVolume", QString("loud"));
    const QString revov = res.File("Music", "Revov.mp3");
    wndMain a, b;  // not shown: they count all the same
    CoreEngine::LoadMusic("Revov.mp3", "Revov");
    EXPECT_EQ(CoreEngine::CurrentMusic(), "Revov");
    for (wndMain* w : {&a, &b}) {
        EXPECT_EQ(music(*w)->movie, revov);
        EXPECT_TRUE(music(*w)->playing);
        EXPECT_TRUE(music(*w)->repeat);
        EXPECT_EQ(music(*w)->volume, 100);
        EXPECT_EQ(music(*w)->position, 0.0);
    }

    // Abyss.mp3 was not created in the resource folder. The failed load gives one message and
    // leaves both the playing file and the recorded name alone.
    CoreEngine::LoadMusic("Abyss.mp3", "Abyss");
    ASSERT_EQ(res.messages.size(), 1);
    EXPECT_EQ(res.messages[0], "Cannot find the music file: Abyss.mp3\n\n" + kReinstallText);
    EXPECT_EQ(CoreEngine::CurrentMusic(), "Revov");
    EXPECT_TRUE(music(a)->playing);
    EXPECT_EQ(music(a)->movie, revov);

    CoreEngine::StopMusic();
    // Stopping empties the players but keeps the name of the track, so CurrentMusic still answers
    // "Revov".
    EXPECT_FALSE(music(a)->playing);
    EXPECT_TRUE(music(b)->movie.isEmpty());
    EXPECT_EQ(CoreEngine::CurrentMusic(), "Revov");
}

TEST_F(CoreEngineTest, NoGameWindowStillRecordsTheTrack)
{
    res.File("Music", "Dunes.mp3");
    res.File("VoiceActing", "Final.m4a");
    // With no window there is no player to start, yet the name is recorded and LoadSpeech still
    // returns true because the file exists.
    CoreEngine::LoadMusic("Dunes.mp3", "Dunes");
    EXPECT_EQ(CoreEngine::CurrentMusic(), "Dunes");
    EXPECT_TRUE(CoreEngine::LoadSpeech("Final.m4a"));
    CoreEngine::StopMusic();
    EXPECT_TRUE(res.messages.isEmpty());
}

TEST_F(CoreEngineTest, VoiceLinesDuckTheMusic)
{
    res.File("Music", "Spooky.mp3");
    const QString second = res.File("VoiceActing", "Two.m4a");
    res.File("VoiceActing", "One.m4a");
    wndMain w;
    CorePreferences::SetPrefsValue("MusicVolume", QString("normal"));
    CoreEngine::LoadMusic("Spooky.mp3", "Spooky");
    EXPECT_TRUE(CoreEngine::LoadSpeech("One.m4a"));
    EXPECT_EQ(music(w)->volume, 10);
    EXPECT_EQ(voice(w)->volume, 100);
    EXPECT_FALSE(voice(w)->repeat);

    // Replacing a line that is still playing must keep the music at 10. An end event from the
    // first line must not bring it back to 40.
    EXPECT_TRUE(CoreEngine::LoadSpeech("Two.m4a"));
    EXPECT_EQ(voice(w)->movie, second);
    EXPECT_TRUE(voice(w)->playing);
    EXPECT_EQ(music(w)->volume, 10);

    // The level chosen while the line played applies when it ends.
    CorePreferences::SetPrefsValue("MusicVolume", QString("quiet"));
    voice(w)->Finish();
    EXPECT_EQ(music(w)->volume, 20);
}

TEST_F(CoreEngineTest, SpeechOffOrTextToSpeechPreferredPlaysNoRecording)
{
    wndMain w;
    CorePreferences::SetPrefsValue("SpeechEnabled", false);
    // The file does not exist, so the empty message list shows that the call returned without
    // reporting a lookup.
    EXPECT_FALSE(CoreEngine::LoadSpeech("nothing.m4a"));
    CorePreferences::SetPrefsValue("SpeechEnabled", true);
    CorePreferences::SetPrefsValue("PrefsTTS", true);
    EXPECT_FALSE(CoreEngine::LoadSpeech("nothing.m4a"));
    EXPECT_TRUE(res.messages.isEmpty());
    EXPECT_FALSE(voice(w)->playing);

    CorePreferences::SetPrefsValue("PrefsTTS", false);
    EXPECT_FALSE(CoreEngine::LoadSpeech("nothing.m4a"));
    ASSERT_EQ(res.messages.size(), 1);
    EXPECT_EQ(res.messages[0], "Cannot find the voice acting file: nothing.m4a\n\n" + kReinstallText);
}

TEST_F(CoreEngineTest, SoundEffects)
{
    const QString door = res.File("Sounds", "1.wav");
    CoreEngine::GetPlaySound(1);
    EXPECT_EQ(sounds, QStringList(door));
    // Neither number has a file in the temporary folder. Each gives a message with its own number,
    // and the sounds list keeps just the entry from sound 1.
    for (int missing : {0, 13}) {
        res.messages.clear();
        CoreEngine::GetPlaySound(missing);
        ASSERT_EQ(res.messages.size(), 1);
        EXPECT_EQ(res.messages[0],
                  QString("Cannot find the sound file: %1.wav\n\n").arg(missing) + kReinstallText);
    }
    EXPECT_EQ(sounds.size(), 1);
}

TEST_F(CoreEngineTest, ClosingWindowsAreLeftOut)
{
    wndMain::SetQuitHandlerForTests([] {});
    wndMain open, closing;
    // The window is a local variable, so Qt must not delete it on close as well.
    closing.setAttribute(Qt::WA_DeleteOnClose, false);
    closing.ClosingForRespawn = true;
    closing.close();
    // The closed window still exists as an object here, so being alive is not enough to be listed.
    EXPECT_EQ(CoreEngine::GameWindows(), QList<wndMain*>({&open}));
    wndMain::SetQuitHandlerForTests({});
}

} // namespace
