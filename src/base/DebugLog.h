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
// The same, emptying the queue of lines waiting for delivery at the same
// moment: for a debug log window that loads the whole log, which so holds every
// waiting line already, while a line that another thread logs meanwhile is
// either in the load or still queued for it, never lost and never shown twice.
QStringList DebugLogLinesTakingPending();
void DebugLogClear();
// Empties the log and leaves the lines still waiting for delivery to the debug
// log window queued (Clear Log): they still reach the emptied list.
void DebugLogClearDelivered();

// Lines queued since the last call (oldest first), for the debug log timer.
// Taking them empties the queue.
QStringList TakePendingDebugLogLines();

// A log longer than this is cut to its newest kDebugLogMaxLines lines before
// the next line goes in (so it holds at most kDebugLogMaxLines + 1 lines). The
// queue of lines waiting for the debug log window keeps at most this many.
constexpr int kDebugLogMaxLines = 10000;
// A line holds at most this many bytes in memory (two a UTF-16 unit); a longer
// one is cut, on the terminal as in the log, so that no caller can fill the
// memory through the log, whatever it joins into one line.
constexpr qsizetype kDebugLogMaxLineBytes = 8 * 1024;

// The terminal shows the program's messages (the debug log's lines and Qt's own
// warnings) only in debugging mode: the filter, installed first thing in main,
// passes them on to the handler it replaced while the echo is on, and keeps a
// normal start quiet. Fatal messages always pass. Qt's messages also go into
// the debug log. Until SetTerminalEcho decides, the messages wait, and reach
// the terminal when the echo is turned on.
void InstallTerminalFilter();
void SetTerminalEcho(bool on);

// What the debug log needs of its window; the debug log window implements it.
class DebugLogWindowInterface {
public:
    virtual ~DebugLogWindowInterface() = default;
    // Fills the window's list with the whole log, newest first, from
    // DebugLogLinesTakingPending, so that no waiting line arrives again.
    virtual void ConfigureControls() = 0;
    // Puts one new line on top of the list.
    virtual void AddLog(const QString& line) = 0;
};

} // namespace CoreBasicUI

