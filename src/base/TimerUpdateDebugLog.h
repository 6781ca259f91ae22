#pragma once

#include <QPointer>
#include <QStringList>
#include <QTimer>

// Hands newly logged lines to the open debug log window, about 100 ms after the
// first line that has not been delivered yet. Lines that keep arriving do not
// postpone the delivery: the countdown starts with the first waiting line and
// is not restarted by later ones.
class TimerUpdateDebugLog : public QTimer {
    Q_OBJECT
public:
    static constexpr int kDeliveryDelayMs = 100;

    explicit TimerUpdateDebugLog(QObject* parent = nullptr);
    ~TimerUpdateDebugLog() override;

    // Delivers the waiting lines now (the timer's action).
    void Event_Action();

public slots:
    // Starts the countdown unless it runs already. Lines logged on other threads
    // reach it as a queued call.
    void LinesWaiting();
};

namespace CoreBasicUI {

// The single debug-log timer, made by the first start-up step.
TimerUpdateDebugLog* tmrUpdateDebugLog();
// Makes the timer (a child of the application object) unless it exists.
TimerUpdateDebugLog* CreateDebugLogTimer();

} // namespace CoreBasicUI
