#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// The text-to-speech service as the game windows and the text controls use it;
// SpeechSynthesizerTVL holds the one shared engine.

// One synthesizer speaking with one chosen voice.
class SpeechVoice {
public:
    virtual ~SpeechVoice() = default;
    // True when speaking started.
    virtual bool StartSpeakingString(const QString& text) = 0;
    virtual void StopSpeaking() = 0;
};

// The text-to-speech service: installed voices, per-voice synthesizers and the
// system speech call (default voice, interrupting what is being said).
class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;
    virtual QStringList AvailableVoices() = 0;
    virtual std::unique_ptr<SpeechVoice> MakeSynthesizer(const QString& voiceId) = 0;
    virtual void SystemSpeak(const QString& text) = 0;
    // Stops every line being spoken by any synthesizer of this engine.
    virtual void StopAll() = 0;
};

// True when the system has an audio output device. Without one,
// `messageWhenMissing` goes to the debug log, once for each distinct message.
bool AudioOutputPresent(const QString& messageWhenMissing);
