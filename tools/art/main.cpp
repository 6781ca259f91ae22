// zv_artgen: draws the game's pictures into the resources folder.
//   zv_artgen scenes <layout.json> <Scenes folder>   scene pictures, masks, item overlays
//   zv_artgen toolbar <Scenes folder>                 toolbar background, picture 5
//   zv_artgen interface <pictures.json> <folder>      interface pictures
//   zv_artgen icon-theme <icon.svg> <icons folder> <id>  the desktop's fixed icon sizes
//   zv_artgen movie-frames <folder> <frames>          frames of the intro movie

#include "ArtKit.h"
#include "InterfacePainter.h"
#include "ScenePainter.h"
#include "game/data/SceneLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>
#include <memory>

using GameData::SceneLayout;

namespace {

// Returns 1 so that a caller can write "return Fail(...)" in one step. The Make functions hand
// that value back to main, which makes it the exit code, so the build sees the failure.
int Fail(const QString& message) {
  std::fprintf(stderr, "zv_artgen: %s\n", qPrintable(message));
  return 1;
}

// Width and height are in layout units and the scale turns them into pixels: 100 by 40 at scale 2
// gives a 200 by 80 image. A new QImage holds uninitialised memory, so it must be filled before
// anything is drawn on it.
QImage NewPicture(int width, int height, int scale, bool transparent) {
  QImage image(width * scale, height * scale,
               transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  image.fill(transparent ? Qt::transparent : Qt::black);
  return image;
}

// The draw callable works in unscaled coordinates, because the painter carries the scale. The same
// drawing code therefore serves the plain and the @2x file, and the larger one is drawn afresh
// rather than enlarged from the smaller.
template <typename Draw>
QImage Paint(int width, int height, int scale, bool transparent, Draw draw) {
  QImage image = NewPicture(width, height, scale, transparent);
  QPainter p(&image);
  p.scale(scale, scale);
  draw(p);
  // The painter must let go of the image before it is converted or returned. Left to its
  // destructor, it would still be active on the image at that point.
  p.end();
  // Painting blends in premultiplied alpha; the result is handed on with straight alpha. An opaque
  // picture is RGB32 already and needs no conversion.
  return transparent ? image.convertToFormat(QImage::Format_ARGB32) : image;
}

// All kinds are checked before the first picture is saved, so a layout that fails the checks
// leaves the output folder as it was. A failed save later on stops the run but keeps the files
// already written.
int MakeScenes(const QString& layoutPath, const QString& outDir) {
  SceneLayout layout;
  QString error;
  if (!layout.LoadFile(layoutPath, &error)) return Fail(error);
  // Every hotspot is drawn as what it is, so a kind without a look stops the
  // build here rather than show up as something else in a picture.
  for (const QString& maskId : layout.MaskIds())
    for (const GameData::Hotspot& spot : layout.Mask(maskId)->hotspots)
      if (!ScenePainter::CanDraw(spot.kind))
        return Fail(QString("%1: the hotspot \"%2\" of mask %3 has the kind \"%4\", which has no look")
                        .arg(layoutPath, spot.label, maskId, spot.kind));
  // Figures belong to a scene and not to a mask, so the loop above does not reach them. A state
  // can also give a hotspot or figure another look, and those kinds need the same check.
  for (qint64 id : layout.SceneIds()) {
    const GameData::SceneInfo& scene = *layout.Scene(id);
    for (const GameData::Hotspot& figure : scene.figures)
      if (!ScenePainter::CanDraw(figure.kind))
        return Fail(QString("%1: a figure of scene %2 has the kind \"%3\", which has no look")
                        .arg(layoutPath).arg(id).arg(figure.kind));
    for (const GameData::SceneState& state : scene.states)
      for (const QString& kind : state.looks)
        if (!ScenePainter::CanDraw(kind))
          return Fail(QString("%1: picture %2 draws a hotspot or figure as \"%3\", which has no look")
                          .arg(layoutPath, state.pictureId, kind));
  }
  const QDir dir(outDir);
  for (qint64 id : layout.SceneIds()) {
    const GameData::SceneInfo& scene = *layout.Scene(id);
    QList<const GameData::MaskLayout*> masks;
    // These are pointers into the layout, which lives until the function returns, so nothing here
    // owns or frees them.
    for (const QString& maskId : scene.maskIds) masks.append(layout.Mask(maskId));
    // The scene as it first is, then in each later state.
    QList<const GameData::SceneState*> states{nullptr};
    for (const GameData::SceneState& state : scene.states) states.append(&state);
    for (const GameData::SceneState* state : states) {
      // The null entry takes its file name from the scene's id, the others from their own picture
      // id. A scene with two states thus gives three pictures, and six files over both scales.
      const QString stem = state ? SceneLayout::PictureStem(state->pictureId) : SceneLayout::PictureStem(id);
      for (int scale : {1, 2}) {
        const QImage picture = Paint(GameData::kSceneWidth, GameData::kSceneHeight, scale, false,
                                     [&](QPainter& p) { ScenePainter::DrawScene(p, scene, masks, state); });
        const QString name = stem + (scale == 2 ? "@2x.png" : ".png");
        if (!ArtKit::SavePng(picture, dir.filePath(name), &error)) return Fail(error);
      }
    }
  }
  for (const QString& maskId : layout.MaskIds()) {
    // A mask is saved at one size only, with no @2x partner, and without an alpha channel.
    const QImage mask = SceneLayout::RenderMask(*layout.Mask(maskId));
    if (!ArtKit::SavePng(mask.convertToFormat(QImage::Format_RGB32),
                         dir.filePath(SceneLayout::PictureStem(maskId) + ".png"), &error))
      return Fail(error);
  }
  for (const GameData::ItemOverlay& overlay : layout.Overlays()) {
    const QString stem = SceneLayout::PictureStem(overlay.pictureId);
    for (int scale : {1, 2}) {
      // Painted on a transparent ground, so that whatever the item does not cover stays
      // see-through.
      const QImage picture = Paint(GameData::kSceneWidth, GameData::kSceneHeight, scale, true,
                                   [&](QPainter& p) { ScenePainter::DrawOverlayItem(p, overlay); });
      if (!ArtKit::SavePng(picture, dir.filePath(stem + (scale == 2 ? "@2x.png" : ".png")), &error))
        return Fail(error);
    }
  }
  return 0;
}

int MakeToolbar(const QString& outDir) {
  QString error;
  for (int scale : {1, 2}) {
    const QImage picture = Paint(GameData::kToolbarWidth, GameData::kToolbarHeight, scale, true,
                                 [](QPainter& p) { InterfacePainter::DrawToolbar(p); });
    const QString name = SceneLayout::PictureStem("5") + (scale == 2 ? "@2x.png" : ".png");
    if (!ArtKit::SavePng(picture, QDir(outDir).filePath(name), &error)) return Fail(error);
  }
  return 0;
}

int MakeInterface(const QString& listPath, const QString& outDir) {
  QFile file(listPath);
  if (!file.open(QIODevice::ReadOnly)) return Fail("Cannot read " + listPath);
  // A file that is not valid JSON, or has no "pictures" array, also ends up as an empty array
  // here, so the check below catches those cases along with an empty list.
  const QJsonArray pictures = QJsonDocument::fromJson(file.readAll()).object().value("pictures").toArray();
  if (pictures.isEmpty()) return Fail(listPath + " lists no pictures");
  QString error;
  for (const QJsonValue& value : pictures) {
    const QJsonObject o = value.toObject();
    const QString name = o.value("name").toString();
    const QJsonArray size = o.value("size").toArray();
    // A missing or non-numeric size reads as 0, which the check below rejects together with
    // negative values.
    const int width = size.at(0).toInt(), height = size.at(1).toInt();
    const QString art = o.value("art").toString();
    if (name.isEmpty() || width <= 0 || height <= 0) return Fail(listPath + ": a picture lacks its name or size");
    // A picture drawn from a vector file is rendered whole into its size at each scale.
    std::unique_ptr<QSvgRenderer> svg;
    if (o.contains("svg")) {
      // The path is taken relative to the folder of the list, not the working directory; an
      // absolute path is kept as it is.
      const QString svgPath = QFileInfo(listPath).dir().filePath(o.value("svg").toString());
      svg = std::make_unique<QSvgRenderer>(svgPath);
      if (!svg->isValid()) return Fail("Cannot read " + svgPath);
    }
    // Only the art named "background" gets an opaque image; other pictures, including a vector one
    // without an "art" entry, keep their transparency.
    const bool opaque = art == "background";
    for (int scale : {1, 2}) {
      // Such a picture gets its @2x file alone.
      if (scale == 1 && o.value("only2x").toBool()) continue;
      const QImage picture = Paint(width, height, scale, !opaque, [&](QPainter& p) {
        if (svg)
          svg->render(&p, QRectF(0, 0, width, height));
        else
          InterfacePainter::DrawInterfacePicture(p, art, QSizeF(width, height));
      });
      const QString fileName = name + (scale == 2 ? "@2x.png" : ".png");
      if (!ArtKit::SavePng(picture, QDir(outDir).filePath(fileName), &error)) return Fail(error);
    }
  }
  return 0;
}

// The icon theme's fixed sizes, <folder>/hicolor/<n>x<n>/apps/<id>.png, all
// rendered from the one vector icon.
int MakeIconTheme(const QString& svgPath, const QString& outDir, const QString& id) {
  QSvgRenderer svg(svgPath);
  if (!svg.isValid()) return Fail("Cannot read " + svgPath);
  QString error;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    // The scale stays 1 because each size is already the final pixel count.
    const QImage picture = Paint(size, size, 1, true, [&](QPainter& p) { svg.render(&p, QRectF(0, 0, size, size)); });
    // One arg call fills both places marked %1, so 48 gives hicolor/48x48/apps.
    const QString folder = QDir(outDir).filePath(QString("hicolor/%1x%1/apps").arg(size));
    // Creates missing parent folders too, and succeeds if the folder already exists.
    if (!QDir().mkpath(folder)) return Fail("Cannot create " + folder);
    if (!ArtKit::SavePng(picture, QDir(folder).filePath(id + ".png"), &error)) return Fail(error);
  }
  return 0;
}

int MakeMovieFrames(const QString& outDir, int frames) {
  QString error;
  for (int i = 0; i < frames; ++i) {
    const QImage frame = Paint(640, 480, 1, false, [&](QPainter& p) {
      InterfacePainter::DrawMovieFrame(p, i, frames);
    });
    // Numbers start at 0 and are padded to four digits, frame0000.png first, so that sorting by
    // name keeps the frames in order up to 9999.
    const QString name = QString("frame%1.png").arg(i, 4, 10, QChar('0'));
    if (!ArtKit::SavePng(frame, QDir(outDir).filePath(name), &error)) return Fail(error);
  }
  return 0;
}

}  // namespace

// The platform variable must be set before the application object exists, since its constructor
// picks the platform. The message handler goes in first as well, to catch what is printed during
// that start.
int main(int argc, char** argv) {
  // Text needs fonts, and fonts need a GUI application; no screen is used.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The offscreen platform's complaint about a missing runtime folder says
  // nothing about the pictures; keep the build output clean of it.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (message.startsWith("QStandardPaths:")) return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type == QtFatalMsg) std::abort();
  });
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  // Yields an empty string when no command is given, which matches nothing below and ends at the
  // usage text. The sizes compared below count the program name and the command, so two operands
  // make 4.
  const QString command = args.value(1);
  if (command == "scenes" && args.size() == 4) return MakeScenes(args[2], args[3]);
  if (command == "toolbar" && args.size() == 3) return MakeToolbar(args[2]);
  if (command == "interface" && args.size() == 4) return MakeInterface(args[2], args[3]);
  if (command == "icon-theme" && args.size() == 5) return MakeIconTheme(args[2], args[3], args[4]);
  if (command == "movie-frames" && args.size() == 4) return MakeMovieFrames(args[2], args[3].toInt());
  return Fail("usage: zv_artgen scenes <layout.json> <dir> | toolbar <dir> | "
              "interface <pictures.json> <dir> | icon-theme <icon.svg> <dir> <id> | movie-frames <dir> <count>");
}
