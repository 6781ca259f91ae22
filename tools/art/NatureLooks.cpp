// Looks of living things and of the ground: aliens, a fist for a fight,
// spilt and dangerous stuff (toxic, burning, live), sand, soil, moss and plants.

#include "HotspotLooks.h"

#include <QRadialGradient>

#include <cmath>

namespace ScenePainter::Looks {

namespace {

// A pool of something: a radial fill with diagonal streaks, for the hazards.
void Pool(QPainter& p, const Spot& s, QColor middle, QColor edge, QColor outline) {
  const QRectF& r = s.r;
  // The radius is half the longer side, so on a wide spot the top and bottom never reach the edge
  // colour: at 100 by 40 the radius is 50, and the long sides lie only 20 from the centre.
  QRadialGradient g(r.center(), qMax(r.width(), r.height()) / 2);
  g.setColorAt(0, middle);
  g.setColorAt(1, edge);
  Fill(p, s.path, g, outline, 2.5);
  // The clip and the streak pen belong to this pool alone. Without the save and restore, the clip
  // would cut off whatever the painter draws next.
  p.save();
  p.setClipPath(s.path);
  p.setPen(QPen(QColor(0, 0, 0, 50), 4));
  // Each streak leans right by the full height, so the loop starts one height left of the spot;
  // otherwise the upper left corner stays bare. For a spot 100 wide and 40 high with left at 0, x
  // runs from -40 to 88 in nine streaks.
  for (double x = r.left() - r.height(); x < r.right(); x += 16)
    p.drawLine(QPointF(x, r.bottom()), QPointF(x + r.height(), r.top()));
  p.restore();
}

// A zigzag bolt of light from `a` to `b`.
void Spark(QPainter& p, QPointF a, QPointF b, double kink) {
  const QPointF d = b - a;
  // The offset is perpendicular to the bolt and grows with its length. For d = (100, 0) and a kink
  // of 0.12 it is (0, 12), so the inner points swing 12 to one side, the other, and back. A
  // negative kink mirrors the bolt.
  const QPointF n(-d.y() * kink, d.x() * kink);
  const QPolygonF bolt({a, a + d * 0.3 + n, a + d * 0.55 - n, a + d * 0.8 + n, b});
  p.setBrush(Qt::NoBrush);
  // The broad translucent blue goes down first as a halo. The thin white core must follow, or the
  // blue would tint it.
  p.setPen(QPen(QColor(120, 200, 255, 160), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(bolt);
  p.setPen(QPen(QColor(255, 255, 255), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(bolt);
}

}  // namespace

void DrawCreature(QPainter& p, const Spot& s) {
  // An alien: standing, or lying when the hotspot is wide.
  const QRectF& r = s.r;
  const QColor skin(120, 70, 150);
  p.setPen(QPen(QColor(40, 10, 50), 2));
  p.setBrush(skin);
  // A spot 160 by 100 gives a lying alien, while 150 by 100 still gives a standing one because the
  // comparison is strict.
  const bool lying = r.width() > r.height() * 1.5;
  if (lying) {
    p.drawEllipse(r.adjusted(r.width() * 0.2, r.height() * 0.2, 0, -r.height() * 0.1));
    p.drawEllipse(QRectF(r.left(), r.top() + r.height() * 0.1, r.height() * 0.8, r.height() * 0.8));
    return;
  }
  const double headH = r.height() * 0.28;
  // The body starts at 0.9 of the head height, so the head, drawn afterwards, overlaps it and
  // hides the seam.
  p.drawRoundedRect(QRectF(r.left() + r.width() * 0.15, r.top() + headH * 0.9, r.width() * 0.7, r.height() - headH * 0.9),
                    14, 14);
  p.drawEllipse(QRectF(r.left() + r.width() * 0.22, r.top(), r.width() * 0.56, headH));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 240, 60));
  const double eyeY = r.top() + headH * 0.45;
  p.drawEllipse(QPointF(r.center().x() - r.width() * 0.1, eyeY), 4, 5);
  p.drawEllipse(QPointF(r.center().x() + r.width() * 0.1, eyeY), 4, 5);
}

void DrawGuard(QPainter& p, const Spot& s) {
  // An alien guard standing on watch: helmet, armoured chest, a rifle across it.
  const QRectF& r = s.r;
  const QColor skin(120, 70, 150), edge(40, 10, 50), armour(70, 80, 95);
  const double headH = r.height() * 0.24;
  p.setPen(QPen(edge, 2));
  p.setBrush(skin);
  const QRectF body(r.left() + r.width() * 0.18, r.top() + headH * 0.9, r.width() * 0.64, r.height() - headH * 0.9);
  p.drawRoundedRect(body, 12, 12);
  const QRectF head(r.left() + r.width() * 0.25, r.top(), r.width() * 0.5, headH);
  p.drawEllipse(head);
  p.setBrush(armour);
  p.setPen(QPen(QColor(25, 28, 35), 2));
  // Chord angles are in sixteenths of a degree, so this is the upper half of the ellipse. The box
  // is widened by 2 at the left, top and right to make the helmet stand out around the head; its
  // rim stays above the eye centres.
  p.drawChord(head.adjusted(-2, -2, 2, 0), 0, 180 * 16);
  p.drawRoundedRect(Part(body, 0.08, 0.08, 0.84, 0.42), 6, 6);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 240, 60));
  const double eyeY = head.top() + headH * 0.6;
  p.drawEllipse(QPointF(r.center().x() - r.width() * 0.09, eyeY), 3.5, 4);
  p.drawEllipse(QPointF(r.center().x() + r.width() * 0.09, eyeY), 3.5, 4);
  // The rifle, held slanting across the chest.
  p.setPen(QPen(QColor(20, 20, 24), qMax(4.0, r.width() * 0.08), Qt::SolidLine, Qt::RoundCap));
  // The line runs slightly past the right side of the body, yet ends at about 0.85 of the spot's
  // width. The red dot reuses this end point, so the two must move together, with the dot drawn
  // second.
  p.drawLine(At(body, 0.0, 0.62), At(body, 1.05, 0.12));
  p.setPen(QPen(QColor(255, 80, 60), 2));
  p.drawPoint(At(body, 1.05, 0.12));
}

void DrawBodies(QPainter& p, const Spot& s) {
  // Two aliens fallen across each other.
  const QRectF& r = s.r;
  const QColor skin(120, 70, 150), edge(40, 10, 50);
  for (int i = 0; i < 2; ++i) {
    const QRectF body = Part(r, i ? 0.38 : 0.0, i ? 0.35 : 0.0, 0.62, 0.65);
    p.setPen(QPen(edge, 2));
    // The first body lies at the upper left and is darker, so that it recedes behind the second,
    // which covers part of it.
    p.setBrush(i ? skin : skin.darker(120));
    // The torso is shortened by only 0.7 of the head's size, leaving 0.3 for the head to overlap.
    // The first body has its head at the left, the second at the right.
    const double head = body.height() * 0.8;
    if (i) {
      p.drawEllipse(body.adjusted(0, body.height() * 0.15, -head * 0.7, -body.height() * 0.05));
      p.drawEllipse(QRectF(body.right() - head, body.top(), head, head));
    } else {
      p.drawEllipse(body.adjusted(head * 0.7, body.height() * 0.15, 0, -body.height() * 0.05));
      p.drawEllipse(QRectF(body.left(), body.top(), head, head));
    }
  }
}

void DrawFist(QPainter& p, const Spot& s) {
  // A clenched fist over a red glow: fighting with bare hands.
  const QRectF& r = s.r;
  QRadialGradient glow(r.center(), qMax(r.width(), r.height()) / 2);
  glow.setColorAt(0, QColor(255, 80, 60, 150));
  glow.setColorAt(1, QColor(255, 80, 60, 30));
  Fill(p, s.path, glow, QColor(255, 170, 150), 2);
  // Sizing by the shorter side keeps the fist in proportion however stretched the spot is.
  const double size = qMin(r.width(), r.height()) * 0.8;
  const QRectF fist(r.center().x() - size * 0.45, r.center().y() - size * 0.42, size * 0.9, size * 0.84);
  const QColor skin(235, 190, 150), edge(110, 65, 40);
  p.setPen(QPen(edge, 1.8));
  p.setBrush(skin);
  // The order builds the hand from back to front: this lower block, four fingers, the palm over
  // the finger ends and the top of this block, and last the thumb across the palm.
  p.drawRoundedRect(Part(fist, 0.32, 0.62, 0.4, 0.38), 4, 4);
  // The fingers are 0.22 wide but only 0.21 apart, so neighbours overlap slightly and no gap shows
  // between them.
  for (int i = 0; i < 4; ++i) p.drawRoundedRect(Part(fist, 0.08 + 0.21 * i, 0.05, 0.22, 0.42), 6, 6);
  p.drawRoundedRect(Part(fist, 0.05, 0.3, 0.9, 0.42), 8, 8);
  p.drawRoundedRect(Part(fist, 0.05, 0.38, 0.55, 0.2), 6, 6);
}

void DrawHazard(QPainter& p, const Spot& s) {
  // Green, toxic stuff.
  Pool(p, s, QColor(200, 255, 120), QColor(60, 170, 40), QColor(210, 255, 150));
}

void DrawHot(QPainter& p, const Spot& s) {
  // Something burning hot: orange, glowing.
  Pool(p, s, QColor(255, 230, 120), QColor(230, 70, 20), QColor(255, 200, 0));
}

void DrawHotPools(QPainter& p, const Spot& s) {
  // A few separate pools of the same glowing heat, large and small.
  const QRectF& r = s.r;
  // The boxes overlap a little at their corners, but the ellipses inside them stay apart.
  for (const QRectF& one : {Part(r, 0, 0.3, 0.45, 0.6), Part(r, 0.4, 0, 0.35, 0.5), Part(r, 0.6, 0.45, 0.4, 0.55)}) {
    QPainterPath outline;
    outline.addEllipse(one);
    // Both the path and the rectangle are replaced, since the pool fills and clips by the path but
    // centres its gradient and streaks on the rectangle. The hotspot and style pass through
    // unchanged.
    DrawHot(p, Spot{s.hotspot, outline, one, s.style});
  }
}

// Two metal prongs on a striped base, the contacts of the power core.
void DrawContacts(QPainter& p, const QRectF& r, const QColor& stripes, const QColor& metal) {
  const QRectF base = Part(r, 0, 0.72, 1, 0.28);
  Fill(p, base, stripes, QColor(20, 20, 20), 2);
  p.save();
  p.setClipRect(base);
  p.setPen(QPen(QColor(20, 20, 20), 6));
  for (double x = base.left() - base.height(); x < base.right(); x += 18)
    p.drawLine(QPointF(x, base.bottom()), QPointF(x + base.height(), base.top()));
  p.restore();
  // The prongs run from 0.1 down to 0.72, exactly where the base begins.
  for (double x : {0.18, 0.72}) Fill(p, Part(r, x, 0.1, 0.1, 0.62), Metal(r, metal), QColor(20, 20, 20), 1.5);
}

void DrawElectric(QPainter& p, const Spot& s) {
  // Live contacts, with sparks between the prongs.
  const QRectF& r = s.r;
  DrawContacts(p, r, QColor(250, 210, 30), QColor(200, 170, 90));
  // The sparks span 0.28 to 0.72, the inner edges of the two prongs, so these numbers must change
  // if the prongs move. The opposite kink signs bend the two bolts in contrary ways.
  Spark(p, At(r, 0.28, 0.25), At(r, 0.72, 0.3), 0.12);
  Spark(p, At(r, 0.28, 0.5), At(r, 0.72, 0.45), -0.1);
}

void DrawElectricOff(QPainter& p, const Spot& s) {
  // The same contacts with the power cut: no sparks, the prongs gone dull.
  DrawContacts(p, s.r, QColor(170, 145, 40), QColor(120, 105, 70));
}

void DrawSlime(QPainter& p, const Spot& s) {
  // A cracked crust, dull green under a wet gloss.
  const QRectF& r = s.r;
  QRadialGradient g(r.center(), qMax(r.width(), r.height()) / 2);
  g.setColorAt(0, QColor(130, 150, 70));
  g.setColorAt(1, QColor(70, 85, 40));
  Fill(p, s.path, g, QColor(180, 210, 120), 2);
  p.save();
  p.setClipPath(s.path);
  p.setPen(QPen(QColor(45, 50, 25), 1.5));
  p.drawPolyline(QPolygonF({At(r, 0.1, 0.4), At(r, 0.3, 0.5), At(r, 0.45, 0.3), At(r, 0.7, 0.55), At(r, 0.95, 0.45)}));
  // Both side cracks start at corner points of the main crack, so they read as branches of it.
  p.drawPolyline(QPolygonF({At(r, 0.3, 0.5), At(r, 0.35, 0.9)}));
  p.drawPolyline(QPolygonF({At(r, 0.7, 0.55), At(r, 0.62, 0.95)}));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 120));
  p.drawEllipse(Part(r, 0.2, 0.2, 0.12, 0.12));
  p.drawEllipse(Part(r, 0.55, 0.65, 0.1, 0.1));
  p.drawEllipse(Part(r, 0.75, 0.3, 0.08, 0.1));
  p.restore();
}

void DrawSand(QPainter& p, const Spot& s) {
  // A heap of sand.
  const QRectF& r = s.r;
  QPainterPath heap(r.bottomLeft());
  // With both control points at the top, the curve itself peaks at three quarters of the height.
  // The heap takes its shape from the rectangle, not from the spot's path.
  heap.cubicTo(At(r, 0.25, 0), At(r, 0.75, 0), r.bottomRight());
  heap.closeSubpath();
  Fill(p, heap, Down(r, QColor(240, 205, 140), QColor(200, 150, 85)), QColor(250, 235, 200), 2);
}

void DrawSoil(QPainter& p, const Spot& s) {
  // A bed of soil in layers of colours no earthly soil has.
  const QRectF& r = s.r;
  const QColor layers[] = {QColor(150, 70, 160), QColor(40, 150, 150), QColor(220, 120, 40), QColor(110, 60, 130)};
  p.save();
  p.setClipPath(s.path);
  // Each band reaches from its wavy top to the bottom, and the next covers its lower part, leaving
  // layers about a quarter high. In reverse order the first colour would hide the others.
  for (int i = 0; i < 4; ++i) {
    QPainterPath band(At(r, 0, 1));
    const double top = 0.25 * i;
    band.lineTo(At(r, 0, top + 0.05));
    // The small excess in the bound keeps the last point at x = 1 despite rounding. Adding i
    // shifts the wave so that the layers do not run parallel.
    for (double x = 0; x <= 1.0001; x += 0.125) band.lineTo(At(r, x, top + 0.06 * std::sin(x * 9 + i)));
    band.lineTo(At(r, 1, 1));
    band.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(layers[i]);
    p.drawPath(band);
  }
  p.setBrush(QColor(255, 255, 255, 90));
  // The remainder runs 0, 5, 4, 3, 2, 1, giving heights 0.2, 0.85, 0.72 and so on. The grains look
  // scattered but land in the same places on every repaint.
  for (int i = 0; i < 14; ++i) p.drawEllipse(At(r, 0.04 + 0.07 * i, 0.2 + 0.13 * (i * 5 % 6)), 1.5, 1.5);
  p.restore();
  // The outline waits until the clip is lifted; inside it, the outer half of the stroke would be
  // lost.
  Fill(p, s.path, Qt::NoBrush, QColor(240, 220, 200), 2);
}

void DrawMoss(QPainter& p, const Spot& s) {
  // A soft green mat, spreading in tufts.
  const QRectF& r = s.r;
  QRadialGradient g(r.center(), qMax(r.width(), r.height()) * 0.6);
  g.setColorAt(0, QColor(140, 190, 90));
  g.setColorAt(1, QColor(55, 105, 45));
  Fill(p, s.path, g, QColor(190, 230, 150), 2);
  p.save();
  p.setClipPath(s.path);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(170, 215, 110, 200));
  // The remainder cycles through 0, 2, 4, 1, 3, so the tufts jump between five heights from 0.3 to
  // 0.7 without random numbers.
  for (int i = 0; i < 18; ++i) p.drawEllipse(At(r, 0.08 + 0.05 * i, 0.3 + 0.1 * (i * 7 % 5)), 4, 3);
  p.restore();
}

void DrawPlants(QPainter& p, const Spot& s) {
  // Plants with stiff stems and leaves that shine like metal.
  const QRectF& r = s.r;
  // One stem per 40 units of width, but at least three: 200 gives five, 90 gives three.
  const int stems = qMax(3, int(r.width() / 40));
  for (int i = 0; i < stems; ++i) {
    const double x = (i + 0.5) / stems;
    const double top = 0.08 + 0.12 * (i % 2);
    p.setPen(QPen(QColor(70, 90, 95), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(At(r, x, 0.98), At(r, x, top));
    for (int leaf = 0; leaf < 3; ++leaf) {
      const double y = top + 0.18 + 0.22 * leaf;
      // Leaves alternate sides up the stem, and adding i flips the pattern on the neighbouring
      // stem.
      const double side = (leaf + i) % 2 ? 1 : -1;
      const QPointF base = At(r, x, y);
      const QPointF tip = base + QPointF(side * r.width() / stems * 0.7, -r.height() * 0.1);
      QPainterPath blade(base);
      // Two curves make the blade: out to the tip bulging upward, then back to the base with a
      // shallower bulge below.
      blade.quadTo(base + (tip - base) * 0.5 + QPointF(0, -r.height() * 0.1), tip);
      blade.quadTo(base + (tip - base) * 0.5 + QPointF(0, r.height() * 0.07), base);
      QLinearGradient shine(base, tip);
      shine.setColorAt(0, QColor(120, 150, 160));
      shine.setColorAt(0.6, QColor(225, 240, 245));
      shine.setColorAt(1, QColor(140, 170, 180));
      Fill(p, blade, shine, QColor(50, 65, 70), 1.2);
    }
  }
  // The bed comes last to cover the stem feet, which reach down to 0.98.
  Fill(p, Part(r, 0, 0.9, 1, 0.1), QColor(80, 65, 50), QColor(40, 30, 25), 1.5);
}

void DrawCactus(QPainter& p, const Spot& s) {
  // A cactus with two arms in a clay pot.
  const QRectF& r = s.r;
  const QColor green(70, 140, 70), edge(30, 70, 35);
  auto limb = [&](QRectF part) {
    QPainterPath path;
    path.addRoundedRect(part, part.width() / 2, part.width() / 2);
    Fill(p, path, Across(part, green.lighter(125), green.darker(120)), edge, 1.8);
  };
  limb(Part(r, 0.08, 0.3, 0.2, 0.3));
  limb(Part(r, 0.72, 0.22, 0.2, 0.28));
  p.setPen(QPen(edge, 1.8));
  p.setBrush(green);
  p.drawRect(Part(r, 0.15, 0.48, 0.25, 0.1));
  p.drawRect(Part(r, 0.6, 0.4, 0.25, 0.1));
  // The trunk follows the arms and their joints so that it hides the joints' inner ends.
  limb(Part(r, 0.32, 0.05, 0.36, 0.72));
  p.setPen(QPen(QColor(240, 240, 210), 1));
  for (double y = 0.12; y < 0.7; y += 0.08) {
    p.drawLine(At(r, 0.4, y), At(r, 0.36, y - 0.02));
    // The right-hand spines sit 0.04 lower, half a step, so the two columns are staggered.
    p.drawLine(At(r, 0.6, y + 0.04), At(r, 0.64, y + 0.02));
  }
  QPainterPath pot;
  // The rim at 0.74 lies above the trunk's end at 0.77, so the pot, drawn last, hides the foot.
  pot.addPolygon(QPolygonF({At(r, 0.15, 0.74), At(r, 0.85, 0.74), At(r, 0.75, 1), At(r, 0.25, 1)}));
  pot.closeSubpath();
  Fill(p, pot, Down(r, QColor(200, 110, 70), QColor(150, 75, 45)), QColor(80, 40, 25), 1.8);
}

}  // namespace ScenePainter::Looks
