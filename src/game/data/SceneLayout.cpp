/*
 * Turns JSON into scenes, masks and item overlays, and finds points in those masks by colour.
 * LoadFolder, LoadFile and LoadJson hand over to one another; LoadJson checks a whole document
 * through the Read helpers before it adds anything to the members. Several documents therefore
 * build up one layout, and ids and picture file names are checked against what earlier loads
 * added. The ClickPoint calls and BackgroundPoint look up a loaded mask, paint it with RenderMask
 * and let NearestToMiddle search the pixels, so a layout must be loaded before they can find
 * anything.
 */
#include "game/data/SceneLayout.h"

#include "game/data/JsonDataFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSet>

namespace GameData {

namespace {

// Layout files are ours and small; anything larger is not a layout file.
constexpr qint64 kMaxLayoutFileSize = 4 * 1024 * 1024;

// Coordinates far beyond the picture are mistakes; refusing them also keeps
// the rectangle and polygon arithmetic clear of integer overflow.
constexpr qint64 kMaxCoordinate = 100000;

// toInteger gives 0 for a number with a fraction, so 5.5 is compared with 0 and refused, while 5
// and 5.0 pass. The isDouble test comes first because text would turn into 0 on both sides and
// count as equal.
bool IsInteger(const QJsonValue& value) {
  return value.isDouble() && value.toDouble() == double(value.toInteger());
}

// An id written as text or as a whole number; empty for anything else.
QString ValueAsId(const QJsonValue& value) {
  // The number 1104 and the text "1104" become the same id, so the duplicate checks see them as
  // one.
  if (value.isString()) return value.toString();
  if (IsInteger(value)) return QString::number(value.toInteger());
  return {};
}

// A count of 0 accepts a list of any length. Values are appended as they are checked, so after a
// failure the output may hold the first few; callers must drop it when this returns false.
bool ReadInts(const QJsonValue& value, int count, QList<int>* out) {
  if (!value.isArray()) return false;
  const QJsonArray array = value.toArray();
  if (count > 0 && array.size() != count) return false;
  for (const QJsonValue& v : array) {
    if (!IsInteger(v) || qAbs(v.toInteger()) > kMaxCoordinate) return false;
    out->append(int(v.toInteger()));
  }
  return true;
}

bool ReadShape(const QJsonObject& o, Hotspot* h, QString* why) {
  // Counts the shape keys present, so an object with both "rect" and "poly" is refused instead of
  // one of them winning silently.
  const int shapes = int(o.contains("rect")) + int(o.contains("ellipse")) + int(o.contains("poly"));
  if (shapes != 1) {
    *why = "needs exactly one of \"rect\", \"ellipse\" and \"poly\"";
    return false;
  }
  QList<int> n;
  if (o.contains("poly")) {
    // The even length is what makes n[i + 1] below valid. Six numbers such as 0, 0, 10, 0, 10, 10
    // give the three corners (0, 0), (10, 0) and (10, 10).
    if (!ReadInts(o.value("poly"), 0, &n) || n.size() < 6 || n.size() % 2 != 0) {
      *why = "\"poly\" must be at least three x, y pairs of integers";
      return false;
    }
    h->shape = Hotspot::Shape::Polygon;
    for (int i = 0; i < n.size(); i += 2) h->polygon << QPoint(n[i], n[i + 1]);
  } else {
    const QString key = o.contains("rect") ? "rect" : "ellipse";
    // ReadInts has to come first: it guarantees four numbers before the size in n[2] and n[3] is
    // looked at.
    if (!ReadInts(o.value(key), 4, &n) || n[2] <= 0 || n[3] <= 0) {
      *why = QString("\"%1\" must be x, y, width, height (integers, positive size)").arg(key);
      return false;
    }
    h->shape = key == "rect" ? Hotspot::Shape::Rect : Hotspot::Shape::Ellipse;
    h->rect = QRect(n[0], n[1], n[2], n[3]);
  }
  // Touching the picture is enough. A rectangle at x 580 with width 20 still has columns 580 to
  // 586 inside and passes; one starting at x 587 is refused. For a polygon the test uses its
  // bounding box, not its outline.
  if (!QRect(0, 0, kSceneWidth, kSceneHeight).intersects(h->Bounds())) {
    *why = "lies outside the picture";
    return false;
  }
  return true;
}

// ReadInts guarantees three entries before they are indexed. qRgb sets the alpha to 255, which
// lets callers compare the result directly with the opaque colour constants.
bool ReadRgb(const QJsonValue& value, QRgb* colour, QString* why) {
  QList<int> rgb;
  if (!ReadInts(value, 3, &rgb) || rgb[0] < 0 || rgb[0] > 255 || rgb[1] < 0 || rgb[1] > 255 || rgb[2] < 0 ||
      rgb[2] > 255) {
    *why = "\"rgb\" must be three integers from 0 to 255";
    return false;
  }
  *colour = qRgb(rgb[0], rgb[1], rgb[2]);
  return true;
}

// Scene masks pass needsColour as true and must name a colour of their own; overlays pass false
// and get the fixed item colour, and an "rgb" in them is not read. The message in `why` is a
// fragment that the caller puts after the hotspot's position.
bool ReadHotspot(const QJsonValue& value, bool needsColour, Hotspot* h, QString* why) {
  if (!value.isObject()) {
    *why = "is not an object";
    return false;
  }
  const QJsonObject o = value.toObject();
  if (needsColour) {
    if (!ReadRgb(o.value("rgb"), &h->colour, why)) return false;
    // A hotspot in the background colour could not be told from the empty part of the mask, and
    // BackgroundPoint could then return a point inside it.
    if (h->colour == kMaskBackground) {
      *why = "uses the mask background colour (64, 64, 64)";
      return false;
    }
  } else {
    h->colour = kItemMaskColour;
  }
  h->kind = o.value("kind").toString();
  h->label = o.value("label").toString();
  if (h->kind.isEmpty() || h->label.isEmpty()) {
    *why = "needs a \"kind\" and a \"label\"";
    return false;
  }
  return ReadShape(o, h, why);
}

// A figure has a kind and a shape; its label and its colour (which the looks
// of buttons and levers show) are optional, as it is in no mask.
bool ReadFigure(const QJsonValue& value, Hotspot* h, QString* why) {
  if (!value.isObject()) {
    *why = "is not an object";
    return false;
  }
  const QJsonObject o = value.toObject();
  // Without "rgb" the figure keeps the default colour of Hotspot; an "rgb" that is present but
  // malformed still fails the load.
  if (o.contains("rgb") && !ReadRgb(o.value("rgb"), &h->colour, why)) return false;
  h->kind = o.value("kind").toString();
  h->label = o.value("label").toString();
  if (h->kind.isEmpty()) {
    *why = "needs a \"kind\"";
    return false;
  }
  return ReadShape(o, h, why);
}

bool ReadState(const QJsonValue& value, SceneState* state, QString* why) {
  // toObject gives an empty object for any other type, so the fields can be read first and the
  // type tested together with them below.
  const QJsonObject o = value.toObject();
  state->pictureId = ValueAsId(o.value("picture"));
  state->when = o.value("when").toString();
  if (!value.isObject() || state->pictureId.isEmpty() || state->when.isEmpty()) {
    *why = "needs a \"picture\" and the flag \"when\" it shows";
    return false;
  }
  // A missing "looks" and one of the wrong type both arrive here as an empty object, so one test
  // refuses them along with a truly empty one.
  const QJsonObject looks = o.value("looks").toObject();
  if (looks.isEmpty()) {
    *why = "needs \"looks\": the kinds it draws otherwise";
    return false;
  }
  for (auto it = looks.begin(); it != looks.end(); ++it) {
    if (it.key().isEmpty() || it.value().toString().isEmpty()) {
      *why = "\"looks\" must map a kind to a kind";
      return false;
    }
    state->looks.insert(it.key(), it.value().toString());
  }
  return true;
}

}  // namespace

QPainterPath Hotspot::Path() const {
  QPainterPath path;
  switch (shape) {
    case Shape::Rect: path.addRect(rect); break;
    case Shape::Ellipse: path.addEllipse(rect); break;
    // closeSubpath joins the last corner to the first, so the layout need not repeat it. The path
    // keeps Qt's default odd-even fill, which leaves holes where a polygon overlaps itself.
    case Shape::Polygon: path.addPolygon(polygon); path.closeSubpath(); break;
  }
  return path;
}

QRect Hotspot::Bounds() const {
  return shape == Shape::Polygon ? polygon.boundingRect() : rect;
}

QString SceneInfo::Facing() const { return SceneLayout::FacingForScene(id); }

QString SceneLayout::FacingForScene(qint64 sceneId) {
  // Works on the last two characters of the decimal text: 5003 ends in "03" and faces South, while
  // 8201 also ends in "01" and gives North though it is a screen page.
  const QString text = QString::number(sceneId);
  const QString last = text.right(2);
  if (last == "01") return "North";
  if (last == "02") return "East";
  if (last == "03") return "South";
  if (last == "04") return "West";
  return {};
}

QString SceneLayout::PictureStem(const QString& pictureId) {
  // replace changes the string in place, hence the copy. "31004-Dark" becomes
  // "imgSceneID31004_Dark", and the ids "2-Mask" and "2_Mask" end up with the same stem.
  QString id = pictureId;
  return "imgSceneID" + id.replace('-', '_');
}

bool SceneLayout::LoadFolder(const QString& folder, QString* error) {
  const QDir dir(folder);
  if (folder.isEmpty() || !dir.exists()) {
    if (error) *error = QString("The scene layout folder does not exist: %1").arg(folder);
    return false;
  }
  // The name order matters beyond the order of the lists: an overlay may lie in a scene from an
  // earlier file, but not in one from a file that is still to come.
  const QStringList files = dir.entryList({"*.json"}, QDir::Files, QDir::Name);
  if (files.isEmpty()) {
    if (error) *error = QString("The scene layout folder holds no layout file: %1").arg(folder);
    return false;
  }
  for (const QString& name : files) {
    if (!LoadFile(dir.filePath(name), error)) return false;
  }
  return true;
}

bool SceneLayout::LoadFile(const QString& path, QString* error) {
  const auto bytes = ReadDataFile(path, kMaxLayoutFileSize, "scene layout", error);
  return bytes && LoadJson(*bytes, path, error);
}

bool SceneLayout::LoadJson(const QByteArray& json, const QString& sourceName, QString* error) {
  // Adds the source name to the message and returns false, so a check can report and leave in one
  // statement. A null `error` drops the text but still fails the load.
  auto fail = [&](const QString& why) {
    if (error) *error = QString("Scene layout %1: %2").arg(sourceName, why);
    return false;
  };
  const auto parsed = ParseDataObject(json, fail);
  if (!parsed) return false;
  const QJsonObject root = *parsed;
  const QString region = root.value("region").toString();
  if (!root.value("scenes").isArray()) return fail("\"scenes\" is not a list");

  // Parse into temporaries first, so a bad file adds nothing.
  QList<SceneInfo> newScenes;
  QList<MaskLayout> newMasks;
  QList<ItemOverlay> newOverlays;
  // These two sets hold the ids met in this document, which are not yet in scenes_ and masks_. A
  // duplicate test has to ask both places.
  QSet<qint64> seenScenes;
  QSet<QString> seenMasks;
  auto maskTaken = [&](const QString& id) { return masks_.contains(id) || seenMasks.contains(id); };
  // Every scene picture, mask and overlay picture is a file of its own: two
  // ids with one file name ("1004" and a mask "1004", "-5" and "_5") would
  // have the generator write one over the other. Picture 5 is the toolbar's.
  QSet<QString> files{PictureStem(QStringLiteral("5"))};
  // The claimed names are not stored between loads but gathered again from the members, so a
  // second file cannot reuse a name of the first. Overlay masks are covered by maskOrder_, which
  // holds them too.
  for (qint64 id : sceneOrder_) {
    files.insert(PictureStem(id));
    for (const SceneState& state : scenes_.value(id).states) files.insert(PictureStem(state.pictureId));
  }
  for (const QString& id : maskOrder_) files.insert(PictureStem(id));
  for (const ItemOverlay& overlay : overlays_) files.insert(PictureStem(overlay.pictureId));
  auto claimFile = [&](const QString& id) {
    const QString stem = PictureStem(id);
    if (files.contains(stem)) return false;
    files.insert(stem);
    return true;
  };
  auto fileTwice = [&](const QString& id) {
    return fail(QString("the picture file %1 is named twice").arg(PictureStem(id)));
  };

  const QJsonArray scenes = root.value("scenes").toArray();
  for (qsizetype i = 0; i < scenes.size(); ++i) {
    // An entry that is not an object becomes an empty one and fails at the "id" test, so it needs
    // no check of its own.
    const QJsonObject s = scenes.at(i).toObject();
    const QJsonValue idValue = s.value("id");
    if (!IsInteger(idValue))
      return fail(QString("scene %1 has no integer \"id\"").arg(i + 1));
    SceneInfo info;
    info.id = idValue.toInteger();
    const QString where = QString("scene %1").arg(info.id);
    if (scenes_.contains(info.id) || seenScenes.contains(info.id))
      return fail(where + " is listed twice");
    // Differs from the test above: the id may be new as a scene while its file name belongs to a
    // mask or state picture. Scene 5 is refused here as well, since that name is claimed from the
    // start.
    if (!claimFile(QString::number(info.id))) return fileTwice(QString::number(info.id));
    info.region = region;
    info.title = s.value("title").toString();
    info.style = s.value("style").toString();
    info.note = s.value("note").toString();
    info.text = s.value("text").toString();
    if (info.title.isEmpty() || info.style.isEmpty())
      return fail(where + " needs a \"title\" and a \"style\"");
    if (!s.value("masks").isArray()) return fail(where + ": \"masks\" is not a list");
    const QJsonArray masks = s.value("masks").toArray();
    for (qsizetype m = 0; m < masks.size(); ++m) {
      const QJsonObject mo = masks.at(m).toObject();
      MaskLayout mask;
      mask.id = ValueAsId(mo.value("id"));
      mask.sceneId = info.id;
      if (mask.id.isEmpty()) return fail(QString("%1: mask %2 has no \"id\"").arg(where).arg(m + 1));
      if (maskTaken(mask.id)) return fail(QString("mask %1 is listed twice").arg(mask.id));
      // maskTaken compares ids and this compares file names: "2-Mask" after "2_Mask" passes the
      // first test and fails here.
      if (!claimFile(mask.id)) return fileTwice(mask.id);
      const QJsonArray hotspots = mo.value("hotspots").toArray();
      if (hotspots.isEmpty()) return fail(QString("mask %1 has no hotspots").arg(mask.id));
      for (qsizetype h = 0; h < hotspots.size(); ++h) {
        Hotspot spot;
        QString why;
        if (!ReadHotspot(hotspots.at(h), true, &spot, &why))
          return fail(QString("mask %1, hotspot %2 %3").arg(mask.id).arg(h + 1).arg(why));
        mask.hotspots.append(spot);
      }
      seenMasks.insert(mask.id);
      info.maskIds.append(mask.id);
      newMasks.append(mask);
    }
    const QJsonValue figures = s.value("figures");
    // Leaving "figures" out is allowed, but a null or any other value that is not a list is an
    // error. "states" below follows the same rule.
    if (!figures.isUndefined() && !figures.isArray()) return fail(where + ": \"figures\" is not a list");
    for (qsizetype f = 0; f < figures.toArray().size(); ++f) {
      Hotspot figure;
      QString why;
      if (!ReadFigure(figures.toArray().at(f), &figure, &why))
        return fail(QString("%1, figure %2 %3").arg(where).arg(f + 1).arg(why));
      info.figures.append(figure);
    }
    const QJsonValue states = s.value("states");
    if (!states.isUndefined() && !states.isArray()) return fail(where + ": \"states\" is not a list");
    for (qsizetype k = 0; k < states.toArray().size(); ++k) {
      SceneState state;
      QString why;
      if (!ReadState(states.toArray().at(k), &state, &why))
        return fail(QString("%1, state %2 %3").arg(where).arg(k + 1).arg(why));
      // State pictures share the file names of scenes and masks, so a state cannot reuse its own
      // scene's id as its picture.
      if (!claimFile(state.pictureId)) return fileTwice(state.pictureId);
      info.states.append(state);
    }
    seenScenes.insert(info.id);
    newScenes.append(info);
  }

  const QJsonArray overlays = root.value("overlays").toArray();
  for (qsizetype i = 0; i < overlays.size(); ++i) {
    const QJsonObject o = overlays.at(i).toObject();
    ItemOverlay overlay;
    overlay.pictureId = ValueAsId(o.value("picture"));
    overlay.maskId = ValueAsId(o.value("mask"));
    const QJsonValue sceneValue = o.value("scene");
    // Gives 0 when "scene" is missing or not a whole number; the IsInteger test below refuses that
    // before the id is looked up.
    overlay.sceneId = sceneValue.toInteger();
    overlay.item = o.value("item").toString();
    const QString where = QString("overlay %1").arg(i + 1);
    if (overlay.pictureId.isEmpty() || overlay.maskId.isEmpty() || overlay.item.isEmpty())
      return fail(where + " needs \"picture\", \"mask\" and \"item\"");
    if (!IsInteger(sceneValue)) return fail(where + " has no integer \"scene\"");
    if (!scenes_.contains(overlay.sceneId) && !seenScenes.contains(overlay.sceneId))
      return fail(QString("%1 lies in scene %2, which is not listed").arg(where).arg(overlay.sceneId));
    if (maskTaken(overlay.maskId)) return fail(QString("mask %1 is listed twice").arg(overlay.maskId));
    if (!claimFile(overlay.pictureId)) return fileTwice(overlay.pictureId);
    if (!claimFile(overlay.maskId)) return fileTwice(overlay.maskId);
    QString why;
    // The overlay object doubles as its hotspot: "kind", "label" and the shape key stand beside
    // "picture" and "mask".
    if (!ReadHotspot(o, false, &overlay.shape, &why)) return fail(QString("%1 %2").arg(where, why));
    // Each overlay also yields a mask with a single hotspot, so Mask and ClickPoint treat it like
    // a scene's mask. It is not added to the scene's maskIds, which list the scene's own masks.
    MaskLayout mask;
    mask.id = overlay.maskId;
    mask.sceneId = overlay.sceneId;
    mask.itemMask = true;
    mask.hotspots.append(overlay.shape);
    seenMasks.insert(mask.id);
    newMasks.append(mask);
    newOverlays.append(overlay);
  }

  // Nothing from here on can refuse the document, so the members change together. Keep new checks
  // above this point, or a bad file could leave half its content behind. The order lists exist
  // because QMap sorts by key and loses the order of the file.
  for (const SceneInfo& info : newScenes) {
    scenes_.insert(info.id, info);
    sceneOrder_.append(info.id);
  }
  for (const MaskLayout& mask : newMasks) {
    masks_.insert(mask.id, mask);
    maskOrder_.append(mask.id);
  }
  overlays_.append(newOverlays);
  return true;
}

// The pointer refers to the entry held in scenes_, so it must not outlive the layout; null means
// the id is unknown. Mask works the same way.
const SceneInfo* SceneLayout::Scene(qint64 id) const {
  auto it = scenes_.constFind(id);
  return it == scenes_.cend() ? nullptr : &it.value();
}

const MaskLayout* SceneLayout::Mask(const QString& id) const {
  auto it = masks_.constFind(id);
  return it == masks_.cend() ? nullptr : &it.value();
}

QImage SceneLayout::RenderMask(const MaskLayout& mask) {
  QImage image(kSceneWidth, kSceneHeight, QImage::Format_RGB32);
  image.fill(kMaskBackground);
  QPainter painter(&image);
  // No antialiasing: every pixel is either the background or a hotspot's exact colour.
  painter.setRenderHint(QPainter::Antialiasing, false);
  // With a pen, each shape would get an outline in the pen's colour, adding pixels that belong to
  // no hotspot.
  painter.setPen(Qt::NoPen);
  for (const Hotspot& spot : mask.hotspots) {
    painter.setBrush(QColor::fromRgb(spot.colour));
    painter.drawPath(spot.Path());
  }
  painter.end();
  // Format_RGB32 has no transparency, so the converted picture has alpha 255 in every pixel.
  return image.convertToFormat(QImage::Format_ARGB32);
}

// Goes over the pixels twice: first to average the positions of the matching ones, then to pick
// the match closest to that average. With `b` given, a pixel must match in both pictures; they
// must be the same size, as two results of RenderMask are.
std::optional<QPoint> SceneLayout::NearestToMiddle(const QImage& a, QRgb colour, const QImage* b,
                                                   QRgb otherColour) const {
  auto hit = [&](int x, int y) {
    // Leaves out the alpha byte, so a colour given without alpha still matches the opaque pixels.
    if ((a.pixel(x, y) & 0xffffff) != (colour & 0xffffff)) return false;
    return !b || (b->pixel(x, y) & 0xffffff) == (otherColour & 0xffffff);
  };
  qint64 sumX = 0, sumY = 0, count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (hit(x, y)) {
        sumX += x;
        sumY += y;
        ++count;
      }
  if (count == 0) return std::nullopt;
  // The pixel of the area nearest to its centroid: inside the area even where
  // the area is not convex or is partly covered by a later hotspot.
  const QPoint middle(int(sumX / count), int(sumY / count));
  std::optional<QPoint> best;
  qint64 bestDistance = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (hit(x, y)) {
        const qint64 dx = x - middle.x(), dy = y - middle.y();
        const qint64 d = dx * dx + dy * dy;
        // The strict comparison keeps the first of equally near pixels, the topmost and then the
        // leftmost, so the same mask always gives the same point.
        if (!best || d < bestDistance) {
          best = QPoint(x, y);
          bestDistance = d;
        }
      }
  return best;
}

std::optional<QPoint> SceneLayout::ClickPoint(const QString& maskId, QRgb colour) const {
  const MaskLayout* mask = Mask(maskId);
  if (!mask) return std::nullopt;
  // Searches the painted mask, not the shape data, so a hotspot wholly covered by later ones gives
  // no point. The mask is painted anew on each call.
  return NearestToMiddle(RenderMask(*mask), colour, nullptr, 0);
}

std::optional<QPoint> SceneLayout::ClickPoint(const QString& maskId, QRgb colour,
                                              const QString& otherMaskId, QRgb otherColour) const {
  const MaskLayout* mask = Mask(maskId);
  const MaskLayout* other = Mask(otherMaskId);
  // An unknown mask and two areas that share no pixel both give an empty result; callers cannot
  // tell them apart.
  if (!mask || !other) return std::nullopt;
  const QImage otherImage = RenderMask(*other);
  return NearestToMiddle(RenderMask(*mask), colour, &otherImage, otherColour);
}

// Relies on ReadHotspot refusing the background colour. The result is empty when the hotspots
// cover the whole picture.
std::optional<QPoint> SceneLayout::BackgroundPoint(const QString& maskId) const {
  return ClickPoint(maskId, kMaskBackground);
}

}  // namespace GameData
