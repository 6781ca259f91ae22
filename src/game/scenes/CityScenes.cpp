// The alien city: the way in with the city map, the hub, the terminal building
// and its main terminal with nine pages.
#include "game/scenes/SceneEngine.h"
#include "game/scenes/SceneHost.h"

#include <QtGlobal>

namespace Scenes {

namespace {

using S = GameState;

// A colour of the terminal that no button has: logged for the system (not
// the game's debug log), and the terminal is drawn again.
void UnknownTerminalColour(SceneHost& host)
{
    qWarning("Unknown Pixel Color");
    host.redrawGame();
}

// A page button: sound, page, the first-time lesson where there is one, redraw.
Row Button(Colour colour, qint64 page, Effects lesson = {})
{
    Effects effects{Sound(2), SetScene(page)};
    effects.insert(effects.end(), lesson.begin(), lesson.end());
    effects.push_back(RedrawScene());
    return Row{colour, {}, std::move(effects)};
}

Effects FirstTime(Flag flag)
{
    return {If(FlagIs(flag, false), {Set(flag), Award(15)})};
}

} // namespace

Region MakeCityRegion()
{
    return Region{
        "City",
        {
            AnyClick({19001}, {MoveTo(19201)}),
            AnyClick({19201}, {Music("Cityscape.mp3", "Cityscape"), Take(1, "City Map"), MoveTo(19301), Award(30)}),
            AnyClick({19301}, {MoveTo(19411)}),
            // The hub; its mask id is not the usual one.
            Scene(19411, QVariant(19501),
                  {{Blue, {}, {MoveTo(20001)}},
                   {Black, {}, {MoveTo(21001)}},
                   {Magenta, {}, {MoveTo(25001)}},
                   {Yellow, {}, {MoveTo(23002)}},
                   {Red, {}, {MoveTo(26001)}},
                   {Green, SlotIs(2, "Empty Mug"),
                    {Sound(7), Take(2, "Filled Mug"), RedrawScene(), Say("19411-RefillMug.m4a")}},
                   {Green, {}, {Say("19411-LongGone.m4a")}},
                   {Cyan, {}, {MoveTo(22003)}}}),
            // The terminal building.
            Scene(20001, {{Black, {}, {MoveTo(-21001)}}}),
            Scene(20002,
                  {{Magenta, {}, {Say("20002-UseMain.m4a")}},
                   {Yellow, {}, {Say("20002-NoTamper.m4a")}}}),
            Scene(20003, {{Black, {}, {MoveTo(19411)}}}),
            Scene(20004, {{Black, {}, {Say("20002-UseMain.m4a")}}}),
            // The main terminal; every other colour, a transparent pixel of a
            // missing mask too, is logged and redrawn.
            Scene(-21001,
                  {Button(Red, -22001),
                   Button(Blue, -23001),
                   Button(Green, -24001),
                   Button(Yellow, -25001),
                   Button(Magenta, -26001, FirstTime(&S::saveKnowLiquid)),
                   Button(Cyan, -27001, FirstTime(&S::saveKnowElectric)),
                   Button(Black, -28001),
                   Button(Rgb(0, 255, 148), -29001),
                   Button(Rgb(255, 125, 0), -20001),
                   {White, {}, {SetScene(20001), RedrawScene()}},
                   {Any, {}, {Call({"UnknownTerminalColour", &UnknownTerminalColour})}}}),
            AnyClick({-22001, -23001, -24001, -25001, -26001, -27001, -28001, -29001, -20001},
                     {SetScene(-21001), Sound(2), RedrawScene()}),
        },
    };
}

} // namespace Scenes
