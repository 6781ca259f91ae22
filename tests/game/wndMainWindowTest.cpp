#include "game/wndMain.h"
#include "game/CoreEngine.h"

#include "GameFakes.h"
#include "GameTestResources.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class WindowTest : public ::testing::Test {
protected:
    WindowTest()
    {
        CorePreferences::SetPrefsValue("MusicVolume", QString("quiet"));
        CoreBasicUI::DebugLogClear();
    }
    FakePlayer* movie() const { return static_cast<FakePlayer*>(w.movMovie()); }
    FakePlayer* music() const { return static_cast<FakePlayer*>(w.movMusic()); }
    FakePlayer* voice() const { return static_cast<FakePlayer*>(w.movVoiceActing()); }
    static QStringList LogOldestFirst()
    {
        QStringList lines = CoreBasicUI::DebugLogLines();
        std::reverse(lines.begin(), lines.end());
        return lines;
    }

    GameTestResources res;
    GameFakes fakes;
    wndMain w;
};

TEST_F(WindowTest, MissingIntroMovieChangesNothing)
{
    music()->Play();
    EXPECT_FALSE(w.StartIntroMovie());
    EXPECT_TRUE(music()->playing);
    EXPECT_FALSE(w.IsPlayingMovie);
    EXPECT_TRUE(CoreBasicUI::DebugLogLines().contains("Failed to load intro movie."));
}

TEST_F(WindowTest, IntroMoviePlaysOverTheGameAreaAndStopsOnAClick)
{
    const QString file = res.File("Movies", "Intro2001.m4v");
    music()->Play();
    voice()->Play();
    ASSERT_TRUE(w.StartIntroMovie());
    EXPECT_TRUE(w.IsPlayingMovie);
    EXPECT_FALSE(w.assigningMovie);
    EXPECT_EQ(movie()->movie, file);
    EXPECT_TRUE(movie()->playing && movie()->visible);
    EXPECT_EQ(movie()->geometry, QRect(80, 60, 640, 480));
    EXPECT_EQ(movie()->volume, 20) << "the movie plays at the music volume";
    EXPECT_EQ(movie()->rate, 1.0);
    EXPECT_FALSE(music()->playing);
    EXPECT_FALSE(voice()->playing);
    EXPECT_EQ(fakes.speech->log->stopAll, 1) << "every line being spoken stops";

    EXPECT_FALSE(w.cvsTurnLeft_MouseDown(1, 1));
    EXPECT_TRUE(w.IsPlayingMovie) << "the turn buttons do not look at the movie";

    CoreBasicUI::DebugLogClear();
    EXPECT_TRUE(w.cvsGameBackdrop_MouseDown(0, 0));
    EXPECT_FALSE(w.IsPlayingMovie);
    EXPECT_FALSE(movie()->visible);
    EXPECT_TRUE(movie()->movie.isEmpty());
    EXPECT_EQ(movie()->geometry, QRect(-1, -1, 1, 1));
    EXPECT_EQ(LogOldestFirst(), QStringList({"movMovie.Stop() in wndMain.StopMovie()",
                                             "movMovie.Movie = Nil in wndMain.StopMovie()"}));

    CoreBasicUI::DebugLogClear();
    w.StopMovie(false);
    EXPECT_TRUE(CoreBasicUI::DebugLogLines().isEmpty()) << "a second stop does nothing";
    EXPECT_FALSE(w.cvsMainBackdrop_MouseDown(0, 0));
    EXPECT_FALSE(w.Event_MouseDown(0, 0));
}

TEST_F(WindowTest, MovieEndingStopsItWithoutStoppingThePlayerAgain)
{
    res.File("Movies", "Intro2001.m4v");
    ASSERT_TRUE(w.StartIntroMovie());
    const int stops = movie()->stops;
    movie()->Finish();
    EXPECT_FALSE(w.IsPlayingMovie);
    EXPECT_EQ(movie()->stops, stops);
    EXPECT_FALSE(movie()->visible);

    // A stop report while a movie is being set up is ignored.
    ASSERT_TRUE(w.StartIntroMovie());
    w.assigningMovie = true;
    movie()->Finish();
    EXPECT_TRUE(w.IsPlayingMovie);
}

TEST_F(WindowTest, GameAreaIsCentredAndTheMovieFollows)
{
    res.File("Movies", "Intro2001.m4v");
    ASSERT_TRUE(w.StartIntroMovie());
    struct Case {
        QSize area;
        QPoint topLeft;
    };
    const Case cases[] = {{{1440, 900}, {320, 150}}, {{1366, 768}, {283, 84}}, {{800, 600}, {0, 0}}};
    for (const Case& c : cases) {
        w.centralWidget()->resize(c.area);
        w.Event_Resized();
        EXPECT_EQ(w.cvsMainBackdrop()->pos(), c.topLeft);
        EXPECT_EQ(movie()->geometry.topLeft(), c.topLeft + QPoint(80, 60));
    }
}

TEST_F(WindowTest, TheWindowIsNeverSmallerThanTheGameAreaAndItsMenuBar)
{
    w.show();
    const int bar = w.GetWindowMenuBarHeightTVL(); // none when the test has no menu model
    for (const QSize& asked : {QSize(64, 64), QSize(799, 700), QSize(900, 600)}) {
        w.resize(asked);
        QCoreApplication::processEvents();
        EXPECT_GE(w.width(), 800) << asked.width() << "x" << asked.height();
        EXPECT_GE(w.height(), 600 + bar) << asked.width() << "x" << asked.height();
        EXPECT_GE(w.centralWidget()->height(), 600);
    }
    w.resize(1000, 800);
    EXPECT_EQ(w.size(), QSize(1000, 800)) << "larger stays possible (full screen)";
}

TEST_F(WindowTest, DeactivationLeavesFullScreenAndActivationReturns)
{
    w.ToggleFullScreen();
    ASSERT_TRUE(w.IsFullScreenTVL());
    w.Event_Deactivated();
    EXPECT_TRUE(w.WasFullScreen);
    EXPECT_FALSE(w.IsFullScreenTVL());
    w.Event_Activated();
    EXPECT_TRUE(w.IsFullScreenTVL());

    w.ToggleFullScreen();
    w.Event_Deactivated();
    EXPECT_FALSE(w.WasFullScreen);
    w.Event_Activated();
    EXPECT_FALSE(w.IsFullScreenTVL());
    EXPECT_TRUE(w._ViewFullScreen_Action());
    EXPECT_TRUE(w.IsFullScreenTVL());
}

// In full screen the menu bar shows only while the pointer is at the top of the
// screen, also when the pointer is over the scene canvas (which keeps every move
// for itself); the game area does not move when the bar shows or hides.
TEST_F(WindowTest, InFullScreenTheMenuBarShowsOnlyAtTheTopOfTheScreen)
{
    w.show();
    QMenuBar* bar = w.menuBar();
    ASSERT_NE(bar, nullptr);
    w.ToggleFullScreen();
    ASSERT_TRUE(w.IsFullScreenTVL());
    QCoreApplication::processEvents();
    const int limit = bar->sizeHint().height();
    const int screenTop = w.screen()->geometry().top();
    auto moveTo = [&](int screenY) {
        QMouseEvent e(QEvent::MouseMove, QPointF(5, 5), QPointF(5, screenTop + screenY), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w.cvsGame(), &e);
        QCoreApplication::processEvents();
    };
    auto gameArea = [&] { return w.cvsMainBackdrop()->mapTo(&w, QPoint(0, 0)); };
    EXPECT_TRUE(bar->isVisible()) << "shown on entering full screen";
    const QPoint centred = gameArea();

    moveTo(limit + 1);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(gameArea(), centred);
    moveTo(limit);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(gameArea(), centred);

    // Outside full screen moves change nothing.
    w.ToggleFullScreen();
    QCoreApplication::processEvents();
    moveTo(limit + 200);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(w.cvsMainBackdrop()->pos(), QPoint(0, 0));

    // The desktop ending full screen while the bar is hidden brings the bar
    // back; the desktop starting it makes the bar follow the pointer again.
    w.ToggleFullScreen();
    QCoreApplication::processEvents();
    moveTo(limit + 1);
    ASSERT_FALSE(bar->isVisible());
    w.setWindowState(w.windowState() & ~Qt::WindowFullScreen);
    QCoreApplication::processEvents();
    ASSERT_FALSE(w.IsFullScreenTVL());
    EXPECT_TRUE(bar->isVisible());
    w.setWindowState(w.windowState() | Qt::WindowFullScreen);
    QCoreApplication::processEvents();
    moveTo(limit + 1);
    EXPECT_FALSE(bar->isVisible());
    w.ToggleFullScreen();
}

// The menu bar showing or hiding resizes the area under it, not the window: the
// game area is centred again in the room it then has, and in full screen, where
// it is centred on the whole screen, it stays where it is.
TEST_F(WindowTest, GameAreaIsCentredAgainWhenTheMenuBarShowsOrHides)
{
    QMenuBar* bar = w.menuBar();
    ASSERT_NE(bar, nullptr);
    bar->addMenu(QStringLiteral("Game")); // a bar with a menu takes its full height
    w.show();
    w.resize(1000, 800);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.size() == QSize(1000, 800) && bar->height() > 10; }));
    const int barHeight = bar->height();
    auto onWindow = [&] { return w.cvsMainBackdrop()->mapTo(&w, QPoint(0, 0)); };
    auto centredIn = [&](const QRect& room) {
        return room.topLeft() + QPoint((room.width() - 800) / 2, (room.height() - 600) / 2);
    };
    // The bar's layout is done from the event loop.
    auto showBar = [&](bool shown) {
        bar->setVisible(shown);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.centralWidget()->y() == (shown ? barHeight : 0); }));
        QCoreApplication::processEvents();
    };
    EXPECT_EQ(onWindow(), centredIn(QRect(0, barHeight, 1000, 800 - barHeight)));
    showBar(false);
    EXPECT_EQ(w.size(), QSize(1000, 800));
    EXPECT_EQ(onWindow(), centredIn(QRect(0, 0, 1000, 800)));
    showBar(true);
    EXPECT_EQ(onWindow(), centredIn(QRect(0, barHeight, 1000, 800 - barHeight)));

    w.ToggleFullScreen();
    ASSERT_TRUE(w.IsFullScreenTVL());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.geometry() == w.screen()->geometry(); }));
    QCoreApplication::processEvents();
    const QPoint fullScreen = onWindow();
    EXPECT_EQ(fullScreen, centredIn(QRect(QPoint(0, 0), w.size())));
    for (bool shown : {false, true, false}) {
        showBar(shown);
        EXPECT_EQ(onWindow(), fullScreen) << "bar shown: " << shown;
    }
    w.ToggleFullScreen();
}

// Music or a movie that is there but cannot be played: the music stops with a
// debug-log line; the movie ends as a missing movie would.
TEST_F(WindowTest, MediaThatCannotBePlayedStopsLikeMissingMedia)
{
    res.File("Music", "Revov.mp3");
    CoreEngine::LoadMusic("Revov.mp3", "Revov");
    ASSERT_TRUE(music()->playing);
    music()->MediaFailed("Could not decode");
    EXPECT_FALSE(music()->playing);
    EXPECT_FALSE(music()->HasMovie());
    EXPECT_TRUE(CoreBasicUI::DebugLogLines().contains(
        "The music file Revov.mp3 cannot be played (Could not decode); the music stops."));

    res.File("Movies", "Intro2001.m4v");
    ASSERT_TRUE(w.StartIntroMovie());
    CoreBasicUI::DebugLogClear();
    movie()->MediaFailed("Could not decode");
    EXPECT_FALSE(w.IsPlayingMovie);
    EXPECT_FALSE(movie()->HasMovie());
    EXPECT_FALSE(movie()->visible);
    EXPECT_TRUE(CoreBasicUI::DebugLogLines().contains("Failed to load intro movie."));
    EXPECT_TRUE(res.messages.isEmpty());
}

TEST_F(WindowTest, ClosingQuitsUnlessReplacedByANewGame)
{
    int quits = 0;
    wndMain::SetQuitHandlerForTests([&] { ++quits; });
    {
        wndMain respawned;
        respawned.setAttribute(Qt::WA_DeleteOnClose, false);
        respawned.ClosingForRespawn = true;
        respawned.close();
    }
    EXPECT_EQ(quits, 0);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.close();
    EXPECT_EQ(quits, 1);
    wndMain::SetQuitHandlerForTests({});
}

TEST_F(WindowTest, FightTimerExpiryReachesTheSceneRules)
{
    // The window routes the fight timer to the scene rules and keeps no
    // timer alive after closing.
    auto* fight = static_cast<FakeTimer*>(w.tmrAlienFightback());
    fight->SetPeriod(2000);
    fight->SetRunMode(GameTimer::Mode::Single);
    ASSERT_TRUE(fight->Action);
    fight->Fire();
    EXPECT_EQ(fight->RunMode(), GameTimer::Mode::Off);
}

} // namespace
