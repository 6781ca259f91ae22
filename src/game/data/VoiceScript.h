#pragma once

// The voice script: every voice file of the game with its speaker and its line.
// The game shows the line in the speech bubble, and the resource generator
// records the voice file from the same line, so what is heard is what is shown.
// Only QtCore is used, so the generator tools compile this file as it is.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace GameData {

// Speaker numbers of `wndMain::SpeakCharacter`; the narrator and the other
// alien only speak recordings that have no speech bubble.
inline constexpr int kSpeakerHero = 0;
inline constexpr int kSpeakerGovernor = 1;
inline constexpr int kSpeakerSystem = 2;
inline constexpr int kSpeakerNarrator = 3;
inline constexpr int kSpeakerAlien = 4;

struct VoiceSpeaker {
  QString name;  // "hero", "governor", "narrator", "alien"
  int number = 0;
  QString voice;  // espeak-ng voice of the recording
  int speed = 160;
  int pitch = 50;
};

struct VoiceLine {
  QString file;  // file name in "VoiceActing", kept exactly ("10002-ViewScreen.4ma")
  QString speakerName;
  int speaker = kSpeakerHero;
  QString label;  // speaker label that starts the bubble text ("You: ", "T'var: ") or empty
  QString text;   // what the recording says
  bool narration = false;  // played as a recording only, never shown in a bubble

  QString BubbleText() const { return label + text; }
};

class VoiceScript {
 public:
  bool LoadFile(const QString& path, QString* error = nullptr);
  bool LoadJson(const QByteArray& json, const QString& sourceName, QString* error = nullptr);

  bool IsEmpty() const { return lines_.isEmpty(); }
  const VoiceLine* Line(const QString& file) const;
  // The bubble text of a voice file, empty for a file the script does not know.
  QString Text(const QString& file) const;
  // The speaker number of a voice file; the hero for a file the script does not know.
  int Speaker(const QString& file) const;
  QStringList Files() const { return order_; }
  const VoiceSpeaker* SpeakerInfo(const QString& name) const;
  QList<VoiceSpeaker> Speakers() const { return speakers_.values(); }

  // The script of the installed resources folder ("Data/VoiceScript.json"), read
  // on first use; empty (and logged) when it cannot be read, tried again next call.
  static const VoiceScript& Installed();

 private:
  QMap<QString, VoiceSpeaker> speakers_;
  QMap<QString, VoiceLine> lines_;
  QStringList order_;
};

}  // namespace GameData
