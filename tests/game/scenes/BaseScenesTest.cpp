/*
 * Clicks scenes of the base by mask colour and compares what the window reports: sounds, redraws,
 * spoken lines and toolbar scores, in the order they happen. A row gives a scene, a setup for the
 * state, a colour, the expected effects and, where needed, a check of the state afterwards and the
 * number of the mask to click on. Rows don't build on one another, so a row that needs earlier
 * progress sets the flags itself. The later tests click by hand where one click must be followed
 * through two masks or must miss the buttons.
 */
#include "SceneTestWindow.h"

using namespace Scenes;
using Q = QStringList;

// Scores in the toolbar count from the 50 points of a new game: the first teleport gives 50 + 15 =
// 65, the computer 50 + 30 = 80. A one-time award shows as a toolbar redraw that is absent from
// the row for the repeat.
TEST_F(SceneTest, BaseRowsWithOneTimeLinesAwardsAndTheTeleporter)
{
    // This flag plays two parts: it makes the pad at 7004 work, and it keeps the computer at 8001
    // from paying again.
    const auto computerUsed = [](GameState& s) { s.saveAccessedComputer = true; };
    RunCases({
        {"5001 entering the empty room first", 5001, {}, Red,
         Q{"sound 1", "redraw game 6002", "say 0 5001-MovedOut.m4a"},
         [](const GameState& s) { EXPECT_TRUE(s.saveSeenEmptyRoom); }},
        {"5001 entering it again", 5001, [](GameState& s) { s.saveSeenEmptyRoom = true; }, Red,
         Q{"sound 1", "redraw game 6002"}},
        {"6002 any click leaves, first with the line", 6002, {}, Any,
         Q{"sound 1", "redraw game 5001", "say 0 6002-NoAccomplish.m4a"},
         [](const GameState& s) { EXPECT_TRUE(s.saveNoAccomplish); }},
        {"6002 later leaves silently", 6002, [](GameState& s) { s.saveNoAccomplish = true; }, Any,
         Q{"sound 1", "redraw game 5001"}},
        {"7004 the pad before the computer", 7004, {}, Red, Q{"say 0 7004-EmptyBoxes.m4a"},
         [](const GameState& s) { EXPECT_EQ(s.SceneID, 7004); }},
        {"7004 the first teleport", 7004, computerUsed, Red,
         Q{"sound 11", "redraw game 10003", "say 0 7004-Teleported.m4a", "redraw toolbar 65"},
         [](const GameState& s) { EXPECT_TRUE(s.saveUsedTeleporter); }},
        {"7004 later teleports", 7004,
         [](GameState& s) {
             // Both flags are needed here. Without the first the pad would only speak of the empty
             // boxes; without the second the jump would count as the first one and award 15
             // points.
             s.saveAccessedComputer = true;
             s.saveUsedTeleporter = true;
         },
         Red, Q{"sound 11", "redraw game 10003"}},
        {"8001 the computer the first time", 8001, {}, Black,
         Q{"redraw game 8201", "say 0 8001-Computer.m4a", "redraw toolbar 80"},
         [](const GameState& s) { EXPECT_TRUE(s.saveAccessedComputer); }},
        {"8001 the computer again", 8001, computerUsed, Black, Q{"redraw game 8201"},
         [](const GameState& s) { EXPECT_TRUE(s.saveAccessedComputer); }},
        {"8004 speaks 8002's line", 8004, {}, Black, Q{"say 0 8002-Computer.m4a"}},
        {"8201 a page button sounds, the screen redraws once", 8201, {}, Magenta,
         Q{"sound 2", "redraw game 8701"}, {}, 8801},
        {"8201 white goes back silently", 8201, {}, White, Q{"redraw game 8001"}, {}, 8801},
        {"a page returns to the screen", 8501, {}, Any, Q{"sound 2", "redraw game 8201"}},
        {"10002 keeps its odd voice file", 10002, {}, Black, Q{"say 0 10002-ViewScreen.4ma"}},
        {"10003 the way back speaks every time", 10003, [](GameState& s) { s.saveUsedTeleporter = true; },
         Black, Q{"sound 11", "redraw game 7004", "say 0 10003-BackAgain.m4a"}},
    });
}

TEST_F(SceneTest, TheComputerScreenRedrawsForAClickOnNoButton)
{
    w().SceneID = 8201;
    // Picks a point whose colour in the mask belongs to no button, so the click falls through to
    // what the scene does by default.
    const auto beside = Layout().BackgroundPoint("8801");
    ASSERT_TRUE(beside);
    Click(*beside);
    EXPECT_EQ(Effects(), Q{"redraw game 8201"});
}

TEST_F(SceneTest, TheWaterPanelByWhatTheMugSlotHolds)
{
    // Builds a setup that puts the given item in slot 2. The inner lambda keeps just the pointer,
    // which is fine for string literals because they live as long as the program.
    const auto mug = [](const char* item) { return [item](GameState& s) { s.saveItem[2] = item; }; };
    RunCases({
        {"no mug yet", 9002, {}, Black, Q{"say 0 9002-NoMugYetPanel.m4a"}, {}, 9102},
        {"the first fill", 9002, mug("Empty Mug"), Black,
         Q{"sound 7", "redraw game 9002", "say 0 9002-FilledWaterFirst.m4a"},
         [](const GameState& s) {
             // Filling replaces the item in the slot and sets the flag that picks the line for the
             // next fill.
             EXPECT_EQ(s.saveItem[2], "Filled Mug");
             EXPECT_TRUE(s.saveAlreadyFilledMug);
         },
         9102},
        {"a later fill", 9002,
         [](GameState& s) {
             // Slot and flag are independent: the empty mug allows the fill, the flag changes the
             // line from the first fill to a later one.
             s.saveItem[2] = "Empty Mug";
             s.saveAlreadyFilledMug = true;
         },
         Black, Q{"sound 7", "redraw game 9002", "say 0 9002-MoreWater.m4a"}, {}, 9102},
        {"already full", 9002, mug("Filled Mug"), Black, Q{"say 0 9002-AlreadyFilled.m4a"}, {}, 9102},
        {"ooze in the mug", 9002, mug("Mug (Ooze)"), Black, Q{}, {}, 9102},
    });
}

TEST_F(SceneTest, TheMugIsTakenWheneverItLiesThereAndThePanelTestedInTheSameClick)
{
    // A mug and a panel on the same spot: the take, then the fill.
    UseOwnMask(302, FlatMask(Qt::black));
    // With both masks flat black, one point hits the mug and the panel alike, which a single click
    // needs to reach both.
    UseOwnMask(9102, FlatMask(Qt::black));
    w().SceneID = 9002;
    Click(QPoint(10, 10));
    // The take comes first and puts the empty mug in the slot, so the panel finds something to
    // fill in the same click. The award is 50 + 25 = 75.
    EXPECT_EQ(Effects(), (Q{"redraw game 9002", "say 0 9002-EmptyMug.m4a", "redraw toolbar 75", "sound 7",
                            "redraw game 9002", "say 0 9002-FilledWaterFirst.m4a"}));

    // The mug lies there again while the slot holds the ooze: taken anew,
    // and awarded anew.
    w().saveItem[2] = "Mug (Ooze)";
    // A grey panel no longer answers the click, while the mug's mask stays black. That leaves the
    // take alone to be seen.
    UseOwnMask(9102, FlatMask(QColor(64, 64, 64)));
    Click(QPoint(10, 10));
    // The second take pays again: 75 + 25 = 100.
    EXPECT_EQ(Effects(), (Q{"redraw game 9002", "say 0 9002-EmptyMug.m4a", "redraw toolbar 100"}));
    EXPECT_EQ(w().saveItem[2], "Empty Mug");
}
