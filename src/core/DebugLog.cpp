#include "core/DebugLog.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QtGlobal>

namespace CoreBasicUI {
namespace {

struct DebugLogStore {
    QMutex mutex;
    QStringList lines;   // newest first
    QStringList pending; // oldest first
};

DebugLogStore& store()
{
    static DebugLogStore s;
    return s;
}

} // namespace

void DebugLogTVL(const QString& line)
{
    auto& s = store();
    {
        QMutexLocker lock(&s.mutex);
        // A full log is cut to its newest lines before the new one goes in.
        if (s.lines.size() >= kDebugLogMaxLines)
            s.lines.resize(kDebugLogMaxLines - 1);
        s.lines.prepend(line);
        s.pending.append(line);
        if (s.pending.size() > kDebugLogMaxLines)
            s.pending.remove(0, s.pending.size() - kDebugLogMaxLines);
    }
    qInfo().noquote() << line;
}

QStringList DebugLogLines()
{
    auto& s = store();
    QMutexLocker lock(&s.mutex);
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

} // namespace CoreBasicUI
