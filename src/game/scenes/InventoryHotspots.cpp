/*
 * Decides what a click on the seawater, the desert goo or the Melchite does. Each handler holds an
 * ordered table of conditions and effects and runs the first entry that fits the current state.
 * The exported procedures, which scene rows call, go through the host's methods and not straight
 * to these handlers.
 */
#include "game/scenes/InventoryHotspots.h"

#include "game/scenes/SceneEngine.h"
#include "game/scenes/SceneHost.h"

namespace Scenes {

namespace {

using S = GameState;

struct Choice {
    Condition when;
    Effects effects;
};

// The first choice whose condition holds runs; none may hold.
void RunFirst(SceneHost& host, const std::vector<Choice>& choices)
{
    // Stopping at the first hit also matters because effects change the state: a counter raised by
    // one entry could make a later one fit on the same click.
    for (const Choice& c : choices) {
        if (c.when.Holds(host.state())) {
            Run(host, c.effects);
            return;
        }
    }
}

} // namespace

void HandleClickSeawater(SceneHost& host)
{
    // Without computer access the clicks give Swim, Wading, then Drink; with it Wading, Wading,
    // Drink. Drink does not count, so the counter rests at 2.
    static const std::vector<Choice> choices = {
        {CounterIs(&S::ClickSeawater, 0) && FlagIs(&S::saveAccessedComputer, false),
         {Say("1004-Swim.m4a"), Count(&S::ClickSeawater)}},
        {CounterIs(&S::ClickSeawater, 0), {Say("1004-Wading.m4a"), Count(&S::ClickSeawater)}},
        {CounterIs(&S::ClickSeawater, 1), {Say("1004-Wading.m4a"), Count(&S::ClickSeawater)}},
        {{}, {Say("1004-Drink.m4a")}},
    };
    RunFirst(host, choices);
}

void HandlePickupDesertGoo(SceneHost& host)
{
    // Any other text in slot 2 fits neither entry, and the click passes in silence.
    static const std::vector<Choice> choices = {
        {SlotIs(2, "Empty Mug"), {Say("14002-PickupGoo.m4a")}},
        {SlotIs(2, "Filled Mug") || SlotIs(2, ""), {Say("14002-CantGetGoo.m4a")}},
    };
    RunFirst(host, choices);
}

void HandleClickMelchite(SceneHost& host)
{
    // The second entry relies on the first having failed: no Melchite held and saveKnowLiquid
    // still false.
    static const std::vector<Choice> choices = {
        {!SlotIs(4, "Melchite") && FlagIs(&S::saveKnowLiquid, true),
         {Take(4, "Melchite"), Award(15), RedrawScene(), Say("23001-Snag.m4a")}},
        {!SlotIs(4, "Melchite"), {Say("23001-Unknown.m4a")}},
        {{}, {Say("23001-MoreMelchite.m4a")}},
    };
    RunFirst(host, choices);
}

const Procedure kClickSeawater{"HandleClickSeawater", [](SceneHost& h) { h.handleClickSeawater(); }};
const Procedure kPickupDesertGoo{"HandlePickupDesertGoo",
                                 [](SceneHost& h) { h.handlePickupDesertGoo(); }};
const Procedure kClickMelchite{"HandleClickMelchite", [](SceneHost& h) { h.handleClickMelchite(); }};

} // namespace Scenes
