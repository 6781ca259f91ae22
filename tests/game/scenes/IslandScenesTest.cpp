/*
 * Plays the island scenes, the title and the briefing through mouse clicks and checks the logged
 * effects in their exact order. The large table runs through RunCases, which starts a new game for
 * each row, so a row that needs an earlier click sets its counter or flag by hand. The other tests
 * do several clicks on one window or bring masks of their own, because there the state left by one
 * click, or the way two masks overlap, is what counts.
 */
#include "SceneTestWindow.h"

#include "base/DebugLog.h"

using namespace Scenes;
using Q = QStringList;

TEST_F(SceneTest, IslandRowsWithConditionsCountersAndAwards)
{
    // A row holds the name, the scene, the state set beforehand, the colour to click, the expected
    // effects and an optional check of the state afterwards.
    RunCases({
        {"1002 first hike line counts", 1002, {}, Black, Q{"say 0 1002-Mountain.m4a"},
         [](const GameState& s) { EXPECT_EQ(s.ClickHike, 1); }},
        {"1002 later hike line", 1002, [](GameState& s) { s.ClickHike = 1; }, Black, Q{"say 0 1002-GymGuy.m4a"},
         [](const GameState& s) { EXPECT_EQ(s.ClickHike, 1); }},
        {"1003 first walk to the light speaks after the move", 1003, {}, Black,
         Q{"redraw game 2003", "say 0 1003-CheckOut.m4a"},
         [](const GameState& s) { EXPECT_EQ(s.ClickLightBeam, 1); }},
        {"1003 later walks only move", 1003, [](GameState& s) { s.ClickLightBeam = 1; }, Black,
         Q{"redraw game 2003"}},
        {"2001 pools first", 2001, {}, Red, Q{"say 0 2001-TidalPools.m4a"},
         [](const GameState& s) { EXPECT_EQ(s.ClickTidalPool, 1); }},
        {"2001 pools later", 2001, [](GameState& s) { s.ClickTidalPool = 1; }, Red, Q{"say 0 2001-Thirst.m4a"},
         [](const GameState& s) { EXPECT_EQ(s.ClickTidalPool, 1); }},
        {"2003 first touch", 2003, {}, Blue, Q{"say 0 2003-TouchBeam.m4a"},
         [](const GameState& s) { EXPECT_EQ(s.ClickTouchBeam, 1); }},
        {"2003 second touch", 2003, [](GameState& s) { s.ClickTouchBeam = 1; }, Blue,
         Q{"say 0 2003-BadIdea.m4a"}, [](const GameState& s) { EXPECT_EQ(s.ClickTouchBeam, 2); }},
        {"2003 third touch kills without counting", 2003, [](GameState& s) { s.ClickTouchBeam = 2; }, Blue,
         Q{"timer off", "music stop", "sound 4", "redraw game 0", "say 0 2003-Dead.m4a"},
         [](const GameState& s) {
             // The count stays at 2 on the deadly touch, so death depends on the count found
             // before the click: 0 and 1 speak, while 2 and the 7 of the next row kill.
             EXPECT_EQ(s.ClickTouchBeam, 2);
             EXPECT_EQ(s.saveHealth, 0);
         }},
        {"a saved game past the count kills too", 2003, [](GameState& s) { s.ClickTouchBeam = 7; }, Blue,
         Q{"timer off", "music stop", "sound 4", "redraw game 0", "say 0 2003-Dead.m4a"}},
        {"3001 the shield holds without the device", 3001, [](GameState& s) { s.saveItem[1] = "City Map"; },
         Black, Q{"say 0 3001-Firm.m4a"}, [](const GameState& s) { EXPECT_EQ(s.SceneID, 3001); }},
        {"3001 first pass with the device", 3001, [](GameState& s) { s.saveItem[1] = "Alien Device"; }, Black,
         Q{"sound 1", "redraw game 5001", "say 0 3001-Passthrough.m4a", "redraw toolbar 65"},
         [](const GameState& s) { EXPECT_TRUE(s.saveUsedDevice); }},
        {"3001 later passes only move", 3001,
         [](GameState& s) {
             s.saveItem[1] = "Alien Device";
             // With the flag set the crossing pays nothing: the score stays at 50, where the first
             // pass raised it to 65.
             s.saveUsedDevice = true;
         },
         Black, Q{"sound 1", "redraw game 5001"}, [](const GameState& s) { EXPECT_EQ(s.saveIQPoints, 50); }},
        {"3002 the cave's discovery line once", 3002, {}, Black,
         Q{"redraw game 4004", "say 0 3002-Unexpected.m4a"},
         [](const GameState& s) { EXPECT_TRUE(s.saveHasBeenCave); }},
        {"3002 later only moves", 3002, [](GameState& s) { s.saveHasBeenCave = true; }, Black,
         Q{"redraw game 4004"}},
        {"3003 has no mask: any click goes back to the wreck", 3003, {}, Any, Q{"redraw game 1004"}},
    });
}

TEST_F(SceneTest, TitleBlackStartsTheBriefingAndAnyBriefingClickTheIsland)
{
    ClickOn(QStringLiteral("2-Mask"), Black);
    EXPECT_EQ(Effects(), (Q{"narrate CriticalMissionUpdate.m4a", "redraw game 3"}));

    Click(QPoint(5, 5));
    EXPECT_EQ(Effects(), (Q{"voice stop", "music volume", "music Revov.mp3 Revov", "redraw game 1004"}));
}

TEST_F(SceneTest, TitleRedWithoutAMovieChangesNothing)
{
    // UseOwnMask switches to a temporary resources folder that holds this mask and no movie, and
    // flat red makes every point of the mask a hit.
    UseOwnMask(QStringLiteral("2-Mask"), FlatMask(Qt::red));
    Click(QPoint(100, 100));
    EXPECT_EQ(w().SceneID, 2);
    EXPECT_FALSE(w().IsPlayingMovie);
    EXPECT_TRUE(CoreBasicUI::DebugLogLines().contains(QStringLiteral("Failed to load intro movie.")));
}

TEST_F(SceneTest, TheHammerIsTakenOnceFromItsOverlay)
{
    w().SceneID = 1004;
    const auto hammer = Spot(102, Black);
    ASSERT_TRUE(hammer);
    Click(*hammer);
    // Trace keeps the mask loads that Effects drops, which shows that the beach's own mask is read
    // before the overlay.
    const Q first = Trace();
    ASSERT_TRUE(first.contains("mask 102"));
    EXPECT_EQ(first.first(), "mask 1104");
    EXPECT_EQ(first.mid(first.indexOf("mask 102") + 1),
              (Q{"redraw game 1004", "say 0 1004-Hammer.m4a", "redraw toolbar 75"}));
    EXPECT_EQ(w().saveItem[0], "Hammer");

    // Now the spot is plain beach: the overlay is not even looked at.
    Click(*hammer);
    EXPECT_FALSE(Trace().contains("mask 102"));
    // Still 50 + 25: the second click awards nothing.
    EXPECT_EQ(w().saveIQPoints, 75);
}

TEST_F(SceneTest, TheCaveMovesOnAndStillTakesTheDeviceInTheSameClick)
{
    // The game's cave keeps the two apart; a mask of its own puts the device
    // on the way out.
    UseOwnMask(4104, FlatMask(Qt::black));
    UseOwnMask(202, FlatMask(Qt::black));
    w().SceneID = 4004;
    Click(QPoint(10, 10));
    // The move redraws 3002 first; taking the device then redraws the current scene, which is 3002
    // by now, hence the same line twice.
    EXPECT_EQ(Effects(), (Q{"redraw game 3002", "redraw game 3002", "say 0 4004-AlienDevice.m4a",
                            "redraw toolbar 75"}));
    EXPECT_EQ(w().saveItem[1], "Alien Device");
    EXPECT_EQ(w().SceneID, 3002);
}
