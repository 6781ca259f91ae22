/*
 * Moves pending debug log lines to a visible log window in batches. LinesWaiting arms a
 * single-shot countdown, and Event_Action takes the whole batch when it ends. The timer registers
 * itself with the log on construction and unregisters on destruction. A guarded pointer holds the
 * instance from CreateDebugLogTimer and turns null once the application object has destroyed it.
 */
#include "base/TimerUpdateDebugLog.h"

#include "base/DebugLog.h"
#include "base/DebugLogInternal.h"

#include <QApplication>
#include <QWidget>

namespace {
QPointer<TimerUpdateDebugLog> theTimer;
} // namespace

TimerUpdateDebugLog::TimerUpdateDebugLog(QObject* parent) : QTimer(parent)
{
    setSingleShot(true);
    setInterval(kDeliveryDelayMs);
    connect(this, &QTimer::timeout, this, &TimerUpdateDebugLog::Event_Action);
    CoreBasicUI::DebugLogInternal::RegisterTimer(this);
    // Lines may already wait from before the timer was registered, so their countdown starts here.
    if (CoreBasicUI::DebugLogInternal::HasPendingLines())
        start();
}

TimerUpdateDebugLog::~TimerUpdateDebugLog()
{
    CoreBasicUI::DebugLogInternal::UnregisterTimer(this);
}

void TimerUpdateDebugLog::LinesWaiting()
{
    CoreBasicUI::DebugLogInternal::WakeReceived();
    if (!isActive())
        start(kDeliveryDelayMs);
}

void TimerUpdateDebugLog::Event_Action()
{
    const QStringList lines = CoreBasicUI::TakePendingDebugLogLines();
    if (lines.isEmpty())
        return;
    // Lines logged while no window is open are not lost: the window loads the
    // whole log when it opens.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* window = dynamic_cast<CoreBasicUI::DebugLogWindowInterface*>(w);
        if (!window || !w->isVisible())
            continue;
        for (const QString& line : lines)
            window->AddLog(line);
        // The first visible log window takes the batch; a second one would get nothing.
        return;
    }
}

namespace CoreBasicUI {

TimerUpdateDebugLog* tmrUpdateDebugLog()
{
    return theTimer.data();
}

TimerUpdateDebugLog* CreateDebugLogTimer()
{
    if (!theTimer)
        theTimer = new TimerUpdateDebugLog(qApp);
    return theTimer.data();
}

} // namespace CoreBasicUI
