// The vortex terminal: a code of ten colours shuts the vortex down.
#include "game/scenes/SceneEngine.h"
#include "game/scenes/SceneHost.h"

namespace Scenes {

namespace {

using S = GameState;

const QString kVortexAnswer = QStringLiteral("gbbyrrbyyg");

// The whole entry is compared, ignoring case as every text comparison of the
// game does; the answer has no "L" or "v", so an entry with cyan or magenta in
// it never matches.
void SubmitVortexCode(SceneHost& host)
{
    if (host.state().VortexShutdownCode.compare(kVortexAnswer, Qt::CaseInsensitive) == 0) {
        Run(host, {Sound(11), SetScene(10301), Award(50), RedrawScene(), Narrate("10301-VotexShutdown.m4a")});
        return;
    }
    Run(host, {Sound(2), Say("10201-CodeFailed.m4a"), SetEntry(&S::VortexShutdownCode, "")});
}

Row Letter(Colour colour, const char* letter)
{
    return Row{colour, {}, {Append(&S::VortexShutdownCode, letter), Sound(2)}};
}

} // namespace

Region MakeVortexRegion()
{
    return Region{
        "Vortex",
        {
            // The terminal; its mask id is not the usual one.
            Scene(10201, QVariant(10401),
                  {Letter(Red, "r"), Letter(Yellow, "y"), Letter(Green, "g"), Letter(Cyan, "L"),
                   Letter(Blue, "b"), Letter(Magenta, "v"),
                   {Rgb(255, 170, 0), {}, {SetEntry(&S::VortexShutdownCode, ""), Sound(2)}},
                   {White, {}, {Call({"SubmitVortexCode", &SubmitVortexCode})}}}),
            // The vortex has shut down.
            AnyClick({10301}, {Music("Spooky.mp3", "Spooky"), MoveTo(11011), Say("10301-WhereAmI.m4a")}),
        },
    };
}

} // namespace Scenes
