/*
 * Tests the way into the fortress and what changes inside once the power is cut. The door depends
 * on two flags, the hall and the passage on the power, and the red switch in the box sets that
 * state and pays for it once. The last test plays through the same changes with the items and
 * checks that the pictures follow the flags, also after turning away and coming back.
 */
#include "SceneTestWindow.h"

using namespace Scenes;
using Q = QStringList;

namespace {

// Gives the effects that every death in these tests shares, in their fixed order; the spoken line
// comes last, after the redraw of scene 0.
const Q Death(const char* line)
{
    return {"timer off", "music stop", "sound 4", "redraw game 0", QString("say 0 ") + line};
}

} // namespace

TEST_F(SceneTest, TheFortressDoorByDronesAndClip)
{
    // Returns a setup for one pair of flags. The inner lambda copies both values, as it runs after
    // this call has ended.
    const auto door = [](bool drones, bool clip) {
        return [=](GameState& s) {
            s.saveBotsDisabled = drones;
            s.saveCorrodedDoor = clip;
        };
    };
    // The drones are looked at before the clip: with them on, the player dies whether the clip is
    // gone or not. Only with both flags set does the door lead to 30001.
    RunCases({
        {"drones on", 29001, door(false, false), Red, Death("29001-Vaporized.m4a")},
        {"drones on, clip gone", 29001, door(false, true), Red, Death("29001-Vaporized.m4a")},
        {"clip holds", 29001, door(true, false), Red, Q{"say 0 29001-MetalClip.m4a"}},
        {"open", 29001, door(true, true), Red, Q{"redraw game 30001"}},
        {"the architecture", 29001, {}, Yellow, Q{"say 0 29001-Architecture.m4a"}},
        {"the desert, anywhere", 29004, {}, Any, Q{"say 0 29002-Desert.m4a"}},
        {"back to the village", 29003, {}, Black, Q{"redraw game 21002", "say 0 29003-BackVillage.m4a"}},
    });
}

TEST_F(SceneTest, ThePowerCutChangesTheHallAndThePassage)
{
    // Sets the two flags that pulling the red switch sets together, so the rows start from a state
    // the game can reach.
    const auto cut = [](GameState& s) {
        s.saveCutPower = true;
        s.saveAlienMoved = true;
    };
    RunCases({
        {"meeting room, power on", 30001, {}, Black, Q{"say 0 30001-Talking.m4a"}},
        {"meeting room, power cut", 30001, cut, Black, Q{"redraw game 32001"}},
        {"way out, power on", 30003, {}, Black, Q{"redraw game 29001"}},
        {"way out, power cut", 30003, cut, Black, Death("30003-Died.m4a")},
        {"guards, power on", 30201, {}, Blue, Death("30201-Died.m4a")},
        {"guards, power cut", 30201, cut, Blue, Q{"redraw game -2004"}},
        {"security room", 30201, {}, Green, Q{"redraw game -1002"}},
        {"power box unknown", 31002, {}, Red, Q{"say 0 31002-Tamper.m4a"}},
        {"power box known", 31002, [](GameState& s) { s.saveKnowElectric = true; }, Red,
         Q{"redraw game 31202", "say 0 31002-PowerBox.m4a"}},
    });
}

TEST_F(SceneTest, ThePowerBoxCutsOnceAndItsSwitchesKill)
{
    for (Colour live : {Green, Blue, Cyan, Yellow}) {
        SCOPED_TRACE(live.Name().toStdString());
        // The switch before has killed the player, so each colour needs a new game.
        NewGame();
        w().SceneID = 31202;
        ClickHere(live);
        EXPECT_EQ(Effects(), Death("31202-DiedVolts.m4a"));
    }

    NewGame();
    w().SceneID = 31202;
    ClickHere(Magenta);
    EXPECT_EQ(Effects(), Q{"say 0 31202-Nothing.m4a"});
    ClickHere(Red);
    // The cut pays 50 + 50 = 100.
    EXPECT_EQ(Effects(), (Q{"redraw game 31402", "redraw toolbar 100", "narrate 31402-RedAlert.m4a"}));
    EXPECT_TRUE(w().saveCutPower);
    EXPECT_TRUE(w().saveAlienMoved);
    // Leaves the alert picture for the box, where the red switch is tried a second time.
    Click(QPoint(10, 10));
    ClickHere(Red);
    // The second pull only speaks; without a toolbar redraw the score stays at 100.
    EXPECT_EQ(Effects(), (Q{"redraw game 31202", "say 0 31202-AlreadyCut.m4a"}));
    EXPECT_EQ(w().saveIQPoints, 100);
}

TEST_F(SceneTest, TheMeetingRoomLineThenTheKeyCardOnTheSameClick)
{
    w().SceneID = 32001;
    // Looks for a point that is black in both masks, so that one click reaches the room's line and
    // the card.
    ClickOnBoth(32101, Black, 602, Black);
    EXPECT_EQ(Effects(), (Q{"say 0 32001-ConferenceRoom.m4a", "redraw toolbar 75", "redraw game 32001",
                            "say 0 32001-KeyCard.m4a"}));
    EXPECT_EQ(w().saveItem[5], "Key Card");
    ClickOnBoth(32101, Black, 602, Black);
    // Compares the full trace, masks included: once the card is in the slot its mask 602 is no
    // longer tested, though the click hits the same point.
    EXPECT_EQ(Trace(), (Q{"mask 32101", "say 0 32001-ConferenceRoom.m4a"}));
    EXPECT_EQ(w().saveIQPoints, 75);
}

TEST_F(SceneTest, TheFortressPicturesFollowTheDronesTheClipAndThePower)
{
    w().SetScaleFactorForTests(1.0);
    w().saveItem[0] = "Hammer";
    w().saveItem[4] = "Melchite";
    w().SceneID = 29001;
    w().RedrawGame();
    EXPECT_TRUE(Shows("29001")) << "the drones hover";
    Use(0);
    ASSERT_TRUE(w().saveBotsDisabled);
    EXPECT_TRUE(Shows("29001-Down")) << "knocked out with the hammer";
    // Turning away and back draws the scene anew, which shows that the picture comes from the flag
    // and not from the moment of the hammer blow.
    w().TurnRight();
    w().TurnLeft();
    EXPECT_TRUE(Shows("29001-Down")) << "and they stay down";
    Use(4);
    ASSERT_TRUE(w().saveCorrodedDoor);
    EXPECT_TRUE(Shows("29001-Open")) << "the clip dissolved";

    w().SceneID = 31004;
    w().RedrawGame();
    EXPECT_TRUE(Shows("31004")) << "the core glows";
    w().SceneID = 31202;
    w().RedrawGame();
    EXPECT_TRUE(Shows("31202"));
    ClickHere(Red);
    ASSERT_EQ(w().SceneID, 31402);
    EXPECT_TRUE(Shows("31402"));
    Click(QPoint(293, 191));
    ASSERT_EQ(w().SceneID, 31202);
    EXPECT_TRUE(Shows("31202-Cut")) << "the red lever stays pulled";
    // Three turns to the right lead from the box to the view of the core at 31004.
    EXPECT_FALSE(w().cvsTurnRight_MouseDown(1, 1));
    EXPECT_FALSE(w().cvsTurnRight_MouseDown(1, 1));
    EXPECT_FALSE(w().cvsTurnRight_MouseDown(1, 1));
    ASSERT_EQ(w().SceneID, 31004);
    EXPECT_TRUE(Shows("31004-Dark")) << "the core without power";
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}
