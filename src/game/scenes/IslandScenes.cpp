// The opening: title screen, briefing and the island of the wreck.
#include "game/scenes/InventoryHotspots.h"
#include "game/scenes/SceneEngine.h"
#include "game/scenes/SceneHost.h"

namespace Scenes {

namespace {

using S = GameState;

// The title's red area: the intro movie over the scene view (when it cannot
// be played the title stays as it is).
void PlayIntroMovie(SceneHost& host)
{
    host.playIntroMovie();
}

// Any click on the briefing cuts the narration short and starts the island.
void EndBriefing(SceneHost& host)
{
    host.stopVoiceActing();
    host.restoreMusicVolume();
    Run(host, {Music("Revov.mp3", "Revov"), MoveTo(1004)});
}

} // namespace

Region MakeIslandRegion()
{
    const Condition noDevice = !SlotIs(1, "Alien Device");
    return Region{
        "Island",
        {
            // Title screen.
            Scene(2, QVariant(QStringLiteral("2-Mask")),
                  {{Black, {}, {Narrate("CriticalMissionUpdate.m4a"), MoveTo(3)}},
                   {Red, {}, {Call({"PlayIntroMovie", &PlayIntroMovie})}}}),
            // Briefing screen.
            AnyClick({3}, {Call({"EndBriefing", &EndBriefing})}),
            // The beach towards the shield.
            Scene(1001, {{Black, {}, {MoveTo(3001)}}}),
            // The mountain.
            Scene(1002,
                  {{Black, CounterIs(&S::ClickHike, 0), {Say("1002-Mountain.m4a"), Count(&S::ClickHike)}},
                   {Black, {}, {Say("1002-GymGuy.m4a")}},
                   {Red, {}, {Say("1002-BlueLight.m4a")}}}),
            // The beach towards the light.
            Scene(1003,
                  {{Black, CounterIs(&S::ClickLightBeam, 0),
                    {MoveTo(2003), Say("1003-CheckOut.m4a"), Count(&S::ClickLightBeam)}},
                   {Black, {}, {MoveTo(2003)}}}),
            // The wreck; the hammer lies there until taken.
            Scene(1004,
                  {Test(MaskIdOf(1004),
                        {{Red, {}, {Say("1004-Debris.m4a")}},
                         {Black, {}, {Call(kClickSeawater)}}}),
                   Overlay(102, !SlotIs(0, "Hammer"),
                           {Take(0, "Hammer"), RedrawScene(), Say("1004-Hammer.m4a"), Award(25)})}),
            // The shore with the tidal pools.
            Scene(2001,
                  {{Red, CounterIs(&S::ClickTidalPool, 0),
                    {Say("2001-TidalPools.m4a"), Count(&S::ClickTidalPool)}},
                   {Red, {}, {Say("2001-Thirst.m4a")}},
                   {Green, {}, {Say("2001-Hologram.m4a")}},
                   {Blue, {}, {MoveTo(1004)}}}),
            // The devices.
            Scene(2002, {{Black, {}, {Say("2002-Devices.m4a")}}}),
            // A device and its light beam: the third touch kills.
            Scene(2003,
                  {{Red, {}, {Say("2003-Obsidian.m4a")}},
                   {Blue, CounterIs(&S::ClickTouchBeam, 0),
                    {Say("2003-TouchBeam.m4a"), Count(&S::ClickTouchBeam)}},
                   {Blue, CounterIs(&S::ClickTouchBeam, 1),
                    {Say("2003-BadIdea.m4a"), Count(&S::ClickTouchBeam)}},
                   {Blue, {}, {Die("2003-Dead.m4a")}}}),
            // The sea.
            Scene(2004, {{Black, {}, {Call(kClickSeawater)}}}),
            // The glass shield.
            Scene(3001,
                  {{Black, noDevice, {Say("3001-Firm.m4a")}},
                   {Black, FlagIs(&S::saveUsedDevice, false),
                    {DoorSound(), MoveTo(5001), Say("3001-Passthrough.m4a"), Set(&S::saveUsedDevice),
                     Award(15)}},
                   {Black, {}, {DoorSound(), MoveTo(5001)}},
                   {White, {}, {Say("3001-Shield.m4a")}}}),
            // The way down to the cave.
            Scene(3002,
                  {{Black, FlagIs(&S::saveHasBeenCave, false),
                    {MoveTo(4004), Say("3002-Unexpected.m4a"), Set(&S::saveHasBeenCave)}},
                   {Black, {}, {MoveTo(4004)}}}),
            AnyClick({3003}, {MoveTo(1004)}),
            // The view over the island.
            AnyClick({3004}, {Say("3004-Admire.m4a")}),
            // The cave; the Alien Device lies there until taken.
            Scene(4004,
                  {Test(MaskIdOf(4004), {{Black, {}, {MoveTo(3002)}}}),
                   Overlay(202, !SlotIs(1, "Alien Device"),
                           {Take(1, "Alien Device"), RedrawScene(), Say("4004-AlienDevice.m4a"),
                            Award(25)})}),
        },
    };
}

} // namespace Scenes
