// Looks of places and ways: doors and openings, paths and signs, walls, views
// out of the scene, water, beams of light, and the vehicles that carry the hero.

#include "HotspotLooks.h"

#include <QRadialGradient>

#include <cmath>

namespace ScenePainter::Looks {

namespace {

// Lists the outdoor styles by name, so a style not listed, "fortressin" or "item" for instance,
// counts as indoors. The seven names match the rows marked outdoor in ScenePainter's palette
// table; a new outdoor style has to be added in both places.
bool Indoor(const QString& style) {
  return style != "beach" && style != "sea" && style != "shield" && style != "cliff" &&
         style != "desert" && style != "city" && style != "fortress";
}

// An arrow pointing right, centred in `r`.
QPolygonF ArrowRight(const QRectF& r) {
  // The shaft takes the middle 40 percent of the height and ends at 0.6 of the width, where the
  // head opens to the full height and runs to its tip at the right edge.
  return QPolygonF({At(r, 0, 0.3), At(r, 0.6, 0.3), At(r, 0.6, 0), At(r, 1, 0.5), At(r, 0.6, 1),
                    At(r, 0.6, 0.7), At(r, 0, 0.7)});
}

}  // namespace

void DrawDoor(QPainter& p, const Spot& s) {
  const QRectF& r = s.r;
  // Grey-blue for doors inside, brown for doors in the open; the panels' line colour is derived
  // from the same base, so both follow the style.
  const QColor base = Indoor(s.style) ? QColor(95, 110, 135) : QColor(120, 85, 55);
  Fill(p, s.path, Across(r, base.lighter(120), base.darker(130)), QColor(230, 230, 210), 2.5);
  p.save();
  // The panels and the handle are placed by the bounding box, so the clip keeps them inside a door
  // whose outline is not a plain rectangle.
  p.setClipPath(s.path);
  p.setPen(QPen(base.darker(160), 1.5));
  p.setBrush(Qt::NoBrush);
  // The upper panel spans 0.1 to 0.45 of the height and the lower one 0.5 to 0.92. On a door 200
  // high that is 20 to 90 and 100 to 184, leaving a rail of 10 between them.
  p.drawRect(r.adjusted(r.width() * 0.15, r.height() * 0.1, -r.width() * 0.15, -r.height() * 0.55));
  p.drawRect(r.adjusted(r.width() * 0.15, r.height() * 0.5, -r.width() * 0.15, -r.height() * 0.08));
  p.setBrush(QColor(230, 200, 90));
  p.drawEllipse(QPointF(r.right() - r.width() * 0.18, r.center().y() + 6), 4, 4);
  p.restore();
}

void DrawCave(QPainter& p, const Spot& s) {
  // A dark mouth in the rock, framed by boulders.
  const QRectF& r = s.r;
  // The gradient is centred below the middle and stays almost black out to 0.7 of its radius,
  // which is 0.42 of the width, so the mouth reads as deep and its rim as lit rock.
  QRadialGradient dark(At(r, 0.5, 0.65), r.width() * 0.6);
  dark.setColorAt(0, QColor(5, 4, 3));
  dark.setColorAt(0.7, QColor(30, 25, 20));
  dark.setColorAt(1, QColor(70, 60, 50));
  Fill(p, s.path, dark, QColor(60, 55, 45), 3);
  p.setPen(QPen(QColor(55, 50, 40), 1.5));
  p.setBrush(QColor(125, 120, 105));
  // Each row is left, top and width as fractions of the bounds; the height is worked out in the
  // loop.
  const double stones[][3] = {{0.02, 0.55, 0.2}, {0.1, 0.22, 0.22}, {0.35, 0.02, 0.18}, {0.62, 0.04, 0.2},
                              {0.8, 0.25, 0.2}, {0.86, 0.58, 0.17}, {0.0, 0.85, 0.24}, {0.8, 0.85, 0.22}};
  // The factor width / height turns a fraction of the width into one of the height, so boulders
  // keep a 4 to 3 shape in any spot. In a spot 200 by 100, a stone of 0.2 is 40 wide, and 0.2 * 2
  // * 0.75 = 0.3 of the height makes it 30 high. The bounds must have a height above zero.
  for (const auto& stone : stones)
    p.drawEllipse(Part(r, stone[0], stone[1], stone[2], stone[2] * r.width() / r.height() * 0.75));
}

void DrawPath(QPainter& p, const Spot& s) {
  const QRectF& r = s.r;
  Fill(p, s.path, QColor(255, 255, 255, 45), QColor(255, 255, 255, 200), 2);
  p.save();
  p.setClipPath(s.path);
  p.setPen(QPen(QColor(255, 255, 120, 220), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const double cx = r.center().x();
  // Half the width of a chevron, capped at 36, so from a spot width of 120 upwards the marks stop
  // growing.
  const double w = qMin(r.width() * 0.3, 36.0);
  // Chevrons climb from the near end in steps of 30 and point up, into the scene. A spot 100 high
  // gets two, at 18 and 48 above its bottom; one of 42 or less gets none and shows just the pale
  // shape.
  for (double y = r.bottom() - 18; y > r.top() + 24; y -= 30)
    p.drawPolyline(QPolygonF({QPointF(cx - w, y), QPointF(cx, y - w * 0.7), QPointF(cx + w, y)}));
  p.restore();
}

void DrawSignpost(QPainter& p, const Spot& s) {
  // A board on two short posts with an arrow and a line of alien script.
  const QRectF& r = s.r;
  p.setPen(QPen(QColor(40, 40, 45), 1.5));
  p.setBrush(QColor(120, 125, 135));
  p.drawRect(Part(r, 0.15, 0.7, 0.04, 0.3));
  p.drawRect(Part(r, 0.81, 0.7, 0.04, 0.3));
  // The board reaches down to 0.75 while the posts begin at 0.7, so painting it after them hides
  // their upper ends.
  const QRectF board = Part(r, 0.05, 0.15, 0.9, 0.6);
  Fill(p, board, Down(board, QColor(230, 225, 200), QColor(190, 185, 160)), QColor(40, 40, 45), 2);
  p.setPen(QPen(QColor(30, 30, 35), 1));
  p.setBrush(QColor(40, 120, 60));
  p.drawPolygon(ArrowRight(Part(board, 0.62, 0.2, 0.32, 0.6)));
  p.setPen(QPen(QColor(60, 40, 90), 2));
  // The script stops at 0.55 of the board because the arrow begins at 0.62. The slant of each
  // stroke comes from its own x, so it varies without random numbers: x of 30, 44 and 58 give
  // remainders 0, 4 and 3.
  for (double x = board.left() + 10; x < board.left() + board.width() * 0.55; x += 14)
    p.drawLine(QPointF(x, board.center().y() + 3), QPointF(x + 7, board.center().y() - 3 + int(x) % 5));
}

void DrawWall(QPainter& p, const Spot& s) {
  const QRectF& r = s.r;
  Fill(p, s.path, QColor(150, 150, 150), QColor(70, 70, 70), 2);
  p.save();
  // The courses are ruled across the whole bounding box and the last one may run below it, so the
  // clip is what gives the brickwork the shape of the wall.
  p.setClipPath(s.path);
  p.setPen(QPen(QColor(100, 100, 100), 1.5));
  int row = 0;
  // Bricks are 40 by 20, and the odd rows start half a brick further right, which makes the joints
  // alternate.
  for (double y = r.top(); y < r.bottom(); y += 20, ++row) {
    p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    for (double x = r.left() + (row % 2) * 20; x < r.right(); x += 40) p.drawLine(QPointF(x, y), QPointF(x, y + 20));
  }
  p.restore();
}

// DrawSky and DrawHaze also call this as their last step to put the same frame over their own
// picture. It changes the pen and brush without restoring them.
void DrawView(QPainter& p, const Spot& s) {
  // A part of the backdrop worth a look: only framed, so the place shows through.
  p.setBrush(QColor(255, 255, 255, 30));
  p.setPen(QPen(QColor(255, 255, 255, 210), 2, Qt::DashLine));
  p.drawPath(s.path);
}

void DrawSky(QPainter& p, const Spot& s) {
  // Heavy clouds over the style's own sky: the player calls it an omen.
  const QRectF& r = s.r;
  p.fillRect(r, Down(r, QColor(28, 22, 40, 250), QColor(70, 45, 60, 215)));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(95, 80, 105, 150));
  // Clouds start a fifth of the width apart but are wider than that, so neighbours overlap and
  // look denser there: at a width of 350 they start every 70 and are 100 wide. The remainder i % 3
  // staggers them over three heights.
  for (int i = 0; i < 5; ++i)
    p.drawEllipse(QRectF(r.left() + i * r.width() / 5 - 10, r.top() + r.height() * (0.25 + 0.12 * (i % 3)),
                         r.width() / 3.5, r.height() * 0.3));
  DrawView(p, s);
}

void DrawHaze(QPainter& p, const Spot& s) {
  // Air shimmering over hot sand: pale bands and wavering lines.
  const QRectF& r = s.r;
  p.fillRect(r, Down(r, QColor(255, 230, 180, 40), QColor(255, 210, 150, 120)));
  p.save();
  p.setClipPath(s.path);
  p.setBrush(Qt::NoBrush);
  for (int line = 0; line < 5; ++line) {
    const double y0 = r.top() + r.height() * (0.15 + 0.17 * line);
    QPainterPath wave(QPointF(r.left(), y0));
    // Each line swings 3 units up and down with a wavelength of about 69 units (11 times two pi).
    // The shift of 1.7 per line keeps the waves from running in step.
    for (double x = r.left(); x <= r.right(); x += 4)
      wave.lineTo(x, y0 + 3 * std::sin((x - r.left()) / 11.0 + line * 1.7));
    // Opacity rises from 90 to 190 from the top line to the bottom one, so the shimmer is
    // strongest near the ground.
    p.setPen(QPen(QColor(255, 245, 220, 90 + line * 25), 1.6));
    p.drawPath(wave);
  }
  p.restore();
  DrawView(p, s);
}

void DrawWindow(QPainter& p, const Spot& s) {
  // A framed pane with the far room behind it: its back wall, floor and a lamp.
  const QRectF& r = s.r;
  Fill(p, r, QColor(70, 72, 80), QColor(25, 25, 30), 2);
  // The frame is 8 units thick whatever the size, so the bounds must be more than 16 in both
  // directions for a pane to remain.
  const QRectF glass = r.adjusted(8, 8, -8, -8);
  p.fillRect(glass, Down(glass, QColor(150, 175, 200), QColor(90, 100, 120)));
  const QRectF far = Part(glass, 0.3, 0.2, 0.4, 0.45);
  QPainterPath floor;
  floor.addPolygon(QPolygonF({far.bottomLeft(), far.bottomRight(), glass.bottomRight(), glass.bottomLeft()}));
  p.fillPath(floor, QColor(80, 85, 100));
  p.fillRect(far, QColor(175, 170, 150));
  p.setPen(QPen(QColor(60, 65, 80), 1));
  // The four lines join each corner of the pane to the same corner of the far wall, which gives
  // the room its depth. The first entry spells out std::pair because the bare braces after it
  // cannot give the list a type.
  for (const auto& [a, b] : {std::pair{glass.topLeft(), far.topLeft()}, {glass.topRight(), far.topRight()},
                             {glass.bottomLeft(), far.bottomLeft()}, {glass.bottomRight(), far.bottomRight()}})
    p.drawLine(a, b);
  Lamp(p, At(far, 0.5, 0.25), 4, QColor(255, 240, 180));
  // The bar and the glints come after the room, since they belong to the glass in front of it.
  p.setPen(QPen(QColor(70, 72, 80), 4));
  p.drawLine(At(glass, 0.5, 0), At(glass, 0.5, 1));
  p.setPen(QPen(QColor(255, 255, 255, 110), 3));
  p.drawLine(At(glass, 0.08, 0.45), At(glass, 0.3, 0.08));
  p.drawLine(At(glass, 0.6, 0.9), At(glass, 0.9, 0.4));
}

void DrawEarth(QPainter& p, const Spot& s) {
  const QRectF& r = s.r;
  // The centre of the gradient is moved up and left by 15 percent, so the globe looks lit from
  // that side.
  QRadialGradient g(r.center() - QPointF(r.width() * 0.15, r.height() * 0.15), r.width() * 0.6);
  g.setColorAt(0, QColor(120, 190, 255));
  g.setColorAt(1, QColor(20, 60, 150));
  Fill(p, s.path, g, QColor(220, 240, 255), 2);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(70, 160, 80));
  // The two land masses are not clipped, so their boxes must stay well inside the disc; the
  // farthest corner, at 0.75 and 0.75, is about 0.35 of the size from the centre.
  p.drawEllipse(Part(r, 0.25, 0.3, 0.3, 0.25));
  p.drawEllipse(Part(r, 0.55, 0.55, 0.2, 0.2));
}

void DrawWater(QPainter& p, const Spot& s) {
  const QRectF& r = s.r;
  Fill(p, s.path, Down(r, QColor(50, 130, 210, 220), QColor(20, 70, 150, 220)), QColor(200, 235, 255), 2);
  p.save();
  p.setClipPath(s.path);
  p.setPen(QPen(QColor(255, 255, 255, 170), 1.5));
  // The row's own y shifts its ripples sideways so that they do not stand in columns: with the top
  // at 0, rows at 8, 20, 32 and 44 start at 8, 0, 12 and 4. Arc angles are in sixteenths of a
  // degree, so 180 * 16 is an upper half.
  for (double y = r.top() + 8; y < r.bottom(); y += 12)
    for (double x = r.left() + (int(y) % 20); x < r.right(); x += 40) p.drawArc(QRectF(x, y, 22, 7), 0, 180 * 16);
  p.restore();
}

void DrawTank(QPainter& p, const Spot& s) {
  // A big round tank seen from above its rim: a metal wall, water inside.
  const QRectF& r = s.r;
  Fill(p, s.path, Metal(r, QColor(150, 155, 165)), QColor(40, 42, 50), 2.5);
  // The water ends at 0.72 of the height, which leaves a deep strip of wall below it; the seams at
  // 0.86 to 0.96 make that strip read as the tank's front.
  const QRectF inner = r.adjusted(r.width() * 0.08, r.height() * 0.1, -r.width() * 0.08, -r.height() * 0.28);
  QPainterPath water;
  water.addEllipse(inner);
  Fill(p, water, Down(inner, QColor(60, 140, 215), QColor(25, 80, 160)), QColor(60, 62, 70), 2);
  p.setPen(QPen(QColor(255, 255, 255, 150), 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawArc(Part(inner, 0.2, 0.3, 0.3, 0.15), 0, 180 * 16);
  p.drawArc(Part(inner, 0.5, 0.55, 0.3, 0.15), 0, 180 * 16);
  p.setPen(QPen(QColor(70, 72, 80), 1.5));
  for (double f : {0.25, 0.5, 0.75}) p.drawLine(At(r, f, 0.86), At(r, f, 0.96));
}

void DrawTankPoisoned(QPainter& p, const Spot& s) {
  // The same tank with the Melchite in it: the water gone a sickly green.
  const QRectF& r = s.r;
  Fill(p, s.path, Metal(r, QColor(150, 155, 165)), QColor(40, 42, 50), 2.5);
  // The wall, this rim and the seams use the same numbers as DrawTank. Change them together, or
  // the tank would seem to change shape along with its water.
  const QRectF inner = r.adjusted(r.width() * 0.08, r.height() * 0.1, -r.width() * 0.08, -r.height() * 0.28);
  QPainterPath water;
  water.addEllipse(inner);
  Fill(p, water, Down(inner, QColor(120, 200, 60), QColor(50, 110, 30)), QColor(60, 62, 70), 2);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 255, 120, 170));
  for (const QPointF& c : {At(inner, 0.3, 0.4), At(inner, 0.62, 0.62), At(inner, 0.72, 0.35)}) p.drawEllipse(c, 4, 3);
  p.setPen(QPen(QColor(70, 72, 80), 1.5));
  for (double f : {0.25, 0.5, 0.75}) p.drawLine(At(r, f, 0.86), At(r, f, 0.96));
}

void DrawMountain(QPainter& p, const Spot& s) {
  // A rocky peak rising from the island, a small sphere on its summit.
  const QRectF& r = s.r;
  const QPointF summit = At(r, 0.5, 0.14);
  QPainterPath peak;
  peak.moveTo(r.bottomLeft());
  peak.lineTo(At(r, 0.3, 0.5));
  peak.lineTo(At(r, 0.4, 0.3));
  peak.lineTo(summit);
  peak.lineTo(At(r, 0.62, 0.34));
  peak.lineTo(At(r, 0.78, 0.55));
  peak.lineTo(r.bottomRight());
  peak.closeSubpath();
  Fill(p, peak, Down(r, QColor(120, 125, 110), QColor(80, 100, 70)), QColor(60, 62, 55), 1.5);
  p.setPen(QPen(QColor(70, 72, 62), 1.2));
  p.drawLine(summit, At(r, 0.44, 1));
  p.drawLine(At(r, 0.62, 0.34), At(r, 0.66, 1));
  // The sphere keeps a radius of at least 4 on small peaks. Its centre lies 0.6 of the radius
  // above the summit, so the lower part overlaps the rock and it sits on the peak instead of
  // hovering.
  const double radius = qMax(4.0, r.height() * 0.1);
  QRadialGradient g(summit - QPointF(radius * 0.3, radius * 0.3), radius);
  g.setColorAt(0, QColor(245, 245, 255));
  g.setColorAt(1, QColor(120, 125, 140));
  p.setPen(QPen(QColor(40, 42, 50), 1));
  p.setBrush(g);
  p.drawEllipse(summit - QPointF(0, radius * 0.6), radius, radius);
}

void DrawBeam(QPainter& p, const Spot& s) {
  const QRectF& r = s.r;
  // The radius follows the longer side, so a beam fades along its length and stays bright across.
  // In one 400 by 40, the long sides are just 20 / 200 = 0.1 of the way out from white.
  QRadialGradient g(r.center(), qMax(r.width(), r.height()) / 2);
  g.setColorAt(0, QColor(255, 255, 255, 240));
  g.setColorAt(0.5, QColor(120, 200, 255, 180));
  g.setColorAt(1, QColor(80, 120, 255, 90));
  Fill(p, s.path, g, QColor(180, 230, 255), 2);
}

void DrawShield(QPainter& p, const Spot& s) {
  // Clear glass: the place shows through, with a bright edge and a glint.
  const QRectF& r = s.r;
  Fill(p, s.path, QColor(190, 240, 255, 90), QColor(220, 250, 255, 230), 2.5);
  p.setPen(QPen(QColor(255, 255, 255, 140), 3));
  p.drawLine(At(r, 0.15, 0.35), At(r, 0.45, 0.1));
  p.drawLine(At(r, 0.2, 0.5), At(r, 0.55, 0.2));
}

void DrawPad(QPainter& p, const Spot& s) {
  // A flat disc that glows from within, ringed by light.
  const QRectF& r = s.r;
  QRadialGradient g(r.center(), r.width() / 2);
  g.setColorAt(0, QColor(200, 255, 255));
  g.setColorAt(1, QColor(40, 120, 200));
  Fill(p, s.path, g, QColor(230, 255, 255), 2.5);
  p.setPen(QPen(QColor(255, 255, 255, 160), 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(Part(r, 0.2, 0.2, 0.6, 0.6));
}

void DrawSign(QPainter& p, const Spot& s) {
  const QRectF& r = s.r;
  Fill(p, s.path, QColor(205, 190, 150), QColor(90, 70, 40), 3);
  p.setPen(QPen(QColor(60, 40, 90), 2));
  // Rows and strokes keep a margin, so a rectangular sign needs no clip: the last stroke starts
  // more than 14 before the right edge and is 8 long. The remainder by 7 lets stroke ends vary
  // from 4 above to 2 below the row.
  for (double y = r.top() + 14; y < r.bottom() - 8; y += 14)
    for (double x = r.left() + 10; x < r.right() - 14; x += 18)
      p.drawLine(QPointF(x, y), QPointF(x + 8, y - 4 + int(x + y) % 7));
}

void DrawVehicle(QPainter& p, const Spot& s) {
  const QRectF& r = s.r;
  p.setPen(QPen(QColor(40, 45, 55), 2));
  p.setBrush(Down(r, QColor(200, 205, 215), QColor(120, 125, 140)));
  const QRectF body = r.adjusted(0, r.height() * 0.3, 0, -r.height() * 0.12);
  p.drawRoundedRect(body, body.height() / 2.5, body.height() / 2.5);
  p.setBrush(QColor(90, 180, 230));
  // The cabin overlaps the top of the body and the dark base its lower edge, so both have to be
  // painted after it.
  p.drawRoundedRect(Part(r, 0.25, 0.08, 0.5, 0.32), 10, 10);
  p.setBrush(QColor(60, 60, 70));
  p.drawRect(Part(r, 0.08, 0.86, 0.84, 0.1));
}

void DrawGate(QPainter& p, const Spot& s) {
  // The city's gate: two stone towers, an arch across them and the open
  // way through, with the raised portcullis under the arch.
  const QRectF& r = s.r;
  const QColor stone(110, 100, 120), edge(40, 35, 50);
  Fill(p, Part(r, 0, 0.1, 0.22, 0.9), Down(r, stone.lighter(115), stone.darker(120)), edge, 2);
  Fill(p, Part(r, 0.78, 0.1, 0.22, 0.9), Down(r, stone.lighter(115), stone.darker(120)), edge, 2);
  // Three battlements stand on each tower, from 0.02 down to the tower's top at 0.1.
  for (double x : {0.0, 0.78})
    for (int i = 0; i < 3; ++i) Fill(p, Part(r, x + i * 0.075, 0.02, 0.05, 0.08), stone, edge, 1.5);
  QPainterPath arch;
  arch.moveTo(At(r, 0.22, 1));
  arch.lineTo(At(r, 0.22, 0.4));
  // The control point lies at 0.05 but the curve passes well below it: the crown is at (0.4 + 2 *
  // 0.05 + 0.4) / 4 = 0.225.
  arch.quadTo(At(r, 0.5, 0.05), At(r, 0.78, 0.4));
  arch.lineTo(At(r, 0.78, 1));
  QPainterPath lintel;
  lintel.addRect(Part(r, 0.22, 0.1, 0.56, 0.35));
  Fill(p, lintel.subtracted(arch), stone.darker(105), edge, 2);
  Fill(p, arch, Down(r, QColor(60, 55, 80), QColor(120, 115, 125)), edge, 2);
  p.save();
  // The bars start at 0.1, above the crown, and the clip trims each one to the curve of the arch.
  p.setClipPath(arch);
  p.setPen(QPen(QColor(50, 45, 40), 3));
  for (double x = 0.26; x < 0.78; x += 0.07) p.drawLine(At(r, x, 0.1), At(r, x, 0.38));
  p.drawLine(At(r, 0.22, 0.36), At(r, 0.78, 0.36));
  p.restore();
  for (double x : {0.11, 0.89}) Lamp(p, At(r, x, 0.35), 5, QColor(255, 220, 120));
}

void DrawDistantStructures(QPainter& p, const Spot& s) {
  // Alien buildings far off: pale domes and a slim tower with a light,
  // standing along the horizon.
  const QRectF& r = s.r;
  const QColor body(150, 160, 175), edge(70, 80, 95);
  Fill(p, Part(r, 0.47, 0.05, 0.06, 0.95), Metal(r, body), edge, 1.5);
  Lamp(p, At(r, 0.5, 0.06), 5, QColor(120, 220, 255));
  struct Dome {
    double x, w, h;
  };
  for (const Dome& d : {Dome{0.05, 0.26, 0.6}, Dome{0.3, 0.16, 0.4}, Dome{0.56, 0.18, 0.45}, Dome{0.72, 0.24, 0.7}}) {
    QPainterPath dome;
    // The ellipse is twice as high as the dome and centred on the bottom edge, so its upper half
    // stands on the ground. A dome of 0.6 has its box from 0.4 to 1.6 and shows from 0.4 to 1. The
    // arc then runs clockwise from the left end over the top.
    const QRectF base = Part(r, d.x, 1 - d.h, d.w, d.h * 2);
    dome.moveTo(base.left(), r.bottom());
    dome.arcTo(base, 180, -180);
    dome.closeSubpath();
    Fill(p, dome, Down(base, body.lighter(115), body.darker(115)), edge, 1.5);
  }
}

void DrawDistantFortress(QPainter& p, const Spot& s) {
  // The fortress far off across the dunes: a long grey wall with a tower at
  // each end, battlements along the top and its dark door in the middle.
  const QRectF& r = s.r;
  const QColor stone(120, 115, 120), edge(60, 55, 65);
  Fill(p, Part(r, 0.08, 0.35, 0.84, 0.65), Down(r, stone, stone.darker(130)), edge, 1.5);
  // The towers are painted after the wall and cover its ends, which reach under them to 0.08 and
  // 0.92.
  for (double x : {0.0, 0.8})
    Fill(p, Part(r, x, 0.15, 0.2, 0.85), Down(r, stone.lighter(110), stone.darker(125)), edge, 1.5);
  for (double x = 0.22; x < 0.78; x += 0.09) Fill(p, Part(r, x, 0.25, 0.05, 0.1), stone, edge, 1);
  p.setPen(QPen(edge, 1));
  for (double y : {0.55, 0.75}) p.drawLine(At(r, 0.08, y), At(r, 0.92, y));
  // Painted last, so the door hides the stone courses that were ruled right across the front.
  Fill(p, Part(r, 0.44, 0.6, 0.12, 0.4), QColor(70, 50, 35), edge, 1);
}

}  // namespace ScenePainter::Looks
