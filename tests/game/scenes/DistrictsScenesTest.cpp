/*
 * Covers the tubs, the two places to take the melchite, the burning substance and several passages
 * between the districts. State decides the outcome: a known page allows the take, slot 4 carries
 * the melchite to the tubs, and the poison flag then changes both the line and the picture there.
 * Damage is checked down to the touch that kills, including the order of the health display and
 * the death effects.
 */
#include "SceneTestWindow.h"

using namespace Scenes;
using Q = QStringList;

TEST_F(SceneTest, TheTubsSpeakOfThePoisonOnlyOnceItIsIn)
{
    const auto poisoned = [](GameState& s) { s.savePosioned = true; };
    // The flag changes the line for red alone; the yellow row keeps it set to show that the
    // mainframe ignores it.
    RunCases({
        {"clean water", 22003, {}, Red, Q{"say 0 22003-Pipes.m4a"}},
        {"poisoned water", 22003, poisoned, Red, Q{"say 0 22003-Poisoned.m4a"}},
        {"the mainframe does not change", 22003, poisoned, Yellow, Q{"say 0 22003-Mainframe.m4a"}},
    });
}

TEST_F(SceneTest, BothMelchiteHotspotsTakeItOnceTheLiquidPageIsRead)
{
    const auto known = [](GameState& s) { s.saveKnowLiquid = true; };
    const auto taken = [](const GameState& s) { EXPECT_EQ(s.saveItem[4], "Melchite"); };
    const auto left = [](const GameState& s) { EXPECT_EQ(s.saveItem[4], ""); };
    // The redraw names the scene where the click was made, so this list fits the hall and the
    // laboratory row spells out its own. The award is 50 + 15 = 65 in both.
    const Q take{"redraw toolbar 65", "redraw game 23001", "say 0 23001-Snag.m4a"};
    RunCases({
        {"planted hall", 23001, known, Blue, take, taken},
        {"laboratory", 25001, known, Cyan, Q{"redraw toolbar 65", "redraw game 25001", "say 0 23001-Snag.m4a"},
         taken},
        {"unknown in the hall", 23001, {}, Blue, Q{"say 0 23001-Unknown.m4a"}, left},
        {"unknown in the laboratory", 25001, {}, Cyan, Q{"say 0 23001-Unknown.m4a"}, left},
    });
}

TEST_F(SceneTest, TheGreenSubstanceBurnsWithALinePerTouchAndKillsAtTheTwentieth)
{
    w().SceneID = 23003;
    // The line moves on with each touch up to the fifth and then stays there, which is why the
    // last name stands twice.
    const char* lines[] = {"23003-Burnt.m4a", "23003-Burnt2.m4a", "23003-Burnt3.m4a", "23003-Burnt4.m4a",
                           "23003-Burnt5.m4a", "23003-Burnt5.m4a"};
    for (const char* line : lines) {
        ClickHere(Green);
        // The expected health is read from the window, so this only ties the display to the state.
        // The fixed values after the loop check the actual damage.
        EXPECT_EQ(Effects(), (Q{QString("say 0 ") + line, QString("redraw health %1").arg(w().saveHealth)}));
    }
    // Each touch costs 5: six touches take 100 down to 70, and thirteen more take it to 5.
    EXPECT_EQ(w().saveHealth, 70);
    EXPECT_EQ(w().ClickBurnt, 6);
    for (int i = 0; i < 13; ++i)
        ClickHere(Green);
    EXPECT_EQ(w().saveHealth, 5);
    Trace();
    ClickHere(Green);
    // The twentieth touch brings the health to 0. Its line and the health display still come
    // before the effects of dying.
    EXPECT_EQ(Effects(), (Q{"say 0 23003-Burnt5.m4a", "redraw health 0", "timer off", "music stop", "sound 4",
                            "redraw game 0", "say 0 23003-Dead.m4a"}));
    EXPECT_EQ(w().ClickBurnt, 20);
}

TEST_F(SceneTest, DistrictRowsThatMoveOrHurt)
{
    const auto health = [](qint64 h) { return [h](GameState& s) { s.saveHealth = h; }; };
    // The back room costs 5 a touch. From 3 the display shows 3 - 5 = -2 first, and dying then
    // sets the stored health to 0.
    RunCases({
        {"the back room burns", 24001, health(10), Red, Q{"say 0 24001-OuchBurns.m4a", "redraw health 5"}},
        {"and kills below zero", 24001, health(3), Red,
         Q{"say 0 24001-OuchBurns.m4a", "redraw health -2", "timer off", "music stop", "sound 4", "redraw game 0",
           "say 0 24001-Died.m4a"},
         [](const GameState& s) { EXPECT_EQ(s.saveHealth, 0); }},
        {"anywhere at 26002 to the store room", 26002, {}, Any,
         Q{"redraw game 28001", "say 0 26002-YouKnow.m4a"}},
        {"the passage at 26004", 26004, {}, White, Q{"redraw game 28001", "say 0 26002-YouKnow.m4a"}},
        {"the door at 26004", 26004, {}, Black, Q{"redraw game 27001"}},
        {"the display close-up and back", 27204, {}, Any, Q{"redraw game 27004"}},
        {"the hall's door to the back room", 23003, {}, Blue, Q{"redraw game 24004"}},
        {"the store room's fourth view", 28004, {}, Any, Q{}},
    });
}

TEST_F(SceneTest, TheTubsShowThePoisonOnceItIsIn)
{
    w().SetScaleFactorForTests(1.0);
    w().saveItem[4] = "Melchite";
    w().SceneID = 22003;
    // Setting the scene number draws nothing by itself, so the first picture has to be asked for.
    w().RedrawGame();
    EXPECT_TRUE(Shows("22003"));
    // Using slot 4 at the tubs puts the melchite in, and the picture must change without leaving
    // the scene.
    Use(4);
    ASSERT_TRUE(w().savePosioned);
    EXPECT_TRUE(Shows("22003-Poisoned"));
    // Goes out to the hub and back in, because the picture has to be chosen from the saved flag on
    // entry as well.
    w().TurnLeft();
    ASSERT_EQ(w().SceneID, 19411);
    EXPECT_TRUE(ClickOn(19501, Cyan));
    ASSERT_EQ(w().SceneID, 22003);
    EXPECT_TRUE(Shows("22003-Poisoned")) << "and it stays in";
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}
