/*
 * Asks Qt for audio outputs and remembers which missing-device messages were logged.
 */
#include "platform/SpeechEngine.h"

#include "base/DebugLog.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QMutex>
#include <QSet>

bool AudioOutputPresent(const QString& messageWhenMissing)
{
    static QMutex mutex;
    static QSet<QString> logged;
    if (!QMediaDevices::audioOutputs().isEmpty())
        return true;
    // Lookup and insertion share one lock, so two threads cannot both log the same text.
    const QMutexLocker lock(&mutex);
    if (!logged.contains(messageWhenMissing)) {
        logged.insert(messageWhenMissing);
        CoreBasicUI::DebugLogTVL(messageWhenMissing);
    }
    return false;
}
