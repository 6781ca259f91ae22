// The alien base behind the glass shield: hall, empty room, storage room with
// the teleporter pad, computer room and its screen, water room, terminal room.
#include "game/scenes/SceneEngine.h"

namespace Scenes {

namespace {
using S = GameState;
} // namespace

Region MakeBaseRegion()
{
    const Condition anyMug = SlotIs(2, "Empty Mug") || SlotIs(2, "Filled Mug");
    return Region{
        "Base",
        {
            // The hall.
            Scene(5001,
                  {{Cyan, {}, {Say("5001-Lights.m4a")}},
                   {Black, {}, {Say("5001-Patrol.m4a")}},
                   {Magenta, {}, {DoorSound(), MoveTo(7004)}},
                   {Yellow, {}, {Say("5001-NoGo.m4a")}},
                   {Blue, {}, {DoorSound(), MoveTo(8001)}},
                   {Red, {},
                    {DoorSound(), MoveTo(6002),
                     If(FlagIs(&S::saveSeenEmptyRoom, false),
                        {Say("5001-MovedOut.m4a"), Set(&S::saveSeenEmptyRoom)})}},
                   {Green, {}, {DoorSound(), MoveTo(9002)}}}),
            Scene(5003, {{Black, {}, {DoorSound(), MoveTo(3001)}}}),
            // The empty room.
            AnyClick({6002},
                     {DoorSound(), MoveTo(5001),
                      If(FlagIs(&S::saveNoAccomplish, false),
                         {Say("6002-NoAccomplish.m4a"), Set(&S::saveNoAccomplish)})}),
            // The storage room; the pad teleports once the computer was used.
            Scene(7004,
                  {{Black, {}, {Say("7004-EmptyBoxes.m4a")}},
                   {Red, FlagIs(&S::saveAccessedComputer, false), {Say("7004-EmptyBoxes.m4a")}},
                   {Red, {},
                    {Sound(11), MoveTo(10003),
                     If(FlagIs(&S::saveUsedTeleporter, false),
                        {Say("7004-Teleported.m4a"), Set(&S::saveUsedTeleporter), Award(15)})}}}),
            // The computer room.
            Scene(8001,
                  {{Black, {},
                    {MoveTo(8201),
                     If(FlagIs(&S::saveAccessedComputer, false), {Say("8001-Computer.m4a"), Award(30)}),
                     Set(&S::saveAccessedComputer)}}}),
            Scene(8002, {{Black, {}, {Say("8002-Computer.m4a")}}}),
            Scene(8003, {{Black, {}, {DoorSound(), MoveTo(5001)}}}),
            Scene(8004, {{Black, {}, {Say("8002-Computer.m4a")}}}),
            // The computer's screen: five page buttons and the way back; the
            // screen is redrawn after every click, on a button or not.
            Scene(8201,
                  {Test(8801,
                        {{Red, {}, {Sound(2), SetScene(8301)}},
                         {Green, {}, {Sound(2), SetScene(8401)}},
                         {Black, {}, {Sound(2), SetScene(8501)}},
                         {Yellow, {}, {Sound(2), SetScene(8601)}},
                         {Magenta, {}, {Sound(2), SetScene(8701)}},
                         {White, {}, {SetScene(8001)}}})},
                  {RedrawScene()}),
            AnyClick({8301, 8401, 8501, 8601, 8701}, {SetScene(8201), Sound(2), RedrawScene()}),
            // The water room: the mug (while it lies there), then the panel,
            // both on the same click.
            Scene(9002,
                  {Overlay(302, !anyMug,
                           {Take(2, "Empty Mug"), RedrawScene(), Say("9002-EmptyMug.m4a"), Award(25)}),
                   Test(MaskIdOf(9002),
                        {{Black, SlotIs(2, "Empty Mug"),
                          {Sound(7), Take(2, "Filled Mug"), RedrawScene(),
                           If(FlagIs(&S::saveAlreadyFilledMug, false),
                              {Say("9002-FilledWaterFirst.m4a"), Set(&S::saveAlreadyFilledMug)},
                              {Say("9002-MoreWater.m4a")})}},
                         {Black, SlotIs(2, "Filled Mug"), {Say("9002-AlreadyFilled.m4a")}},
                         {Black, SlotIs(2, ""), {Say("9002-NoMugYetPanel.m4a")}}})}),
            Scene(9004, {{Black, {}, {DoorSound(), MoveTo(5001)}}}),
            // The terminal room at the other end of the teleporter.
            Scene(10001, {{Black, {}, {MoveTo(10201), Say("10001-CodeRequired.m4a")}}}),
            Scene(10002, {{Black, {}, {Say("10002-ViewScreen.4ma")}}}),
            Scene(10003, {{Black, {}, {Sound(11), MoveTo(7004), Say("10003-BackAgain.m4a")}}}),
            Scene(10004, {{Black, {}, {Say("10004-Boxes.m4a")}}}),
        },
    };
}

} // namespace Scenes
