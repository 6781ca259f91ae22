#include "platform/SpeechSynthesizerTVL.h"

#include "core/DebugLog.h"

#include <QCoreApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QPointer>
#include <QTextToSpeech>
#include <QVoice>

#include <vector>

namespace {

struct SpeakerProfile {
    const char* id;
    int voiceIndex;  // into the engine's voices for its locale, modulo their count
    double pitch;    // -1 to 1
    double rate;     // -1 to 1
};

constexpr SpeakerProfile kProfiles[] = {
    {"com.tavrelsw.voice.Daniel", 0, -0.15, 0.0},
    {"com.tavrelsw.voice.Rishi", 1, -0.45, -0.15},
    {"com.tavrelsw.voice.Tessa", 2, 0.4, 0.1},
};

bool HasAudioOutput()
{
    static bool logged = false;
    const bool has = !QMediaDevices::audioOutputs().isEmpty();
    if (!has && !logged) {
        logged = true;
        CoreBasicUI::DebugLogTVL("Text-to-speech is silent: no audio output device.");
    }
    return has;
}

class QtSpeechVoice final : public SpeechVoice {
public:
    QtSpeechVoice(const SpeakerProfile* profile, std::vector<QPointer<QTextToSpeech>>* live)
    {
        if (!HasAudioOutput())
            return;
        tts_ = std::make_unique<QTextToSpeech>();
        live->push_back(tts_.get());
        if (profile) {
            const QList<QVoice> voices = tts_->availableVoices();
            if (!voices.isEmpty())
                tts_->setVoice(voices.at(profile->voiceIndex % voices.size()));
            tts_->setPitch(profile->pitch);
            tts_->setRate(profile->rate);
        }
    }

    bool StartSpeakingString(const QString& text) override
    {
        if (!tts_ || tts_->state() == QTextToSpeech::Error)
            return false;
        tts_->say(text);
        return tts_->state() != QTextToSpeech::Error;
    }

    void StopSpeaking() override
    {
        if (tts_)
            tts_->stop();
    }

private:
    std::unique_ptr<QTextToSpeech> tts_;
};

class QtSpeechEngine final : public SpeechEngine {
public:
    QStringList AvailableVoices() override
    {
        if (QTextToSpeech::availableEngines().isEmpty())
            return {};
        return SpeechSynthesizerTVL::SpeakerProfileIds();
    }

    std::unique_ptr<SpeechVoice> MakeSynthesizer(const QString& voiceId) override
    {
        Prune();
        for (const SpeakerProfile& p : kProfiles) {
            if (voiceId.compare(QLatin1String(p.id), Qt::CaseInsensitive) == 0)
                return std::make_unique<QtSpeechVoice>(&p, &live_);
        }
        return std::make_unique<QtSpeechVoice>(nullptr, &live_);
    }

    void SystemSpeak(const QString& text) override
    {
        if (!HasAudioOutput())
            return;
        if (!system_) {
            // Parented to the application so it goes before the application does.
            system_ = new QTextToSpeech(QCoreApplication::instance());
            live_.push_back(system_);
        }
        system_->stop();
        if (system_->state() == QTextToSpeech::Error) {
            CoreBasicUI::DebugLogTVL("Text-to-speech failed: " + system_->errorString());
            return;
        }
        if (!text.trimmed().isEmpty())
            system_->say(text);
    }

    void StopAll() override
    {
        Prune();
        for (const QPointer<QTextToSpeech>& t : live_)
            if (t)
                t->stop();
    }

private:
    void Prune()
    {
        std::erase_if(live_, [](const QPointer<QTextToSpeech>& t) { return t.isNull(); });
    }

    QPointer<QTextToSpeech> system_;
    std::vector<QPointer<QTextToSpeech>> live_;
};

} // namespace

namespace SpeechSynthesizerTVL {

std::shared_ptr<SpeechEngine> SharedEngine()
{
    static std::shared_ptr<SpeechEngine> engine = std::make_shared<QtSpeechEngine>();
    return engine;
}

QStringList SpeakerProfileIds()
{
    QStringList ids;
    for (const SpeakerProfile& p : kProfiles)
        ids << QString::fromLatin1(p.id);
    return ids;
}

} // namespace SpeechSynthesizerTVL
