// The arrival room, the vortex control room and governor T'Var: a dialogue of
// nine clicks that ends in a fight against the clock.
#include "game/scenes/SceneEngine.h"
#include "game/scenes/SceneHost.h"

#include <array>

namespace Scenes {

namespace {

using S = GameState;

struct DialogueStep {
    int speaker;
    const char* voiceFile;
};

// One step per click on the governor, chosen by ClickFight before the click.
constexpr std::array<DialogueStep, 9> kDialogue{{
    {kHero, "13011-ImHal.m4a"},
    {kGovernor, "13011-TVar-SecureArea.m4a"},
    {kHero, "13011-Hal-ReadAbout.m4a"},
    {kGovernor, "13011-TVar-KnowWho.m4a"},
    {kGovernor, "13011-PrepPhase.m4a"},
    {kGovernor, "13011-TVar-FewHours.m4a"},
    {kHero, "13011-Hal-Taunt.m4a"},
    {kGovernor, "13011-TVar-StopUs.m4a"},
    {kHero, "13011-Hal-Charm.m4a"},
}};

constexpr qint64 kFightPeriodMs = 10000;

// The last step starts the fight: from then on the player has ten seconds to
// shoot; a ClickFight past the dialogue (the fight, or a loaded game) does
// nothing here.
void TalkToGovernor(SceneHost& host)
{
    const qint64 step = host.state().ClickFight;
    if (step < 0 || step >= qint64(kDialogue.size()))
        return;
    host.state().ClickFight = step + 1;
    const DialogueStep& line = kDialogue[size_t(step)];
    const bool last = step + 1 == qint64(kDialogue.size());
    if (last)
        Run(host, {Music("Action.mp3", "Action")});
    Run(host, {Say(line.voiceFile, line.speaker)});
    if (last)
        Run(host, {Set(&S::saveFightingTvar), StartFightTimer(kFightPeriodMs)});
}

} // namespace

// The fight timer ran out (either fight): the hero froze.
void FightTimerExpired(SceneHost& host)
{
    Run(host, {Die("DiedFightWaitTooLong.m4a")});
}

Region MakeGovernorRegion()
{
    const Condition fighting = FlagIs(&S::saveFightingTvar, true);
    return Region{
        "Governor",
        {
            // The arrival room.
            Scene(11011, {{Black, {}, {DoorSound(), MoveTo(12011), Say("11011-Vortex.m4a")}}}),
            // The arrival room where the gun and its bullets lie: the line, the
            // gun, then the bullets, all on the same click.
            Scene(11013,
                  {Test(MaskIdOf(11013), {{Black, {}, {Say("11013-FindVortex.m4a")}}}),
                   Overlay(402, !SlotIs(3, "Gun") && !SlotIs(3, "Loaded Gun"),
                           {Take(3, "Gun"), Award(25), RedrawScene(), Say("11013-FoundGun.m4a")}),
                   Overlay(502, SlotIs(3, "Gun"),
                           {Take(3, "Loaded Gun"), RedrawScene(), Say("11013-Bullets.m4a"), Award(5)})}),
            // The vortex control room.
            AnyClick({12011},
                     {MoveTo(13011), SetCounter(&S::ClickFight, 0),
                      Say("12011-TVar-WhoTheHell.m4a", kGovernor)}),
            AnyClick({12013}, {Say("12013-NoGoingBack.m4a")}),
            // The governor: the dialogue until the fight starts, the way he
            // blocks, and the fist fight once it is on.
            Scene(13011,
                  {{Red, !fighting, {Call({"TalkToGovernor", &TalkToGovernor})}},
                   {Blue, {}, {Say("13011-CantGetAround.m4a")}},
                   {Green, fighting && SlotIs(3, ""), {Die("13011-DiedNoWeapon.m4a")}},
                   {Green, fighting && SlotIs(3, "Gun"), {Die("13011-DiedNoBullets.m4a")}},
                   {Green, fighting && SlotIs(3, "Loaded Gun"), {Say("13011-FistFight.m4a")}}}),
            // After the governor's death.
            Scene(13211, {{Black, {}, {Sound(12), MoveTo(13411), Narrate("13411-AlienWorld.m4a")}}}),
            Scene(13411, {{Black, {}, {SetScene(14003), Music("Dunes.mp3", "Dunes"), RedrawScene()}}}),
        },
    };
}

} // namespace Scenes
