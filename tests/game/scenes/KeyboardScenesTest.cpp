/*
 * Sends key events to the game window and checks what each key changes and what the player hears.
 * The fixture turns speech on, keeps hold of the fake speech engine and reads its log. Effects and
 * Announced both empty what they return, so each check covers just the time since the one before.
 */
#include "SceneTestWindow.h"

#include "core/CorePreferences.h"

using namespace Scenes;
using Q = QStringList;

// The keys' messages are spoken by the system voice (with speech on and no
// recording), so the fake speech engine hears their text.
class KeyboardTest : public SceneTest {
protected:
    // The base constructor has already made the fakes and a window; speech is switched on after
    // that, so NewGame runs again to build a window with the setting in place.
    KeyboardTest()
    {
        CorePreferences::ResetForTests();
        CorePreferences::Load();
        CorePreferences::SetPrefsValue("SpeechEnabled", true);
        speech_ = std::dynamic_pointer_cast<FakeSpeechEngine>(GameServices::Current().speech());
        NewGame();
    }
    ~KeyboardTest() override
    {
        CorePreferences::SetPrefsValue("SpeechEnabled", QVariant());
        CorePreferences::ResetForTests();
    }

    bool Key(const QString& key) { return w().Event_KeyDown(key); }
    // What was announced since the last call.
    Q Announced()
    {
        Q said;
        // A log line has a prefix up to the first '|'; section keeps everything after it.
        for (const QString& line : speech_->log->spoken)
            said << line.section('|', 1);
        speech_->log->spoken.clear();
        return said;
    }

    std::shared_ptr<FakeSpeechEngine> speech_;
};

TEST_F(KeyboardTest, CheatKeysFillSlotsAndSayWhat)
{
    const struct {
        const char* key;
        int slot;
        const char* item;
        const char* message;
    } cases[] = {
        {"1", 0, "Hammer", "Cheat: Hammer added to inventory."},
        {"2", 1, "City Map", "Cheat: City Map added to inventory."},
        {"3", 2, "Filled Mug", "Cheat: Filled Mug added to inventory."},
        {"4", 3, "Loaded Gun", "Cheat: Loaded Gun added to inventory."},
        {"5", 4, "Melchite", "Cheat: Melchite added to inventory."},
        {"6", 5, "Key Card", "Cheat: Key Card added to inventory."},
        {"7", 1, "Alien Device", "Cheat: Alien Device added to inventory."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        NewGame();
        // A filled slot 1 shows that key 7 writes over the map instead of looking for a free slot.
        w().saveItem[1] = "City Map";
        w().SceneID = 0;  // also when dead
        EXPECT_TRUE(Key(c.key));
        EXPECT_EQ(w().saveItem[size_t(c.slot)], c.item);
        EXPECT_EQ(Effects(), (Q{"redraw game 0", "say 2 "}));
        EXPECT_EQ(Announced(), Q{c.message});
        // The score stays at its starting 50: cheated items earn no points.
        EXPECT_EQ(w().saveIQPoints, 50);
    }
}

TEST_F(KeyboardTest, AllItemsReplaceTheShownSlotsOnly)
{
    // The six shown slots are overwritten whether empty or full; x6 to x9 mark the remaining four.
    w().saveItem = {"", "", "Mug (Ooze)", "Gun", "", "", "x6", "x7", "x8", "x9"};
    EXPECT_TRUE(Key("V"));
    EXPECT_EQ(w().saveItem, (std::array<QString, 10>{"Hammer", "City Map", "Filled Mug", "Loaded Gun", "Melchite",
                                                     "Key Card", "x6", "x7", "x8", "x9"}));
    EXPECT_EQ(Announced(), Q{"Cheat: All inventory given."});
}

TEST_F(KeyboardTest, TheVortexCodeKeyAndTheArrows)
{
    w().SceneID = 10201;
    EXPECT_TRUE(Key("C"));
    EXPECT_EQ(w().VortexShutdownCode, "gbbyrrbyyg");
    EXPECT_EQ(Effects(), Q{"say 2 "});
    EXPECT_EQ(Announced(), Q{"Cheat: Vortex shutdown code inputted."});

    EXPECT_TRUE(Key(QString(QChar(28))));
    EXPECT_EQ(w().VortexShutdownCode, "");
    EXPECT_EQ(w().SceneID, 10001);
    EXPECT_TRUE(Key(QString(QChar(29))));
    EXPECT_EQ(w().SceneID, 10002);
    // Drops the lines logged by the two moves, so the loop starts from an empty trace.
    Effects();

    // Keys that do nothing are taken all the same.
    for (const QString& key : {QString(QChar(30)), QString(QChar(31)), QString("!"), QString("x")}) {
        EXPECT_TRUE(Key(key));
        EXPECT_EQ(Effects(), Q{});
    }
    EXPECT_EQ(w().SceneID, 10002);
    EXPECT_EQ(Announced(), Q{});
}

TEST_F(KeyboardTest, TheBubbleTimeSteps)
{
    // Each step is 1000. Plus stops at 50000, so 49500 gives 50000; minus leaves 1000 alone and
    // takes 500 to 0. The message divides by 1000: 1500 is spoken as 1.5.
    const struct {
        qint64 before;
        const char* key;
        qint64 after;
        const char* seconds;
    } cases[] = {
        {12000, "+", 13000, "13"}, {50000, "+", 50000, "50"}, {49500, "+", 50000, "50"},
        {2000, "-", 1000, "1"},    {1000, "-", 1000, "1"},    {500, "-", 0, "0"},
        {2500, "-", 1500, "1.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.before).arg(c.key).toStdString());
        w().TextSpeed = c.before;
        EXPECT_TRUE(Key(c.key));
        EXPECT_EQ(w().TextSpeed, c.after);
        EXPECT_EQ(Announced(), Q{QString("Text Speed at %1 seconds per entry.").arg(c.seconds)});
    }
}
