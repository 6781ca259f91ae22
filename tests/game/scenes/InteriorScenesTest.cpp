/*
 * Tests the rooms inside, from the officer to the departure, mostly for the line or the scene that
 * a click brings. A click can also matter by what it leaves alone: the timer of the guards' fight
 * keeps running, and the final screen changes nothing in the state.
 */
#include "SceneTestWindow.h"

using namespace Scenes;
using Q = QStringList;

TEST_F(SceneTest, EveryClickAtTheOfficerDoesSomething)
{
    w().SceneID = -1002;
    const auto beside = Layout().BackgroundPoint("-1102");
    ASSERT_TRUE(beside);
    Click(*beside);
    // The voice files write the minus of a negative scene number as an underscore, so -1002
    // becomes _1002.
    EXPECT_EQ(Effects(), Q{"say 0 _1002-Caught.m4a"});
    ClickHere(Black);
    EXPECT_EQ(Effects(), (Q{"timer off", "music stop", "sound 4", "redraw game 0", "say 0 _1002-DiedTapped.m4a"}));
}

TEST_F(SceneTest, InteriorRowsWithConditions)
{
    // Clicking at -2004 only brings a line; the fight there begins when the loaded gun is used.
    RunCases({
        {"the terminal before the cut", -1202, {}, Red, Q{"say 0 _1202-BeenMonitored.m4a"}},
        {"the terminal after the cut", -1202, [](GameState& s) { s.saveCutPower = true; }, Red,
         Q{"say 0 _1202-Vacated.m4a"}},
        {"the same line at -1003", -1003, {}, Black, Q{"say 0 _1001-NoEnglish.m4a"}},
        {"the guards only notice", -2004, {}, Any, Q{"say 0 _2004-Noticed.m4a"}},
        {"the card reader leads back", -2504, {}, Any, Q{"redraw game -2304"}},
        {"the reader from the room", -2304, {}, Blue, Q{"redraw game -2504"}},
        {"nothing at -2001", -2001, {}, Any, Q{}},
        {"the other views of the hangar", -3004, {}, Any, Q{"say 0 _3004-CraftTooLate.m4a"}},
    });
}

TEST_F(SceneTest, AClickAtTheLastGuardLeavesTheTimerRunning)
{
    w().SceneID = -2004;
    w().saveItem[3] = "Loaded Gun";
    // The shot moves the player to -2204 and starts the timer that the click below must not stop.
    Use(3);
    Trace();
    Click(QPoint(300, 200));
    EXPECT_EQ(Effects(), Q{"say 0 _2204-KillOther.m4a"});
    // Single means the run is still pending. Together with the unchanged period it shows that the
    // click bought no extra time.
    EXPECT_EQ(fightTimer().mode, GameTimer::Mode::Single);
    EXPECT_EQ(fightTimer().period, 2000);
}

TEST_F(SceneTest, TheDepartureEndsTheGameAndTheFinalScreenShowsAbout)
{
    w().SceneID = -3002;
    w().saveIQPoints = 700;
    ClickHere(Black);
    Click(QPoint(300, 200));
    // The departure adds 850 to the score, 700 + 850 = 1550, and the second click leads on to the
    // final screen.
    EXPECT_EQ(Effects(), (Q{"redraw game -3210", "narrate FourthDimension.m4a", "music Credits.mp3 Credits",
                            "redraw toolbar 1550", "redraw game -4010", "narrate Final.m4a"}));
    // Copies just the GameState part of the window, to compare it after the clicks.
    const GameState before = w();
    Click(QPoint(300, 200));
    Click(QPoint(10, 10));
    EXPECT_EQ(Effects(), (Q{"about window", "about window"}));
    // The cast picks the same part again, so the comparison covers the game's state and not the
    // window around it.
    EXPECT_EQ(static_cast<const GameState&>(w()), before);
}
