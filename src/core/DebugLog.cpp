#include "core/DebugLog.h"

#include "core/DebugLogInternal.h"
#include "core/TimerUpdateDebugLog.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QtGlobal>

#include <atomic>
#include <cstdio>

namespace CoreBasicUI {
namespace {

struct DebugLogStore {
    QMutex mutex;
    QStringList lines;   // newest first
    QStringList pending; // oldest first
    TimerUpdateDebugLog* timer = nullptr;
    bool wakeQueued = false; // a queued call to the timer is on its way
};

DebugLogStore& store()
{
    static DebugLogStore s;
    return s;
}

std::atomic<bool> g_terminalEcho {false};
QtMessageHandler g_terminalHandler = nullptr;

void TerminalFilter(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!g_terminalEcho.load() && type != QtFatalMsg)
        return;
    if (g_terminalHandler)
        g_terminalHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

void DebugLogTVL(const QString& line)
{
    auto& s = store();
    qInfo().noquote() << line;
    TimerUpdateDebugLog* wakeHere = nullptr;
    {
        QMutexLocker lock(&s.mutex);
        // A log longer than the limit is cut to its newest lines before the new
        // one goes in, so it never holds more than the limit plus one.
        if (s.lines.size() > kDebugLogMaxLines)
            s.lines.resize(kDebugLogMaxLines);
        s.lines.prepend(line);
        s.pending.append(line);
        if (s.pending.size() > kDebugLogMaxLines)
            s.pending.remove(0, s.pending.size() - kDebugLogMaxLines);
        if (s.timer) {
            if (QThread::currentThread() == s.timer->thread()) {
                wakeHere = s.timer;
            } else if (!s.wakeQueued) {
                // Other threads never touch the timer: they ask its thread, once
                // per batch, to start the countdown.
                s.wakeQueued = true;
                QMetaObject::invokeMethod(s.timer, &TimerUpdateDebugLog::LinesWaiting, Qt::QueuedConnection);
            }
        }
    }
    // Only the timer's own thread destroys it, so the pointer is still good here.
    if (wakeHere)
        wakeHere->LinesWaiting();
}

QStringList DebugLogLines()
{
    auto& s = store();
    QMutexLocker lock(&s.mutex);
    return s.lines;
}

QStringList DebugLogLinesTakingPending()
{
    auto& s = store();
    QMutexLocker lock(&s.mutex);
    s.pending.clear();
    return s.lines;
}

void DebugLogClear()
{
    auto& s = store();
    QMutexLocker lock(&s.mutex);
    s.lines.clear();
    s.pending.clear();
}

QStringList TakePendingDebugLogLines()
{
    auto& s = store();
    QMutexLocker lock(&s.mutex);
    QStringList out;
    out.swap(s.pending);
    return out;
}

void InstallTerminalFilter()
{
    const QtMessageHandler previous = qInstallMessageHandler(TerminalFilter);
    if (previous != TerminalFilter)
        g_terminalHandler = previous;
}

void SetTerminalEcho(bool on)
{
    g_terminalEcho.store(on);
}

namespace DebugLogInternal {

void RegisterTimer(TimerUpdateDebugLog* timer)
{
    auto& s = store();
    QMutexLocker lock(&s.mutex);
    s.timer = timer;
    s.wakeQueued = false;
}

void UnregisterTimer(TimerUpdateDebugLog* timer)
{
    auto& s = store();
    QMutexLocker lock(&s.mutex);
    if (s.timer == timer)
        s.timer = nullptr;
}

void WakeReceived()
{
    auto& s = store();
    QMutexLocker lock(&s.mutex);
    s.wakeQueued = false;
}

bool HasPendingLines()
{
    auto& s = store();
    QMutexLocker lock(&s.mutex);
    return !s.pending.isEmpty();
}

} // namespace DebugLogInternal

} // namespace CoreBasicUI
