// Inside the fortress: the security room, the guards' room and its card
// reader, the hangar of the escape craft, the departure and the final screen.
#include "game/scenes/SceneEngine.h"
#include "game/scenes/SceneHost.h"

namespace Scenes {

namespace {

using S = GameState;

void ShowAbout(SceneHost& host) { host.showAboutWindow(); }

} // namespace

Region MakeInteriorRegion()
{
    return Region{
        "Interior",
        {
            // The security room.
            Scene(-1001, {{Black, {}, {Say("_1001-NoEnglish.m4a")}}}),
            // Every click at the officer does something: him, or the consoles
            // he watches.
            Scene(-1002,
                  {{Black, {}, {Die("_1002-DiedTapped.m4a")}},
                   {Any, {}, {Say("_1002-Caught.m4a")}}}),
            Scene(-1003, {{Black, {}, {Say("_1001-NoEnglish.m4a")}}}),
            Scene(-1004, {{Black, {}, {MoveTo(30201)}}}),
            Scene(-1202,
                  {{Red, FlagIs(&S::saveCutPower, false), {Say("_1202-BeenMonitored.m4a")}},
                   {Red, {}, {Say("_1202-Vacated.m4a")}},
                   {Green, {}, {Say("_1202-Deserves.m4a")}}}),
            // The guards' room; the guards themselves fall to the gun.
            AnyClick({-2002}, {MoveTo(30201)}),
            AnyClick({-2004}, {Say("_2004-Noticed.m4a")}),
            AnyClick({-2204}, {Say("_2204-KillOther.m4a")}),
            Scene(-2304,
                  {{Black, {}, {Say("_2304-FriendlyETs.m4a")}},
                   {Red, {}, {Say("_2304-OtherWay.m4a")}},
                   {Green, {}, {Say("_2304-Earth.m4a")}},
                   {Blue, {}, {MoveTo(-2504)}}}),
            // The card reader: only the key card leads on.
            AnyClick({-2504}, {MoveTo(-2304)}),
            AnyClick({-2604}, {MoveTo(-3002)}),
            // The hangar.
            AnyClick({-3001}, {Say("_3001-Craft.m4a")}),
            Scene(-3002, {{Black, {}, {MoveTo(-3210), Narrate("FourthDimension.m4a")}}}),
            AnyClick({-3003}, {Say("_3003-Suckers.m4a")}),
            AnyClick({-3004}, {Say("_3004-CraftTooLate.m4a")}),
            // The departure, and the end of the game.
            AnyClick({-3210}, {Music("Credits.mp3", "Credits"), Award(850), MoveTo(-4010), Narrate("Final.m4a")}),
            AnyClick({-4010}, {Call({"ShowAboutWindow", &ShowAbout})}),
        },
    };
}

} // namespace Scenes
