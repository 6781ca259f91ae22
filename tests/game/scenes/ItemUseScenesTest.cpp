/*
 * Uses items from the inventory slots in different scenes and checks the effects, the return value
 * and the state left behind. A table of ItemCase rows goes through RunItems, which builds a new
 * game for each row, fills one slot, applies the row's own preparation and then clicks the slot.
 * Small lambdas build these preparations and checks, so counters, health and flags can be set to
 * the value just before a change.
 */
#include "SceneTestWindow.h"

using namespace Scenes;
using Q = QStringList;

namespace {

struct ItemCase {
    const char* name;
    qint64 scene;
    int slot;
    const char* item;
    // Runs after the scene and the slot are filled in, so it can override both.
    std::function<void(GameState&)> given;
    Q effects;
    // The expected return value of Use, not whether an effect ran: many rows have effects and
    // still expect false.
    bool handled = false;
    std::function<void(const GameState&)> then = {};
};

} // namespace

class ItemUseTest : public SceneTest {
protected:
    void RunItems(const std::vector<ItemCase>& cases)
    {
        for (const ItemCase& c : cases) {
            SCOPED_TRACE(c.name);
            NewGame();
            w().SceneID = c.scene;
            w().saveItem[size_t(c.slot)] = c.item;
            if (c.given)
                c.given(w());
            EXPECT_EQ(Use(c.slot), c.handled);
            EXPECT_EQ(Effects(), c.effects);
            if (c.then)
                c.then(w());
        }
    }
};

TEST_F(ItemUseTest, AnEmptySlotDoesNothing)
{
    for (int slot = 0; slot < GameState::kShownItemSlots; ++slot) {
        EXPECT_FALSE(Use(slot));
        // Trace instead of Effects, so that even a mask load would fail the test.
        EXPECT_EQ(Trace(), Q{});
    }
}

TEST_F(ItemUseTest, TheHammer)
{
    // blows sets the count before the use and counted checks it afterwards. Counts 0 and 1 go up
    // by one and speak; at 2 the blow kills and the count stays 2.
    const auto blows = [](qint64 n) { return [n](GameState& s) { s.ClickHammerGlass = n; }; };
    const auto counted = [](qint64 n) { return [n](const GameState& s) { EXPECT_EQ(s.ClickHammerGlass, n); }; };
    RunItems({
        {"nothing to hit", 1004, 0, "Hammer", {}, Q{"say 0 Inventory-Hammer.m4a"}},
        {"first blow", 3001, 0, "Hammer", {}, Q{"say 0 Inventory-Hammer-Glass1.m4a"}, false, counted(1)},
        {"second blow", 3001, 0, "Hammer", blows(1), Q{"say 0 Inventory-Hammer-Glass2.m4a"}, false, counted(2)},
        {"third blow", 3001, 0, "Hammer", blows(2),
         Q{"timer off", "music stop", "sound 4", "redraw game 0", "say 0 Inventory-Hammer-GlassDead.m4a"}, false,
         counted(2)},
        {"the drones", 29001, 0, "Hammer", {},
         Q{"redraw toolbar 65", "redraw game 29001", "sound 8", "say 0 Inventory-Hammer-BeatBots.m4a"}, false,
         [](const GameState& s) { EXPECT_TRUE(s.saveBotsDisabled); }},
        {"the drones again", 29001, 0, "Hammer", [](GameState& s) { s.saveBotsDisabled = true; },
         Q{"say 0 Inventory-Hammer-BotsDead.m4a"}},
        {"the device", 1004, 1, "Alien Device", {}, Q{"say 0 Inventory-Device-Info.m4a"}},
        {"the map", 1004, 1, "City Map", {}, Q{"say 0 Inventory-Map.m4a"}},
    });
}

TEST_F(ItemUseTest, TheMug)
{
    const auto health = [](qint64 h) { return [h](GameState& s) { s.saveHealth = h; }; };
    // A health of -1 leaves the health unchecked, while 0 is a real value that the dead player's
    // row checks.
    const auto holds = [](const char* item, qint64 health = -1) {
        return [=](const GameState& s) {
            EXPECT_EQ(s.saveItem[2], item);
            if (health >= 0) {
                EXPECT_EQ(s.saveHealth, health);
            }
        };
    };
    // The count picks the outcome: 0 speaks and moves on to 1, 1 empties the mug, and 2 does
    // nothing at all.
    const auto ooze = [](qint64 n) { return [n](GameState& s) { s.ClickOoze = n; }; };
    // A drink adds 20 and stops at 100: 50 gives 70, and 90 gives 100 instead of 110. At 0 the
    // health stays 0, though the mug is emptied all the same.
    RunItems({
        {"a drink at 50", 1004, 2, "Filled Mug", health(50),
         Q{"redraw game 1004", "say 0 Inventory-Mug-Drink.m4a", "redraw health 70"}, false,
         holds("Empty Mug", 70)},
        {"a drink at 90", 1004, 2, "Filled Mug", health(90),
         Q{"redraw game 1004", "say 0 Inventory-Mug-Drink.m4a", "redraw health 100"}, false,
         holds("Empty Mug", 100)},
        {"the dead drink nothing", 0, 2, "Filled Mug", health(0),
         Q{"redraw game 0", "say 0 Inventory-Mug-Drink.m4a", "redraw health 0"}, false, holds("Empty Mug", 0)},
        {"empty, anywhere", 1004, 2, "Empty Mug", {}, Q{"say 0 Inventory-Mug-Info.m4a"}},
        {"empty, at the water", 9002, 2, "Empty Mug", {}, Q{"say 0 Inventory-Mug-NeedWater.m4a"}},
        {"empty, in the ooze", 14002, 2, "Empty Mug", {},
         Q{"say 0 Inventory-Mug-OozePickup.m4a", "redraw game 14002"}, false, holds("Mug (Ooze)")},
        {"ooze, first time", 1004, 2, "Mug (Ooze)", {}, Q{"say 0 Inventory-Mug-Ooze1.m4a"}, false,
         [](const GameState& s) {
             EXPECT_EQ(s.ClickOoze, 1);
             EXPECT_EQ(s.saveItem[2], "Mug (Ooze)");
         }},
        {"ooze, dumped", 14003, 2, "Mug (Ooze)", ooze(1),
         Q{"redraw game 14003", "say 0 Inventory-Mug-OozeDump.m4a"}, true, holds("Empty Mug")},
        {"ooze, a counter from nowhere", 1004, 2, "Mug (Ooze)", ooze(2), Q{}, false, holds("Mug (Ooze)")},
    });
}

TEST_F(ItemUseTest, TheMelchiteAndTheKeyCard)
{
    const auto emptied = [](const GameState& s) { EXPECT_EQ(s.saveItem[4], ""); };
    const auto kept = [](const GameState& s) { EXPECT_EQ(s.saveItem[4], "Melchite"); };
    // Of the states tried here, only disabled drones with the clip still in place let the Melchite
    // work; the other two leave it in the slot.
    const auto door = [](bool drones, bool clip) {
        return [=](GameState& s) {
            s.saveBotsDisabled = drones;
            s.saveCorrodedDoor = clip;
        };
    };
    RunItems({
        {"poisons the water", 22003, 4, "Melchite", {},
         Q{"redraw toolbar 65", "redraw game 22003", "say 0 Inventory-Melchite-Poisoned.m4a"}, false,
         [&](const GameState& s) {
             // Capturing emptied by reference is fine because RunItems calls this before the test
             // returns.
             emptied(s);
             EXPECT_TRUE(s.savePosioned);
         }},
        {"the water is poisoned already", 22003, 4, "Melchite", [](GameState& s) { s.savePosioned = true; },
         Q{"say 0 Inventory-Melchite-MoreUses.m4a"}, false, kept},
        {"corrodes the clip", 29001, 4, "Melchite", door(true, false),
         Q{"redraw toolbar 85", "redraw game 29001", "sound 10", "say 0 Inventory-Melchite-MetalClip.m4a"}, false,
         [&](const GameState& s) {
             emptied(s);
             EXPECT_TRUE(s.saveCorrodedDoor);
         }},
        {"the drones still watch", 29001, 4, "Melchite", door(false, false),
         Q{"say 0 Inventory-Melchite-Info.m4a"}, false, kept},
        {"the clip is gone", 29001, 4, "Melchite", door(true, true), Q{"say 0 Inventory-Melchite-Info.m4a"},
         false, kept},
        {"the card reader", -2504, 5, "Key Card", {},
         Q{"redraw toolbar 65", "redraw game -2604", "narrate Final-AlienGivesCraft.m4a"}, true,
         [](const GameState& s) { EXPECT_EQ(s.saveItem[5], "Key Card"); }},
        {"the card elsewhere", -2304, 5, "Key Card", {}, Q{"say 0 Inventory-Key Card-Info.m4a"}},
    });
}
