/*
 * Uses the item in slot 3 in different scenes and checks effects, scene, score and the value that
 * the use returns. The name in the slot tells a plain gun from a loaded one, and the fight flag
 * decides whether the governor can be shot. The later tests follow the fight timer, which a shot
 * may start or stop, and fire it by hand to see whether it can still kill.
 */
#include "SceneTestWindow.h"

using namespace Scenes;
using Q = QStringList;

TEST_F(SceneTest, TheGunBySceneAndLoad)
{
    // The scores start from 50: the security alien adds 25, the governor and the second guard 50
    // each, the first guard nothing.
    const struct {
        const char* name;
        qint64 scene;
        const char* gun;
        bool fighting;
        Q effects;
        // What the use returns, which isn't the same as having an effect: the shot at the security
        // alien changes the scene and still returns false.
        bool handled;
        qint64 sceneAfter;
        qint64 scoreAfter;
    } cases[] = {
        {"an empty slot", 1004, "", false, {}, false, 1004, 50},
        {"anywhere else it is described", 1004, "Gun", false, {"say 0 Inventory-Gun-Info.m4a"}, false, 1004, 50},
        {"the loaded gun before the fight", 13011, "Loaded Gun", false, {}, false, 13011, 50},
        {"the governor shot", 13011, "Loaded Gun", true,
         {"timer off", "sound 9", "redraw game 13211", "music stop", "say 1 13011-DeathTVar.m4a", "redraw toolbar 100"},
         true, 13211, 100},
        {"the unloaded gun in his fight", 13011, "Gun", true,
         {"timer off", "sound 4", "redraw game 0", "music stop", "say 0 Inventory-Gun-NoBulletsDead.m4a"}, true, 0,
         50},
        {"the security alien, plain gun", -1002, "Gun", false,
         {"sound 9", "redraw toolbar 75", "redraw game -1202", "say 0 Inventory-Gun-AliensDeserve.m4a"}, false,
         -1202, 75},
        {"the first guard", -2004, "Loaded Gun", false,
         {"sound 9", "redraw game -2204", "say 0 Inventory-Gun-TimeToDie.m4a", "timer start 2000"}, true, -2204, 50},
        {"the plain gun at the guards", -2004, "Gun", false, {}, false, -2004, 50},
        {"the second guard", -2204, "Loaded Gun", false,
         {"timer off", "sound 9", "redraw game -2304", "music Abyss.mp3 Abyss", "say 0 Inventory-Gun-RotInHell.m4a",
          "redraw toolbar 100"},
         true, -2304, 100},
        {"the plain gun at the second guard", -2204, "Gun", false, {}, false, -2204, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame();
        w().SceneID = c.scene;
        w().saveItem[3] = c.gun;
        w().saveFightingTvar = c.fighting;
        // Flag and count go together as the talk leaves them, 9 with the fight on and 0 without
        // it.
        w().ClickFight = c.fighting ? 9 : 0;
        // The use has to run before the effects are read, as it is what produces them.
        EXPECT_EQ(Use(3), c.handled);
        EXPECT_EQ(Effects(), c.effects);
        EXPECT_EQ(w().SceneID, c.sceneAfter);
        EXPECT_EQ(w().saveIQPoints, c.scoreAfter);
    }
}

TEST_F(SceneTest, TheGovernorShotEndsTheFightForGood)
{
    w().SceneID = 13011;
    w().saveItem[3] = "Loaded Gun";
    w().saveFightingTvar = true;
    w().ClickFight = 9;
    // Arms the timer as the start of the fight does, so that the shot has something to stop.
    fightTimer().SetPeriod(10000);
    fightTimer().SetRunMode(GameTimer::Mode::Single);
    Use(3);
    EXPECT_FALSE(w().saveFightingTvar);
    // The count moves on from 9 to 10, past the step that starts the fight.
    EXPECT_EQ(w().ClickFight, 10);
    EXPECT_EQ(fightTimer().RunMode(), GameTimer::Mode::Off);
    // Firing after the shot must do nothing; a timer still in force would send the player to scene
    // 0.
    fightTimer().Fire();
    EXPECT_EQ(w().SceneID, 13211);
}

TEST_F(SceneTest, TheGuardsAreOneTimedFight)
{
    w().SceneID = -2004;
    w().saveItem[3] = "Loaded Gun";
    Use(3);
    // The first shot leaves the player at the second guard with a single run of 2000. The second
    // shot must come before it ends.
    EXPECT_EQ(fightTimer().Period(), 2000);
    EXPECT_EQ(fightTimer().RunMode(), GameTimer::Mode::Single);
    Use(3);
    EXPECT_TRUE(w().saveBothKilled);
    EXPECT_EQ(fightTimer().RunMode(), GameTimer::Mode::Off);

    // Too slow for the second guard.
    NewGame();
    w().SceneID = -2004;
    w().saveItem[3] = "Loaded Gun";
    Use(3);
    // Stands for the time running out after the first shot: the player dies, and the guards don't
    // count as killed.
    fightTimer().Fire();
    EXPECT_EQ(w().SceneID, 0);
    EXPECT_FALSE(w().saveBothKilled);
}
