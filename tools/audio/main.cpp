// zv_audiogen: synthesises the game's music loops and sound effects as WAV.
//   zv_audiogen music <music.json> <track name> <out.wav>
//   zv_audiogen sound <number> <out.wav>

#include "Synth.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <cstdio>

namespace {

// Returns the exit code so that callers can report and leave in one statement.
int Fail(const QString& message) {
  std::fprintf(stderr, "zv_audiogen: %s\n", qPrintable(message));
  return 1;
}

// QSaveFile replaces the target only on commit, so a failed write leaves an existing file intact.
// A directory that could not be created shows up as a failure to open.
int Write(const QVector<float>& samples, const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(Synth::Wav(samples)) < 0 || !file.commit())
    return Fail(QString("Cannot write %1: %2").arg(path, file.errorString()));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  // value(1) yields an empty string when there is no argument, so a bare call reaches the usage
  // message.
  if (args.value(1) == "music" && args.size() == 5) {
    QFile file(args[2]);
    if (!file.open(QIODevice::ReadOnly)) return Fail("Cannot read " + args[2]);
    // Malformed JSON ends up as an empty array and is reported as a missing track.
    const QJsonArray tracks = QJsonDocument::fromJson(file.readAll()).object().value("tracks").toArray();
    for (const QJsonValue& value : tracks) {
      // The name must match exactly, and the first match wins.
      if (value.toObject().value("name").toString() != args[3]) continue;
      QString error;
      const QVector<float> loop = Synth::MusicLoop(value.toObject(), &error);
      if (loop.isEmpty()) return Fail(args[3] + ": " + error);
      return Write(loop, args[4]);
    }
    return Fail(QString("%1 lists no track \"%2\"").arg(args[2], args[3]));
  }
  if (args.value(1) == "sound" && args.size() == 4) {
    // Text that is not a number converts to 0, which has no effect and so fails below.
    const QVector<float> effect = Synth::SoundEffect(args[2].toInt());
    if (effect.isEmpty()) return Fail("There is no sound effect " + args[2]);
    return Write(effect, args[3]);
  }
  return Fail("usage: zv_audiogen music <music.json> <track> <out.wav> | sound <number> <out.wav>");
}
