/*
 * Checks that an action handed to AfterFirstFrameTVL runs exactly once, whether its window paints,
 * stays hidden or is deleted. Where the last argument is 60000, it is far above the 10000 ms that
 * ProcessUntil waits, so a run seen there comes from the paint or the deletion, not from a delay
 * running out.
 */
#include "ui/FirstFrame.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class PaintedWidget : public QWidget
{
public:
    bool painted = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Qt::black);
        painted = true;
    }
};

// Processes events until `done` holds (or a generous limit passes).
template <typename Done>
void ProcessUntil(Done done)
{
    const QDeadlineTimer limit(10000);
    // With AllEvents alone processEvents returns when nothing is pending, so this loop polls; 20
    // ms caps one pass, not the whole wait.
    while (!done() && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

TEST(FirstFrame, TheActionRunsOnceAfterTheWindowsFirstPaint)
{
    PaintedWidget window;
    window.resize(50, 50);
    int runs = 0;
    bool paintedFirst = false;
    AfterFirstFrameTVL(&window, [&] {
        ++runs;
        paintedFirst = window.painted;
    }, 60000);
    window.show();
    EXPECT_EQ(runs, 0) << "never before the event loop runs";
    ProcessUntil([&] { return runs > 0; });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(paintedFirst);
    // Later paints do not run it again.
    window.painted = false;
    window.update();
    ProcessUntil([&] { return window.painted; });
    // One more pass lets a wrongly queued second run happen before the count is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

// A window that never paints, or that goes away first, still gets the action.
TEST(FirstFrame, AHiddenOrClosedWindowStillGetsTheAction)
{
    int hiddenRuns = 0;
    QWidget hidden;
    AfterFirstFrameTVL(&hidden, [&] { ++hiddenRuns; }, 10);
    ProcessUntil([&] { return hiddenRuns > 0; });
    EXPECT_EQ(hiddenRuns, 1);

    int closedRuns = 0;
    auto* closed = new QWidget;
    AfterFirstFrameTVL(closed, [&] { ++closedRuns; }, 60000);
    delete closed;
    ProcessUntil([&] { return closedRuns > 0; });
    EXPECT_EQ(closedRuns, 1);
}
