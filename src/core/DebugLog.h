#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace CoreBasicUI {

// Adds a line to the front of the in-memory debug log, writes it to the system
// log and queues it for delivery to open debug log windows. Safe from any thread.
void DebugLogTVL(const QString& line);

// The log's lines, newest first.
QStringList DebugLogLines();
void DebugLogClear();

// Lines queued since the last call (oldest first), for the debug log timer.
QStringList TakePendingDebugLogLines();

// The longest the log (and its pending queue) may grow.
constexpr int kDebugLogMaxLines = 10000;

} // namespace CoreBasicUI
