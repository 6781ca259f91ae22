/*
 * Clicks hotspots and calls pickup methods to check the rules behind the sea, the ooze and the
 * Melchite. Each test puts the window into a known state, clicks, and compares the effect lines
 * logged since the last read with the expected ones. The last test swaps in a window with
 * overriding methods to prove that clicks reach those methods.
 */
#include "SceneTestWindow.h"

using namespace Scenes;
using Q = QStringList;

TEST_F(SceneTest, TheSeaSpeaksByClicksAndByTheComputer)
{
    const struct {
        bool computerUsed;
        Q lines;
    } cases[] = {
        {false, {"say 0 1004-Swim.m4a", "say 0 1004-Wading.m4a", "say 0 1004-Drink.m4a", "say 0 1004-Drink.m4a"}},
        {true, {"say 0 1004-Wading.m4a", "say 0 1004-Wading.m4a", "say 0 1004-Drink.m4a", "say 0 1004-Drink.m4a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.computerUsed);
        NewGame();
        w().saveAccessedComputer = c.computerUsed;
        // With the hammer already in slot 0, scene 1004 does not look at the hammer's overlay, so
        // the click meets the sea alone.
        w().saveItem[0] = "Hammer";
        // The wreck's sea and the shore's sea count together.
        for (qint64 scene : {1004, 2004, 1004, 2004}) {
            w().SceneID = scene;
            ClickHere(Black);
        }
        EXPECT_EQ(Effects(), c.lines);
        // Four clicks leave the counter at 2: it stops there while the drink line repeats.
        EXPECT_EQ(w().ClickSeawater, 2);
    }
}

TEST_F(SceneTest, TheOozeHotspotOnlySpeaksByTheMugSlot)
{
    const struct {
        qint64 scene;
        Colour colour;
        const char* mug;
        Q effects;
    } cases[] = {
        {14002, Black, "Empty Mug", {"say 0 14002-PickupGoo.m4a"}},
        {14003, Red, "Filled Mug", {"say 0 14002-CantGetGoo.m4a"}},
        {14004, Black, "", {"say 0 14002-CantGetGoo.m4a"}},
        {14003, Red, "Mug (Ooze)", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        NewGame();
        w().SceneID = c.scene;
        w().saveItem[2] = c.mug;
        ClickHere(c.colour);
        EXPECT_EQ(Effects(), c.effects);
        // Clicking leaves the slot as it was; using the mug is what fills it.
        EXPECT_EQ(w().saveItem[2], c.mug);
    }
}

TEST_F(SceneTest, TheMelchiteIsTakenOnlyOnceItIsKnownAndAgainAfterEachUse)
{
    w().SceneID = 23001;
    w().HandleClickMelchite();
    EXPECT_EQ(Effects(), Q{"say 0 23001-Unknown.m4a"});
    EXPECT_EQ(w().saveItem[4], "");

    w().saveKnowLiquid = true;
    w().HandleClickMelchite();
    EXPECT_EQ(Effects(), (Q{"redraw toolbar 65", "redraw game 23001", "say 0 23001-Snag.m4a"}));
    EXPECT_EQ(w().saveItem[4], "Melchite");

    w().HandleClickMelchite();
    EXPECT_EQ(Effects(), Q{"say 0 23001-MoreMelchite.m4a"});

    // Used up (poured or spent on the clip): it can be taken, and awarded, again.
    w().saveItem[4] = "";
    w().HandleClickMelchite();
    // 50 points at the start, 65 after the first taking, 80 after the second; the refused one adds
    // nothing.
    EXPECT_EQ(w().saveIQPoints, 80);
}

TEST_F(SceneTest, TheSharedHotspotsGoThroughTheWindowsOwnMethods)
{
    struct Window : wndMain {
        QStringList calls;
        void HandleClickSeawater() override { calls << "sea"; }
        void HandlePickupDesertGoo() override { calls << "goo"; }
    } window;
    const struct {
        qint64 scene;
        Colour colour;
    } cases[] = {{1004, Black}, {2004, Black}, {14002, Black}, {14003, Red}};
    for (const auto& c : cases) {
        window.SceneID = c.scene;
        const auto spot = Spot(MaskIdOf(c.scene), c.colour);
        ASSERT_TRUE(spot);
        window.cvsGame_MouseDown(spot->x(), spot->y());
    }
    EXPECT_EQ(window.calls, (Q{"sea", "sea", "goo", "goo"}));
    // The overriding methods replace the counting too, so the counter stays at 0.
    EXPECT_EQ(window.ClickSeawater, 0);
}
