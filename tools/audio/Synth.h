#pragma once

// A small deterministic synthesiser for the game's music loops and sound
// effects: mono 44.1 kHz samples in the range -1..1.

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QVector>

namespace Synth {

inline constexpr int kSampleRate = 44100;

// One loop of a track described by its entry in the music list; the loop ends
// on a bar line, so that it repeats without a stumble.
QVector<float> MusicLoop(const QJsonObject& track, QString* error);
// Sound effect `number` (1 to 12), each a distinct effect; empty for others.
QVector<float> SoundEffect(int number);
// 16-bit PCM WAV, mono, peak-normalised.
QByteArray Wav(const QVector<float>& samples);

}  // namespace Synth
