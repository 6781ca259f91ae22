// The whole game, from a new game at the title to the final screen with every
// point there is, played only through the game window's own handlers (scene
// clicks on points of the generated masks, item clicks, keys and the turn
// buttons); and the wrong moves that kill the hero or turn him back.
#include "SceneTestWindow.h"

using namespace Scenes;
using Q = QStringList;

namespace {

// One move of the player and the scene he is in after it.
struct Step {
    // Click reads colour and mask, and Use reads slot; Anywhere, Right and Left need nothing but
    // the scene expected afterwards.
    enum Kind { Click, Anywhere, Right, Left, Use };
    Kind kind;
    qint64 sceneAfter;
    Colour colour = Black;
    QVariant mask = {};  // the current scene's usual mask when invalid
    int slot = 0;
};

// Without a mask the step carries an invalid QVariant, which Do replaces with the usual mask of
// the scene the window is in when the step is played.
Step On(Colour colour, qint64 sceneAfter, QVariant mask = {})
{
    return {Step::Click, sceneAfter, colour, std::move(mask)};
}
Step Anywhere(qint64 sceneAfter) { return {Step::Anywhere, sceneAfter}; }
Step Right(qint64 sceneAfter) { return {Step::Right, sceneAfter}; }
Step Left(qint64 sceneAfter) { return {Step::Left, sceneAfter}; }
Step UseSlot(int slot, qint64 sceneAfter) { return {Step::Use, sceneAfter, Black, {}, slot}; }

// Event_KeyDown takes a key as a one-character string; these two stand for the arrow keys in Do.
const QString kLeftArrow(QChar(28));
const QString kRightArrow(QChar(29));

} // namespace

// Adds a small script player to the scene fixture: Play runs a chapter step by step and checks
// each scene, while Do makes a single move without judging where it ends. Tests that expect death
// or a lost fight call Do directly and look at the outcome themselves.
class WalkthroughTest : public SceneTest {
protected:
    // Plays the steps in order; each must end in its scene.
    void Play(const char* chapter, const std::vector<Step>& steps)
    {
        int n = 0;
        for (const Step& step : steps) {
            // The trace text is built before the move, so a failure names the scene the step
            // started from, not the one it reached.
            SCOPED_TRACE(QString("%1, step %2 in scene %3").arg(chapter).arg(++n).arg(w().SceneID).toStdString());
            Do(step);
            // A failed ASSERT leaves only this helper, not the calling test: the rest of the
            // chapter is skipped, but later chapters still run from the wrong scene. The first
            // failure reported is therefore the one to look at.
            ASSERT_EQ(w().SceneID, step.sceneAfter);
        }
    }

    void Do(const Step& step)
    {
        switch (step.kind) {
        case Step::Click:
            // The usual mask is looked up now rather than when the step was made, because a
            // chapter's steps are all built before its first move changes the scene.
            EXPECT_TRUE(ClickOn(step.mask.isValid() ? step.mask : QVariant(MaskIdOf(w().SceneID)), step.colour));
            break;
        case Step::Anywhere:
            // A point near the middle of the 587 by 383 scene view.
            EXPECT_TRUE(Click(QPoint(293, 191)));
            break;
        case Step::Right:
            // The turn buttons and the arrow keys take turns.
            if (++turns_ % 2)
                EXPECT_FALSE(w().cvsTurnRight_MouseDown(1, 1));
            else
                EXPECT_TRUE(w().Event_KeyDown(kRightArrow));
            break;
        case Step::Left:
            if (++turns_ % 2)
                EXPECT_FALSE(w().cvsTurnLeft_MouseDown(1, 1));
            else
                EXPECT_TRUE(w().Event_KeyDown(kLeftArrow));
            break;
        case Step::Use:
            // The result of Use is not checked here; the callers judge the use by the scene, items
            // and effects that follow.
            Use(step.slot);
            break;
        }
    }

    void ExpectItems(const Q& items)
    {
        // QStringList::value gives an empty string past the end of the list, so a short list also
        // demands that the remaining slots are empty. A gap in the middle must be written as an
        // empty string to keep the later items in their slots.
        for (int i = 0; i < GameState::kShownItemSlots; ++i)
            EXPECT_EQ(w().saveItem[size_t(i)], items.value(i)) << "slot " << i;
    }

private:
    // Counts right and left turns together and is not reset between chapters: odd turns go through
    // the mouse handler, even ones through the key handler. Adding or removing one turn swaps the
    // input used for every later turn in that test.
    int turns_ = 0;
};

TEST_F(WalkthroughTest, FromTheTitleToTheEndingWithEveryPoint)
{
    ASSERT_EQ(w().SceneID, 2);
    ASSERT_EQ(w().saveIQPoints, 50);

    Play("the island", {
        On(Black, 3, "2-Mask"), Anywhere(1004),
        On(Black, 1004, 102),  // the hammer
        Right(1001), On(Black, 3001),
        On(Black, 3001),  // the shield holds without the device
        Right(3002), On(Black, 4004),
    });
    // The Alien Device lies in the cave; the same click may lead out of it.
    EXPECT_TRUE(ClickOn(202, Black));
    // Either outcome of the click is accepted here; both paths must meet in 3002, because the next
    // chapter turns left from there to 3001.
    if (w().SceneID == 4004)
        Play("the cave", {On(Black, 3002)});
    Play("the island", {Left(3001), On(Black, 5001)});
    EXPECT_EQ(w().saveIQPoints, 115);
    ExpectItems({"Hammer", "Alien Device"});
    EXPECT_TRUE(w().saveUsedDevice);

    Play("the base", {
        On(Blue, 8001), On(Black, 8201), On(White, 8001, 8801),
        Right(8002), Right(8003), On(Black, 5001),
        On(Green, 9002),
    });
    EXPECT_TRUE(ClickOn(302, Black));  // the mug
    // The click on the mug may already have filled it. The water panel is clicked only if it has
    // not, and the item check after this chapter expects a filled mug either way.
    if (w().saveItem[2] != "Filled Mug") {
        EXPECT_TRUE(ClickOn(9102, Black));  // the water panel
    }
    Play("the base", {
        Right(9003), Right(9004), On(Black, 5001),
        On(Magenta, 7004), On(Red, 10003),  // the teleporter
        Right(10004), Right(10001), On(Black, 10201),
    });
    EXPECT_EQ(w().saveIQPoints, 185);
    ExpectItems({"Hammer", "Alien Device", "Filled Mug"});
    EXPECT_TRUE(w().saveAccessedComputer);
    EXPECT_TRUE(w().saveUsedTeleporter);

    // The vortex code, green blue blue yellow red red blue yellow yellow green.
    std::vector<Step> code;
    // Each button leaves the hero at the terminal, 10201; the white click that follows submits the
    // ten letters and moves him to 10301. The mask is named in each step because the buttons are
    // on 10401, not on the scene's usual mask. The shutdown raises the points from 185 to 235.
    for (Colour c : {Green, Blue, Blue, Yellow, Red, Red, Blue, Yellow, Yellow, Green})
        code.push_back(On(c, 10201, 10401));
    code.push_back(On(White, 10301, 10401));
    Play("the vortex terminal", code);
    EXPECT_EQ(w().saveIQPoints, 235);

    Play("the arrival room", {Anywhere(11011), Right(11012), Right(11013)});
    EXPECT_TRUE(ClickOn(402, Black));  // the gun
    // As with the mug, one click may do both jobs; slot 3 must hold the loaded gun before the
    // fight, since an unloaded one gets the hero killed there.
    if (w().saveItem[3] != "Loaded Gun") {
        EXPECT_TRUE(ClickOn(502, Black));  // its bullets
    }
    Play("the governor", {Left(11012), Left(11011), On(Black, 12011), Anywhere(13011)});
    // Parentheses make nine copies of the same answer. The scene stays 13011 throughout, so the
    // start of the fight shows only in the flag and the armed timer checked below.
    std::vector<Step> dialogue(9, On(Red, 13011));
    Play("the dialogue", dialogue);
    EXPECT_TRUE(w().saveFightingTvar);
    EXPECT_EQ(fightTimer().mode, GameTimer::Mode::Single);
    Play("the fight", {UseSlot(3, 13211), On(Black, 13411), On(Black, 14003)});
    // The timer must be off once the governor is beaten; left running, it could still fire and
    // kill the hero in a later scene.
    EXPECT_EQ(fightTimer().mode, GameTimer::Mode::Off);
    EXPECT_FALSE(w().saveFightingTvar);
    EXPECT_EQ(w().saveIQPoints, 315);
    ExpectItems({"Hammer", "Alien Device", "Filled Mug", "Loaded Gun"});

    // Through the desert with one drink on the way.
    Play("the desert", {Right(14004), Right(14001), On(Blue, 15001), On(Black, 16001), On(Black, 17001)});
    EXPECT_EQ(w().saveHealth, 55);
    // The drink adds 20 health, from 55 to 75, and the next two moves bring it down to 65. It has
    // to come before leaving 17001: with 55 health the next step without a drink is deadly, as
    // WrongMoves shows.
    Play("the desert", {UseSlot(2, 17001)});
    EXPECT_EQ(w().saveHealth, 75);
    Play("the desert", {On(Black, 18001), On(Magenta, 19001)});
    EXPECT_EQ(w().saveHealth, 65);
    EXPECT_EQ(w().saveIQPoints, 330);
    ExpectItems({"Hammer", "", "Empty Mug", "Loaded Gun"});

    Play("the city", {
        Anywhere(19201), Anywhere(19301), Anywhere(19411),
        On(Blue, 20001, 19501), On(Black, -21001),
        On(Magenta, -26001), Anywhere(-21001), On(Cyan, -27001), Anywhere(-21001), On(White, 20001),
        Right(20002), Right(20003), On(Black, 19411),
    });
    EXPECT_EQ(w().saveIQPoints, 390);
    // Both facts have to be learned at the terminal before the next chapters: in a new game the
    // Melchite at 23001 and the power box at 31002 turn the hero away.
    EXPECT_TRUE(w().saveKnowLiquid);
    EXPECT_TRUE(w().saveKnowElectric);

    Play("the districts", {
        On(Yellow, 23002, 19501), Left(23001), On(Blue, 23001),  // the Melchite
        Right(23002), On(Green, 19411),
        On(Cyan, 22003, 19501), UseSlot(4, 22003),  // the water poisoned
        Right(19411),
        On(Magenta, 25001, 19501), On(Cyan, 25001),  // more Melchite
        Right(25002), Right(25003), On(Black, 19411),
    });
    EXPECT_EQ(w().saveIQPoints, 435);
    EXPECT_TRUE(w().savePosioned);
    // Slot 4 was used up by poisoning the water and is filled again at 25001. This second Melchite
    // is the one that corrodes the clip of the fortress door.
    ExpectItems({"Hammer", "City Map", "Empty Mug", "Loaded Gun", "Melchite"});

    Play("the garage", {
        On(Black, 21001, 19501), On(Cyan, 21202),
        On(Green, 21202), On(Red, 21202), On(Magenta, 21202), On(Cyan, 21202), On(Yellow, 21202), On(Blue, 21202),
        Right(21002), On(Yellow, 21411), On(Black, 29003),
    });
    EXPECT_TRUE(w().saveCarFixed);
    EXPECT_TRUE(w().saveBeenFortress);
    EXPECT_EQ(w().saveIQPoints, 485);

    Play("the fortress door", {
        Right(29004), Right(29001),
        UseSlot(0, 29001),  // the drones
        On(Red, 29001),     // the clip still holds the door
        UseSlot(4, 29001),  // the clip corroded
        On(Red, 30001),
        On(Black, 30001),  // voices in the meeting room
    });
    EXPECT_EQ(w().saveIQPoints, 535);
    EXPECT_TRUE(w().saveBotsDisabled);
    // The order in this chapter matters. With the drones still active, the Melchite is refused and
    // opening the corroded door is fatal; with only the drones gone, the clip keeps the door shut.
    EXPECT_TRUE(w().saveCorrodedDoor);
    ExpectItems({"Hammer", "City Map", "Empty Mug", "Loaded Gun"});

    Play("the power", {
        Right(30002), On(Black, 31002), On(Red, 31202), On(Red, 31402), Anywhere(31202), Right(31002),
        Right(31003), Right(31004), On(Red, 30002), Left(30001), On(Black, 32001),
    });
    EXPECT_TRUE(ClickOn(602, Black));  // the key card
    Play("the meeting room", {Right(32002), Right(32003), On(Black, 30001), Left(30004), On(Yellow, 30201)});
    EXPECT_EQ(w().saveIQPoints, 610);
    EXPECT_TRUE(w().saveCutPower);
    EXPECT_TRUE(w().saveAlienMoved);
    // The key card lands in slot 5 although slot 4 is free, so the ending can rely on slot 5 for
    // it.
    ExpectItems({"Hammer", "City Map", "Empty Mug", "Loaded Gun", "", "Key Card"});

    Play("the security room", {
        On(Green, -1002), UseSlot(3, -1202), On(Red, -1202), Right(-1003), Right(-1004), On(Black, 30201),
        On(Green, -1202),  // the officer stays dead
        Left(-1001), Left(-1004), On(Black, 30201),
    });
    // The first shot leads to -2204 and starts the fight timer; the second ends the fight in -2304
    // and must switch the timer off.
    Play("the guards", {On(Blue, -2004), UseSlot(3, -2204), UseSlot(3, -2304)});
    EXPECT_EQ(fightTimer().mode, GameTimer::Mode::Off);
    EXPECT_TRUE(w().saveKilledSecurity);
    EXPECT_TRUE(w().saveBothKilled);
    EXPECT_EQ(w().saveIQPoints, 685);

    // Throws away the effects gathered since the start of the game, so that the list below holds
    // those of the ending alone.
    Trace();
    Play("the ending", {On(Blue, -2504), UseSlot(5, -2604), Anywhere(-3002), On(Black, -3210), Anywhere(-4010)});
    // The number after "redraw toolbar" is the score: using the key card brings 685 to 700, and
    // the last move adds 850 to reach 1550. The order counts too, with each redraw of a scene
    // coming before its narration.
    EXPECT_EQ(Effects(), (Q{
                             "redraw game -2504",
                             "redraw toolbar 700", "redraw game -2604", "narrate Final-AlienGivesCraft.m4a",
                             "redraw game -3002",
                             "redraw game -3210", "narrate FourthDimension.m4a",
                             "music Credits.mp3 Credits", "redraw toolbar 1550", "redraw game -4010",
                             "narrate Final.m4a",
                         }));
    EXPECT_EQ(w().SceneID, -4010);
    EXPECT_EQ(w().saveIQPoints, 1550);
    EXPECT_EQ(w().saveHealth, 65);
    ExpectItems({"Hammer", "City Map", "Empty Mug", "Loaded Gun", "", "Key Card"});

    // The final screen only shows the About window, and the game ends there.
    Play("the end", {Anywhere(-4010), Right(-4010), Left(-4010)});
    // Both turns draw the same scene again, so the final screen cannot be left with them.
    EXPECT_EQ(Effects(), (Q{"about window", "redraw game -4010", "redraw game -4010"}));
    EXPECT_EQ(w().saveIQPoints, 1550);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// The moves that end the game and those that only turn the hero back.
TEST_F(WalkthroughTest, WrongMoves)
{
    enum Outcome { Dies, Refused };
    const struct {
        const char* name;
        qint64 scene;
        std::function<void(GameState&)> given;
        Step move;
        Outcome outcome;
        // The sound file of the last spoken line, without the trace prefix; null means that
        // nothing may be said.
        const char* line;
    } cases[] = {
        {"a third touch of the light beam", 2003, [](GameState& s) { s.ClickTouchBeam = 2; }, On(Blue, 0), Dies,
         "2003-Dead.m4a"},
        {"a third blow on the glass shield", 3001,
         [](GameState& s) {
             s.saveItem[0] = "Hammer";
             s.ClickHammerGlass = 2;
         },
         UseSlot(0, 0), Dies, "Inventory-Hammer-GlassDead.m4a"},
        {"the governor's fist without a weapon", 13011, [](GameState& s) { s.saveFightingTvar = true; },
         On(Green, 0), Dies, "13011-DiedNoWeapon.m4a"},
        {"the unloaded gun at the governor", 13011,
         [](GameState& s) {
             s.saveFightingTvar = true;
             s.saveItem[3] = "Gun";
         },
         UseSlot(3, 0), Dies, "Inventory-Gun-NoBulletsDead.m4a"},
        {"the last step of the desert without a drink", 17001, [](GameState& s) { s.saveHealth = 55; },
         On(Black, 0), Dies, "17001-DiedOfThirst.m4a"},
        {"the burning engine at health 8", 21202, [](GameState& s) { s.saveHealth = 8; }, On(Black, 0), Dies,
         "21202-DeadHot.m4a"},
        {"the green substance at health 5", 23003, [](GameState& s) { s.saveHealth = 5; }, On(Green, 0), Dies,
         "23003-Dead.m4a"},
        {"the fortress door under the drones", 29001, [](GameState& s) { s.saveCorrodedDoor = true; },
         On(Red, 0), Dies, "29001-Vaporized.m4a"},
        {"the way out after the power cut", 30003, [](GameState& s) { s.saveCutPower = true; }, On(Black, 0), Dies,
         "30003-Died.m4a"},
        {"the guards' door before the power cut", 30201, {}, On(Blue, 0), Dies, "30201-Died.m4a"},
        {"the power core", 31004, {}, On(Blue, 0), Dies, "31004-16TVPowerCoreDied.m4a"},
        {"a live switch of the power box", 31202, {}, On(Cyan, 0), Dies, "31202-DiedVolts.m4a"},
        {"touching the security officer", -1002, {}, On(Black, 0), Dies, "_1002-DiedTapped.m4a"},

        {"the shield without the device", 3001, {}, On(Black, 3001), Refused, "3001-Firm.m4a"},
        {"the teleporter before the computer", 7004, {}, On(Red, 7004), Refused, "7004-EmptyBoxes.m4a"},
        {"the ignition before the repair", 21001, {}, On(Magenta, 21001), Refused, "21001-FixEngine.m4a"},
        {"the Melchite before the terminal's page", 23001, {}, On(Blue, 23001), Refused, "23001-Unknown.m4a"},
        {"the Melchite on the door before the drones", 29001, [](GameState& s) { s.saveItem[4] = "Melchite"; },
         UseSlot(4, 29001), Refused, "Inventory-Melchite-Info.m4a"},
        {"the door still clipped", 29001, [](GameState& s) { s.saveBotsDisabled = true; }, On(Red, 29001),
         Refused, "29001-MetalClip.m4a"},
        {"the meeting room before the power cut", 30001, {}, On(Black, 30001), Refused, "30001-Talking.m4a"},
        {"the power box before the terminal's page", 31002, {}, On(Red, 31002), Refused, "31002-Tamper.m4a"},
        {"walking away from the second guard", -2204, {}, Left(-2204), Refused, "_2204-CantLeave.m4a"},
        {"the card reader without the card", -2504, {}, Anywhere(-2304), Refused, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame();
        w().SceneID = c.scene;
        // Cases without a preparation hold an empty std::function, and calling one of those would
        // throw.
        if (c.given)
            c.given(w());
        Do(c.move);
        const Q effects = Effects();
        const Q lines = effects.filter(QStringLiteral("say 0 "));
        // Only the last line counts, since others may be spoken before it. Dropping the six
        // characters of the prefix turns "say 0 2003-Dead.m4a" into "2003-Dead.m4a".
        const QString said = lines.isEmpty() ? QString() : lines.last().mid(6);
        EXPECT_EQ(said, QString::fromLatin1(c.line ? c.line : ""));
        EXPECT_EQ(w().SceneID, c.move.sceneAfter);
        // Every death has to leave the same state, whatever caused it: scene 0, no health, sound 4
        // played and no fight timer that could fire afterwards.
        if (c.outcome == Dies) {
            EXPECT_EQ(w().saveHealth, 0);
            EXPECT_TRUE(effects.contains("sound 4"));
            EXPECT_EQ(fightTimer().mode, GameTimer::Mode::Off);
        } else {
            EXPECT_GT(w().saveHealth, 0);
        }
    }
}

// Either fight is lost when its timer runs out before the shot.
TEST_F(WalkthroughTest, WaitingTooLongInAFight)
{
    const struct {
        const char* name;
        qint64 scene;
        // The moves that start the fight and leave it undecided: nine answers to the governor, or
        // one shot and an idle click at the guards.
        std::vector<Step> moves;
    } cases[] = {
        {"the governor", 13011, std::vector<Step>(9, On(Red, 13011))},
        {"the second guard", -2004, {UseSlot(3, -2204), Anywhere(-2204)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame();
        w().SceneID = c.scene;
        // The gun is loaded in both cases, so the defeat comes from waiting and not from a missing
        // weapon.
        w().saveItem[3] = "Loaded Gun";
        for (const Step& s : c.moves)
            Do(s);
        ASSERT_EQ(fightTimer().mode, GameTimer::Mode::Single);
        Trace();
        // Fires the fake timer by hand, so the test does not wait for real time to pass.
        fightTimer().Fire();
        EXPECT_EQ(w().SceneID, 0);
        EXPECT_EQ(w().saveHealth, 0);
        EXPECT_TRUE(Effects().contains("say 0 DiedFightWaitTooLong.m4a"));
    }
}
