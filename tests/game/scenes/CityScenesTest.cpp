/*
 * Follows the player into the city, to the water at the hub and through the terminal, checking the
 * reported effects together with slots, score and scene number. Effects gather up until they are
 * read, so several clicks can be compared as one sequence, and reading them clears the way for the
 * next comparison.
 */
#include "SceneTestWindow.h"

using namespace Scenes;
using Q = QStringList;

TEST_F(SceneTest, TheWayIntoTheCityGivesTheMap)
{
    w().SceneID = 19001;
    // The map goes into the slot that holds the device, so the slot is filled beforehand to show
    // that the old item is replaced.
    w().saveItem[1] = "Alien Device";
    for (int i = 0; i < 3; ++i)
        Click(QPoint(300, 200));
    // Three clicks on the same point pass through three scenes. The map brings 50 + 30 = 80
    // points.
    EXPECT_EQ(Effects(), (Q{"redraw game 19201", "music Cityscape.mp3 Cityscape", "redraw game 19301",
                            "redraw toolbar 80", "redraw game 19411"}));
    EXPECT_EQ(w().saveItem[1], "City Map");
}

// The hub looks at the slot for the empty mug alone; a full one, one with ooze and no mug at all
// get the same line.
TEST_F(SceneTest, TheHubRefillsOnlyAnEmptyMug)
{
    const auto mug = [](const char* item) { return [item](GameState& s) { s.saveItem[2] = item; }; };
    RunCases({
        {"empty mug", 19411, mug("Empty Mug"), Green, Q{"sound 7", "redraw game 19411", "say 0 19411-RefillMug.m4a"},
         [](const GameState& s) { EXPECT_EQ(s.saveItem[2], "Filled Mug"); }, 19501},
        {"full mug", 19411, mug("Filled Mug"), Green, Q{"say 0 19411-LongGone.m4a"}, {}, 19501},
        {"ooze", 19411, mug("Mug (Ooze)"), Green, Q{"say 0 19411-LongGone.m4a"}, {}, 19501},
        {"no mug", 19411, {}, Green, Q{"say 0 19411-LongGone.m4a"}, {}, 19501},
    });
}

TEST_F(SceneTest, TheTerminalTeachesEachLessonOnce)
{
    w().SceneID = -21001;
    ClickHere(Cyan);
    EXPECT_EQ(Effects(), (Q{"sound 2", "redraw toolbar 65", "redraw game -27001"}));
    Click(QPoint(300, 200));
    EXPECT_EQ(Effects(), (Q{"sound 2", "redraw game -21001"}));
    ClickHere(Magenta);
    EXPECT_EQ(Effects(), (Q{"sound 2", "redraw toolbar 80", "redraw game -26001"}));
    Click(QPoint(300, 200));
    // Drops the effects of leaving the page, so that the next comparison starts with the second
    // visit.
    Trace();
    ClickHere(Magenta);
    EXPECT_EQ(Effects(), (Q{"sound 2", "redraw game -26001"}));
    EXPECT_TRUE(w().saveKnowLiquid);
    EXPECT_TRUE(w().saveKnowElectric);
    // Two lessons at 15 points each: 50 + 15 + 15 = 80. The repeated visit added nothing.
    EXPECT_EQ(w().saveIQPoints, 80);
}

TEST_F(SceneTest, TheTerminalsExitAndItsUnknownColours)
{
    w().SceneID = -21001;
    ClickHere(White);
    EXPECT_EQ(Effects(), Q{"redraw game 20001"});

    const auto beside = Layout().BackgroundPoint("-21101");
    ASSERT_TRUE(beside);
    QStringList logged;
    // Qt takes the message handler as a plain function pointer, so the lambda can't capture the
    // local list. It reaches the list through this static pointer instead.
    static QStringList* sink = nullptr;
    sink = &logged;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { sink->append(text); });
    // The click on white has moved the player to 20001, so the terminal is set again.
    w().SceneID = -21001;
    Click(*beside);
    // The old handler goes back before the checks, since the list that the temporary one writes to
    // ends with this test.
    qInstallMessageHandler(previous);
    EXPECT_EQ(logged, Q{"Unknown Pixel Color"});
    EXPECT_EQ(Effects(), Q{"redraw game -21001"});
    EXPECT_EQ(w().SceneID, -21001);
}
