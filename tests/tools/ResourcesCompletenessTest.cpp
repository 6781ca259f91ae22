// Checks the generated resources folder against the data it was made from:
// every file the layout, the script and the lists name is there, with the size
// and format the game expects, and every mask holds exactly its hotspot colours.

#include "game/data/SceneLayout.h"
#include "game/data/VoiceScript.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <gtest/gtest.h>

using GameData::SceneLayout;

namespace {

const QString kResources = ZV_TEST_RESOURCES_DIR;

QString ScenesFile(const QString& name) { return kResources + "/Scenes/" + name; }

// The size a picture file declares; invalid when it is missing or not a picture.
QSize PictureSize(const QString& path) { return QImageReader(path).size(); }

// Returns fewer bytes than asked for from a short file and none from a missing one, so a caller
// has to check the size before it reads a byte with at().
QByteArray Head(const QString& path, int bytes) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.read(bytes);
}

// A missing file, broken JSON or a top level that is not an object all come back as an empty
// object, so the caller must check that it found what it looks for.
QJsonObject ReadJson(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

// Colours of an image, and whether every pixel is fully opaque.
QSet<QRgb> Colours(const QImage& image, bool* opaque) {
  // A PNG may load as a palette or another pixel layout. Only after this conversion is each pixel
  // one 32-bit QRgb, which the cast of the scan line below depends on.
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  QSet<QRgb> colours;
  *opaque = true;
  for (int y = 0; y < argb.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x) {
      if (qAlpha(line[x]) != 255) *opaque = false;
      // Alpha is cut off, so opaque red 0xffff0000 goes in as 0xff0000. Transparency is reported
      // through the flag alone.
      colours.insert(line[x] & 0xffffff);
    }
  }
  return colours;
}

// Loads the source layout and script once for all tests of the suite. They are the reference the
// built files are measured against, and they are shared, so a test may only read them.
class ResourcesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    QString error;
    layout_ = new SceneLayout;
    ASSERT_TRUE(layout_->LoadFolder(QString(ZV_SOURCE_DIR) + "/resources/scenes", &error)) << error.toStdString();
    script_ = new GameData::VoiceScript;
    ASSERT_TRUE(script_->LoadFile(QString(ZV_SOURCE_DIR) + "/resources/voice/VoiceScript.json", &error))
        << error.toStdString();
  }
  // Deleting is fine even after a set-up that stopped early: the pointers start as null and each
  // object is created before the ASSERT that loads it.
  static void TearDownTestSuite() {
    delete layout_;
    delete script_;
  }
  static SceneLayout* layout_;
  static GameData::VoiceScript* script_;
};

SceneLayout* ResourcesTest::layout_ = nullptr;
GameData::VoiceScript* ResourcesTest::script_ = nullptr;

}  // namespace

TEST_F(ResourcesTest, EveryScenePictureExistsAtBothSizes) {
  QStringList pictures;
  for (qint64 id : layout_->SceneIds()) {
    pictures << QString::number(id);
    // A state has a picture file of its own, such as 1004-Flooded beside 1004, and it must meet
    // the same sizes.
    for (const GameData::SceneState& state : layout_->Scene(id)->states) pictures << state.pictureId;
  }
  for (const QString& id : pictures) {
    const QString stem = SceneLayout::PictureStem(id);
    EXPECT_EQ(PictureSize(ScenesFile(stem + ".png")), QSize(587, 383)) << stem.toStdString();
    EXPECT_EQ(PictureSize(ScenesFile(stem + "@2x.png")), QSize(1174, 766)) << stem.toStdString();
  }
  // Picture 5 has a different shape and is no scene of the layout, so the loop above does not
  // reach it.
  EXPECT_EQ(PictureSize(ScenesFile("imgSceneID5.png")), QSize(640, 62));
  EXPECT_EQ(PictureSize(ScenesFile("imgSceneID5@2x.png")), QSize(1280, 124));
}

TEST_F(ResourcesTest, EveryMaskIsOpaqueAndHoldsExactlyItsHotspotColours) {
  for (const QString& id : layout_->MaskIds()) {
    const QString name = SceneLayout::PictureStem(id) + ".png";
    const QImage mask(ScenesFile(name));
    // A missing file loads as a null image of size 0 by 0, so this stops the test before the
    // colours are read.
    ASSERT_EQ(mask.size(), QSize(587, 383)) << name.toStdString();
    EXPECT_FALSE(QFile::exists(ScenesFile(SceneLayout::PictureStem(id) + "@2x.png"))) << name.toStdString();
    // The sets must be equal, not just overlap. A smoothed edge adds a blended colour and fails,
    // and so does a hotspot wholly hidden under a later one, or a mask with no background left.
    QSet<QRgb> expected{GameData::kMaskBackground & 0xffffff};
    for (const GameData::Hotspot& spot : layout_->Mask(id)->hotspots) expected.insert(spot.colour & 0xffffff);
    bool opaque = false;
    EXPECT_EQ(Colours(mask, &opaque), expected) << name.toStdString();
    EXPECT_TRUE(opaque) << name.toStdString();
  }
}

TEST_F(ResourcesTest, ItemOverlaysAreTransparentButForTheItem) {
  // The number is fixed on purpose: a new overlay in the layout needs it raised here.
  ASSERT_EQ(layout_->Overlays().size(), 6);
  for (const GameData::ItemOverlay& overlay : layout_->Overlays()) {
    const QString stem = SceneLayout::PictureStem(overlay.pictureId);
    const QImage picture(ScenesFile(stem + ".png"));
    ASSERT_EQ(picture.size(), QSize(587, 383)) << stem.toStdString();
    EXPECT_EQ(PictureSize(ScenesFile(stem + "@2x.png")), QSize(1174, 766)) << stem.toStdString();
    EXPECT_TRUE(picture.hasAlphaChannel());
    // No item may reach the top left corner, because that pixel stands for the empty part of the
    // overlay.
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << stem.toStdString();
    // The middle of the item's bounds has to be painted, so a ring or a U shape with a gap there
    // would fail.
    EXPECT_EQ(qAlpha(picture.pixel(overlay.shape.Bounds().center())), 255) << stem.toStdString();
  }
}

TEST_F(ResourcesTest, EveryVoiceFileIsAnMp4RecordingUnderItsExactName) {
  for (const QString& file : script_->Files()) {
    // An MP4 file starts with a four-byte box size followed by the box type, which puts "ftyp" at
    // bytes 4 to 7.
    const QByteArray head = Head(kResources + "/VoiceActing/" + file, 12);
    ASSERT_EQ(head.size(), 12) << file.toStdString();
    EXPECT_EQ(head.mid(4, 4), "ftyp") << file.toStdString();
  }
  // The loop follows whatever the script lists, so it would not notice a name changed in the
  // script and on disk together. These two are pinned letter by letter, with their ending and
  // their space.
  EXPECT_TRUE(QFile::exists(kResources + "/VoiceActing/10002-ViewScreen.4ma"));
  EXPECT_TRUE(QFile::exists(kResources + "/VoiceActing/Inventory-Key Card-Info.m4a"));
}

TEST_F(ResourcesTest, MusicSoundsMovieAndReleaseNotesArePresent) {
  // The tracks the game starts by name, each an MP3 (ID3 tag or frame sync first).
  for (const char* track : {"Abyss", "Action", "Cityscape", "Credits", "Dunes", "Revov", "Spooky", "Splash"}) {
    const QByteArray head = Head(kResources + "/Music/" + track + ".mp3", 3);
    // The cast matters: where char is signed, the byte 0xff reads as -1 and would never equal
    // 0xff.
    EXPECT_TRUE(head == "ID3" || (head.size() == 3 && uchar(head[0]) == 0xff)) << track;
  }
  for (int n = 1; n <= 12; ++n) {
    // 36 bytes reach just past the two-byte sample size at offset 34. The fixed offsets hold when
    // the format chunk comes straight after "WAVE"; both numbers are little-endian, and only their
    // low byte is compared.
    const QByteArray head = Head(kResources + QString("/Sounds/%1.wav").arg(n), 36);
    ASSERT_EQ(head.size(), 36) << n;
    EXPECT_EQ(head.left(4), "RIFF") << n;
    EXPECT_EQ(head.mid(8, 4), "WAVE") << n;
    EXPECT_EQ(head.at(20), 1) << n;   // PCM
    EXPECT_EQ(head.at(34), 16) << n;  // 16 bits a sample
  }
  EXPECT_EQ(Head(kResources + "/Movies/Intro2001.m4v", 8).mid(4, 4), "ftyp");
  EXPECT_TRUE(Head(kResources + "/versionhistory.html", 200).contains("<html"));
}

TEST_F(ResourcesTest, InterfacePicturesHaveTheirSizes) {
  const QJsonArray pictures = ReadJson(QString(ZV_SOURCE_DIR) + "/resources/interface/pictures.json")
                                  .value("pictures").toArray();
  ASSERT_FALSE(pictures.isEmpty());
  // Counts two files for an entry, or one when it is marked "only2x", so an entry dropped from the
  // list shows in the total.
  int files = 0;
  for (const QJsonValue& value : pictures) {
    const QJsonObject o = value.toObject();
    const QString name = o.value("name").toString();
    const QSize size(o.value("size").toArray().at(0).toInt(), o.value("size").toArray().at(1).toInt());
    if (!o.value("only2x").toBool()) {
      EXPECT_EQ(PictureSize(kResources + "/" + name + ".png"), size) << name.toStdString();
      ++files;
    }
    // The listed size is that of the 1x picture: an entry of 64 by 64 needs an @2x file of 128 by
    // 128.
    EXPECT_EQ(PictureSize(kResources + "/" + name + "@2x.png"), size * 2) << name.toStdString();
    ++files;
  }
  // The game's accessors name 37 interface pictures.
  EXPECT_EQ(files, 37);
  // The loop only looks for files that should exist, so one that must be absent is checked apart.
  EXPECT_FALSE(QFile::exists(kResources + "/picGameCursor.png"));
}

// The desktop shows the same icon as the game's windows at every fixed size.
TEST_F(ResourcesTest, TheDesktopIconsAreTheApplicationIconAtEverySize) {
  const QString folder = QString(ZV_TEST_BINARY_DIR) + "/share/icons/hicolor/";
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    // One arg() call fills both %1 places, so 16 gives the folder 16x16.
    const QString path = folder + QString("%1x%1/apps/com.tavrelsw.ZorvathII.png").arg(size);
    EXPECT_EQ(PictureSize(path), QSize(size, size)) << path.toStdString();
  }
  // Two null images compare equal, so it is the size check in the loop that catches a missing
  // icon. Both sides are converted below because images of different formats never compare equal.
  const QImage desktop64(folder + "64x64/apps/com.tavrelsw.ZorvathII.png");
  const QImage desktop128(folder + "128x128/apps/com.tavrelsw.ZorvathII.png");
  EXPECT_EQ(desktop64.convertToFormat(QImage::Format_ARGB32),
            QImage(kResources + "/picAppIcon.png").convertToFormat(QImage::Format_ARGB32));
  EXPECT_EQ(desktop128.convertToFormat(QImage::Format_ARGB32),
            QImage(kResources + "/picAppIcon@2x.png").convertToFormat(QImage::Format_ARGB32));
}

TEST_F(ResourcesTest, TheInstalledDataReadsBack) {
  SceneLayout installed;
  QString error;
  ASSERT_TRUE(installed.LoadFolder(kResources + "/Data/Scenes", &error)) << error.toStdString();
  // Compares the ids and file names with their order, not the contents of each scene.
  EXPECT_EQ(installed.SceneIds(), layout_->SceneIds());
  GameData::VoiceScript script;
  ASSERT_TRUE(script.LoadFile(kResources + "/Data/VoiceScript.json", &error)) << error.toStdString();
  EXPECT_EQ(script.Files(), script_->Files());
}
