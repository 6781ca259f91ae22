// The gun in inventory slot 3: the governor's fight, the security alien and
// the two guards of the fortress.
#include "game/scenes/SceneEngine.h"
#include "game/scenes/SceneHost.h"

namespace Scenes {

namespace {

using S = GameState;

// Pulling the trigger of an unloaded gun in the governor's fight. The death
// is spelled out here, in its own order, rather than left to KillPlayer.
void DieOfUnloadedGun(SceneHost& host)
{
    host.stopFightTimer();
    host.playSound(4);
    host.state().SceneID = 0;
    host.state().saveHealth = 0;
    host.redrawGame();
    host.stopMusic();
    Run(host, {Say("Inventory-Gun-NoBulletsDead.m4a")});
}

} // namespace

Region MakeGunRegion()
{
    const Condition fightingGovernor = SceneIs({13011}) && FlagIs(&S::saveFightingTvar, true);
    const Condition hasGun = !SlotIs(3, "");
    const Condition loaded = SlotIs(3, "Loaded Gun");
    Region region("Gun", {});
    region.items = {
        {3, hasGun && !SceneIs({13011, -1002, -2004, -2204}), {Say("Inventory-Gun-Info.m4a")}},
        {3, SlotIs(3, "Gun") && fightingGovernor, {Call({"DieOfUnloadedGun", &DieOfUnloadedGun})}, true},
        {3, loaded && fightingGovernor,
         {StopFightTimer(), Sound(9), Count(&S::ClickFight), MoveTo(13211), StopMusic(),
          Say("13011-DeathTVar.m4a", kGovernor), Clear(&S::saveFightingTvar), Award(50)},
         true},
        {3, loaded && SceneIs({-2004}),
         {Sound(9), MoveTo(-2204), Say("Inventory-Gun-TimeToDie.m4a"), StartFightTimer(2000)},
         true},
        {3, loaded && SceneIs({-2204}),
         {StopFightTimer(), Sound(9), MoveTo(-2304), Music("Abyss.mp3", "Abyss"),
          Say("Inventory-Gun-RotInHell.m4a"), Set(&S::saveBothKilled), Award(50)},
         true},
        {3, hasGun && SceneIs({-1002}),
         {Sound(9), Set(&S::saveKilledSecurity), Award(25), MoveTo(-1202),
          Say("Inventory-Gun-AliensDeserve.m4a")}},
    };
    return region;
}

} // namespace Scenes
