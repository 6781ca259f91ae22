// The alien desert: the arrival point, the one-way walk that costs health, and
// the rescue vortex to the city.
#include "game/scenes/InventoryHotspots.h"
#include "game/scenes/SceneEngine.h"
#include "game/scenes/SceneHost.h"

namespace Scenes {

namespace {

using S = GameState;

// Below this much health (or at it, for the first and third steps) the hero
// dies of thirst on the walk.
constexpr qint64 kThirst = 55;
const char* const kDiedOfThirst = "17001-DiedOfThirst.m4a";

void WalkFirstStep(SceneHost& host)
{
    host.state().SceneID = 16001;
    host.state().saveHealth -= 15;
    host.redrawGame();
    if (host.state().saveHealth <= kThirst)
        Run(host, {Die(kDiedOfThirst)});
}

// At exactly the threshold the hero lives through this step.
void WalkSecondStep(SceneHost& host)
{
    host.state().SceneID = 17001;
    host.state().saveHealth -= 30;
    host.redrawGame();
    if (host.state().saveHealth < kThirst)
        Run(host, {Die(kDiedOfThirst)});
    else
        Run(host, {Say("16001-DireWater.m4a")});
}

void WalkThirdStep(SceneHost& host)
{
    if (host.state().saveHealth <= kThirst) {
        Run(host, {Die(kDiedOfThirst)});
        return;
    }
    host.state().SceneID = 18001;
    host.state().saveHealth -= 10;
    if (host.state().saveHealth <= kThirst) {
        Run(host, {Die(kDiedOfThirst)});
        return;
    }
    Run(host, {RedrawScene(), Say("17001-AnotherVortex.m4a")});
}

} // namespace

Region MakeDesertRegion()
{
    const Effect goo = Call(kPickupDesertGoo);
    return Region{
        "Desert",
        {
            Scene(14001,
                  {{Magenta, {}, {Say("14001-LongJourney.m4a")}},
                   {Red, {}, {Say("14001-NoCloserOoze.m4a")}},
                   {Blue, {}, {MoveTo(15001), Say("14001-FindOtherSide.m4a")}}}),
            Scene(14002, {{Black, {}, {goo}}}),
            Scene(14003,
                  {{Blue, {}, {Say("14003-Foreboding.m4a")}},
                   {Yellow, {}, {Say("14003-Tar.m4a")}},
                   {Magenta, {}, {Say("14003-CantMove.m4a")}},
                   {Green, {}, {Say("14003-Slime.m4a")}},
                   {Red, {}, {goo}}}),
            Scene(14004, {{Black, {}, {goo}}}),
            // The walk: each step forward costs health.
            Scene(15001,
                  {{Black, {}, {Call({"WalkFirstStep", &WalkFirstStep})}},
                   {White, {}, {Say("15001-SaveWater.m4a")}}}),
            Scene(16001,
                  {{Black, {}, {Call({"WalkSecondStep", &WalkSecondStep})}},
                   {White, {}, {Say("16001-HeatBrutal.m4a")}}}),
            Scene(17001,
                  {{Black, {}, {Call({"WalkThirdStep", &WalkThirdStep})}},
                   {White, {}, {Say("17001-Debris.m4a")}}}),
            // The rescue vortex takes the Alien Device's slot with it.
            Scene(18001,
                  {{Blue, {}, {Say("18001-NiceView.m4a")}},
                   {Cyan, {}, {Say("18001-OlderVortex.m4a")}},
                   {Black, {}, {Say("18001-EatSand.m4a")}},
                   {Magenta, {},
                    {Sound(11), SetScene(19001), Take(1, ""), RedrawScene(), Say("18001-Alien.m4a"),
                     Award(15)}}}),
        },
    };
}

} // namespace Scenes
