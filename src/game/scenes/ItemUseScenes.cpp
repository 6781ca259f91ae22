// The use of the inventory's items from the toolbar: the hammer, the Alien
// Device or the map, the mug, the Melchite and the key card. (The gun has a
// region of its own.)
#include "game/scenes/SceneEngine.h"
#include "game/scenes/SceneHost.h"

#include <algorithm>

namespace Scenes {

namespace {

using S = GameState;

constexpr qint64 kDrink = 20;
constexpr qint64 kFullHealth = 100;

// A drink of water, up to full health; the dead drink nothing.
void DrinkWater(SceneHost& host)
{
    GameState& s = host.state();
    if (s.SceneID != 0)
        s.saveHealth = std::min(s.saveHealth + kDrink, kFullHealth);
}

} // namespace

Region MakeItemUseRegion()
{
    const Condition hammer = SlotIs(0, "Hammer");
    const Condition emptyMug = SlotIs(2, "Empty Mug");
    const Condition oozeMug = SlotIs(2, "Mug (Ooze)");
    const Condition melchite = SlotIs(4, "Melchite");
    const Condition keyCard = SlotIs(5, "Key Card");
    const Condition inTheOoze = SceneIs({14002, 14003, 14004});

    Region region("ItemUse", {});
    region.items = {
        // The hammer: the glass shield (the third blow is fatal) and the drones.
        {0, hammer && !SceneIs({3001, 29001}), {Say("Inventory-Hammer.m4a")}},
        {0, hammer && SceneIs({3001}) && CounterIs(&S::ClickHammerGlass, 0),
         {Say("Inventory-Hammer-Glass1.m4a"), Count(&S::ClickHammerGlass)}},
        {0, hammer && SceneIs({3001}) && CounterIs(&S::ClickHammerGlass, 1),
         {Say("Inventory-Hammer-Glass2.m4a"), Count(&S::ClickHammerGlass)}},
        {0, hammer && SceneIs({3001}), {Die("Inventory-Hammer-GlassDead.m4a")}},
        {0, hammer && FlagIs(&S::saveBotsDisabled, false),
         {Set(&S::saveBotsDisabled), Award(15), RedrawScene(), Sound(8), Say("Inventory-Hammer-BeatBots.m4a")}},
        {0, hammer, {Say("Inventory-Hammer-BotsDead.m4a")}},

        {1, SlotIs(1, "Alien Device"), {Say("Inventory-Device-Info.m4a")}},
        {1, SlotIs(1, "City Map"), {Say("Inventory-Map.m4a")}},

        // The mug: water to drink, ooze to scoop and to get rid of.
        {2, emptyMug && !SceneIs({9002, 14002, 14003, 14004}), {Say("Inventory-Mug-Info.m4a")}},
        {2, emptyMug && SceneIs({9002}), {Say("Inventory-Mug-NeedWater.m4a")}},
        {2, SlotIs(2, "Filled Mug"),
         {Take(2, "Empty Mug"), RedrawScene(), Call({"DrinkWater", &DrinkWater}), Say("Inventory-Mug-Drink.m4a"),
          RedrawHealth()}},
        {2, emptyMug && inTheOoze, {Say("Inventory-Mug-OozePickup.m4a"), Take(2, "Mug (Ooze)"), RedrawScene()}},
        {2, oozeMug && CounterIs(&S::ClickOoze, 0), {SetCounter(&S::ClickOoze, 1), Say("Inventory-Mug-Ooze1.m4a")}},
        {2, oozeMug && CounterIs(&S::ClickOoze, 1),
         {Take(2, "Empty Mug"), RedrawScene(), Say("Inventory-Mug-OozeDump.m4a")},
         true},

        // The Melchite: the city's water, the door clip of the fortress.
        {4, melchite && SceneIs({22003}) && FlagIs(&S::savePosioned, false),
         {Take(4, QString()), Set(&S::savePosioned), Award(15), RedrawScene(),
          Say("Inventory-Melchite-Poisoned.m4a")}},
        {4, melchite && SceneIs({22003}), {Say("Inventory-Melchite-MoreUses.m4a")}},
        {4,
         melchite && SceneIs({29001}) && FlagIs(&S::saveBotsDisabled, true)
             && FlagIs(&S::saveCorrodedDoor, false),
         {Take(4, QString()), Set(&S::saveCorrodedDoor), Award(35), RedrawScene(), Sound(10),
          Say("Inventory-Melchite-MetalClip.m4a")}},
        {4, melchite, {Say("Inventory-Melchite-Info.m4a")}},

        // The key card opens the card reader and stays in the inventory.
        {5, keyCard && SceneIs({-2504}),
         {SetScene(-2604), Award(15), RedrawScene(), Narrate("Final-AlienGivesCraft.m4a")},
         true},
        {5, keyCard, {Say("Inventory-Key Card-Info.m4a")}},
    };
    return region;
}

} // namespace Scenes
