// The districts of the alien city around the hub: the water tubs, the planted
// hall and its back room, the liquids laboratory, and the building with the
// control room and the store room.
#include "game/scenes/InventoryHotspots.h"
#include "game/scenes/SceneEngine.h"
#include "game/scenes/SceneHost.h"

#include <array>

namespace Scenes {

namespace {

using S = GameState;

// Health lost per touch, shared by the green substance of scene 23003 and the red spot of scene
// 24001, so a change here alters both. Of the two, only the green substance counts its touches in
// ClickBurnt.
constexpr qint64 kBurn = 5;

// The green substance of the planted hall: each touch has its own line, the
// fifth and every later one the last.
void BurnAtGreenSubstance(SceneHost& host)
{
    // The array size is written out by hand and limits the index below: a sixth line needs a
    // larger size as well, and a size raised without a line leaves a null file name at the end.
    static constexpr std::array<const char*, 5> lines{
        "23003-Burnt.m4a", "23003-Burnt2.m4a", "23003-Burnt3.m4a", "23003-Burnt4.m4a", "23003-Burnt5.m4a",
    };
    // Read before Count runs below, so the first touch, with ClickBurnt still 0, gets the first
    // line.
    const qint64 touches = host.state().ClickBurnt;
    // Counts 0 to 4 serve as the index directly; 5 and above, and a negative count, end at index
    // 4. The size is cast to signed because an unsigned comparison would turn a negative count
    // into a huge number.
    const size_t line = touches >= 0 && touches < qint64(lines.size()) ? size_t(touches) : lines.size() - 1;
    // The health check has to follow the loss: with 5 health left this touch brings it to 0 and
    // the hero dies, with 6 he goes on with 1.
    Run(host, {Say(lines[line]), Count(&S::ClickBurnt), Hurt(kBurn),
               If(HealthAtMost(0), {Die("23003-Dead.m4a")})});
}

} // namespace

// The hub 19411 leads in through 22003, 23002, 25001 and 26001; 23002, 25003 and 26003 lead back
// to it. Where a colour has two rows, as Red in 22003, the conditional one must stand first, or
// the plain row would take the click before the poisoned line gets its turn.
Region MakeDistrictsRegion()
{
    // Shared by any click in 26002 and by white alone in 26004, where black goes to the control
    // room instead.
    const Effects toStoreRoom{MoveTo(28001), Say("26002-YouKnow.m4a")};
    return Region{
        "Districts",
        {
            // The water tubs.
            Scene(22003,
                  {{Blue, {}, {Say("22003-Filtration.m4a")}},
                   {Yellow, {}, {Say("22003-Mainframe.m4a")}},
                   {Red, FlagIs(&S::savePosioned, true), {Say("22003-Poisoned.m4a")}},
                   {Red, {}, {Say("22003-Pipes.m4a")}}}),
            // The planted hall.
            Scene(23001,
                  {{Green, {}, {Say("23001-Tamper.m4a")}},
                   {Red, {}, {Say("23001-Watering.m4a")}},
                   {Blue, {}, {Call(kClickMelchite)}}}),
            Scene(23002,
                  {{Green, {}, {MoveTo(19411)}},
                   {Red, {}, {Say("23001-Watering.m4a")}},
                   {Blue, {}, {Say("23001-Metallic.m4a")}}}),
            Scene(23003,
                  {{Green, {}, {Call({"BurnAtGreenSubstance", &BurnAtGreenSubstance})}},
                   {Red, {}, {Say("23001-Watering.m4a")}},
                   {Blue, {}, {MoveTo(24004)}}}),
            Scene(23004,
                  {{Red, {}, {Say("23004-SoilColors.m4a")}},
                   {Blue, {}, {Say("23001-Watering.m4a")}}}),
            // The back room.
            Scene(24001,
                  {{Green, {}, {Say("24001-Pipes.m4a")}},
                   {Red, {},
                    {Say("24001-OuchBurns.m4a"), Hurt(kBurn), If(HealthAtMost(0), {Die("24001-Died.m4a")})}},
                   {Blue, {}, {Say("24001-Cylinder.m4a")}}}),
            Scene(24002, {{Black, {}, {MoveTo(23002)}}}),
            Scene(24003,
                  {{Blue, {}, {Say("24001-Pipes.m4a")}},
                   {Red, {}, {Say("24003-Moss.m4a")}}}),
            Scene(24004, {{Black, {}, {Say("24001-Pipes.m4a")}}}),
            // The liquids laboratory.
            Scene(25001,
                  {{Black, {}, {Say("25001-Tubes.m4a")}},
                   {Red, {}, {Say("25001-RedLiquid.m4a")}},
                   {Yellow, {}, {Say("25001-SeekLibrary.m4a")}},
                   {Cyan, {}, {Call(kClickMelchite)}}}),
            Scene(25002, {{Black, {}, {Say("25002-Locked.m4a")}}}),
            Scene(25003, {{Black, {}, {MoveTo(19411)}}}),
            Scene(25004, {{Black, {}, {Say("25004-Science.m4a")}}}),
            // The building: entrance, control room, store room.
            Scene(26001, {{Black, {}, {MoveTo(27001)}}}),
            AnyClick({26002}, toStoreRoom),
            Scene(26003, {{Black, {}, {MoveTo(19411)}}}),
            Scene(26004,
                  {{White, {}, toStoreRoom},
                   {Black, {}, {MoveTo(27001)}}}),
            Scene(27001,
                  {{Blue, {}, {Say("27001-Tamper.m4a")}},
                   {Red, {}, {Say("27001-CantReach.m4a")}}}),
            Scene(27002,
                  {{Cyan, {}, {Say("27002-AlienLanguage.m4a")}},
                   {Red, {}, {Say("27001-Tamper.m4a")}}}),
            Scene(27003,
                  {{Red, {}, {MoveTo(26003)}},
                   {Blue, {}, {Say("27001-Tamper.m4a")}}}),
            Scene(27004, {{Black, {}, {MoveTo(27204)}}}),
            AnyClick({27204}, {MoveTo(27004)}),
            Scene(28001,
                  {{Black, {}, {Say("28001-GoLibrary.m4a")}},
                   {Red, {}, {Say("28001-Melchite.m4a")}},
                   {Green, {}, {Say("28001-Cactus.m4a")}}}),
            Scene(28002, {{Black, {}, {Say("28001-Crates.m4a")}}}),
            Scene(28003, {{Black, {}, {MoveTo(26001)}}}),
        },
    };
}

} // namespace Scenes
