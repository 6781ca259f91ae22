/*
 * Walks the desert step by step and checks what each step costs, when the player dies of thirst,
 * and how the vortex leads out. The cost and the limit differ from step to step, so the table sits
 * close to both sides of each limit, and a second test takes the steps in one go to show that the
 * costs add up.
 */
#include "SceneTestWindow.h"

using namespace Scenes;
using Q = QStringList;

// The steps cost 15, 30 and 10. Arriving with 55 is death on the first and third steps but still
// life on the second: 70 - 15 = 55 kills, 85 - 30 = 55 lives, 65 - 10 = 55 kills.
TEST_F(SceneTest, TheWalkCostsHealthAndKillsAtTheThreshold)
{
    // The effects of dying, which the first two steps show after the redraw of the scene just
    // entered and the third shows alone.
    const Q thirst{"timer off", "music stop", "sound 4", "redraw game 0", "say 0 17001-DiedOfThirst.m4a"};
    const struct {
        const char* name;
        qint64 scene;
        qint64 health;
        Q effects;
        qint64 sceneAfter;
        qint64 healthAfter;
    } cases[] = {
        {"first step at full health", 15001, 100, {"redraw game 16001"}, 16001, 85},
        {"first step down to 55 kills", 15001, 70, Q{"redraw game 16001"} + thirst, 0, 0},
        {"second step down to exactly 55 lives", 16001, 85, {"redraw game 17001", "say 0 16001-DireWater.m4a"},
         17001, 55},
        {"second step down to 54 kills", 16001, 84, Q{"redraw game 17001"} + thirst, 0, 0},
        {"third step at 55 kills at once", 17001, 55, thirst, 0, 0},
        {"third step from 66 reaches the vortex", 17001, 66, {"redraw game 18001", "say 0 17001-AnotherVortex.m4a"},
         18001, 56},
        {"third step from 65 dies there without a redraw first", 17001, 65, thirst, 0, 0},
        {"third step after a drink", 17001, 100, {"redraw game 18001", "say 0 17001-AnotherVortex.m4a"}, 18001, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A row that kills leaves scene 0 and no health, so each row needs a game of its own.
        NewGame();
        w().SceneID = c.scene;
        w().saveHealth = c.health;
        ClickHere(Black);
        EXPECT_EQ(Effects(), c.effects);
        EXPECT_EQ(w().SceneID, c.sceneAfter);
        // Death sets the health to 0 whatever the sum was: the row from 70 ends at 0, not at 55.
        EXPECT_EQ(w().saveHealth, c.healthAfter);
    }
}

TEST_F(SceneTest, AWalkFromFullHealthWithoutADrinkEndsAtTheThirdStep)
{
    w().SceneID = 14001;
    ClickHere(Blue);
    EXPECT_EQ(Effects(), (Q{"redraw game 15001", "say 0 14001-FindOtherSide.m4a"}));
    ClickHere(Black);
    ClickHere(Black);
    // 100 - 15 - 30 = 55, just enough after the second step. The third would leave 45, below its
    // limit.
    EXPECT_EQ(w().saveHealth, 55);
    ClickHere(Black);
    EXPECT_EQ(w().SceneID, 0);
}

TEST_F(SceneTest, TheRescueVortexTakesTheDeviceAndAwards)
{
    w().SceneID = 18001;
    w().saveItem[1] = "Alien Device";
    ClickHere(Magenta);
    // The vortex pays 50 + 15 = 65, and the device leaves its slot.
    EXPECT_EQ(Effects(), (Q{"sound 11", "redraw game 19001", "say 0 18001-Alien.m4a", "redraw toolbar 65"}));
    EXPECT_EQ(w().saveItem[1], "");
}

TEST_F(SceneTest, AColourTheDesertDoesNotListDoesNothing)
{
    w().SceneID = 14001;
    const auto beside = Layout().BackgroundPoint("14101");
    ASSERT_TRUE(beside);
    // A click beside the listed colours must be silent: no sound, no redraw and no change of
    // scene.
    Click(*beside);
    EXPECT_EQ(Effects(), Q{});
    EXPECT_EQ(w().SceneID, 14001);
}
