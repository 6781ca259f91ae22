/*
 * Checks where a right or left turn leads from a scene and what the player sees and hears on the
 * way. A test puts the window into a scene by writing SceneID, calls TurnRight or TurnLeft, then
 * compares the collected effects and the scene id afterwards. Effects hands over what has gathered
 * since the last call, so each call closes one stretch of play. The table cases start with
 * NewGame, so that state left by one case cannot reach the next.
 */
#include "SceneTestWindow.h"

using namespace Scenes;
using Q = QStringList;

TEST_F(SceneTest, FourTurnsComeBackAndOppositeTurnsUndoEachOther)
{
    const struct {
        qint64 start;
        Q rightwards;
    } cases[] = {
        {1001, {"redraw game 1002", "redraw game 1003", "redraw game 1004", "redraw game 1001"}},
        {-1001, {"redraw game -1002", "redraw game -1003", "redraw game -1004", "redraw game -1001"}},
        {23004, {"redraw game 23001", "redraw game 23002", "redraw game 23003", "redraw game 23004"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        NewGame();
        w().SceneID = c.start;
        for (int i = 0; i < 4; ++i)
            w().TurnRight();
        EXPECT_EQ(Effects(), c.rightwards);
        Q leftwards;
        for (int i = 0; i < 4; ++i) {
            w().TurnLeft();
            leftwards << Effects();
        }
        // Left turns show the same scenes backwards: the reversed list without its last scene,
        // which then closes the round. From 1001 the right turns show 1002, 1003, 1004, 1001, so
        // the left turns show 1004, 1003, 1002, 1001.
        Q expected(c.rightwards.rbegin() + 1, c.rightwards.rend());
        expected << c.rightwards.last();
        EXPECT_EQ(leftwards, expected);
        w().TurnRight();
        w().TurnLeft();
        EXPECT_EQ(w().SceneID, c.start);
    }
}

TEST_F(SceneTest, SpecialTurns)
{
    const struct {
        const char* name;
        qint64 scene;
        bool right;
        Q effects;
        qint64 after;
    } cases[] = {
        {"the cave only speaks", 4004, true, {"say 0 4004-EmptyCave.m4a"}, 4004},
        {"the empty room", 6002, false, {"sound 1", "redraw game 5001", "say 0 6002-NoAccomplish.m4a"}, 5001},
        {"the storage room", 7004, true, {"sound 1", "redraw game 5001", "say 0 7004-LeaveRoom.m4a"}, 5001},
        {"a computer page", 8501, false, {"redraw game 8001"}, 8001},
        {"the main terminal", -21001, true, {"redraw game 20001"}, 20001},
        {"the engine", 21202, false, {"redraw game 21002"}, 21002},
        {"the water tubs", 22003, true, {"redraw game 19411"}, 19411},
        {"the passage", 30201, true, {"redraw game 30004"}, 30004},
        {"the power box after the cut", 31402, true, {"redraw game 31202"}, 31202},
        {"the officer's post, right", -1202, true, {"redraw game -1003"}, -1003},
        {"the officer's post, left", -1202, false, {"redraw game -1001"}, -1001},
        {"after the fight, right", -2304, true, {"redraw game -2001"}, -2001},
        {"after the fight, left", -2304, false, {"redraw game -2003"}, -2003},
        {"no walking away from a fight", -2204, false, {"say 0 _2204-CantLeave.m4a"}, -2204},
        {"the card reader", -2504, false, {"redraw game -2304"}, -2304},
        {"the title", 2, true, {"redraw game 2"}, 2},
        {"the dead", 0, false, {"redraw game 0"}, 0},
        {"the hub", 19411, true, {"redraw game 19411"}, 19411},
        {"the desert walk", 16001, false, {"redraw game 16001"}, 16001},
        {"a terminal page", -26001, true, {"redraw game -26001"}, -26001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame();
        w().SceneID = c.scene;
        c.right ? w().TurnRight() : w().TurnLeft();
        EXPECT_EQ(Effects(), c.effects);
        // The id is checked apart from the effects because the cave and the fight redraw nothing,
        // so their trace alone cannot show that the hero stayed.
        EXPECT_EQ(w().SceneID, c.after);
    }
}

TEST_F(SceneTest, TurningAwayFromTheVortexTerminalEmptiesTheCode)
{
    for (bool right : {true, false}) {
        NewGame();
        w().SceneID = 10201;
        // A partly typed code, so that an emptied field can be told from one never filled.
        w().VortexShutdownCode = "gbb";
        right ? w().TurnRight() : w().TurnLeft();
        EXPECT_EQ(w().VortexShutdownCode, "");
        EXPECT_EQ(w().SceneID, 10001);
    }
}

TEST_F(SceneTest, TurningIntoTheOfficerAfterTheShotShowsHisPost)
{
    w().SceneID = -1001;
    // With this flag set, a redraw of -1002 switches the scene to -1202, so the turn ends there.
    w().saveKilledSecurity = true;
    w().TurnRight();
    EXPECT_EQ(w().SceneID, -1202);
}
