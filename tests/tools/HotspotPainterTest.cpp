// Each kind of hotspot has a drawing of its own: drawn in the same place, no
// two kinds give the same picture, each draws inside the hotspot, and a kind
// without a look draws nothing at all rather than something else.

#include "ScenePainter.h"

#include <QImage>
#include <QPainter>
#include <QSet>

#include <gtest/gtest.h>

using GameData::Hotspot;

namespace {

const QRect kPlace(100, 100, 160, 120);
const QColor kBackground(64, 64, 64);

QImage Drawn(const QString& kind) {
  Hotspot spot;
  spot.kind = kind;
  spot.label = "Thing";
  spot.colour = qRgb(255, 0, 0);
  spot.rect = kPlace;
  QImage image(GameData::kSceneWidth, GameData::kSceneHeight, QImage::Format_RGB32);
  image.fill(kBackground);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  ScenePainter::DrawHotspot(p, spot, "room");
  return image;
}

// The part of the hotspot's bounds that the drawing changed, from 0 to 1.
double CoveredShare(const QImage& image) {
  int changed = 0;
  for (int y = kPlace.top(); y <= kPlace.bottom(); ++y)
    for (int x = kPlace.left(); x <= kPlace.right(); ++x) changed += image.pixelColor(x, y) != kBackground;
  return double(changed) / (kPlace.width() * kPlace.height());
}

}  // namespace

TEST(HotspotPainterTest, EveryKindHasADrawingOfItsOwn) {
  const QStringList kinds = ScenePainter::HotspotKinds();
  ASSERT_FALSE(kinds.isEmpty());
  EXPECT_EQ(QSet<QString>(kinds.begin(), kinds.end()).size(), kinds.size()) << "a kind is listed twice";
  QList<QImage> pictures;
  for (const QString& kind : kinds) {
    EXPECT_TRUE(ScenePainter::CanDraw(kind)) << kind.toStdString();
    pictures << Drawn(kind);
    // Enough of the hotspot is drawn on for the player to see where it is
    // (a view is only framed, so the place shows through).
    EXPECT_GT(CoveredShare(pictures.last()), 0.1) << kind.toStdString();
  }
  for (qsizetype i = 0; i < kinds.size(); ++i)
    for (qsizetype j = i + 1; j < kinds.size(); ++j)
      EXPECT_NE(pictures[i], pictures[j]) << kinds[i].toStdString() << " looks like " << kinds[j].toStdString();
}

TEST(HotspotPainterTest, AKindWithoutALookDrawsNothing) {
  for (const char* kind : {"object", "", "Door", "crate "}) {
    EXPECT_FALSE(ScenePainter::CanDraw(kind)) << kind;
    QImage blank(GameData::kSceneWidth, GameData::kSceneHeight, QImage::Format_RGB32);
    blank.fill(kBackground);
    EXPECT_EQ(Drawn(kind), blank) << kind;
  }
}
