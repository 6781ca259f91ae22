#pragma once

class TimerUpdateDebugLog;

// The link between the debug log and its timer.
namespace CoreBasicUI::DebugLogInternal {

void RegisterTimer(TimerUpdateDebugLog* timer);
void UnregisterTimer(TimerUpdateDebugLog* timer);
// The timer got the queued call of another thread; the next line may send one.
void WakeReceived();
bool HasPendingLines();

} // namespace CoreBasicUI::DebugLogInternal
