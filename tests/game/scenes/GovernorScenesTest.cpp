/*
 * Tests the arrival room with the gun and bullets, the talk with the governor and the fight that
 * follows. The gun must be in slot 3 before the bullets can load it, and the talk counts red
 * clicks until the ninth starts the fight and its timer. From there the content of slot 3 decides
 * what green does, and the timer kills if it fires.
 */
#include "SceneTestWindow.h"

#include "game/scenes/SceneEngine.h"

using namespace Scenes;
using Q = QStringList;

TEST_F(SceneTest, ArrivalRoomLineGunAndBulletsInOneClick)
{
    w().SceneID = 11013;
    // One point lies in the room's black area and on the gun, so the line and the take come from a
    // single click.
    ASSERT_TRUE(ClickOnBoth(11113, Black, 402, Black));
    const Q trace = Trace();
    EXPECT_TRUE(trace.contains("mask 502")) << "the bullets are tested in the same click";
    // The trace has been read for the mask check, so the effects are filtered from that copy.
    QStringList effects;
    for (const QString& line : trace)
        if (!line.startsWith("mask "))
            effects << line;
    EXPECT_EQ(effects, (Q{"say 0 11013-FindVortex.m4a", "redraw toolbar 75", "redraw game 11013",
                          "say 0 11013-FoundGun.m4a"}));
    EXPECT_EQ(w().saveItem[3], "Gun");

    ClickOn(502, Black);
    // Loading the gun adds 5 to the 75 points. The bullets have no slot of their own; they change
    // the name in the gun's slot.
    EXPECT_EQ(Effects(), (Q{"redraw game 11013", "say 0 11013-Bullets.m4a", "redraw toolbar 80"}));
    EXPECT_EQ(w().saveItem[3], "Loaded Gun");

    // Both taken: neither can be taken again.
    ClickOn(402, Black);
    ClickOn(502, Black);
    // The score would rise above 80 if either click still found something to take.
    EXPECT_EQ(w().saveIQPoints, 80);
}

TEST_F(SceneTest, TheBulletsNeedTheGunFirst)
{
    w().SceneID = 11013;
    const auto bullets = Spot(502, Black);
    ASSERT_TRUE(bullets);
    // No point may be black in both masks, or the click on the bullets could take the gun too and
    // the test would prove nothing.
    ASSERT_FALSE(Spot(402, Black, std::make_pair(QVariant(502), Black))) << "the layout keeps them apart";
    Click(*bullets);
    EXPECT_EQ(w().saveItem[3], "");
    EXPECT_EQ(w().saveIQPoints, 50);
}

TEST_F(SceneTest, TheDialogueRunsNineStepsAndStartsTheFight)
{
    // The bubble of each line begins with who speaks it.
    const auto bubble = [](const QString& say) { return LineOf(say.section(' ', 2)); };

    w().SceneID = 12011;
    Click(QPoint(300, 200));
    const Q greeting = Effects();
    EXPECT_EQ(greeting, (Q{"redraw game 13011", "say 1 12011-TVar-WhoTheHell.m4a"}));
    EXPECT_TRUE(bubble(greeting.value(1)).startsWith("Alien: "));
    // The greeting comes with entering the room and doesn't count as a step.
    ASSERT_EQ(w().ClickFight, 0);

    // The number before the file tells the player, 0, from the other side, 1. The other side is
    // called Alien in its first lines and T'var from the fifth step on.
    const struct {
        const char* speaker;
        const char* label;
    } steps[] = {
        {"0", "You: "},    {"1", "Alien: "},  {"0", "You: "},    {"1", "Alien: "},
        {"1", "T'var: "},  {"1", "T'var: "},  {"0", "You: "},    {"1", "T'var: "},
    };
    for (int step = 0; step < 8; ++step) {
        SCOPED_TRACE(step);
        ClickHere(Red);
        const Q effects = Effects();
        ASSERT_EQ(effects.size(), 1);
        EXPECT_TRUE(effects[0].startsWith(QString("say %1 13011-").arg(steps[step].speaker)));
        EXPECT_TRUE(bubble(effects[0]).startsWith(steps[step].label)) << bubble(effects[0]).toStdString();
        // The count goes from 1 to 8 here, with the fight flag and the timer untouched until the
        // ninth click.
        EXPECT_EQ(w().ClickFight, step + 1);
        EXPECT_FALSE(w().saveFightingTvar);
        EXPECT_EQ(fightTimer().RunMode(), GameTimer::Mode::Off);
    }

    ClickHere(Red);
    // The ninth click does everything at once: the music changes, the last line is spoken and a
    // single run of 10000 is started.
    EXPECT_EQ(Effects(), (Q{"music Action.mp3 Action", "say 0 13011-Hal-Charm.m4a", "timer start 10000"}));
    EXPECT_TRUE(bubble("say 0 13011-Hal-Charm.m4a").startsWith("You: "));
    EXPECT_EQ(w().ClickFight, 9);
    EXPECT_TRUE(w().saveFightingTvar);
    EXPECT_EQ(fightTimer().Period(), 10000);
    EXPECT_EQ(fightTimer().RunMode(), GameTimer::Mode::Single);

    // From now on red is silent.
    ClickHere(Red);
    EXPECT_EQ(Effects(), Q{});
}

TEST_F(SceneTest, TheGovernorsAreasBeforeAndDuringTheFight)
{
    // Sets the state that the ninth click of the talk leaves, with a chosen content for the gun's
    // slot; the timer is not started.
    const auto fight = [](const char* gun) {
        return [gun](GameState& s) {
            s.saveFightingTvar = true;
            s.ClickFight = 9;
            s.saveItem[3] = gun;
        };
    };
    const Q death{"timer off", "music stop", "sound 4", "redraw game 0"};
    // During the fight, green kills without a weapon or without bullets. With a loaded gun it only
    // speaks, since the shot is made by using the item.
    RunCases({
        {"green before the fight does nothing", 13011, [](GameState& s) { s.saveItem[3] = "Gun"; }, Green, Q{}},
        {"blue before the fight", 13011, {}, Blue, Q{"say 0 13011-CantGetAround.m4a"}},
        {"blue during the fight", 13011, fight("Loaded Gun"), Blue, Q{"say 0 13011-CantGetAround.m4a"}},
        {"bare hands", 13011, fight(""), Green, death + Q{"say 0 13011-DiedNoWeapon.m4a"}},
        {"no bullets", 13011, fight("Gun"), Green, death + Q{"say 0 13011-DiedNoBullets.m4a"}},
        {"a loaded gun in hand", 13011, fight("Loaded Gun"), Green, Q{"say 0 13011-FistFight.m4a"}},
        {"a fight saved and opened again: red stays silent", 13011, fight("Loaded Gun"), Red, Q{}},
        {"after the governor", 13211, {}, Black,
         Q{"sound 12", "redraw game 13411", "narrate 13411-AlienWorld.m4a"}},
        {"into the desert", 13411, {}, Black, Q{"music Dunes.mp3 Dunes", "redraw game 14003"}},
    });
}

TEST_F(SceneTest, TheFightTimerKillsWhereverThePlayerIs)
{
    for (qint64 scene : {13011, -2204, 1004}) {
        SCOPED_TRACE(scene);
        NewGame();
        w().SceneID = scene;
        // The scene is set by hand, which starts no timer, so it is armed and fired here without
        // waiting.
        fightTimer().SetPeriod(2000);
        fightTimer().SetRunMode(GameTimer::Mode::Single);
        fightTimer().Fire();
        // Death doesn't depend on the scene: 1004 has no fight and gives the same effects.
        EXPECT_EQ(Effects(), (Q{"timer off", "music stop", "sound 4", "redraw game 0",
                                "say 0 DiedFightWaitTooLong.m4a"}));
        EXPECT_EQ(w().SceneID, 0);
    }
}
