// How each kind of hotspot looks in a scene picture. Every hotspot is drawn as
// a recognisable shape with its label, so a player sees where to click.

#include "ArtKit.h"
#include "ScenePainter.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

using GameData::Hotspot;

namespace ScenePainter {

namespace {

bool Indoor(const QString& style) {
  return style != "beach" && style != "sea" && style != "shield" && style != "cliff" &&
         style != "desert" && style != "city" && style != "fortress";
}

void Fill(QPainter& p, const QPainterPath& path, const QBrush& brush, QColor outline, double width = 2) {
  p.setBrush(brush);
  p.setPen(QPen(outline, width));
  p.drawPath(path);
}

void DrawDoor(QPainter& p, const QPainterPath& path, const QRectF& r, const QString& style) {
  const QColor base = Indoor(style) ? QColor(95, 110, 135) : QColor(120, 85, 55);
  QLinearGradient g(r.topLeft(), r.topRight());
  g.setColorAt(0, base.lighter(120));
  g.setColorAt(1, base.darker(130));
  Fill(p, path, g, QColor(230, 230, 210), 2.5);
  p.save();
  p.setClipPath(path);
  p.setPen(QPen(base.darker(160), 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(r.width() * 0.15, r.height() * 0.1, -r.width() * 0.15, -r.height() * 0.55));
  p.drawRect(r.adjusted(r.width() * 0.15, r.height() * 0.5, -r.width() * 0.15, -r.height() * 0.08));
  p.setBrush(QColor(230, 200, 90));
  p.drawEllipse(QPointF(r.right() - r.width() * 0.18, r.center().y() + 6), 4, 4);
  p.restore();
}

void DrawPath(QPainter& p, const QPainterPath& path, const QRectF& r) {
  Fill(p, path, QColor(255, 255, 255, 45), QColor(255, 255, 255, 200), 2);
  p.save();
  p.setClipPath(path);
  p.setPen(QPen(QColor(255, 255, 120, 220), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const double cx = r.center().x();
  const double w = qMin(r.width() * 0.3, 36.0);
  for (double y = r.bottom() - 18; y > r.top() + 24; y -= 30)
    p.drawPolyline(QPolygonF({QPointF(cx - w, y), QPointF(cx, y - w * 0.7), QPointF(cx + w, y)}));
  p.restore();
}

void DrawTerminal(QPainter& p, const QPainterPath& path, const QRectF& r) {
  Fill(p, path, QColor(50, 55, 66), QColor(200, 210, 220), 2.5);
  const QRectF screen = r.adjusted(r.width() * 0.1, r.height() * 0.1, -r.width() * 0.1, -r.height() * 0.3);
  QLinearGradient g(screen.topLeft(), screen.bottomLeft());
  g.setColorAt(0, QColor(60, 200, 230));
  g.setColorAt(1, QColor(20, 90, 140));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawRect(screen);
  p.setPen(QPen(QColor(220, 255, 255, 180), 1.5));
  for (double y = screen.top() + 8; y < screen.bottom() - 4; y += 9)
    p.drawLine(QPointF(screen.left() + 6, y), QPointF(screen.right() - 6 - int(y) % 23, y));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(100, 110, 125));
  p.drawRect(QRectF(r.left() + r.width() * 0.15, r.bottom() - r.height() * 0.2, r.width() * 0.7, r.height() * 0.1));
}

void DrawPanel(QPainter& p, const QPainterPath& path, const QRectF& r, const Hotspot& spot) {
  if (spot.label.contains("shield", Qt::CaseInsensitive)) {
    Fill(p, path, QColor(190, 240, 255, 90), QColor(220, 250, 255, 230), 2.5);
    return;
  }
  if (spot.label.contains("pad", Qt::CaseInsensitive)) {
    QRadialGradient g(r.center(), r.width() / 2);
    g.setColorAt(0, QColor(200, 255, 255));
    g.setColorAt(1, QColor(40, 120, 200));
    Fill(p, path, g, QColor(230, 255, 255), 2.5);
    return;
  }
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0, QColor(175, 185, 195));
  g.setColorAt(1, QColor(110, 118, 128));
  Fill(p, path, g, QColor(40, 40, 45), 2.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 60, 66));
  const double m = 7;
  for (QPointF c : {r.topLeft() + QPointF(m, m), r.topRight() + QPointF(-m, m),
                    r.bottomLeft() + QPointF(m, -m), r.bottomRight() + QPointF(-m, -m)})
    p.drawEllipse(c, 2.5, 2.5);
  p.setBrush(QColor(30, 30, 35));
  p.drawEllipse(QPointF(r.center().x(), r.bottom() - r.height() * 0.25), r.width() * 0.18, r.width() * 0.12);
}

void DrawButton(QPainter& p, const QPainterPath& path, const Hotspot& spot) {
  // Buttons of the code puzzles show their own colour: the colour is the clue.
  const QColor colour = QColor::fromRgb(spot.colour);
  const QColor edge = colour.lightness() < 60 ? QColor(200, 200, 200) : colour.darker(200);
  Fill(p, path, colour, edge, 3);
  p.setPen(QPen(QColor(255, 255, 255, 90), 2));
  p.setBrush(Qt::NoBrush);
  const QRectF r = spot.Bounds();
  p.drawArc(r.adjusted(4, 4, -4, -4), 30 * 16, 120 * 16);
}

void DrawDevice(QPainter& p, const QPainterPath& path, const QRectF& r) {
  // The island's devices are cased in a black, glassy stone (the player says
  // "like obsidian"): a dark gloss with a row of small lights.
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0, QColor(62, 58, 72));
  g.setColorAt(0.45, QColor(18, 16, 24));
  g.setColorAt(1, QColor(6, 6, 10));
  Fill(p, path, g, QColor(150, 140, 175), 2);
  p.save();
  p.setClipPath(path);
  p.setPen(QPen(QColor(255, 255, 255, 60), 3));
  p.drawLine(QPointF(r.left() + r.width() * 0.12, r.top() + r.height() * 0.2),
             QPointF(r.left() + r.width() * 0.4, r.top() + r.height() * 0.12));
  p.setPen(Qt::NoPen);
  const QColor lights[] = {QColor(90, 230, 255), QColor(150, 255, 160), QColor(90, 230, 255)};
  const double y = r.top() + r.height() * 0.62;
  for (int i = 0; i < 3; ++i) {
    const QPointF c(r.left() + r.width() * (0.3 + 0.2 * i), y);
    QRadialGradient glow(c, 9);
    glow.setColorAt(0, lights[i]);
    glow.setColorAt(1, QColor(lights[i].red(), lights[i].green(), lights[i].blue(), 0));
    p.setBrush(glow);
    p.drawEllipse(c, 9, 9);
    p.setBrush(Qt::white);
    p.drawEllipse(c, 2, 2);
  }
  p.restore();
}

void DrawDrones(QPainter& p, const QRectF& r) {
  // Two hovering machines with a red eye each.
  for (int i = 0; i < 2; ++i) {
    const QRectF body(r.left() + i * r.width() / 2 + 6, r.top() + (i ? r.height() * 0.35 : 8),
                      r.width() / 2 - 12, r.height() * 0.45);
    p.setPen(QPen(QColor(30, 30, 40), 2));
    p.setBrush(QColor(150, 155, 170));
    p.drawEllipse(body);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 40, 40));
    p.drawEllipse(body.center(), 5, 5);
  }
}

void DrawCreature(QPainter& p, const QRectF& r, const Hotspot& spot) {
  if (spot.label.contains("drone", Qt::CaseInsensitive)) {
    DrawDrones(p, r);
    return;
  }
  const QColor skin(120, 70, 150);
  p.setPen(QPen(QColor(40, 10, 50), 2));
  p.setBrush(skin);
  const bool lying = r.width() > r.height() * 1.5;
  if (lying) {
    p.drawEllipse(r.adjusted(r.width() * 0.2, r.height() * 0.2, 0, -r.height() * 0.1));
    p.drawEllipse(QRectF(r.left(), r.top() + r.height() * 0.1, r.height() * 0.8, r.height() * 0.8));
    return;
  }
  const double headH = r.height() * 0.28;
  p.drawRoundedRect(QRectF(r.left() + r.width() * 0.15, r.top() + headH * 0.9, r.width() * 0.7,
                           r.height() - headH * 0.9), 14, 14);
  p.drawEllipse(QRectF(r.left() + r.width() * 0.22, r.top(), r.width() * 0.56, headH));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 240, 60));
  const double eyeY = r.top() + headH * 0.45;
  p.drawEllipse(QPointF(r.center().x() - r.width() * 0.1, eyeY), 4, 5);
  p.drawEllipse(QPointF(r.center().x() + r.width() * 0.1, eyeY), 4, 5);
}

void DrawWater(QPainter& p, const QPainterPath& path, const QRectF& r) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, QColor(50, 130, 210, 220));
  g.setColorAt(1, QColor(20, 70, 150, 220));
  Fill(p, path, g, QColor(200, 235, 255), 2);
  p.save();
  p.setClipPath(path);
  p.setPen(QPen(QColor(255, 255, 255, 170), 1.5));
  for (double y = r.top() + 8; y < r.bottom(); y += 12)
    for (double x = r.left() + (int(y) % 20); x < r.right(); x += 40) p.drawArc(QRectF(x, y, 22, 7), 0, 180 * 16);
  p.restore();
}

void DrawBeam(QPainter& p, const QPainterPath& path, const QRectF& r) {
  QRadialGradient g(r.center(), qMax(r.width(), r.height()) / 2);
  g.setColorAt(0, QColor(255, 255, 255, 240));
  g.setColorAt(0.5, QColor(120, 200, 255, 180));
  g.setColorAt(1, QColor(80, 120, 255, 90));
  Fill(p, path, g, QColor(180, 230, 255), 2);
}

void DrawHazard(QPainter& p, const QPainterPath& path, const QRectF& r, const Hotspot& spot) {
  const bool hot = spot.label.contains("burn", Qt::CaseInsensitive) ||
                   spot.label.contains("hot", Qt::CaseInsensitive) ||
                   spot.label.contains("contacts", Qt::CaseInsensitive);
  QRadialGradient g(r.center(), qMax(r.width(), r.height()) / 2);
  g.setColorAt(0, hot ? QColor(255, 230, 120) : QColor(200, 255, 120));
  g.setColorAt(1, hot ? QColor(230, 70, 20) : QColor(60, 170, 40));
  Fill(p, path, g, hot ? QColor(255, 200, 0) : QColor(210, 255, 150), 2.5);
  p.save();
  p.setClipPath(path);
  p.setPen(QPen(QColor(0, 0, 0, 50), 4));
  for (double x = r.left() - r.height(); x < r.right(); x += 16)
    p.drawLine(QPointF(x, r.bottom()), QPointF(x + r.height(), r.top()));
  p.restore();
}

void DrawSandHeap(QPainter& p, const QRectF& r) {
  QPainterPath heap(QPointF(r.left(), r.bottom()));
  heap.cubicTo(QPointF(r.left() + r.width() * 0.25, r.top()), QPointF(r.left() + r.width() * 0.75, r.top()),
               QPointF(r.right(), r.bottom()));
  heap.closeSubpath();
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, QColor(240, 205, 140));
  g.setColorAt(1, QColor(200, 150, 85));
  Fill(p, heap, g, QColor(250, 235, 200), 2);
}

void DrawObject(QPainter& p, const QPainterPath& path, const QRectF& r, const Hotspot& spot) {
  // Things the texts describe by their stuff are drawn in it, not as a crate.
  if (spot.label.contains("sand", Qt::CaseInsensitive)) {
    DrawSandHeap(p, r);
    return;
  }
  if (spot.label.contains("moss", Qt::CaseInsensitive)) {
    QRadialGradient g(r.center(), qMax(r.width(), r.height()) * 0.6);
    g.setColorAt(0, QColor(140, 190, 90));
    g.setColorAt(1, QColor(55, 105, 45));
    Fill(p, path, g, QColor(190, 230, 150), 2);
    return;
  }
  if (spot.shape != Hotspot::Shape::Rect) {
    QRadialGradient g(r.center() - QPointF(r.width() * 0.2, r.height() * 0.2), qMax(r.width(), r.height()) * 0.7);
    g.setColorAt(0, QColor(220, 200, 170));
    g.setColorAt(1, QColor(120, 100, 80));
    Fill(p, path, g, QColor(250, 240, 210), 2);
    return;
  }
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, QColor(175, 150, 115));
  g.setColorAt(1, QColor(120, 100, 75));
  Fill(p, path, g, QColor(245, 230, 200), 2);
  p.save();
  p.setClipPath(path);
  p.setPen(QPen(QColor(90, 70, 50), 1.5));
  const int columns = qMax(1, int(r.width() / 60));
  for (int i = 1; i < columns; ++i) p.drawLine(QPointF(r.left() + i * r.width() / columns, r.top()),
                                               QPointF(r.left() + i * r.width() / columns, r.bottom()));
  p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
  p.restore();
}

void DrawVehicle(QPainter& p, const QRectF& r) {
  p.setPen(QPen(QColor(40, 45, 55), 2));
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, QColor(200, 205, 215));
  g.setColorAt(1, QColor(120, 125, 140));
  p.setBrush(g);
  const QRectF body = r.adjusted(0, r.height() * 0.3, 0, -r.height() * 0.12);
  p.drawRoundedRect(body, body.height() / 2.5, body.height() / 2.5);
  p.setBrush(QColor(90, 180, 230));
  p.drawRoundedRect(QRectF(r.left() + r.width() * 0.25, r.top() + r.height() * 0.08,
                           r.width() * 0.5, r.height() * 0.32), 10, 10);
  p.setBrush(QColor(60, 60, 70));
  p.drawRect(QRectF(r.left() + r.width() * 0.08, r.bottom() - r.height() * 0.14, r.width() * 0.84, r.height() * 0.1));
}

void DrawView(QPainter& p, const QPainterPath& path, const Hotspot& spot) {
  if (spot.label.contains("Earth")) {
    const QRectF r = spot.Bounds();
    QRadialGradient g(r.center() - QPointF(r.width() * 0.15, r.height() * 0.15), r.width() * 0.6);
    g.setColorAt(0, QColor(120, 190, 255));
    g.setColorAt(1, QColor(20, 60, 150));
    Fill(p, path, g, QColor(220, 240, 255), 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 160, 80));
    p.drawEllipse(QRectF(r.left() + r.width() * 0.25, r.top() + r.height() * 0.3, r.width() * 0.3, r.height() * 0.25));
    p.drawEllipse(QRectF(r.left() + r.width() * 0.55, r.top() + r.height() * 0.55, r.width() * 0.2, r.height() * 0.2));
    return;
  }
  if (spot.label.contains("dark sky", Qt::CaseInsensitive)) {
    // Heavy clouds over the style's own sky: the player calls it an omen.
    const QRectF r = spot.Bounds();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(28, 22, 40, 250));
    g.setColorAt(1, QColor(70, 45, 60, 215));
    p.fillRect(r, g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(95, 80, 105, 150));
    for (int i = 0; i < 5; ++i)
      p.drawEllipse(QRectF(r.left() + i * r.width() / 5 - 10, r.top() + r.height() * (0.25 + 0.12 * (i % 3)),
                           r.width() / 3.5, r.height() * 0.3));
  }
  p.setBrush(QColor(255, 255, 255, 30));
  p.setPen(QPen(QColor(255, 255, 255, 210), 2, Qt::DashLine));
  p.drawPath(path);
}

void DrawSign(QPainter& p, const QPainterPath& path, const QRectF& r) {
  Fill(p, path, QColor(205, 190, 150), QColor(90, 70, 40), 3);
  p.setPen(QPen(QColor(60, 40, 90), 2));
  for (double y = r.top() + 14; y < r.bottom() - 8; y += 14)
    for (double x = r.left() + 10; x < r.right() - 14; x += 18)
      p.drawLine(QPointF(x, y), QPointF(x + 8, y - 4 + int(x + y) % 7));
}

void DrawWall(QPainter& p, const QPainterPath& path, const QRectF& r) {
  Fill(p, path, QColor(150, 150, 150), QColor(70, 70, 70), 2);
  p.save();
  p.setClipPath(path);
  p.setPen(QPen(QColor(100, 100, 100), 1.5));
  int row = 0;
  for (double y = r.top(); y < r.bottom(); y += 20, ++row) {
    p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    for (double x = r.left() + (row % 2) * 20; x < r.right(); x += 40)
      p.drawLine(QPointF(x, y), QPointF(x, y + 20));
  }
  p.restore();
}

void DrawItem(QPainter& p, const QPainterPath& path, const QRectF& r) {
  QRadialGradient glow(r.center(), qMax(r.width(), r.height()));
  glow.setColorAt(0, QColor(255, 240, 150, 160));
  glow.setColorAt(1, QColor(255, 240, 150, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(r.center(), r.width() * 0.75, r.height() * 0.9);
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, QColor(250, 215, 90));
  g.setColorAt(1, QColor(190, 140, 40));
  Fill(p, path, g, QColor(90, 60, 10), 2);
}

}  // namespace

void DrawHotspot(QPainter& p, const Hotspot& spot, const QString& style) {
  const QPainterPath path = spot.Path();
  const QRectF r = spot.Bounds();
  p.save();
  const QString& kind = spot.kind;
  if (kind == "door") DrawDoor(p, path, r, style);
  else if (kind == "path") DrawPath(p, path, r);
  else if (kind == "terminal") DrawTerminal(p, path, r);
  else if (kind == "panel") DrawPanel(p, path, r, spot);
  else if (kind == "button") DrawButton(p, path, spot);
  else if (kind == "creature") DrawCreature(p, r, spot);
  else if (kind == "water") DrawWater(p, path, r);
  else if (kind == "beam") DrawBeam(p, path, r);
  else if (kind == "hazard") DrawHazard(p, path, r, spot);
  else if (kind == "vehicle") DrawVehicle(p, r);
  else if (kind == "view") DrawView(p, path, spot);
  else if (kind == "sign") DrawSign(p, path, r);
  else if (kind == "wall") DrawWall(p, path, r);
  else if (kind == "item") DrawItem(p, path, r);
  else if (kind == "device") DrawDevice(p, path, r);
  else DrawObject(p, path, r, spot);
  p.restore();

  const QRectF inside(2, 2, GameData::kSceneWidth - 4, GameData::kSceneHeight - 4);
  if (kind == "button") {
    const QColor colour = QColor::fromRgb(spot.colour);
    ArtKit::DrawTag(p, spot.label, r.center(), inside, r.height() < 40 ? 11 : 13, Qt::transparent,
                    ArtKit::ContrastText(colour), r.width());
  } else {
    // The label sits on the shape's top edge, or inside for shapes at the picture's top.
    const double y = r.top() < 60 ? r.center().y() : r.top() + 2;
    ArtKit::DrawTag(p, spot.label, QPointF(r.center().x(), y), inside, 12, QColor(0, 0, 0, 175),
                    Qt::white, qMax(r.width() + 6, 60.0));
  }
}

}  // namespace ScenePainter
