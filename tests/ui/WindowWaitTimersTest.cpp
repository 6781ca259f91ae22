/*
 * Drives two window timers by calling Event_Action directly instead of waiting for real ticks.
 * Both timers talk to one fake window, which reports a rectangle and a full-screen flag that the
 * tests change between ticks. Counters in the fake then show whether a tick completed the resize
 * wait or asked for the window to close.
 */
#include "support/QStringPrinter.h"
#include "ui/WindowWaitTimers.h"

#include <gtest/gtest.h>

namespace {

class FakeWindow : public TimerWindowResizeWaitInterface, public TimerWindowWaitNotFullScreenInterface
{
public:
    qint64 top = 10, left = 20, width = 300, height = 200;
    QStringList calls;
    int completions = 0;
    int closes = 0;
    bool fullScreen = true;

    void Interface_PositioningComplete() override { ++completions; }
    void Interface_GetWindowRect(qint64& t, qint64& l, qint64& w, qint64& h) override
    {
        t = top;
        l = left;
        w = width;
        h = height;
    }
    // The setters record only their names and leave the rectangle alone, so it stays at 10, 20,
    // 300, 200 until a test moves it; setting a size does not by itself end the wait.
    void SetTop(qint64 v) override { calls << QStringLiteral("Top"); Q_UNUSED(v); }
    void SetLeft(qint64 v) override { calls << QStringLiteral("Left"); Q_UNUSED(v); }
    void SetWidth(qint64 v) override { calls << QStringLiteral("Width"); Q_UNUSED(v); }
    void SetHeight(qint64 v) override { calls << QStringLiteral("Height"); Q_UNUSED(v); }
    void Interface_CloseAsFullScreenExited() override { ++closes; }
    bool Interface_IsFullScreen() override { return fullScreen; }
};

} // namespace

TEST(TimerWindowResizeWait, AppliesHeightTopLeftWidthAndWaitsOnlyForRequestedFields)
{
    FakeWindow window;
    TimerWindowResizeWait timer;
    timer.xInterface = &window;
    timer.BeginWaitForSize(&window, WindowDimensionsTVL{50, 60, 400, 250});
    EXPECT_EQ(window.calls.join(','), QStringLiteral("Height,Top,Left,Width"));
    EXPECT_TRUE(timer.isActive());

    // Only Top and Left requested: the size never counts.
    window.calls.clear();
    // -1 marks a dimension as not requested: its setter is not called, and the window's 300 by 200
    // does not hold up completion.
    timer.BeginWaitForSize(&window, WindowDimensionsTVL{50, 60, -1, -1});
    EXPECT_EQ(window.calls.join(','), QStringLiteral("Top,Left"));
    // The window still reports 10 and 20 against the requested 50 and 60, so this tick must not
    // complete.
    timer.Event_Action();
    EXPECT_EQ(window.completions, 0);
    window.top = 50;
    window.left = 60;
    timer.Event_Action();
    EXPECT_EQ(window.completions, 1);
    EXPECT_FALSE(timer.isActive());

    // Nothing requested: complete on the first tick.
    timer.BeginWaitForSize(&window, WindowDimensionsTVL{});
    timer.Event_Action();
    EXPECT_EQ(window.completions, 2);
}

TEST(TimerWindowWaitNotFullScreen, ClosesOnceFullScreenHasEndedAndIsOffFirst)
{
    FakeWindow window;
    TimerWindowWaitNotFullScreen timer;
    timer.xInterface = &window;
    timer.StartWaiting();
    timer.Event_Action();
    EXPECT_EQ(window.closes, 0);
    window.fullScreen = false;
    timer.Event_Action();
    EXPECT_EQ(window.closes, 1);
    EXPECT_FALSE(timer.isActive());
    // A tick without a window does nothing.
    timer.xInterface = nullptr;
    timer.Event_Action();
    EXPECT_EQ(window.closes, 1);
}
