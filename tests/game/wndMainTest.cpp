/*
 * Checks a window that has just been built and on which no game action has run: its starting
 * state, the place of its controls and its idle timers. Fakes are set up before the window, so
 * both tests depend on the member order of the fixture.
 */
#include "game/wndMain.h"

#include "GameFakes.h"

#include <gtest/gtest.h>

namespace {

class WndMainTest : public ::testing::Test {
protected:
    GameFakes fakes;
    wndMain w;
};

TEST_F(WndMainTest, NewWindowHoldsTheDeathSceneState)
{
    EXPECT_EQ(w.SceneID, 0);
    EXPECT_EQ(w.saveHealth, 0);
    EXPECT_EQ(w.TextSpeed, 0);
    EXPECT_EQ(w.saveItem.size(), 10u);
    EXPECT_TRUE(w.CompassDir.isEmpty());
    EXPECT_FALSE(w.CurrentPicture);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "Zorvath II");
}

TEST_F(WndMainTest, ControlsSitAtTheirWindowPlaces)
{
    struct Case {
        QWidget* control;
        QRect rect;
    };
    const Case cases[] = {
        {w.cvsMainBackdrop(), {0, 0, 800, 600}},
        {w.cvsSpeech(), {79, 14, 642, 33}},
        {w.cvsGameBackdrop(), {79, 59, 642, 482}},
        {w.cvsGame(), {119, 78, 587, 383}},
        {w.cvsHealth(), {97, 78, 10, 383}},
        {w.cvsToolbar(), {80, 478, 640, 62}},
        {w.cvsTurnLeft(), {348, 498, 54, 22}},
        {w.cvsTurnRight(), {409, 498, 54, 22}},
        {w.cvsItem(0), {85, 493, 88, 13}},
        {w.cvsItem(5), {176, 523, 88, 13}},
        {w.cvsScore(), {143, 478, 121, 12}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(w.WindowRect(c.control), c.rect) << c.control->objectName().toStdString();
    // Slots run from 0 to 5; an index past the end gives a null pointer, so callers must keep to
    // the range or check.
    EXPECT_EQ(w.cvsItem(6), nullptr);
    // The period is set in advance while the timer stays off; whoever starts it needs to set only
    // the run mode.
    EXPECT_EQ(w.tmrAlienFightback()->Period(), 5000);
    EXPECT_EQ(w.tmrAlienFightback()->RunMode(), GameTimer::Mode::Off);
    EXPECT_EQ(w.tmrSpeech()->RunMode(), GameTimer::Mode::Off);
}

} // namespace
