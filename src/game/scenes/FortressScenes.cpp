// The fortress from outside and its ground floor: the door watched by drones
// and held by a clip, the hall, the power room with the power box, and the
// meeting room with the key card.
#include "game/scenes/SceneEngine.h"
#include "game/scenes/SceneHost.h"

namespace Scenes {

namespace {

using S = GameState;

} // namespace

Region MakeFortressRegion()
{
    const Condition cut = FlagIs(&S::saveCutPower, true);
    const Effects electrocuted{Die("31202-DiedVolts.m4a")};
    return Region{
        "Fortress",
        {
            // In front of the door.
            Scene(29001,
                  {{Blue, {}, {Say("29001-TooTall.m4a")}},
                   {Yellow, {}, {Say("29001-Architecture.m4a")}},
                   {Green, {}, {Say("29001-Drone.m4a")}},
                   {Red, FlagIs(&S::saveBotsDisabled, false), {Die("29001-Vaporized.m4a")}},
                   {Red, FlagIs(&S::saveCorrodedDoor, false), {Say("29001-MetalClip.m4a")}},
                   {Red, {}, {MoveTo(30001)}}}),
            AnyClick({29002, 29004}, {Say("29002-Desert.m4a")}),
            // Where the hovercraft lands.
            Scene(29003, {{Black, {}, {MoveTo(21002), Say("29003-BackVillage.m4a")}}}),
            // The hall.
            Scene(30001,
                  {{Black, !cut, {Say("30001-Talking.m4a")}},
                   {Black, {}, {MoveTo(32001)}}}),
            Scene(30002, {{Black, {}, {MoveTo(31002)}}}),
            Scene(30003,
                  {{Black, !cut, {MoveTo(29001)}},
                   {Black, {}, {Die("30003-Died.m4a")}}}),
            Scene(30004,
                  {{Cyan, {}, {Say("30004-AlienDisplay.m4a")}},
                   {Green, {}, {Say("30004-Model.m4a")}},
                   {Blue, {}, {Say("30004-Mountain.m4a")}},
                   {Red, {}, {Say("30004-Jupiter.m4a")}},
                   {Magenta, {}, {Say("30004-Fiddling.m4a")}},
                   {Yellow, {}, {MoveTo(30201)}}}),
            // The passage to the guarded rooms.
            Scene(30201,
                  {{Red, {}, {Say("30201-Door.m4a")}},
                   {Green, {}, {MoveTo(-1002)}},
                   {Blue, FlagIs(&S::saveAlienMoved, false), {Die("30201-Died.m4a")}},
                   {Blue, {}, {MoveTo(-2004)}}}),
            // The power room.
            Scene(31001, {{Black, {}, {Say("31001-Empty.m4a")}}}),
            Scene(31002,
                  {{Blue, {}, {Say("31002-Tamper.m4a")}},
                   {Red, FlagIs(&S::saveKnowElectric, false), {Say("31002-Tamper.m4a")}},
                   {Red, {}, {MoveTo(31202), Say("31002-PowerBox.m4a")}}}),
            Scene(31003,
                  {{Red, {}, {Say("31003-StorageLocker.m4a")}},
                   {Blue, {}, {Say("31003-LockedJanitor.m4a")}}}),
            Scene(31004,
                  {{Red, {}, {MoveTo(30002)}},
                   {Green, {}, {Say("31004-PowerCore.m4a")}},
                   {Blue, {}, {Die("31004-16TVPowerCoreDied.m4a")}}}),
            // The power box: only the red lever is safe, and it cuts the
            // power once.
            Scene(31202,
                  {{Green, {}, electrocuted},
                   {Blue, {}, electrocuted},
                   {Cyan, {}, electrocuted},
                   {Yellow, {}, electrocuted},
                   {Magenta, {}, {Say("31202-Nothing.m4a")}},
                   {Red, cut, {Say("31202-AlreadyCut.m4a")}},
                   {Red, {},
                    {MoveTo(31402), Set(&S::saveCutPower), Set(&S::saveAlienMoved), Award(50),
                     Narrate("31402-RedAlert.m4a")}}}),
            AnyClick({31402}, {MoveTo(31202)}),
            // The meeting room: the room's line, then the key card lying on
            // the table, on the same click.
            Scene(32001,
                  {Test(MaskIdOf(32001), {{Black, {}, {Say("32001-ConferenceRoom.m4a")}}}),
                   Overlay(602, !SlotIs(5, "Key Card"),
                           {Take(5, "Key Card"), Award(25), RedrawScene(), Say("32001-KeyCard.m4a")})}),
            Scene(32003, {{Black, {}, {MoveTo(30001)}}}),
        },
    };
}

} // namespace Scenes
