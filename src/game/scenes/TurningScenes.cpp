// Turning the view a quarter turn with the turn buttons or the arrow keys: the
// facing digit of the scene steps round, except in the scenes that lead out of
// a close-up, refuse to turn, or are a single view.
#include "game/scenes/SceneEngine.h"
#include "game/scenes/SceneHost.h"

#include <algorithm>
#include <array>

namespace Scenes {

namespace {

using S = GameState;

struct SpecialTurn {
    qint64 scene;
    Effects right;
    Effects left;  // empty: as right
};

const std::vector<SpecialTurn>& SpecialTurns()
{
    static const std::vector<SpecialTurn> turns = [] {
        std::vector<SpecialTurn> t = {
            {4004, {Say("4004-EmptyCave.m4a")}, {}},
            {6002, {DoorSound(), MoveTo(5001), Say("6002-NoAccomplish.m4a")}, {}},
            {7004, {DoorSound(), MoveTo(5001), Say("7004-LeaveRoom.m4a")}, {}},
            {10201, {SetEntry(&S::VortexShutdownCode, QString()), MoveTo(10001)}, {}},
            {-21001, {MoveTo(20001)}, {}},
            {21202, {MoveTo(21002)}, {}},
            {22003, {MoveTo(19411)}, {}},
            {27204, {MoveTo(27004)}, {}},
            {30201, {MoveTo(30004)}, {}},
            {31202, {MoveTo(31002)}, {}},
            {31402, {MoveTo(31202)}, {}},
            {-1202, {MoveTo(-1003)}, {MoveTo(-1001)}},
            {-2304, {MoveTo(-2001)}, {MoveTo(-2003)}},
            {-2204, {Say("_2204-CantLeave.m4a")}, {}},
            {-2504, {MoveTo(-2304)}, {}},
        };
        // The computer's screen and its pages step back to the room.
        for (qint64 screen : {8201, 8301, 8401, 8501, 8601, 8701})
            t.push_back({screen, {MoveTo(8001)}, {}});
        return t;
    }();
    return turns;
}

// Single views, the title and briefing, the dead, the walk through the desert,
// the departure and the terminal pages: the view is drawn again unchanged.
constexpr std::array<qint64, 29> kFixedScenes{
    0,      2,      3,      10301,  13011,  13211,  13411,  15001,  16001,  17001,
    18001,  19001,  19201,  19301,  19401,  19411,  21411,  -2604,  -3210,  -4010,
    -20001, -22001, -23001, -24001, -25001, -26001, -27001, -28001, -29001,
};

// The facing digit steps round by one, from 4 back to 1 and the other way;
// a negative scene steps its absolute value the same way.
qint64 Turned(qint64 scene, Turn turn)
{
    const QString text = QString::number(scene);
    const qint64 sign = text.startsWith(QLatin1Char('-')) ? -1 : 1;
    qint64 step = 0;
    if (turn == Turn::Right)
        step = text.endsWith(QLatin1Char('4')) ? -3 : 1;
    else
        step = text.endsWith(QLatin1Char('1')) ? 3 : -1;
    return scene + sign * step;
}

bool TurnView(SceneHost& host, Turn turn)
{
    GameState& s = host.state();
    const auto& specials = SpecialTurns();
    const auto special = std::find_if(specials.begin(), specials.end(),
                                      [&](const SpecialTurn& t) { return t.scene == s.SceneID; });
    if (special != specials.end()) {
        Run(host, turn == Turn::Left && !special->left.empty() ? special->left : special->right);
        return true;
    }
    if (std::find(kFixedScenes.begin(), kFixedScenes.end(), s.SceneID) == kFixedScenes.end())
        s.SceneID = Turned(s.SceneID, turn);
    host.redrawGame();
    return true;
}

} // namespace

Region MakeTurningRegion()
{
    Region region("Turning", {});
    region.turn = &TurnView;
    return region;
}

} // namespace Scenes
