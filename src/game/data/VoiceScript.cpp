/*
 * Reads a JSON voice script into speakers and lines and answers lookups by voice file name.
 * LoadFile passes the bytes to LoadJson, which reads the speakers first because each line must
 * name one of them. The members are replaced together at the end, so a failed load keeps the
 * previous script. Text and Speaker go through Line and fall back to a default for an unknown
 * file.
 */
#include "game/data/VoiceScript.h"

#include "game/data/JsonDataFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace GameData {

namespace {
constexpr qint64 kMaxScriptFileSize = 4 * 1024 * 1024;
}

bool VoiceScript::LoadFile(const QString& path, QString* error) {
  const auto bytes = ReadDataFile(path, kMaxScriptFileSize, "voice script", error);
  return bytes && LoadJson(*bytes, path, error);
}

bool VoiceScript::LoadJson(const QByteArray& json, const QString& sourceName, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = QString("Voice script %1: %2").arg(sourceName, why);
    return false;
  };
  const auto parsed = ParseDataObject(json, fail);
  if (!parsed) return false;
  const QJsonObject root = *parsed;

  QMap<QString, VoiceSpeaker> speakers;
  const QJsonObject speakerObjects = root.value("speakers").toObject();
  for (auto it = speakerObjects.begin(); it != speakerObjects.end(); ++it) {
    const QJsonObject o = it.value().toObject();
    VoiceSpeaker speaker;
    speaker.name = it.key();
    // A missing or non-integer number becomes -1 and is refused below, whereas speed and pitch
    // fall back to 160 and 50.
    speaker.number = o.value("number").toInt(-1);
    speaker.voice = o.value("voice").toString();
    speaker.speed = o.value("speed").toInt(160);
    speaker.pitch = o.value("pitch").toInt(50);
    if (speaker.number < 0 || speaker.voice.isEmpty())
      return fail(QString("speaker \"%1\" needs a \"number\" and a \"voice\"").arg(speaker.name));
    speakers.insert(speaker.name, speaker);
  }
  if (speakers.isEmpty()) return fail("no speakers are listed");

  QMap<QString, VoiceLine> lines;
  QStringList order;
  const QJsonArray array = root.value("lines").toArray();
  if (array.isEmpty()) return fail("no lines are listed");
  for (qsizetype i = 0; i < array.size(); ++i) {
    const QJsonObject o = array.at(i).toObject();
    VoiceLine line;
    line.file = o.value("file").toString();
    line.speakerName = o.value("speaker").toString();
    line.label = o.value("label").toString();
    line.text = o.value("text").toString();
    line.narration = o.value("narration").toBool(false);
    // Messages name the file where possible; a line without one is given by its position, counted
    // from 1.
    const QString where = line.file.isEmpty() ? QString("line %1").arg(i + 1) : line.file;
    // Names become file names in the resources folder: no folders, no hidden files.
    if (line.file.isEmpty() || line.file.contains('/') || line.file.startsWith('.'))
      return fail(where + " needs a plain \"file\" name");
    if (lines.contains(line.file)) return fail(where + " is listed twice");
    // Trimming is for the test alone; the text is stored with its spaces.
    if (line.text.trimmed().isEmpty()) return fail(where + " has no text");
    auto speaker = speakers.constFind(line.speakerName);
    if (speaker == speakers.cend())
      return fail(QString("%1 names the unknown speaker \"%2\"").arg(where, line.speakerName));
    // The number is copied into the line, so Speaker needs no second lookup by name.
    line.speaker = speaker->number;
    lines.insert(line.file, line);
    order.append(line.file);
  }
  // Replaces the old script instead of adding to it, so loading a second file drops the lines of
  // the first.
  speakers_ = speakers;
  lines_ = lines;
  order_ = order;
  return true;
}

const VoiceLine* VoiceScript::Line(const QString& file) const {
  auto it = lines_.constFind(file);
  return it == lines_.cend() ? nullptr : &it.value();
}

QString VoiceScript::Text(const QString& file) const {
  const VoiceLine* line = Line(file);
  // Returns the label and the text joined: "You: " and "Hello" give "You: Hello". Narration lines
  // are not filtered out here.
  return line ? line->BubbleText() : QString();
}

int VoiceScript::Speaker(const QString& file) const {
  const VoiceLine* line = Line(file);
  // An unknown file gives the same number as a line of the hero; use Line to tell them apart.
  return line ? line->speaker : kSpeakerHero;
}

const VoiceSpeaker* VoiceScript::SpeakerInfo(const QString& name) const {
  auto it = speakers_.constFind(name);
  return it == speakers_.cend() ? nullptr : &it.value();
}

}  // namespace GameData
