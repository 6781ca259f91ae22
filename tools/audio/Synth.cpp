/*
 * Renders music loops and sound effects into mono float buffers and packs such a buffer as a WAV
 * file. Voices are mixed by addition: Note and the drum and bubble loops add onto samples already
 * there, so levels may pass 1 until Normalise scales the finished buffer. MusicLoop turns scale
 * degrees into pitches through Degree and Frequency, while SoundEffect mostly computes each sample
 * from a formula. Randomness comes from generators seeded from the arguments, so the same input
 * gives the same samples.
 */
#include "Synth.h"

#include <QJsonArray>
#include <QtEndian>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace Synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Xorshift generator. A zero state would stay zero for good, so seed 0 is replaced by 1.
class Noise {
 public:
  explicit Noise(quint32 seed) : state_(seed ? seed : 1) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Maps the 32-bit state onto -1 to 1; a state of 2^31 gives 0.
    return float(state_) / 2147483648.0f - 1.0f;
  }

 private:
  quint32 state_;
};

// Equal temperament around note 69 at 440 Hz: each 12 steps double the frequency, so 57 gives 220
// Hz.
double Frequency(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// The phase counts cycles, not radians, and only its fraction matters. An unknown shape name falls
// through to the sine.
double Wave(const QString& shape, double phase) {
  const double t = phase - std::floor(phase);
  if (shape == "square") return t < 0.5 ? 0.6 : -0.6;
  if (shape == "saw") return 2.0 * t - 1.0;
  if (shape == "triangle") return 4.0 * std::abs(t - 0.5) - 1.0;
  return std::sin(kTwoPi * t);
}

// Adds a note with an attack-decay envelope into `out`.
void Note(QVector<float>& out, double start, double length, double freq, double level,
          const QString& shape, double attack = 0.01, double release = 0.08) {
  // Only the upper end of the buffer is checked below, so start must not be negative. A note
  // running past the end is cut off.
  const int first = int(start * kSampleRate);
  const int count = int(length * kSampleRate);
  for (int i = 0; i < count && first + i < out.size(); ++i) {
    const double t = double(i) / kSampleRate;
    double env = 1.0;
    if (t < attack) env = t / attack;
    // Multiplies rather than assigns, so attack and release combine when a short note makes them
    // overlap. The fade reaches zero at the note's end, which avoids a click.
    if (t > length - release) env *= std::max(0.0, (length - t) / release);
    out[first + i] += float(level * env * Wave(shape, freq * t));
  }
}

// Semitone offsets of the seven degrees above the root; an unknown or missing name gives the major
// scale. Degree relies on there being exactly seven entries.
const QVector<int> ScaleSteps(const QString& scale) {
  if (scale == "minor") return {0, 2, 3, 5, 7, 8, 10};
  if (scale == "dorian") return {0, 2, 3, 5, 7, 9, 10};
  if (scale == "phrygian") return {0, 1, 3, 5, 7, 8, 10};
  if (scale == "mixolydian") return {0, 2, 4, 5, 7, 9, 10};
  if (scale == "harmonic") return {0, 2, 3, 5, 7, 8, 11};
  return {0, 2, 4, 5, 7, 9, 11};
}

// The note of scale degree `degree` (1-based, may pass the octave).
int Degree(int root, const QVector<int>& steps, int degree) {
  const int index = degree - 1;
  // Division rounds toward zero, so negative indexes are shifted by 6 to round down. Degree 0 has
  // index -1, octave -1 and within 6: in major that is root - 12 + 11, a semitone below the root.
  const int octave = index >= 0 ? index / 7 : (index - 6) / 7;
  const int within = index - octave * 7;
  return root + octave * 12 + steps[within];
}

void Normalise(QVector<float>& samples, float peak = 0.89f) {
  float max = 0;
  for (float s : samples) max = std::max(max, std::abs(s));
  // Silent or empty buffers stay as they are, which also avoids dividing by zero.
  if (max <= 0) return;
  for (float& s : samples) s *= peak / max;
}

}  // namespace

QVector<float> MusicLoop(const QJsonObject& track, QString* error) {
  const int root = track.value("root").toInt(60);
  const double tempo = track.value("tempo").toDouble(100);
  const QJsonArray chords = track.value("chords").toArray();
  const QString lead = track.value("lead").toString("sine");
  const bool drums = track.value("drums").toBool(false);
  // On failure the message goes through error, which must not be null, and the result is empty. On
  // success error is left untouched.
  if (chords.isEmpty() || tempo < 30 || tempo > 240) {
    *error = "a track needs chords and a tempo from 30 to 240";
    return {};
  }
  const QVector<int> steps = ScaleSteps(track.value("scale").toString());
  const double beat = 60.0 / tempo;
  const double bar = 4 * beat;
  // Four chords at tempo 100 give 4 * 2.4 s, or 423360 samples. The length is fixed here, so no
  // voice can extend the loop beyond its last bar.
  QVector<float> out(int(std::round(chords.size() * bar * kSampleRate)), 0.0f);
  Noise noise(quint32(root * 7919 + int(tempo)));
  // Kept apart from the drum noise, so switching drums on or off does not change the melody.
  // Tracks with equal root and chord count draw the same steps.
  Noise melodyChoice(quint32(root * 31 + chords.size()));
  for (int b = 0; b < chords.size(); ++b) {
    const int degree = chords.at(b).toInt(1);
    const double start = b * bar;
    const int chordRoot = Degree(root, steps, degree);
    // Stacking every other scale degree lets the scale decide the chord's quality: degree 2 in C
    // major gives 62, 65 and 69, a minor triad.
    const int third = Degree(root, steps, degree + 2);
    const int fifth = Degree(root, steps, degree + 4);
    // Pad: the chord held through the bar.
    for (int n : {chordRoot, third, fifth}) Note(out, start, bar, Frequency(n), 0.07, "saw", 0.2, 0.3);
    // Bass on every beat.
    for (int k = 0; k < 4; ++k)
      Note(out, start + k * beat, beat * 0.9, Frequency(chordRoot - 24 + (k == 2 ? 7 : 0)), 0.28, "triangle");
    // Arpeggio in eighths, walking the chord up and down.
    const int arp[8] = {chordRoot, third, fifth, chordRoot + 12, fifth, third, chordRoot, third};
    for (int k = 0; k < 8; ++k)
      Note(out, start + k * beat / 2, beat / 2 * 0.8, Frequency(arp[k] + 12), 0.08, "square", 0.005, 0.05);
    // Melody: chord tones and neighbours, two notes a bar, fixed by the track's seed.
    for (int k = 0; k < 2; ++k) {
      // A draw of 0.5 becomes int(2.5) - 2 = 0, the chord root an octave up once 7 degrees are
      // added below. The second note of the bar sits two degrees higher still.
      const int step = int(std::abs(melodyChoice.Next()) * 5) - 2;
      const int note = Degree(root, steps, degree + 7 + step + (k ? 2 : 0));
      Note(out, start + k * 2 * beat, 2 * beat * 0.95, Frequency(note), 0.16, lead, 0.03, 0.2);
    }
    if (drums) {
      for (int k = 0; k < 4; ++k) {
        const double t = start + k * beat;
        if (k % 2 == 0) {  // kick: a falling sine
          const int first = int(t * kSampleRate);
          for (int i = 0; i < int(0.15 * kSampleRate) && first + i < out.size(); ++i) {
            const double s = double(i) / kSampleRate;
            // The phase is the integral of 110 - 400 s, so the pitch drops from 110 Hz to 50 Hz
            // over the 0.15 s.
            out[first + i] += float(0.5 * std::exp(-s * 25) * std::sin(kTwoPi * (110 * s - 200 * s * s)));
          }
        }
        // The hat falls half a beat after every beat, between the kicks.
        const int hat = int((t + beat / 2) * kSampleRate);
        for (int i = 0; i < int(0.04 * kSampleRate) && hat + i < out.size(); ++i)
          out[hat + i] += float(0.12 * std::exp(-double(i) / kSampleRate * 90) * noise.Next());
      }
    }
  }
  Normalise(out);
  return out;
}

QVector<float> SoundEffect(int number) {
  auto buffer = [](double seconds) { return QVector<float>(int(seconds * kSampleRate), 0.0f); };
  // Overwrites the buffer, unlike Note, and visits samples in ascending order, which the callbacks
  // that carry filter state between calls depend on.
  auto each = [](QVector<float>& out, auto sample) {
    for (int i = 0; i < out.size(); ++i) out[i] = float(sample(double(i) / kSampleRate, i));
  };
  Noise noise(quint32(number * 104729));
  QVector<float> out;
  switch (number) {
    case 1: {  // door: a filtered whoosh that swells and fades
      out = buffer(0.7);
      double low = 0;
      each(out, [&](double t, int) {
        // One-pole low-pass whose coefficient grows with time, so the noise brightens as the door
        // moves.
        low += (noise.Next() - low) * (0.02 + 0.1 * t);
        return low * std::sin(M_PI * t / 0.7);
      });
      break;
    }
    case 2:  // terminal button: two short beeps
      out = buffer(0.18);
      Note(out, 0.0, 0.07, 1046, 0.6, "square", 0.002, 0.01);
      Note(out, 0.09, 0.07, 1568, 0.6, "square", 0.002, 0.01);
      break;
    case 3:  // engine part: a metallic clunk
      out = buffer(0.3);
      each(out, [&](double t, int) {
        return std::exp(-t * 20) * (std::sin(kTwoPi * 310 * t) + 0.5 * std::sin(kTwoPi * 770 * t)) +
               0.3 * std::exp(-t * 60) * noise.Next();
      });
      break;
    case 4:  // death: a long falling saw
      out = buffer(1.3);
      each(out, [&](double t, int) {
        const double f = 400 * std::exp(-t * 1.3);
        return 0.7 * std::exp(-t * 0.8) * Wave("saw", f * t);
      });
      break;
    case 5:  // engine repaired: rising arpeggio
      out = buffer(0.9);
      for (int k = 0; k < 4; ++k) Note(out, k * 0.12, 0.4, Frequency(60 + QVector<int>{0, 4, 7, 12}[k]), 0.4, "triangle");
      break;
    case 6:  // repair undone: a falling buzzer
      out = buffer(0.5);
      // The quadratic phase gives a frequency of 160 - 120 t, falling from 160 Hz to 100 Hz in
      // half a second.
      each(out, [&](double t, int) { return 0.5 * Wave("square", (160 - 60 * t) * t); });
      break;
    case 7: {  // water: bubbles
      out = buffer(1.0);
      for (int k = 0; k < 14; ++k) {
        // Each bubble takes two draws, timing first and then pitch; reordering them changes the
        // sound. The last one ends before 0.92 s, inside the buffer.
        const double start = k * 0.065 + 0.02 * std::abs(noise.Next());
        const double f = 500 + 700 * std::abs(noise.Next());
        const int first = int(start * kSampleRate);
        for (int i = 0; i < int(0.05 * kSampleRate) && first + i < out.size(); ++i) {
          const double s = double(i) / kSampleRate;
          out[first + i] += float(0.4 * std::exp(-s * 60) * std::sin(kTwoPi * f * (1 + 8 * s) * s));
        }
      }
      break;
    }
    case 8:  // hammer: an inharmonic clang
      out = buffer(0.9);
      each(out, [&](double t, int) {
        return std::exp(-t * 6) * (std::sin(kTwoPi * 523 * t) + 0.6 * std::sin(kTwoPi * 1231 * t) +
                                   0.4 * std::sin(kTwoPi * 2107 * t));
      });
      break;
    case 9: {  // gunshot: a sharp noise burst
      out = buffer(0.6);
      double low = 0;
      each(out, [&](double t, int) {
        // The low-pass closes from 0.9 to its floor of 0.05 after about 0.21 s, turning a bright
        // crack into a dull tail.
        low += (noise.Next() - low) * std::max(0.05, 0.9 - t * 4);
        return std::exp(-t * 9) * low;
      });
      break;
    }
    case 10: {  // acid: a fizzing hiss
      out = buffer(1.3);
      double previous = 0;
      each(out, [&](double t, int) {
        const double n = noise.Next();
        // The difference of neighbouring samples suppresses low frequencies, leaving hiss.
        const double high = n - previous;
        previous = n;
        return 0.5 * high * (0.6 + 0.4 * std::sin(kTwoPi * 13 * t)) * std::min(1.0, (1.3 - t) * 3);
      });
      break;
    }
    case 11:  // teleport: a rising sweep with vibrato
      out = buffer(1.0);
      each(out, [&](double t, int) {
        // The phase of a frequency rising from 200 Hz tenfold per second.
        const double cycles = 200 * (std::pow(10.0, t) - 1) / std::log(10.0) + 0.5 * std::sin(kTwoPi * 7 * t);
        return 0.5 * std::sin(kTwoPi * cycles) * std::sin(M_PI * t);
      });
      break;
    case 12:  // arrival: a swelling chord
      out = buffer(1.6);
      for (int n : {57, 61, 64, 69}) Note(out, 0.0, 1.6, Frequency(n), 0.25, "sine", 0.6, 0.6);
      break;
    default:
      return {};
  }
  // Every effect ends at the same peak, so the levels above matter only relative to each other
  // within one effect.
  Normalise(out);
  return out;
}

QByteArray Wav(const QVector<float>& samples) {
  QByteArray data;
  data.reserve(samples.size() * 2);
  for (float s : samples) {
    // Clamping first keeps the product within 16 bits; 0.5 becomes 16384, and samples beyond full
    // scale are clipped.
    const qint16 v = qint16(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    char bytes[2];
    qToLittleEndian(v, bytes);
    data.append(bytes, 2);
  }
  QByteArray wav;
  auto u32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); wav.append(b, 4); };
  auto u16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); wav.append(b, 2); };
  wav.append("RIFF");
  // Counts everything after this field: 4 bytes of WAVE, 24 of format chunk, 8 of data header,
  // then the samples.
  u32(quint32(36 + data.size()));
  wav.append("WAVEfmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kSampleRate);
  u32(kSampleRate * 2);
  // Bytes per sample frame, then bits per sample; these and the byte rate above must change
  // together with the sample format.
  u16(2);
  u16(16);
  wav.append("data");
  u32(quint32(data.size()));
  wav.append(data);
  return wav;
}

}  // namespace Synth
