/*
 * Tests the engine puzzle, the ignition and the pictures of a running engine. Touching a part adds
 * its digit to the entry; the right six digits set the repaired flag, which the ignition and the
 * pictures then read. Touching a part again takes the repair back, and opening the close-up starts
 * with an empty entry. Where a test sets the close-up directly, it skips that clearing and relies
 * on the entry of a new game being empty.
 */
#include "SceneTestWindow.h"

using namespace Scenes;
using Q = QStringList;

namespace {

// The engine parts in the order that repairs the engine: 4 2 5 1 6 3.
const Colour kRepair[] = {Green, Red, Magenta, Cyan, Yellow, Blue};

} // namespace

TEST_F(SceneTest, TheEngineIsRepairedByTheSixPartsInOrder)
{
    w().SceneID = 21001;
    // A leftover entry, put there to show that opening the engine clears it.
    w().EngineCode = "55";
    ClickHere(Cyan);
    EXPECT_EQ(Effects(), (Q{"redraw game 21202", "say 0 21001-Complex.m4a"}));
    EXPECT_EQ(w().EngineCode, "");

    for (Colour part : kRepair)
        ClickHere(part);
    // Six parts sound first, then the repair reports itself: 50 + 35 = 85 points. The entry is
    // emptied with it.
    EXPECT_EQ(Effects(), (Q{"sound 3", "sound 3", "sound 3", "sound 3", "sound 3", "sound 3", "sound 5",
                            "redraw toolbar 85", "redraw game 21202", "say 0 21202-EngineWorking.m4a"}));
    EXPECT_TRUE(w().saveCarFixed);
    EXPECT_EQ(w().EngineCode, "");

    // A part touched afterwards undoes the repair; doing it again pays again.
    ClickHere(Cyan);
    // The repair is undone before the cyan part sounds and enters its digit, so the new entry
    // begins with 1.
    EXPECT_EQ(Effects(), (Q{"sound 6", "redraw game 21202", "sound 3"}));
    EXPECT_FALSE(w().saveCarFixed);
    EXPECT_EQ(w().EngineCode, "1");
    // The 1 from the last touch would otherwise stand in front of the six digits and spoil the
    // order.
    w().EngineCode = "";
    for (Colour part : kRepair)
        ClickHere(part);
    EXPECT_TRUE(w().saveCarFixed);
    // The second repair pays the full award again: 85 + 35 = 120.
    EXPECT_EQ(w().saveIQPoints, 120);

    // The yellow part sounds before it undoes the repair.
    Trace();
    ClickHere(Yellow);
    // Yellow has the opposite order to cyan: its own sound first, then the undoing. The digit 6 is
    // still entered.
    EXPECT_EQ(Effects(), (Q{"sound 3", "sound 6", "redraw game 21202"}));
    EXPECT_EQ(w().EngineCode, "6");
}

TEST_F(SceneTest, AWrongEntryIsThrownAwayAtItsNinthDigit)
{
    w().SceneID = 21202;
    // Eight wrong digits stay in the entry without a word, although the right order has just six.
    // The ninth is what brings the line and empties it.
    for (int i = 0; i < 8; ++i)
        ClickHere(Cyan);
    EXPECT_EQ(w().EngineCode, "11111111");
    EXPECT_EQ(Effects(), Q(8, "sound 3"));
    ClickHere(Cyan);
    EXPECT_EQ(Effects(), (Q{"sound 3", "say 0 21202-Wrong.m4a"}));
    EXPECT_EQ(w().EngineCode, "");
    EXPECT_FALSE(w().saveCarFixed);

    // Leaving the close-up keeps the entry; opening the engine again clears it.
    ClickHere(Green);
    // Turning away from the close-up leads to 21002 and leaves the 4 in place. The blue area there
    // opens the engine and clears it.
    w().TurnLeft();
    EXPECT_EQ(w().SceneID, 21002);
    EXPECT_EQ(w().EngineCode, "4");
    ClickHere(Blue);
    EXPECT_EQ(w().SceneID, 21202);
    EXPECT_EQ(w().EngineCode, "");
}

TEST_F(SceneTest, TheEnginesBurningAreaHurtsAndKills)
{
    const auto health = [](qint64 h) { return [h](GameState& s) { s.saveHealth = h; }; };
    // The heat costs 8: from 9 one point is left, from 8 none, and 0 is already death.
    RunCases({
        {"health 9", 21202, health(9), Black, Q{"say 0 21202-Hot.m4a", "redraw health 1"},
         [](const GameState& s) { EXPECT_EQ(s.SceneID, 21202); }},
        {"health 8", 21202, health(8), Black,
         Q{"say 0 21202-Hot.m4a", "redraw health 0", "timer off", "music stop", "sound 4", "redraw game 0",
           "say 0 21202-DeadHot.m4a"},
         [](const GameState& s) { EXPECT_EQ(s.SceneID, 0); }},
    });
}

TEST_F(SceneTest, TheIgnitionBeforeAndAfterTheRepairAndTheFirstFlight)
{
    // The two flags choose the result together: no repair gives the line, a repair the first
    // flight, and a repair with an earlier flight the short way to 29003.
    const auto car = [](bool fixed, bool flown) {
        return [=](GameState& s) {
            s.saveCarFixed = fixed;
            s.saveBeenFortress = flown;
        };
    };
    // The first flight shows its own scene and pays 50 + 15 = 65; later ones go straight to the
    // landing.
    const Q firstFlight{"redraw game 21411", "redraw toolbar 65", "narrate 21411-Hovercraft.m4a"};
    RunCases({
        {"not repaired, 21001", 21001, car(false, false), Magenta, Q{"say 0 21001-FixEngine.m4a"}},
        {"not repaired, 21002", 21002, car(false, false), Yellow, Q{"say 0 21001-FixEngine.m4a"}},
        {"first flight", 21001, car(true, false), Magenta, firstFlight,
         [](const GameState& s) {
             // Flying sets the flag for later flights and must not use up the repair.
             EXPECT_TRUE(s.saveBeenFortress);
             EXPECT_TRUE(s.saveCarFixed);
         }},
        {"later flights", 21002, car(true, true), Yellow, Q{"redraw game 29003"}},
        {"the flight lands", 21411, {}, Black, Q{"redraw game 29003"}},
    });
}

TEST_F(SceneTest, TheEngineShowsItRunsOnlyWhileItIsRepaired)
{
    w().SetScaleFactorForTests(1.0);
    w().SceneID = 21202;
    w().RedrawGame();
    EXPECT_TRUE(Shows("21202"));
    for (Colour part : kRepair)
        ClickHere(part);
    ASSERT_TRUE(w().saveCarFixed);
    EXPECT_TRUE(Shows("21202-Running")) << "its lamp lit";
    // The same flag has to show in three views, the close-up and the two of the car, so the test
    // turns through them.
    w().TurnLeft();
    ASSERT_EQ(w().SceneID, 21002);
    EXPECT_TRUE(Shows("21002-Running"));
    w().TurnLeft();
    ASSERT_EQ(w().SceneID, 21001);
    EXPECT_TRUE(Shows("21001-Running"));

    // Touching a part of the running engine undoes the repair, at once.
    w().TurnRight();
    ClickHere(Blue);
    ASSERT_EQ(w().SceneID, 21202);
    // One touch must bring back the still picture at once, and the view outside must agree with it
    // after the turn.
    ClickHere(Cyan);
    ASSERT_FALSE(w().saveCarFixed);
    EXPECT_TRUE(Shows("21202"));
    w().TurnLeft();
    EXPECT_TRUE(Shows("21002"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}
