#pragma once

// The scene layout: for every scene picture its title, style and masks, and for
// every mask the hotspots (flat colour, shape, label). The resource generator
// draws the scene pictures and the masks from it, the tests find click points
// in it, and the scene rules name their masks and colours from the same data.
// Only QtCore and QtGui are used, so the generator tools compile this file
// without the rest of the game.

#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPainterPath>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace GameData {

inline constexpr int kSceneWidth = 587;
inline constexpr int kSceneHeight = 383;
inline constexpr int kToolbarWidth = 640;
inline constexpr int kToolbarHeight = 62;
// Everything of a mask that is no hotspot. No hotspot may use it, so a click
// beside every hotspot matches no rule.
inline constexpr QRgb kMaskBackground = 0xff404040;  // (64, 64, 64), opaque
// The colour of an item in its overlay mask.
inline constexpr QRgb kItemMaskColour = 0xff000000;

struct Hotspot {
  enum class Shape { Rect, Ellipse, Polygon };

  QRgb colour = 0xff000000;  // opaque; compared by red, green and blue
  QString kind;              // how the picture shows it: door, path, terminal, item...
  QString label;
  Shape shape = Shape::Rect;
  QRect rect;        // rectangle or the ellipse's box
  QPolygon polygon;  // corners of a polygon

  QPainterPath Path() const;
  QRect Bounds() const;
};

struct MaskLayout {
  QString id;  // the picture id the game asks for: "1104", "-21101", "2-Mask", "102"
  qint64 sceneId = 0;
  bool itemMask = false;  // an item overlay mask: the item black on the background
  QList<Hotspot> hotspots;
};

// A picture of a scene in a later state of the game (the power cut, the
// drones knocked out): the same place and hotspots, some drawn in another look.
struct SceneState {
  QString pictureId;             // "31004-Dark": what the game draws in that state
  QString when;                  // the saved flag that brings it: "saveCutPower"
  QMap<QString, QString> looks;  // kind of a hotspot or figure -> the kind it is drawn as
};

struct SceneInfo {
  qint64 id = 0;
  QString region;
  QString title;
  QString style;  // drawing hint: beach, hall, desert, page...
  QString note;   // short hint drawn at the foot of the picture
  QString text;   // longer text drawn in the picture (terminal pages, briefing)
  QStringList maskIds;  // the scene's own masks, in the layout's order
  // What the picture shows besides the hotspots: figures that no click tells
  // apart from the rest of the scene (the guards that any click only notices).
  // They are in no mask; the label is optional.
  QList<Hotspot> figures;
  QList<SceneState> states;

  QString Facing() const;
};

struct ItemOverlay {
  QString pictureId;  // "101": drawn over the scene while the item lies there
  QString maskId;     // "102": the item black on the background
  qint64 sceneId = 0;
  QString item;
  Hotspot shape;  // where the item lies; its colour is the mask's black
};

class SceneLayout {
 public:
  // Reads every "*.json" file of a folder, in name order. On failure the layout
  // keeps what was loaded before the bad file and `error` says what is wrong.
  bool LoadFolder(const QString& folder, QString* error = nullptr);
  bool LoadFile(const QString& path, QString* error = nullptr);
  bool LoadJson(const QByteArray& json, const QString& sourceName, QString* error = nullptr);

  bool IsEmpty() const { return scenes_.isEmpty(); }
  QList<qint64> SceneIds() const { return sceneOrder_; }
  const SceneInfo* Scene(qint64 id) const;
  // Every mask, the scenes' own and the item overlay masks.
  QStringList MaskIds() const { return maskOrder_; }
  const MaskLayout* Mask(const QString& id) const;
  const QList<ItemOverlay>& Overlays() const { return overlays_; }

  // A point of the mask whose pixel has `colour`, near the middle of that
  // colour's area; none when the mask is unknown or lacks the colour.
  std::optional<QPoint> ClickPoint(const QString& maskId, QRgb colour) const;
  // A point that has `colour` in one mask and `otherColour` in another: a
  // click that hits a scene's hotspot and an item lying on it at once.
  std::optional<QPoint> ClickPoint(const QString& maskId, QRgb colour,
                                   const QString& otherMaskId, QRgb otherColour) const;
  // A point of the mask's background, beside every hotspot.
  std::optional<QPoint> BackgroundPoint(const QString& maskId) const;

  // The file stem of a picture id: "imgSceneID" plus the id with "-" as "_".
  static QString PictureStem(const QString& pictureId);
  static QString PictureStem(qint64 sceneId) { return PictureStem(QString::number(sceneId)); }
  // "North", "East", "South" or "West" for ids ending in 01 to 04, else empty.
  static QString FacingForScene(qint64 sceneId);
  // The mask exactly as the generator writes it: 587 x 383, fully opaque,
  // hotspots in their flat colours over the background, later ones on top.
  static QImage RenderMask(const MaskLayout& mask);

  // The layout of the installed resources folder ("Data/Scenes"), read on first
  // use; empty (and logged) when it cannot be read, tried again on the next call.
  static const SceneLayout& Installed();

 private:
  std::optional<QPoint> NearestToMiddle(const QImage& a, QRgb colour, const QImage* b,
                                        QRgb otherColour) const;

  QMap<qint64, SceneInfo> scenes_;
  QList<qint64> sceneOrder_;
  QMap<QString, MaskLayout> masks_;
  QStringList maskOrder_;
  QList<ItemOverlay> overlays_;
};

}  // namespace GameData
