// The voice recorder of the build: a failing speech or encoding step must fail
// the build and leave no file behind, or the build would count a silent or
// broken recording as made and never try it again.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kScript = QString(ZV_SOURCE_DIR) + "/tools/render_voice.sh";

// A speech program that succeeds and writes an empty recording ("-w <file>" last).
QString WriteSilentSpeaker(const QTemporaryDir& dir) {
  const QString path = dir.filePath("silent-speaker");
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("#!/bin/sh\nfor last; do :; done\n: > \"$last\"\n");
  file.close();
  file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
  return path;
}

}  // namespace

TEST(RenderVoiceTest, AFailingStepFailsAndLeavesNoFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString line = dir.filePath("line.txt");
  {
    QFile file(line);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("en\n160\n50\nHello there.\n");
  }
  const QString silent = WriteSilentSpeaker(dir);
  struct Case {
    const char* what;
    QString speaker;
    QString encoder;
  };
  const Case cases[] = {
      {"speech fails", "/bin/false", "ffmpeg"},
      {"encoder fails", silent, "/bin/false"},
      {"nothing was said", silent, "ffmpeg"},
  };
  // An odd name as the game's own ("Inventory-Key Card-Info.m4a") goes through whole.
  const QString out = dir.filePath("It's a card-Info.m4a");
  for (const Case& c : cases) {
    QProcess process;
    process.start("sh", {kScript, c.speaker, c.encoder, line, out});
    ASSERT_TRUE(process.waitForFinished(10000)) << c.what;
    EXPECT_NE(process.exitCode(), 0) << c.what;
    EXPECT_FALSE(QFile::exists(out)) << c.what;
    EXPECT_FALSE(QFile::exists(out + ".part")) << c.what;
    EXPECT_FALSE(QFile::exists(out + ".part.wav")) << c.what;
  }
}
