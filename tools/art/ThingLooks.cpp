// Looks of things: crates and what stores hold (tools, parts, cans, pipes,
// labware), furniture and ornaments, and the items the hero can pick up.

#include "HotspotLooks.h"

#include <QRadialGradient>

#include <cmath>

namespace ScenePainter::Looks {

namespace {

// The dark edge shared by the helpers here and by many of the looks below; a change shows in all
// of them.
const QColor kOutline(30, 30, 35);
const QColor kSteel(175, 180, 190);
const QColor kWood(150, 100, 55);

// A thick stroke with a dark edge, for handles, rods and pipes.
void Rod(QPainter& p, QPointF a, QPointF b, double width, QColor colour) {
  // The dark pass is 2.5 wider than the coloured one, which leaves an edge of 1.25 on each side.
  // Round caps carry the rod half its width past both points. The coloured pen stays set
  // afterwards, so a caller has to choose its own pen before drawing more.
  p.setPen(QPen(kOutline, width + 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(a, b);
  p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(a, b);
}

// Two equal points have no direction, so the result is then a unit vector to the right; that
// avoids a division by zero, and HammerShape still gets a usable axis.
QPointF Unit(QPointF a, QPointF b) {
  const QPointF d = b - a;
  const double length = std::hypot(d.x(), d.y());
  return length > 0 ? d / length : QPointF(1, 0);
}

// A spanner from `a` to `b`, its open jaw at `b`.
void Wrench(QPainter& p, QPointF a, QPointF b, double width) {
  Rod(p, a, b, width, kSteel);
  // The y difference is negated because Qt measures arc angles counter-clockwise while y grows
  // downwards. A spanner pointing straight up gets 90 degrees.
  const double degrees = std::atan2(-(b.y() - a.y()), b.x() - a.x()) * 180 / M_PI;
  const double radius = width * 1.1;
  const QRectF ring(b.x() - radius, b.y() - radius, radius * 2, radius * 2);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kOutline, width * 0.9 + 2.5, Qt::SolidLine, Qt::FlatCap));
  // The arc starts 35 degrees past the handle's direction and covers 290, so the remaining gap of
  // 70 degrees is centred on that direction and forms the jaw. Flat caps keep the gap at its full
  // width.
  p.drawArc(ring, int((degrees + 35) * 16), 290 * 16);
  p.setPen(QPen(kSteel, width * 0.9, Qt::SolidLine, Qt::FlatCap));
  p.drawArc(ring, int((degrees + 35) * 16), 290 * 16);
}

// A hammer whose wooden handle runs from `a` to `b`, its head across `b`.
void HammerShape(QPainter& p, QPointF a, QPointF b, double width, double headLength) {
  const QPointF d = Unit(a, b);
  // The head is built from the handle's direction d and its perpendicular n, so the hammer can lie
  // at any angle. Its length runs along n, its thickness of 2.2 handle widths along d.
  const QPointF n(-d.y(), d.x());
  Rod(p, a, b, width, kWood);
  const double headWidth = width * 2.2;
  QPainterPath head;
  head.addPolygon(QPolygonF({b + n * headLength * 0.5 - d * headWidth * 0.5, b + n * headLength * 0.5 + d * headWidth * 0.5,
                            b - n * headLength * 0.5 + d * headWidth * 0.5, b - n * headLength * 0.5 - d * headWidth * 0.5}));
  head.closeSubpath();
  // The head is painted after the handle and hides the handle's rounded end.
  Fill(p, head, QColor(120, 125, 135), kOutline, 1.5);
}

// A screwdriver: a coloured grip from `a`, a thin blade out to `b`.
void Screwdriver(QPainter& p, QPointF a, QPointF b, double width, QColor grip) {
  // The grip takes 42 percent of the length. The blade is drawn first, so the grip covers the end
  // where they join.
  const QPointF middle = a + (b - a) * 0.42;
  Rod(p, middle, b, width * 0.35, kSteel);
  Rod(p, a, middle, width, grip);
}

// A gear wheel with eight teeth.
void Gear(QPainter& p, QPointF c, double radius, QColor colour) {
  QPolygonF teeth;
  for (int i = 0; i < 32; ++i) {
    const double a = i * M_PI / 16;
    // Points go in pairs, two at the full radius and two at 0.78 of it. The 32 points, 11.25
    // degrees apart, therefore give 8 teeth with flat tops and flat gaps.
    const double reach = (i / 2) % 2 ? radius * 0.78 : radius;
    teeth << c + QPointF(std::cos(a) * reach, std::sin(a) * reach);
  }
  QPainterPath path;
  path.addPolygon(teeth);
  path.closeSubpath();
  // A second closed shape inside the first becomes a hole, because a QPainterPath fills by the
  // odd-even rule unless told otherwise.
  path.addEllipse(c, radius * 0.3, radius * 0.3);
  Fill(p, path, colour, kOutline, 1.2);
}

// A box seen a little from above: its front, top and right side.
void Box(QPainter& p, const QRectF& front, double depth, QColor colour) {
  // The top and side lean out by the depth, up and to the right. The whole box is thus larger than
  // `front` by that much, and callers must leave the room.
  const QPointF up(depth, -depth);
  Fill(p, front, colour, kOutline, 1.5);
  p.setPen(QPen(kOutline, 1.5));
  p.setBrush(colour.lighter(125));
  p.drawPolygon(QPolygonF({front.topLeft(), front.topLeft() + up, front.topRight() + up, front.topRight()}));
  p.setBrush(colour.darker(125));
  p.drawPolygon(QPolygonF({front.topRight(), front.topRight() + up, front.bottomRight() + up, front.bottomRight()}));
}

}  // namespace

void DrawCrate(QPainter& p, const Spot& s) {
  // Plain cardboard boxes, stacked two high, each with a taped seam.
  const QRectF& r = s.r;
  Fill(p, s.path, Down(r, QColor(175, 150, 115), QColor(120, 100, 75)), QColor(245, 230, 200), 2);
  p.save();
  p.setClipPath(s.path);
  // One column for each full 60 units and at least one: a stack 150 wide gets two columns of 75.
  const int columns = qMax(1, int(r.width() / 60));
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < columns; ++i) {
      // The boxes share out the bounds evenly; the clip then cuts them to the hotspot's own
      // outline.
      const QRectF box = Part(r, double(i) / columns, 0.5 * row, 1.0 / columns, 0.5);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(215, 195, 150, 200));
      p.drawRect(Part(box, 0.42, 0, 0.16, 0.4));
      p.setBrush(QColor(0, 0, 0, 40));
      p.drawRect(Part(box, 0, 0, 1, 0.12));
      p.setPen(QPen(QColor(90, 70, 50), 1.5));
      p.setBrush(Qt::NoBrush);
      p.drawRect(box);
    }
  p.restore();
}

void DrawParcel(QPainter& p, const Spot& s) {
  // One opened cardboard box, its flaps up, with a poison warning on its side:
  // a yellow diamond with a green drop.
  const QRectF& r = s.r;
  const QRectF box = Part(r, 0, 0.2, 1, 0.8);
  Fill(p, box, Down(box, QColor(175, 150, 115), QColor(120, 100, 75)), QColor(90, 70, 50), 1.5);
  p.setBrush(QColor(195, 170, 130));
  // Each flap hinges on a top corner of the box and near its middle, and opens up into the fifth
  // of the height that the box leaves free.
  p.drawPolygon(QPolygonF({box.topLeft(), At(r, 0.08, 0), At(r, 0.4, 0.06), At(box, 0.45, 0)}));
  p.drawPolygon(QPolygonF({box.topRight(), At(r, 0.92, 0), At(r, 0.6, 0.06), At(box, 0.55, 0)}));
  const QPointF c = At(box, 0.5, 0.55);
  // Half the diagonal of the diamond, taken from the shorter side so that it fits a flat or a
  // narrow box: 100 by 80 gives 25.6.
  const double d = qMin(box.width(), box.height()) * 0.32;
  p.setPen(QPen(QColor(20, 20, 20), 1.5));
  p.setBrush(QColor(250, 210, 30));
  p.drawPolygon(QPolygonF({c + QPointF(0, -d), c + QPointF(d, 0), c + QPointF(0, d), c + QPointF(-d, 0)}));
  QPainterPath drop;
  drop.moveTo(c + QPointF(0, -d * 0.6));
  // The drop starts from a sharp point at the top and bulges to each side through one curve,
  // meeting at a rounded foot; the same distance d scales it, so it stays inside the diamond.
  drop.quadTo(c + QPointF(d * 0.45, d * 0.15), c + QPointF(0, d * 0.45));
  drop.quadTo(c + QPointF(-d * 0.45, d * 0.15), c + QPointF(0, -d * 0.6));
  p.setBrush(QColor(60, 170, 60));
  p.drawPath(drop);
}

void DrawSteelCrate(QPainter& p, const Spot& s) {
  // Grey metal crates with ribs and riveted corners.
  const QRectF& r = s.r;
  const int columns = qMax(1, int(r.width() / 80));
  for (int i = 0; i < columns; ++i) {
    // Every second crate starts 12 percent lower and is that much shorter, so all of them stand on
    // the same floor line while their tops vary.
    const QRectF box = Part(r, double(i) / columns, i % 2 ? 0.12 : 0, 1.0 / columns, i % 2 ? 0.88 : 1);
    Fill(p, box.adjusted(1, 1, -1, -1), Metal(box, QColor(140, 148, 158)), kOutline, 2);
    p.setPen(QPen(QColor(95, 100, 110), 2));
    for (double y : {0.3, 0.5, 0.7}) p.drawLine(At(box, 0.08, y), At(box, 0.92, y));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 74, 82));
    for (double x : {0.08, 0.92})
      for (double y : {0.08, 0.92}) p.drawEllipse(At(box, x, y), 2.5, 2.5);
  }
}

void DrawWreckage(QPainter& p, const Spot& s) {
  // Torn hull plates heaped together, a bent girder and a curl of smoke.
  const QRectF& r = s.r;
  // The smoke is painted first, so the plates stand in front of it.
  QRadialGradient smoke(At(r, 0.6, 0.15), r.height() * 0.4);
  smoke.setColorAt(0, QColor(200, 200, 200, 120));
  smoke.setColorAt(1, QColor(200, 200, 200, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(smoke);
  p.drawEllipse(At(r, 0.6, 0.15), r.height() * 0.4, r.height() * 0.3);
  // Each row holds four corners as pairs of x and y. The first and last corner have y = 1, so
  // every plate stands on the ground. Later rows lie over earlier ones.
  const double shards[][8] = {
      {0.0, 1.0, 0.08, 0.45, 0.42, 0.3, 0.5, 1.0},   {0.3, 1.0, 0.38, 0.2, 0.7, 0.38, 0.75, 1.0},
      {0.62, 1.0, 0.7, 0.5, 0.98, 0.55, 1.0, 1.0},   {0.15, 1.0, 0.25, 0.62, 0.55, 0.7, 0.45, 1.0}};
  // One colour for each plate, by the same index; a further plate needs an entry here and a higher
  // loop limit.
  const QColor colours[] = {QColor(120, 125, 130), QColor(150, 110, 80), QColor(95, 100, 108), QColor(170, 170, 165)};
  for (int i = 0; i < 4; ++i) {
    QPainterPath shard;
    shard.addPolygon(QPolygonF({At(r, shards[i][0], shards[i][1]), At(r, shards[i][2], shards[i][3]),
                                At(r, shards[i][4], shards[i][5]), At(r, shards[i][6], shards[i][7])}));
    shard.closeSubpath();
    Fill(p, shard, Down(r, colours[i].lighter(115), colours[i].darker(125)), kOutline, 1.5);
  }
  p.setPen(QPen(QColor(60, 60, 65), 1.2));
  for (double x : {0.2, 0.5, 0.8}) p.drawLine(At(r, x, 0.75), At(r, x + 0.05, 0.95));
  // The girder is two rods that meet at the same point with the same thickness; their round caps
  // fill the joint at the bend.
  Rod(p, At(r, 0.55, 0.95), At(r, 0.68, 0.3), qMax(3.0, r.height() * 0.06), QColor(140, 90, 60));
  Rod(p, At(r, 0.68, 0.3), At(r, 0.9, 0.22), qMax(3.0, r.height() * 0.06), QColor(140, 90, 60));
}

void DrawTools(QPainter& p, const Spot& s) {
  // Hand tools laid out on a low bench: a spanner, a hammer, a screwdriver.
  const QRectF& r = s.r;
  const QRectF top = Part(r, 0, 0.62, 1, 0.14);
  // The legs begin where the bench top ends, at 0.76, and are drawn before it, so the top covers
  // their rounded upper ends.
  Rod(p, At(r, 0.1, 0.76), At(r, 0.1, 0.99), qMax(3.0, r.width() * 0.04), kWood.darker(130));
  Rod(p, At(r, 0.9, 0.76), At(r, 0.9, 0.99), qMax(3.0, r.width() * 0.04), kWood.darker(130));
  Fill(p, top, Down(top, kWood.lighter(120), kWood), kOutline, 1.5);
  // All three tools are scaled from this one width, 7 percent of the height and at least 3, so
  // they keep their proportions to each other.
  const double w = qMax(3.0, r.height() * 0.07);
  Wrench(p, At(r, 0.08, 0.56), At(r, 0.5, 0.2), w);
  HammerShape(p, At(r, 0.45, 0.56), At(r, 0.75, 0.18), w * 1.1, r.height() * 0.28);
  Screwdriver(p, At(r, 0.95, 0.55), At(r, 0.78, 0.2), w * 1.4, QColor(230, 190, 40));
}

void DrawToolRack(QPainter& p, const Spot& s) {
  // A pegboard on the wall with tools hanging from its pegs.
  const QRectF& r = s.r;
  Fill(p, s.path, Down(r, QColor(200, 170, 120), QColor(170, 140, 95)), kOutline, 2);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(90, 70, 45));
  // The holes form a fixed grid 10 units apart that starts 7 in from the edge, so a larger board
  // gets more holes, not bigger ones.
  for (double y = r.top() + 7; y < r.bottom() - 3; y += 10)
    for (double x = r.left() + 7; x < r.right() - 3; x += 10) p.drawEllipse(QPointF(x, y), 1.4, 1.4);
  const double w = qMax(2.5, r.width() * 0.035);
  const QColor grips[] = {QColor(200, 50, 40), QColor(40, 110, 200)};
  // One hook for each full 28 units, but at least three, so a narrow board still shows one of each
  // tool.
  const int hooks = qMax(3, int(r.width() / 28));
  for (int i = 0; i < hooks; ++i) {
    const double x = (i + 0.5) / hooks;
    p.setPen(QPen(kOutline, 2));
    p.drawLine(At(r, x, 0.12), At(r, x, 0.2));
    switch (i % 3) {
      case 0: Wrench(p, At(r, x, 0.22), At(r, x, 0.85), w); break;
      // The handle runs upwards from 0.9 to 0.28, which puts the head at the peg. The head is 70
      // percent of the space for one hook, 19.6 where hooks are 28 apart, so it keeps clear of its
      // neighbours.
      case 1: HammerShape(p, At(r, x, 0.9), At(r, x, 0.28), w, r.width() / hooks * 0.7); break;
      // Dividing by 3 first counts the screwdrivers themselves, so the grip colours alternate from
      // one to the next: hook 2 is red, hook 5 blue.
      default: Screwdriver(p, At(r, x, 0.2), At(r, x, 0.9), w * 1.5, grips[(i / 3) % 2]); break;
    }
  }
}

void DrawSpareParts(QPainter& p, const Spot& s) {
  // Open bins on a shelf, heaped with gears, bolts and springs.
  const QRectF& r = s.r;
  const QColor bins[] = {QColor(210, 120, 40), QColor(60, 110, 180)};
  for (int row = 0; row < 2; ++row) {
    const QRectF shelf = Part(r, 0, 0.5 * row, 1, 0.5);
    // Limited by the height as well as the width, so that the gears fit in long, low shelves and
    // in narrow ones.
    const double radius = qMin(shelf.height() * 0.22, shelf.width() * 0.15);
    Gear(p, At(shelf, 0.3, 0.4), radius, QColor(170, 175, 185));
    Gear(p, At(shelf, 0.62, 0.35), radius * 0.8, QColor(200, 170, 90));
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(150, 155, 165));
    p.drawRect(QRectF(At(shelf, 0.78, 0.3), At(shelf, 0.84, 0.55)));
    p.drawRect(QRectF(At(shelf, 0.74, 0.25), At(shelf, 0.88, 0.32)));
    // The front begins at the middle of the shelf and is painted after the parts, so it hides
    // their lower ends and they seem to lie in the bin.
    const QRectF front = Part(shelf, 0.05, 0.5, 0.9, 0.42);
    Fill(p, front, Down(front, bins[row].lighter(115), bins[row].darker(115)), kOutline, 1.5);
    Fill(p, Part(front, 0.35, 0.3, 0.3, 0.35), QColor(240, 240, 235), kOutline, 1);
    p.setPen(QPen(QColor(60, 60, 66), 3));
    p.drawLine(At(shelf, 0, 0.96), At(shelf, 1, 0.96));
  }
}

void DrawHose(QPainter& p, const Spot& s) {
  // A coiled rubber hose with a brass nozzle at its free end.
  const QRectF& r = s.r;
  const double w = qMax(4.0, r.height() * 0.12);
  // The loops must not be filled, or each would cover the ones already drawn and the coil would
  // turn into a solid shape.
  p.setBrush(Qt::NoBrush);
  // Each loop is finished, dark edge first and rubber second, before the next starts 9 percent
  // further right. That makes later turns lie visibly over earlier ones.
  for (int i = 0; i < 4; ++i) {
    const QRectF loop = Part(r, 0.05 + i * 0.09, 0.08, 0.45, 0.84);
    p.setPen(QPen(QColor(10, 12, 10), w + 3));
    p.drawEllipse(loop);
    p.setPen(QPen(QColor(50, 80, 55), w));
    p.drawEllipse(loop);
    p.setPen(QPen(QColor(120, 160, 120), 1.2));
    // The highlight covers the arc from 60 to 120 degrees, the top of the loop, and lies a little
    // outside the middle of the rubber.
    p.drawArc(loop.adjusted(-w * 0.2, -w * 0.2, w * 0.2, w * 0.2), 60 * 16, 60 * 16);
  }
  QPainterPath tail(At(r, 0.72, 0.8));
  tail.cubicTo(At(r, 0.8, 0.95), At(r, 0.85, 0.5), At(r, 0.9, 0.55));
  // Flat caps keep the wider dark pass from showing as a ring around the tail's start, where it
  // leaves the coil. The nozzle drawn next covers the other end.
  p.setPen(QPen(QColor(10, 12, 10), w + 3, Qt::SolidLine, Qt::FlatCap));
  p.drawPath(tail);
  p.setPen(QPen(QColor(50, 80, 55), w, Qt::SolidLine, Qt::FlatCap));
  p.drawPath(tail);
  Rod(p, At(r, 0.9, 0.55), At(r, 0.99, 0.5), w * 0.8, QColor(210, 170, 60));
}

void DrawCanisters(QPainter& p, const Spot& s) {
  // Upright canisters with a carrying handle, a spout and a pressed cross.
  const QRectF& r = s.r;
  const int count = qMax(2, int(r.width() / 55));
  for (int i = 0; i < count; ++i) {
    // Each canister takes 84 percent of its share, with a gap of 8 percent on both sides. The top
    // 12 percent of the bounds stays free for the handle and spout.
    const QRectF can = Part(r, (i + 0.08) / count, 0.12, 0.84 / count, 0.88);
    Fill(p, can, Metal(can, QColor(190, 60, 45)), kOutline, 2);
    p.setPen(QPen(QColor(120, 35, 25), 2));
    p.drawLine(At(can, 0.2, 0.35), At(can, 0.8, 0.85));
    p.drawLine(At(can, 0.8, 0.35), At(can, 0.2, 0.85));
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(QColor(150, 45, 35));
    // Negative fractions place parts above the can. The handle rises by 0.12 of the can's height,
    // 0.12 * 0.88 = 0.106 of the spot, and so fits into the 0.12 left free there.
    p.drawRect(Part(can, 0.2, -0.12, 0.45, 0.12));
    p.setBrush(QColor(200, 180, 60));
    p.drawRect(Part(can, 0.72, -0.1, 0.18, 0.1));
    p.setBrush(QColor(40, 30, 28));
    p.drawRect(Part(can, 0.28, -0.08, 0.3, 0.05));
  }
}

void DrawOilCans(QPainter& p, const Spot& s) {
  // Small round cans with long thin spouts and a drop on the label.
  const QRectF& r = s.r;
  const int count = qMax(2, int(r.width() / 45));
  const QColor colours[] = {QColor(220, 180, 40), QColor(60, 120, 190), QColor(200, 70, 50)};
  for (int i = 0; i < count; ++i) {
    // Heights alternate between two sizes, and the top is set to one minus the height, so all cans
    // stand on the bottom edge.
    const double height = i % 2 ? 0.6 : 0.72;
    const QRectF can = Part(r, (i + 0.12) / count, 1 - height, 0.62 / count, height);
    // The spout goes down before the can, which hides its lower end. With the taller can its tip
    // is at 0.28 - 0.38 * 0.72, about 0.006, just under the top of the spot; a longer spout would
    // leave it.
    Rod(p, At(can, 0.6, 0.05), At(can, 1.5, -0.38), 2, QColor(170, 175, 185));
    Cylinder(p, can, colours[i % 3], kOutline);
    const QRectF label = Part(can, 0.15, 0.4, 0.7, 0.3);
    Fill(p, label, QColor(245, 240, 225), kOutline, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 20));
    p.drawEllipse(At(label, 0.5, 0.55), label.height() * 0.25, label.height() * 0.3);
  }
}

void DrawPipes(QPainter& p, const Spot& s) {
  // Two water pipes along the wall, with flanges, brackets and a valve wheel.
  const QRectF& r = s.r;
  for (double y : {0.3, 0.72}) {
    // Each pipe is 30 percent of the height thick. Centred at 0.3 and 0.72, they leave a gap from
    // 0.45 to 0.57.
    const double w = r.height() * 0.3;
    Rod(p, At(r, 0, y), At(r, 1, y), w, QColor(120, 150, 175));
    p.setPen(QPen(QColor(255, 255, 255, 90), 1.5));
    p.drawLine(At(r, 0, y) - QPointF(0, w * 0.25), At(r, 1, y) - QPointF(0, w * 0.25));
    // Flanges sit at fixed distances, the first 40 in and then every 90, and stand out past the
    // pipe by a fifth of its thickness on each side.
    for (double x = r.left() + 40; x < r.right() - 10; x += 90)
      Fill(p, QRectF(x, At(r, 0, y).y() - w * 0.7, 6, w * 1.4), QColor(90, 110, 130), kOutline, 1);
  }
  const QPointF valve = At(r, 0.5, 0.3);
  // The wheel's radius equals the pipe's thickness, so it shows above and below the upper pipe and
  // just touches the top of the spot.
  const double radius = r.height() * 0.3;
  p.setPen(QPen(QColor(200, 40, 40), 2.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(valve, radius, radius);
  p.drawLine(valve - QPointF(radius, 0), valve + QPointF(radius, 0));
  p.drawLine(valve - QPointF(0, radius), valve + QPointF(0, radius));
}

void DrawIrrigation(QPainter& p, const Spot& s) {
  // A low pipe across the beds with sprinklers spraying fans of drops.
  const QRectF& r = s.r;
  const double w = qMax(4.0, r.height() * 0.14);
  Rod(p, At(r, 0, 0.85), At(r, 1, 0.85), w, QColor(100, 110, 120));
  // One sprinkler for each full 60 units and at least two, each in the middle of its share.
  const int heads = qMax(2, int(r.width() / 60));
  for (int i = 0; i < heads; ++i) {
    const double x = (i + 0.5) / heads;
    // The riser starts on the axis of the main pipe in the same colour, so the two join without a
    // seam.
    Rod(p, At(r, x, 0.85), At(r, x, 0.58), w * 0.5, QColor(100, 110, 120));
    Fill(p, QRectF(At(r, x, 0.5) - QPointF(w * 0.6, 0), QSizeF(w * 1.2, r.height() * 0.1)),
         QColor(210, 170, 60), kOutline, 1);
    QPen spray(QColor(130, 200, 255, 230), 2, Qt::CustomDashLine, Qt::RoundCap);
    // Dash lengths count in pen widths: at a width of 2 the pattern is 3 on and 5 off, and the
    // round caps lengthen each dash into a drop.
    spray.setDashPattern({1.5, 2.5});
    p.setPen(spray);
    // Five rays leave the same nozzle and spread by up to 0.12 of the whole width to each side, so
    // the fans of close sprinklers cross.
    for (int ray = -2; ray <= 2; ++ray) p.drawLine(At(r, x, 0.46), At(r, x + ray * 0.06, 0.06));
  }
}

void DrawCylinders(QPainter& p, const Spot& s) {
  // Big stone-grey cylindrical blocks standing in the corner.
  const QRectF& r = s.r;
  Cylinder(p, Part(r, 0.0, 0.12, 0.5, 0.88), QColor(150, 150, 140), kOutline);
  // The lower block overlaps the taller one by 5 percent of the width and is painted second, so it
  // stands in front.
  Cylinder(p, Part(r, 0.45, 0.32, 0.55, 0.68), QColor(125, 128, 122), kOutline);
}

void DrawCubes(QPainter& p, const Spot& s) {
  // Clear cubes, each part filled with a liquid of its own colour.
  const QRectF& r = s.r;
  // Two on the floor and one on top of them.
  const QColor liquids[] = {QColor(220, 60, 200, 200), QColor(60, 220, 120, 200), QColor(250, 150, 40, 200)};
  const double depth = r.height() * 0.1;
  // Two cubes side by side, or two on top of each other, must fit together with the slanted depth
  // and a margin of 2 on each side. In a spot of 104 by 84 the depth is 8.4, the width allows
  // 45.8, the height 35.8, so the side is 35.8. The spot must be larger than the depth plus 4 both
  // ways.
  const double side = qMin((r.width() - depth - 4) / 2, (r.height() - depth - 4) / 2);
  // The third corner lies half a side to the right and one side higher, so the upper cube rests
  // across the joint of the two below.
  const QPointF corners[] = {QPointF(r.left() + 2, r.bottom() - side - 2),
                             QPointF(r.left() + 2 + side, r.bottom() - side - 2),
                             QPointF(r.left() + 2 + side / 2, r.bottom() - 2 * side - 2)};
  for (int i = 0; i < 3; ++i) {
    const QRectF front(corners[i], QSizeF(side, side));
    // The start and the height add up to 1, so the liquid reaches the bottom of each cube while
    // its level falls from one to the next: it begins at 0.35, 0.47 and 0.59.
    const QRectF liquid = Part(front, 0, 0.35 + 0.12 * i, 1, 0.65 - 0.12 * i);
    p.fillRect(liquid, liquids[i]);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
    p.drawLine(liquid.topLeft(), liquid.topRight());
    // The box is nearly transparent and goes over the liquid, which therefore shows through its
    // front like something behind glass.
    Box(p, front, depth, QColor(210, 235, 245, 70));
    p.setPen(QPen(QColor(255, 255, 255, 160), 2));
    p.drawLine(At(front, 0.15, 0.12), At(front, 0.15, 0.45));
  }
}

void DrawFlask(QPainter& p, const Spot& s) {
  // A glass flask, half full of a red liquid with a bubble rising in it.
  const QRectF& r = s.r;
  QPainterPath flask;
  // The outline is built before anything is painted because it serves twice: as the clip that
  // shapes the liquid and as the glass itself.
  flask.moveTo(At(r, 0.38, 0.05));
  flask.lineTo(At(r, 0.38, 0.35));
  flask.lineTo(At(r, 0.05, 0.92));
  flask.quadTo(At(r, 0.03, 1.0), At(r, 0.15, 1.0));
  flask.lineTo(At(r, 0.85, 1.0));
  flask.quadTo(At(r, 0.97, 1.0), At(r, 0.95, 0.92));
  flask.lineTo(At(r, 0.62, 0.35));
  flask.lineTo(At(r, 0.62, 0.05));
  flask.closeSubpath();
  p.save();
  p.setClipPath(flask);
  // A plain rectangle from 0.55 down; the clip gives it the flask's slanted sides. The colours are
  // spread over the full height, so the liquid shows the darker part of the range.
  p.fillRect(Part(r, 0, 0.55, 1, 0.45), Down(r, QColor(240, 40, 50), QColor(150, 10, 20)));
  p.restore();
  // The clip is lifted first, since it would cut off the outer half of the glass outline.
  Fill(p, flask, QColor(220, 240, 250, 60), QColor(235, 245, 255), 2);
  p.setPen(QPen(QColor(255, 200, 200), 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(At(r, 0.45, 0.75), 3, 3);
  p.drawEllipse(At(r, 0.55, 0.65), 2, 2);
  Fill(p, Part(r, 0.34, 0.0, 0.32, 0.06), QColor(235, 245, 255), kOutline, 1);
}

void DrawLabware(QPainter& p, const Spot& s) {
  // A bench of laboratory glass: jars with lids, beakers and a rack of tubes.
  const QRectF& r = s.r;
  const QRectF bench = Part(r, 0, 0.82, 1, 0.1);
  Fill(p, bench, QColor(200, 205, 210), kOutline, 1.5);
  Rod(p, At(r, 0.05, 0.92), At(r, 0.05, 1), 4, QColor(120, 125, 135));
  Rod(p, At(r, 0.95, 0.92), At(r, 0.95, 1), 4, QColor(120, 125, 135));
  const QColor contents[] = {QColor(90, 200, 230), QColor(240, 200, 60), QColor(170, 90, 220), QColor(110, 220, 120)};
  // At least three places, so that a jar, a beaker and a rack of tubes each appear once.
  const int places = qMax(3, int(r.width() / 60));
  for (int i = 0; i < places; ++i) {
    // The slots end at 0.82, where the bench begins, so a vessel that reaches the bottom of its
    // slot stands on it.
    const QRectF slot = Part(r, double(i) / places, 0.1, 1.0 / places, 0.72);
    // Four liquids against three kinds of vessel: the jars at places 0, 3 and 6 get colours 0, 3
    // and 2, so the same kind does not repeat its colour at once.
    const QColor content = contents[i % 4];
    if (i % 3 == 2) {  // a rack of test tubes
      Fill(p, Part(slot, 0.1, 0.55, 0.8, 0.12), QColor(150, 110, 70), kOutline, 1);
      for (double x : {0.22, 0.42, 0.62, 0.82}) {
        // The tubes are painted after the rack's bar and stand in front of it, each half full.
        const QRectF tube = Part(slot, x - 0.07, 0.3, 0.12, 0.7);
        p.fillRect(Part(tube, 0, 0.5, 1, 0.5), content);
        p.setPen(QPen(QColor(235, 245, 255), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(tube, tube.width() / 2, tube.width() / 2);
      }
      continue;
    }
    const bool jar = i % 3 == 0;
    // Both shapes end at the bottom of the slot; the beaker is lower because it starts at 0.45
    // instead of 0.2, and it gets no lid.
    const QRectF glass = jar ? Part(slot, 0.15, 0.2, 0.7, 0.8) : Part(slot, 0.2, 0.45, 0.6, 0.55);
    // The liquid is set in a little from the glass and painted first, so the tinted glass and its
    // outline lie over it.
    p.fillRect(Part(glass, 0.04, 0.4, 0.92, 0.58), content);
    Fill(p, glass, QColor(220, 240, 250, 70), QColor(235, 245, 255), 1.8);
    if (jar) Fill(p, Part(slot, 0.1, 0.12, 0.8, 0.09), QColor(70, 75, 85), kOutline, 1);
  }
}

void DrawLockers(QPainter& p, const Spot& s) {
  // Tall metal locker doors with vents and a padlock each.
  const QRectF& r = s.r;
  // One door for each full 70 units, at least one; the doors then stretch to fill the width, so
  // 150 gives two of 75.
  const int doors = qMax(1, int(r.width() / 70));
  for (int i = 0; i < doors; ++i) {
    const QRectF door = Part(r, double(i) / doors, 0, 1.0 / doors, 1);
    Fill(p, door, Metal(door, QColor(110, 135, 150)), kOutline, 2);
    p.setPen(QPen(QColor(50, 60, 70), 2));
    // Four slits, at 0.08, 0.13, 0.18 and 0.23 of the door's height.
    for (double y = 0.08; y < 0.24; y += 0.05) p.drawLine(At(door, 0.25, y), At(door, 0.75, y));
    const QRectF lock = Part(door, 0.72, 0.48, 0.16, 0.1);
    p.setPen(QPen(QColor(60, 60, 65), 2));
    p.setBrush(Qt::NoBrush);
    // The arc's box is centred on the top edge of the lock, so its upper half is a shackle that
    // ends exactly where the lock's body begins.
    p.drawArc(QRectF(lock.left() + lock.width() * 0.15, lock.top() - lock.height() * 0.6, lock.width() * 0.7,
                     lock.height() * 1.2), 0, 180 * 16);
    Fill(p, lock, QColor(210, 170, 60), kOutline, 1);
  }
}

void DrawTable(QPainter& p, const Spot& s) {
  // A long dark table seen from its end, on two heavy feet.
  const QRectF& r = s.r;
  // The feet start at 0.5, above the lower edge of the front board at 0.52, and the board painted
  // later hides that overlap.
  Fill(p, Part(r, 0.18, 0.5, 0.1, 0.5), QColor(60, 40, 30), kOutline, 1.5);
  Fill(p, Part(r, 0.72, 0.5, 0.1, 0.5), QColor(60, 40, 30), kOutline, 1.5);
  QPainterPath top;
  // The far edge is shorter than the near one, 0.12 to 0.88 against the full width, which makes
  // the top recede. The two grain lines lean outwards in the same way.
  top.addPolygon(QPolygonF({At(r, 0.12, 0.05), At(r, 0.88, 0.05), At(r, 1, 0.4), At(r, 0, 0.4)}));
  top.closeSubpath();
  Fill(p, top, Down(r, QColor(130, 85, 55), QColor(95, 60, 40)), QColor(220, 200, 170), 2);
  Fill(p, Part(r, 0, 0.4, 1, 0.12), QColor(70, 45, 30), QColor(220, 200, 170), 2);
  p.setPen(QPen(QColor(160, 115, 80), 1));
  p.drawLine(At(r, 0.3, 0.12), At(r, 0.25, 0.35));
  p.drawLine(At(r, 0.7, 0.12), At(r, 0.75, 0.35));
}

void DrawModelShip(QPainter& p, const Spot& s) {
  // A small model spaceship held up on a stand.
  const QRectF& r = s.r;
  Fill(p, Part(r, 0.3, 0.86, 0.4, 0.12), QColor(60, 50, 45), kOutline, 1.5);
  // The rod ends inside the hull, at 0.5, and is drawn before it, so the ship seems to rest on the
  // stand.
  Rod(p, At(r, 0.5, 0.88), At(r, 0.5, 0.5), 3, QColor(150, 150, 155));
  QPainterPath hull;
  hull.moveTo(At(r, 0.98, 0.38));
  hull.cubicTo(At(r, 0.75, 0.14), At(r, 0.3, 0.2), At(r, 0.08, 0.3));
  hull.lineTo(At(r, 0.08, 0.52));
  hull.cubicTo(At(r, 0.3, 0.6), At(r, 0.75, 0.6), At(r, 0.98, 0.38));
  QPainterPath fins;
  fins.addPolygon(QPolygonF({At(r, 0.1, 0.3), At(r, 0.0, 0.05), At(r, 0.28, 0.26)}));
  fins.addPolygon(QPolygonF({At(r, 0.1, 0.5), At(r, 0.0, 0.72), At(r, 0.28, 0.56)}));
  // The fins reach into the hull's area and are painted first, so the hull covers their roots.
  Fill(p, fins, QColor(190, 60, 50), kOutline, 1.5);
  Fill(p, hull, Down(r, QColor(230, 232, 240), QColor(150, 155, 170)), kOutline, 1.5);
  p.setPen(QPen(kOutline, 1));
  p.setBrush(QColor(90, 180, 230));
  for (double x : {0.45, 0.6, 0.75}) p.drawEllipse(At(r, x, 0.38), 3, 3);
  // The lamp sits just behind the blunt end of the hull at 0.08 and reads as the glow of an
  // engine.
  Lamp(p, At(r, 0.05, 0.41), 5, QColor(255, 170, 60));
}

void DrawClip(QPainter& p, const Spot& s) {
  // A heavy metal clip clamped over the edge of a door, bolted fast.
  const QRectF& r = s.r;
  Fill(p, r, Metal(r, QColor(165, 170, 180)), QColor(30, 32, 38), 2);
  Fill(p, Part(r, 0, 0.3, 1, 0.4), Metal(r, QColor(120, 125, 135)), QColor(30, 32, 38), 1.5);
  p.setPen(QPen(QColor(30, 32, 38), 1));
  p.setBrush(QColor(70, 72, 80));
  // Both radii come from the width, which keeps the bolts round however tall the clip is. They lie
  // above and below the band that crosses from 0.3 to 0.7.
  for (double y : {0.15, 0.85}) p.drawEllipse(At(r, 0.5, y), r.width() * 0.16, r.width() * 0.16);
}

void DrawClipDissolved(QPainter& p, const Spot& s) {
  // What the acid left of the clip: a pitted stump and green stains running down.
  const QRectF& r = s.r;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(110, 190, 60, 170));
  // The stain is painted before the stump and begins at 0.2, so the stump, which reaches to 0.22,
  // covers its upper edge.
  p.drawRoundedRect(Part(r, 0.1, 0.2, 0.8, 0.8), 4, 4);
  Fill(p, Part(r, 0, 0, 1, 0.22), Metal(r, QColor(110, 100, 85)), QColor(30, 32, 38), 1.5);
  p.setBrush(QColor(60, 120, 30));
  for (double x : {0.25, 0.6}) p.drawRect(Part(r, x, 0.22, 0.14, 0.7));
}

void DrawSculpture(QPainter& p, const Spot& s) {
  // Carved stone with faceted sides and a pale top: perhaps a mountain.
  const QRectF& r = s.r;
  // The gradient runs from corner to corner, which lights the stone from the upper left.
  QLinearGradient stone(r.topLeft(), r.bottomRight());
  stone.setColorAt(0, QColor(190, 180, 165));
  stone.setColorAt(1, QColor(110, 100, 90));
  Fill(p, s.path, stone, QColor(240, 230, 210), 2);
  p.save();
  p.setClipPath(s.path);
  p.setPen(QPen(QColor(80, 72, 65), 1.5));
  p.drawLine(At(r, 0.5, 0), At(r, 0.35, 1));
  p.drawLine(At(r, 0.5, 0), At(r, 0.7, 1));
  p.drawLine(At(r, 0.2, 0.75), At(r, 0.45, 0.55));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(245, 245, 250));
  // The cap's lower edge goes up and down between 0.3 and 0.38 like a snow line. The clip trims it
  // where the stone is narrower than the cap.
  p.drawPolygon(QPolygonF({At(r, 0.5, 0), At(r, 0.7, 0.35), At(r, 0.58, 0.3), At(r, 0.5, 0.38), At(r, 0.4, 0.3),
                           At(r, 0.3, 0.35)}));
  p.restore();
}

void DrawSphere(QPainter& p, const Spot& s) {
  // A banded globe with a red spot, like a gas giant.
  const QRectF& r = s.r;
  // The light centre lies up and to the left, so the globe is shaded towards the lower right.
  QRadialGradient g(At(r, 0.35, 0.3), r.width() * 0.7);
  g.setColorAt(0, QColor(245, 220, 180));
  g.setColorAt(1, QColor(170, 110, 70));
  Fill(p, s.path, g, QColor(250, 240, 220), 2);
  p.save();
  p.setClipPath(s.path);
  p.setPen(Qt::NoPen);
  const QColor bands[] = {QColor(180, 120, 80, 170), QColor(215, 170, 120, 170), QColor(160, 100, 70, 170)};
  for (int i = 0; i < 5; ++i) {
    p.setBrush(bands[i % 3]);
    // The bands are wider than the globe, from -0.2 to 1.2 of the width, so the clip ends them on
    // its edge and their own rounded tips stay out of sight.
    p.drawEllipse(Part(r, -0.2, 0.12 + 0.17 * i, 1.4, 0.09));
  }
  p.setBrush(QColor(200, 70, 50));
  // The spot comes after the bands, since it overlaps the one at 0.63.
  p.drawEllipse(Part(r, 0.55, 0.58, 0.18, 0.1));
  p.restore();
}

void DrawHammer(QPainter& p, const Spot& s) {
  const QRectF& r = s.r;
  // Handle and head are both scaled from the height, so a longer spot gets a longer handle and not
  // a thicker one. At 100 by 40 the handle is 9.6 thick and the head 38 long.
  HammerShape(p, At(r, 0.04, 0.55), At(r, 0.82, 0.5), r.height() * 0.24, r.height() * 0.95);
}

void DrawMug(QPainter& p, const Spot& s) {
  // A plain mug with a handle, standing upright.
  const QRectF& r = s.r;
  // The handle is a full ring in two passes, dark and then light, like Rod. The cup, painted
  // afterwards, covers its left part and leaves the loop on the right.
  p.setPen(QPen(kOutline, r.width() * 0.12 + 2.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(Part(r, 0.55, 0.25, 0.4, 0.45));
  p.setPen(QPen(QColor(230, 235, 240), r.width() * 0.12));
  p.drawEllipse(Part(r, 0.55, 0.25, 0.4, 0.45));
  const QRectF cup = Part(r, 0.05, 0.05, 0.68, 0.93);
  Fill(p, cup, Metal(cup, QColor(230, 235, 240)), kOutline, 2);
  Fill(p, Part(cup, 0, 0, 1, 0.14), QColor(90, 95, 105), kOutline, 1.5);
  p.fillRect(Part(cup, 0.1, 0.45, 0.8, 0.15), QColor(60, 120, 200));
}

void DrawGun(QPainter& p, const Spot& s) {
  // A pistol lying on its side, its barrel to the left.
  const QRectF& r = s.r;
  QPainterPath gun;
  // The outline runs from the muzzle at the upper left along the top, down the back of the slanted
  // grip and back along the underside of the barrel.
  gun.moveTo(At(r, 0.02, 0.1));
  gun.lineTo(At(r, 0.85, 0.1));
  gun.lineTo(At(r, 0.88, 0.55));
  gun.lineTo(At(r, 0.98, 0.95));
  gun.lineTo(At(r, 0.72, 0.98));
  gun.lineTo(At(r, 0.64, 0.6));
  gun.lineTo(At(r, 0.02, 0.6));
  gun.closeSubpath();
  Fill(p, gun, Down(r, QColor(110, 115, 125), QColor(45, 48, 55)), QColor(220, 220, 225), 1.5);
  p.setPen(QPen(QColor(200, 205, 215), 1.5));
  p.setBrush(Qt::NoBrush);
  // Starting at 180 degrees and turning by 180 gives the lower half of the ellipse. Its middle is
  // at 0.65, so the guard hangs just below the barrel, which ends at 0.6.
  p.drawArc(Part(r, 0.5, 0.4, 0.16, 0.5), 180 * 16, 180 * 16);
  p.drawLine(At(r, 0.05, 0.3), At(r, 0.6, 0.3));
}

void DrawBullets(QPainter& p, const Spot& s) {
  // Five cartridges standing side by side: brass cases, copper tips.
  const QRectF& r = s.r;
  for (int i = 0; i < 5; ++i) {
    // A step of 0.2 with a width of 0.16 leaves even gaps and ends the fifth cartridge at 0.98,
    // inside the spot.
    const QRectF bullet = Part(r, 0.02 + 0.2 * i, 0.02, 0.16, 0.96);
    QPainterPath tip;
    tip.moveTo(At(bullet, 0, 0.45));
    // Two mirrored curves meet at the middle of the top, and both end at 0.45, exactly where the
    // case begins.
    tip.cubicTo(At(bullet, 0, 0.1), At(bullet, 0.3, 0), At(bullet, 0.5, 0));
    tip.cubicTo(At(bullet, 0.7, 0), At(bullet, 1, 0.1), At(bullet, 1, 0.45));
    tip.closeSubpath();
    Fill(p, tip, QColor(200, 110, 60), kOutline, 1);
    Fill(p, Part(bullet, 0, 0.45, 1, 0.55), Metal(bullet, QColor(220, 180, 70)), kOutline, 1);
  }
}

void DrawKeyCard(QPainter& p, const Spot& s) {
  // A plastic card with a chip and a stripe.
  const QRectF& r = s.r;
  QPainterPath card;
  // Set in by 1 so that the outline, 1.5 wide, stays within the item's bounds.
  card.addRoundedRect(r.adjusted(1, 1, -1, -1), 4, 4);
  Fill(p, card, Across(r, QColor(235, 240, 250), QColor(150, 190, 230)), kOutline, 1.5);
  // The stripe is a plain rectangle over the full width, placed away from the rounded corners so
  // that it needs no clip.
  p.fillRect(Part(r, 0, 0.62, 1, 0.16), QColor(40, 40, 50));
  Fill(p, Part(r, 0.12, 0.18, 0.22, 0.3), QColor(220, 180, 70), kOutline, 1);
}

}  // namespace ScenePainter::Looks
