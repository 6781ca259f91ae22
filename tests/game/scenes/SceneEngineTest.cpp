#include "SceneTestWindow.h"

using namespace Scenes;
using Q = QStringList;

namespace {

QStringList MaskLoads(const QStringList& trace)
{
    QStringList loads;
    for (const QString& line : trace)
        if (line.startsWith("mask "))
            loads << line.mid(5);
    return loads;
}

} // namespace

TEST_F(SceneTest, AClickWhileTheIntroPlaysOnlyStopsIt)
{
    w().movMovie()->SetMovie("Intro2001.m4v");
    w().IsPlayingMovie = true;
    EXPECT_TRUE(ClickOn(QStringLiteral("2-Mask"), Black));
    EXPECT_EQ(Trace(), Q{"movie stop"});
    EXPECT_FALSE(w().IsPlayingMovie);
    EXPECT_EQ(w().SceneID, 2);
}

TEST_F(SceneTest, OnlyAnExactOpaqueColourMatches)
{
    // Tidal pools (scene 2001): red speaks. A mask smaller than the view
    // leaves the rest of the click's picture transparent.
    QImage mask = FlatMask(QColor(64, 64, 64), QSize(50, 50));
    mask.setPixelColor(10, 10, QColor(255, 0, 0));
    mask.setPixelColor(20, 10, QColor(254, 0, 0));
    mask.setPixelColor(30, 10, QColor(255, 0, 0, 128));
    mask.setPixelColor(40, 10, QColor(255, 0, 0, 254));
    UseOwnMask(2101, mask);

    const struct {
        QPoint at;
        bool speaks;
    } cases[] = {
        {{10, 10}, true},  {{20, 10}, false}, {{30, 10}, false},
        {{40, 10}, false}, {{5, 5}, false},   {{100, 100}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("at %1,%2").arg(c.at.x()).arg(c.at.y()).toStdString());
        w().SceneID = 2001;
        w().ClickTidalPool = 0;
        EXPECT_TRUE(Click(c.at));
        EXPECT_EQ(Effects(), c.speaks ? Q{"say 0 2001-TidalPools.m4a"} : Q{});
    }
}

TEST_F(SceneTest, EachSceneLoadsItsMasksAndOverlaysAfterItsOwnRows)
{
    const struct {
        qint64 scene;
        Q masks;
    } cases[] = {
        {1001, {"1101"}},
        {-21001, {"-21101"}},
        {2, {"2-Mask"}},
        {8201, {"8801"}},
        {10201, {"10401"}},
        {19411, {"19501"}},
        {1004, {"1104", "102"}},   // the hammer still lies there
        {9002, {"302", "9102"}},   // the mug, then the panel
        {11013, {"11113", "402"}}, // the bullets only once the gun is taken
        {3, {}},                   // the briefing has no mask
        {6002, {}},
        {0, {}},                   // death: no rules at all
        {4711, {}},                // a scene without rules
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        NewGame();
        w().SceneID = c.scene;
        EXPECT_TRUE(Click(QPoint(1, 1)));  // beside every hotspot
        EXPECT_EQ(MaskLoads(Trace()), c.masks);
    }
}

TEST_F(SceneTest, AMissingMaskIsReportedAndMatchesNothingButTheTerminalsCatchAll)
{
    UseOwnMask(1, FlatMask(Qt::black));  // a resources folder without the scene masks
    w().SceneID = 2001;
    EXPECT_TRUE(Click(QPoint(100, 100)));
    EXPECT_EQ(Effects(), Q{});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Cannot find the scene file: 2101"));

    // The main terminal's "any other colour" row runs for the blank picture.
    w().SceneID = -21001;
    EXPECT_TRUE(Click(QPoint(100, 100)));
    EXPECT_EQ(Effects(), Q{"redraw game -21001"});
    EXPECT_EQ(w().SceneID, -21001);
}

TEST_F(SceneTest, KillPlayerEndsTheGameAndLaterClicksDoNothing)
{
    w().SceneID = 13011;
    w().movMusic()->SetMovie("Action.mp3");
    w().movMusic()->Play();
    fightTimer().SetPeriod(10000);
    fightTimer().SetRunMode(GameTimer::Mode::Single);

    w().KillPlayer("I did not see that coming.", "2003-Dead.m4a");
    EXPECT_EQ(Effects(), (Q{"timer off", "music stop", "sound 4", "redraw game 0", "say 0 2003-Dead.m4a"}));
    EXPECT_EQ(w().SceneID, 0);
    EXPECT_EQ(w().saveHealth, 0);
    EXPECT_EQ(fightTimer().RunMode(), GameTimer::Mode::Off);
    EXPECT_FALSE(w().movMusic()->IsPlaying());

    EXPECT_TRUE(Click(QPoint(300, 200)));
    EXPECT_EQ(Trace(), Q{});
    EXPECT_EQ(w().SceneID, 0);
}
