#include "platform/SpeechSynthesizerTVL.h"

#include "base/DebugLog.h"

#include <QCoreApplication>
#include <QTextToSpeech>
#include <QTimer>
#include <QVoice>

#include <algorithm>
#include <optional>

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
    return AudioOutputPresent(QStringLiteral("Text-to-speech is silent: no audio output device."));
}

// The one synthesizer of the program, speaking one line at a time.
//
// The flite back end synthesizes on a worker thread of its own, while its
// stop(), its say() over a line in synthesis, its destructor and even a second
// instance's construction touch the same audio sink and flite state from the
// calling thread: any of them during synthesis crashes the program. So the
// synthesizer is only touched when idle: a new line waits for the current one
// to end (it replaces any line still waiting), stopping drops the waiting
// line and lets the current one finish, and the synthesizer lives until exit.
class LineSpeaker {
public:
    LineSpeaker() = default;
    ~LineSpeaker()
    {
        if (!tts_)
            return;
        QObject::disconnect(tts_, nullptr, nullptr, nullptr);
        QObject::disconnect(overdue_, nullptr, nullptr, nullptr);
        // Deleting a busy synthesizer is the crash described above; once the
        // application has gone the process is ending and takes it along.
        if (!busy_ && QCoreApplication::instance())
            delete tts_;
    }
    LineSpeaker(const LineSpeaker&) = delete;
    LineSpeaker& operator=(const LineSpeaker&) = delete;

    // Queues a line for `owner`; false when the back end has failed.
    bool Speak(const void* owner, const SpeakerProfile* profile, const QString& text)
    {
        // The back end reports nothing at all for an empty line: it would
        // stay "busy" for good.
        if (text.trimmed().isEmpty() || !Synthesizer() || tts_->state() == QTextToSpeech::Error)
            return false;
        waiting_ = Line{owner, profile, text};
        Pump();
        return true;
    }

    // Drops the waiting line of `owner` (of everybody when null).
    void Cancel(const void* owner)
    {
        if (waiting_ && (!owner || waiting_->owner == owner))
            waiting_.reset();
    }

    QString ErrorString() const { return tts_ ? tts_->errorString() : QString(); }

private:
    struct Line {
        const void* owner;
        const SpeakerProfile* profile;
        QString text;
    };

    QTextToSpeech* Synthesizer()
    {
        if (tts_)
            return tts_;
        tts_ = new QTextToSpeech;  // owned; see the destructor
        QObject::connect(tts_, &QTextToSpeech::stateChanged, tts_, [this](QTextToSpeech::State s) {
            if (s == QTextToSpeech::Speaking) {
                spoke_ = true;
            } else if (s == QTextToSpeech::Error || (s == QTextToSpeech::Ready && spoke_)) {
                LineEnded();
            }
        });
        // Some lines (punctuation only) never report their end; long after
        // such a line could have been spoken the next one may go.
        overdue_ = new QTimer(tts_);
        overdue_->setSingleShot(true);
        QObject::connect(overdue_, &QTimer::timeout, tts_, [this] { LineEnded(); });
        voices_ = tts_->availableVoices();
        return tts_;
    }

    void Pump()
    {
        if (busy_ || !waiting_)
            return;
        const Line line = std::move(*waiting_);
        waiting_.reset();
        const SpeakerProfile* p = line.profile;
        if (p && !voices_.isEmpty())
            tts_->setVoice(voices_.at(p->voiceIndex % voices_.size()));
        tts_->setPitch(p ? p->pitch : 0.0);
        tts_->setRate(p ? p->rate : 0.0);
        busy_ = true;
        spoke_ = false;
        overdue_->start(int(std::min<qsizetype>(3000 + 200 * line.text.size(), 120000)));
        tts_->say(line.text);
        if (tts_->state() == QTextToSpeech::Error)
            LineEnded();
    }

    void LineEnded()
    {
        overdue_->stop();
        busy_ = spoke_ = false;
        Pump();
    }

    QTextToSpeech* tts_ = nullptr;
    QTimer* overdue_ = nullptr;  // child of tts_
    QList<QVoice> voices_;
    std::optional<Line> waiting_;
    bool busy_ = false;   // a line was handed over and has not ended
    bool spoke_ = false;  // ... and the back end has started speaking it
};

class QtSpeechVoice final : public SpeechVoice {
public:
    QtSpeechVoice(const SpeakerProfile* profile, std::shared_ptr<LineSpeaker> speaker)
        : profile_(profile), speaker_(std::move(speaker))
    {
    }
    ~QtSpeechVoice() override { speaker_->Cancel(this); }

    bool StartSpeakingString(const QString& text) override
    {
        return HasAudioOutput() && speaker_->Speak(this, profile_, text);
    }

    void StopSpeaking() override { speaker_->Cancel(this); }

private:
    const SpeakerProfile* profile_;
    std::shared_ptr<LineSpeaker> speaker_;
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
        for (const SpeakerProfile& p : kProfiles) {
            if (voiceId.compare(QLatin1String(p.id), Qt::CaseInsensitive) == 0)
                return std::make_unique<QtSpeechVoice>(&p, speaker_);
        }
        return std::make_unique<QtSpeechVoice>(nullptr, speaker_);
    }

    void SystemSpeak(const QString& text) override
    {
        speaker_->Cancel(this);
        if (!HasAudioOutput() || text.trimmed().isEmpty())
            return;
        if (!speaker_->Speak(this, nullptr, text))
            CoreBasicUI::DebugLogTVL("Text-to-speech failed: " + speaker_->ErrorString());
    }

    void StopAll() override { speaker_->Cancel(nullptr); }

private:
    std::shared_ptr<LineSpeaker> speaker_ = std::make_shared<LineSpeaker>();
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
