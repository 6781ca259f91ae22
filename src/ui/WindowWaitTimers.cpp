/*
 * Polls a window through a small interface, once a millisecond, until it reaches a wanted state or
 * a time limit passes, then stops and calls back. One timer waits for a requested frame to take
 * effect, the other for full screen to end. Both need xInterface set, since a tick that finds it
 * null just stops the timer.
 */
#include "ui/WindowWaitTimers.h"

#include "base/DebugLog.h"
#include "util/GlobalMethods.h"

TimerWindowResizeWait::TimerWindowResizeWait(QObject* parent)
    : QTimer(parent)
{
    setTimerType(Qt::PreciseTimer);
    connect(this, &QTimer::timeout, this, &TimerWindowResizeWait::Event_Action);
}

// A value of -1 leaves that part alone: {-1, 40, 800, -1}, in the order top, left, width, height,
// calls only SetLeft(40) and SetWidth(800). The ticks use xInterface, not the window passed here,
// so the caller sets that separately.
void TimerWindowResizeWait::BeginWaitForSize(TimerWindowResizeWaitInterface* window,
                                             const WindowDimensionsTVL& dimensions)
{
    m_destination = dimensions;
    m_started.start();
    if (window) {
        if (dimensions.Height != -1)
            window->SetHeight(dimensions.Height);
        if (dimensions.Top != -1)
            window->SetTop(dimensions.Top);
        if (dimensions.Left != -1)
            window->SetLeft(dimensions.Left);
        if (dimensions.Width != -1)
            window->SetWidth(dimensions.Width);
    }
    setInterval(1);
    setSingleShot(false);
    start();
}

void TimerWindowResizeWait::Event_Action()
{
    if (!xInterface) {
        stop();
        return;
    }
    qint64 top = 0, left = 0, width = 0, height = 0;
    xInterface->Interface_GetWindowRect(top, left, width, height);
    // A clock that was never started counts as expired, so a check made without BeginWaitForSize
    // finishes at once.
    if (!m_started.isValid() || m_started.elapsed() >= kLimitMs) {
        if (GlobalMethods::DebuggingEnabledTVL()) {
            auto line = [](const char* label, qint64 wanted, qint64 current) {
                CoreBasicUI::DebugLogTVL(QStringLiteral("Desired/Current %1: %2/%3")
                                             .arg(QLatin1String(label))
                                             .arg(wanted)
                                             .arg(current));
            };
            CoreBasicUI::DebugLogTVL(QStringLiteral("Window did not get to desired position. Showing by default."));
            line("Top", m_destination.Top, top);
            line("Left", m_destination.Left, left);
            line("Width", m_destination.Width, width);
            line("Height", m_destination.Height, height);
        }
        FinishUp();
        return;
    }
    // The match must be exact: a wanted width of 800 against a current 799 keeps waiting, while a
    // wanted -1 matches anything.
    auto differs = [](qint64 wanted, qint64 current) { return wanted != -1 && wanted != current; };
    if (differs(m_destination.Top, top) || differs(m_destination.Left, left)
        || differs(m_destination.Width, width) || differs(m_destination.Height, height))
        return;
    FinishUp();
}

void TimerWindowResizeWait::FinishUp()
{
    // Stopped first, so a new wait begun inside the callback is not cancelled.
    stop();
    if (xInterface)
        xInterface->Interface_PositioningComplete();
}

TimerWindowWaitNotFullScreen::TimerWindowWaitNotFullScreen(QObject* parent)
    : QTimer(parent)
{
    setTimerType(Qt::PreciseTimer);
    setInterval(1);
    connect(this, &QTimer::timeout, this, &TimerWindowWaitNotFullScreen::Event_Action);
}

void TimerWindowWaitNotFullScreen::StartWaiting()
{
    m_started.start();
    setInterval(1);
    setSingleShot(false);
    start();
}

// False before StartWaiting. LimitMs is read on each call, so a change applies to a wait already
// running.
bool TimerWindowWaitNotFullScreen::TimedOut() const
{
    return m_started.isValid() && m_started.elapsed() >= LimitMs;
}

void TimerWindowWaitNotFullScreen::Event_Action()
{
    if (!xInterface) {
        stop();
        return;
    }
    if (!xInterface->Interface_IsFullScreen() || TimedOut())
        StopTimer();
}

void TimerWindowWaitNotFullScreen::StopTimer()
{
    // Off first: the window refuses to close while this timer runs.
    stop();
    if (xInterface)
        xInterface->Interface_CloseAsFullScreenExited();
}
