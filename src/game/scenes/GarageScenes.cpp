// The garage of the alien city: its hovercraft, the engine that is repaired by
// clicking six parts in the right order, and the flight to the fortress.
#include "game/scenes/SceneEngine.h"
#include "game/scenes/SceneHost.h"

namespace Scenes {

namespace {

using S = GameState;

// The order of the engine parts that makes the engine run, as their digits.
const QString kEngineAnswer = QStringLiteral("425163");
// A wrong entry is thrown away once it is longer than this.
constexpr int kEngineResetLength = 8;
constexpr qint64 kBurn = 8;

constexpr int kSoundEnginePart = 3;
constexpr int kSoundEngineRepaired = 5;
constexpr int kSoundRepairUndone = 6;

Condition EntryIsAnswer()
{
    return Condition([](const GameState& s) { return s.EngineCode == kEngineAnswer; });
}

Condition EntryTooLong()
{
    return Condition([](const GameState& s) { return s.EngineCode.size() > kEngineResetLength; });
}

// Touching a part of a running engine undoes the repair.
Effect UndoRepair()
{
    return If(FlagIs(&S::saveCarFixed, true),
              {Clear(&S::saveCarFixed), SetEntry(&S::EngineCode, QString()), Sound(kSoundRepairUndone),
               RedrawScene()});
}

Row EnginePart(Colour colour, const char* digit)
{
    return Row{colour, {}, {UndoRepair(), Sound(kSoundEnginePart), Append(&S::EngineCode, digit)}};
}

// The yellow part sounds before it undoes a repair.
Row LastEnginePart(Colour colour, const char* digit)
{
    return Row{colour, {}, {Sound(kSoundEnginePart), UndoRepair(), Append(&S::EngineCode, digit)}};
}

// After every click on the engine, whatever it hit: the entry is compared
// with the answer after each digit and thrown away at its ninth.
Effects CompletionCheck()
{
    return {If(EntryIsAnswer(),
               {SetEntry(&S::EngineCode, QString()), Sound(kSoundEngineRepaired), Set(&S::saveCarFixed),
                Award(35), RedrawScene(), Say("21202-EngineWorking.m4a")},
               {If(EntryTooLong() && FlagIs(&S::saveCarFixed, false),
                   {SetEntry(&S::EngineCode, QString()), Say("21202-Wrong.m4a")})})};
}

Effects OpenEngine()
{
    return {MoveTo(21202), Say("21001-Complex.m4a"), SetEntry(&S::EngineCode, QString())};
}

// The first flight goes by way of the flight scene; later ones land at once.
Effects Ignition()
{
    return {If(FlagIs(&S::saveCarFixed, false), {Say("21001-FixEngine.m4a")},
               {If(FlagIs(&S::saveBeenFortress, false),
                   {MoveTo(21411), Set(&S::saveBeenFortress), Award(15), Narrate("21411-Hovercraft.m4a")},
                   {MoveTo(29003)})})};
}

} // namespace

Region MakeGarageRegion()
{
    return Region{
        "Garage",
        {
            Scene(21001,
                  {{Red, {}, {Say("21001-NoUse.m4a")}},
                   {Yellow, {}, {Say("21001-WhatIsThat.m4a")}},
                   {Blue, {}, {Say("21001-NoMess.m4a")}},
                   {Green, {}, {Say("21001-FullService.m4a")}},
                   {Cyan, {}, OpenEngine()},
                   {Magenta, {}, Ignition()}}),
            Scene(21002,
                  {{Blue, {}, OpenEngine()},
                   {Yellow, {}, Ignition()},
                   {Green, {}, {Say("21002-SmallParts.m4a")}}}),
            Scene(21003,
                  {{Red, {}, {MoveTo(19411)}},
                   {Yellow, {}, {Say("21003-Pipe.m4a")}},
                   {Green, {}, {Say("21003-Fuel.m4a")}}}),
            Scene(21004,
                  {{Red, {}, {Say("21004-Strange.m4a")}},
                   {Yellow, {}, {Say("21004-Oil.m4a")}}}),
            Scene(21411, {{Black, {}, {MoveTo(29003)}}}),
            // The engine close-up.
            Scene(21202,
                  {Test(MaskIdOf(21202),
                        {{Black, {},
                          {Say("21202-Hot.m4a"), Hurt(kBurn), If(HealthAtMost(0), {Die("21202-DeadHot.m4a")})}},
                         EnginePart(Cyan, "1"),
                         EnginePart(Red, "2"),
                         EnginePart(Blue, "3"),
                         EnginePart(Green, "4"),
                         EnginePart(Magenta, "5"),
                         LastEnginePart(Yellow, "6")})},
                  CompletionCheck()),
        },
    };
}

} // namespace Scenes
