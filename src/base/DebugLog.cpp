#include "base/DebugLog.h"

#include "base/DebugLogInternal.h"
#include "base/TimerUpdateDebugLog.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QThread>
#include <QtGlobal>

#include <atomic>
#include <cstdio>
#include <utility>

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
    // Never destroyed: Qt may still report something while the program's
    // statics go away at exit, and the message filter writes here.
    static DebugLogStore* s = new DebugLogStore;
    return *s;
}

// Whether the terminal hears the messages: not decided until the preferences
// say whether this is debugging mode; what comes before waits for the answer.
enum class Echo { Undecided, Off, On };
std::atomic<Echo> g_terminalEcho {Echo::Off};
QtMessageHandler g_terminalHandler = nullptr;
struct WaitingMessage {
    QtMsgType type;
    QString message;
};
struct Waiting {
    QMutex mutex;
    QList<WaitingMessage> messages;
};
// Never destroyed, like the log itself.
Waiting& waiting()
{
    static Waiting* w = new Waiting;
    return *w;
}
constexpr int kMaxWaitingMessages = 1000;
// Set while this thread passes a debug log line to Qt's message handler, which
// must not add the line to the log a second time, and while it adds a line to
// the log, so that a message raised meanwhile cannot loop or lock twice.
thread_local bool t_inDebugLog = false;

void AddLine(const QString& line);

// The line as the log and the terminal keep it: a line over the bound keeps its
// start, never half of a character, and says how long it was.
QString BoundedLine(const QString& line)
{
    constexpr qsizetype kMaxUnits = kDebugLogMaxLineBytes / qsizetype(sizeof(QChar));
    if (line.size() <= kMaxUnits)
        return line;
    const QString note = QStringLiteral("\u2026 (a line of %1 characters, cut)").arg(line.size());
    qsizetype kept = kMaxUnits - note.size();
    if (line.at(kept - 1).isHighSurrogate())
        --kept;
    QString bounded;
    bounded.reserve(kept + note.size());
    bounded.append(QStringView(line).first(kept));
    bounded.append(note);
    return bounded;
}

void ToTerminal(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_terminalHandler)
        g_terminalHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

void TerminalFilter(QtMsgType type, const QMessageLogContext& context, const QString& whole)
{
    const QString message = BoundedLine(whole);
    // Qt's own messages and the program's warnings go into the debug log too:
    // outside debugging mode it is the only place they are kept.
    if (!t_inDebugLog && type != QtFatalMsg)
        AddLine(message);
    if (type != QtFatalMsg && g_terminalEcho.load() == Echo::Undecided) {
        QMutexLocker lock(&waiting().mutex);
        if (g_terminalEcho.load() == Echo::Undecided) {
            if (waiting().messages.size() < kMaxWaitingMessages)
                waiting().messages.append({type, message});
            return;
        }
    }
    if (g_terminalEcho.load() == Echo::On || type == QtFatalMsg)
        ToTerminal(type, context, message);
}

} // namespace

void DebugLogTVL(const QString& whole)
{
    const QString line = BoundedLine(whole);
    if (!t_inDebugLog) {
        t_inDebugLog = true;
        qInfo().noquote() << line;
        t_inDebugLog = false;
    }
    AddLine(line);
}

namespace {

void AddLine(const QString& line)
{
    const bool wasInDebugLog = std::exchange(t_inDebugLog, true);
    const auto restore = qScopeGuard([wasInDebugLog] { t_inDebugLog = wasInDebugLog; });
    auto& s = store();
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

} // namespace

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

void DebugLogClearDelivered()
{
    auto& s = store();
    QMutexLocker lock(&s.mutex);
    s.lines.clear();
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
    {
        QMutexLocker lock(&waiting().mutex);
        waiting().messages.clear();
        g_terminalEcho.store(Echo::Undecided);
    }
    const QtMessageHandler previous = qInstallMessageHandler(TerminalFilter);
    if (previous != TerminalFilter)
        g_terminalHandler = previous;
}

void SetTerminalEcho(bool on)
{
    QList<WaitingMessage> held;
    {
        QMutexLocker lock(&waiting().mutex);
        g_terminalEcho.store(on ? Echo::On : Echo::Off);
        held.swap(waiting().messages);
    }
    if (!on)
        return;
    for (const WaitingMessage& m : held)
        ToTerminal(m.type, QMessageLogContext(), m.message);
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
