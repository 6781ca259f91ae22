#pragma once

#include "util/UniversalExtension.h"

#include <QElapsedTimer>
#include <QTimer>

// What the resize-wait timer calls on its window.
class TimerWindowResizeWaitInterface
{
public:
    virtual ~TimerWindowResizeWaitInterface() = default;
    virtual void Interface_PositioningComplete() = 0;
    virtual void Interface_GetWindowRect(qint64& top, qint64& left, qint64& width, qint64& height) = 0;
    // The setters the requested frame is applied through.
    virtual void SetTop(qint64 value) = 0;
    virtual void SetLeft(qint64 value) = 0;
    virtual void SetWidth(qint64 value) = 0;
    virtual void SetHeight(qint64 value) = 0;
};

// What the full-screen wait timer calls on its window.
class TimerWindowWaitNotFullScreenInterface
{
public:
    virtual ~TimerWindowWaitNotFullScreenInterface() = default;
    virtual void Interface_CloseAsFullScreenExited() = 0;
    virtual bool Interface_IsFullScreen() = 0;
};

// What the window-state watcher calls when the window enters or leaves full screen.
class WindowTVL_NSWindowDelegate_Interface
{
public:
    virtual ~WindowTVL_NSWindowDelegate_Interface() = default;
    virtual void Interface_FullScreenExited() = 0;
    virtual void Interface_FullScreenEntered() = 0;
};

// Applies a requested frame, then checks every millisecond whether the window has
// reached it, and tells the window that positioning is complete when it has or
// when the time limit (monotonic clock) has passed.
class TimerWindowResizeWait : public QTimer
{
    Q_OBJECT
public:
    static constexpr qint64 kLimitMs = 5000;

    explicit TimerWindowResizeWait(QObject* parent = nullptr);

    // The window being positioned; not owned. Cleared by the window when it closes.
    TimerWindowResizeWaitInterface* xInterface = nullptr;

    void BeginWaitForSize(TimerWindowResizeWaitInterface* window,
                          const WindowDimensionsTVL& dimensions);
    void FinishUp();
    // One check, as run on every tick.
    void Event_Action();

    WindowDimensionsTVL DestinationDimensions() const { return m_destination; }

private:
    QElapsedTimer m_started;
    WindowDimensionsTVL m_destination{0, 0, 0, 0};
};

// Started when a window in full screen is asked to close: checks every millisecond
// whether it has left full screen and then closes it; after the time limit
// (monotonic clock) it closes the window anyway.
class TimerWindowWaitNotFullScreen : public QTimer
{
    Q_OBJECT
public:
    static constexpr qint64 kDefaultLimitMs = 5000;

    explicit TimerWindowWaitNotFullScreen(QObject* parent = nullptr);

    // The window waiting to close; not owned. Cleared by the window when it closes.
    TimerWindowWaitNotFullScreenInterface* xInterface = nullptr;
    qint64 LimitMs = kDefaultLimitMs;

    // Runs repeatedly from now on, with the limit counted from now.
    void StartWaiting();
    bool TimedOut() const;
    void StopTimer();
    void Event_Action();

private:
    QElapsedTimer m_started;
};
