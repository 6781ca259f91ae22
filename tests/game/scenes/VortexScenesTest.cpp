/*
 * Plays the vortex terminal by clicking the buttons of mask 10401 in scene 10201, and checks the
 * typed code, the effects and the scene. Colour buttons add a letter to VortexShutdownCode, white
 * submits the entry and orange empties it. The last test covers the click that leaves scene 10301.
 */
#include "SceneTestWindow.h"

using namespace Scenes;
using Q = QStringList;

namespace {

// Only the cyan button has a capital letter, so a lower-case l is not found here and takes the
// saved-game branch of the test, as do the capitals of GBBYRRBYYG.
const std::map<QChar, Colour> kButtons = {
    {'r', Red}, {'y', Yellow}, {'g', Green}, {'L', Cyan}, {'b', Blue}, {'v', Magenta},
};

} // namespace

TEST_F(SceneTest, TheVortexCodeIsTheWholeEntry)
{
    const Q failed{"sound 2", "say 0 10201-CodeFailed.m4a"};
    const struct {
        const char* entry;
        bool opens;
    } cases[] = {
        {"gbbyrrbyyg", true}, {"", false},          {"gbbyrrbyy", false}, {"gbbyrrbyygg", false},
        {"gbbyrrbyyL", false}, {"vbbyrrbyyg", false}, {"GBBYRRBYYG", true},
        {"gbbyrrbyyl", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        NewGame();
        w().SceneID = 10201;
        for (QChar letter : QString(c.entry)) {
            if (!kButtons.count(letter)) {
                // No button types it: an entry kept in a saved game.
                w().VortexShutdownCode = c.entry;
                // The whole entry is already in place, so typing stops: for gbbyrrbyyl it has
                // replaced the nine letters clicked before.
                break;
            }
            ClickOn(10401, kButtons.at(letter));
            EXPECT_EQ(Effects(), Q{"sound 2"});
        }
        EXPECT_EQ(w().VortexShutdownCode, c.entry);
        ClickOn(10401, White);
        if (c.opens) {
            EXPECT_EQ(Effects(), (Q{"sound 11", "redraw toolbar 100", "redraw game 10301",
                                    "narrate 10301-VotexShutdown.m4a"}));
            EXPECT_EQ(w().VortexShutdownCode, c.entry);
        } else {
            EXPECT_EQ(Effects(), failed);
            EXPECT_EQ(w().VortexShutdownCode, "");
            EXPECT_EQ(w().SceneID, 10201);
        }
    }
}

TEST_F(SceneTest, OrangeStartsTheEntryOverWithoutALine)
{
    w().SceneID = 10201;
    for (const char* entry : {"gbbyrrbyyg", ""}) {
        w().VortexShutdownCode = entry;
        ClickOn(10401, Rgb(255, 170, 0));
        EXPECT_EQ(Effects(), Q{"sound 2"});
        EXPECT_EQ(w().VortexShutdownCode, "");
    }
}

TEST_F(SceneTest, AfterTheVortexTheMusicStartsBeforeTheMove)
{
    w().SceneID = 10301;
    Click(QPoint(300, 200));
    EXPECT_EQ(Effects(), (Q{"music Spooky.mp3 Spooky", "redraw game 11011", "say 0 10301-WhereAmI.m4a"}));
}
