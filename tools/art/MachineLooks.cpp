// Looks of machines and their controls: screens and panels, the coloured
// buttons, switches and levers of the puzzles, engines, robots and the odd
// alien apparatus.

#include "HotspotLooks.h"

#include <QRadialGradient>

#include <cmath>

namespace ScenePainter::Looks {

namespace {

const QColor kSteelOutline(35, 38, 45);

// A round dial with a needle, as gauges show.
void Dial(QPainter& p, QPointF centre, double radius, double angle) {
  p.setPen(QPen(kSteelOutline, 1.5));
  p.setBrush(QColor(235, 235, 220));
  p.drawEllipse(centre, radius, radius);
  p.setPen(QPen(QColor(200, 30, 30), 1.5));
  p.drawLine(centre, centre + QPointF(std::cos(angle) * radius * 0.8, -std::sin(angle) * radius * 0.8));
}

// A pipe from `a` to `b` with a rounded end.
void Pipe(QPainter& p, QPointF a, QPointF b, double width, QColor colour) {
  p.setPen(QPen(kSteelOutline, width + 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawLine(a, b);
  p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawLine(a, b);
}

// The colour a puzzle control shows, with the edge that sets it off.
QColor OwnColour(const Spot& s) { return QColor::fromRgb(s.hotspot.colour); }
QColor EdgeOf(QColor colour) { return colour.lightness() < 60 ? QColor(200, 200, 200) : colour.darker(200); }

}  // namespace

void DrawTerminal(QPainter& p, const Spot& s) {
  const QRectF& r = s.r;
  Fill(p, s.path, QColor(50, 55, 66), QColor(200, 210, 220), 2.5);
  const QRectF screen = r.adjusted(r.width() * 0.1, r.height() * 0.1, -r.width() * 0.1, -r.height() * 0.3);
  p.setPen(Qt::NoPen);
  p.setBrush(Down(screen, QColor(60, 200, 230), QColor(20, 90, 140)));
  p.drawRect(screen);
  p.setPen(QPen(QColor(220, 255, 255, 180), 1.5));
  for (double y = screen.top() + 8; y < screen.bottom() - 4; y += 9)
    p.drawLine(QPointF(screen.left() + 6, y), QPointF(screen.right() - 6 - int(y) % 23, y));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(100, 110, 125));
  p.drawRect(Part(r, 0.15, 0.8, 0.7, 0.1));
}

void DrawTerminalOff(QPainter& p, const Spot& s) {
  // A computer whose display stays dark: a black screen with a dull sheen.
  const QRectF& r = s.r;
  Fill(p, s.path, QColor(50, 55, 66), QColor(200, 210, 220), 2.5);
  const QRectF screen = r.adjusted(r.width() * 0.1, r.height() * 0.1, -r.width() * 0.1, -r.height() * 0.3);
  p.setPen(Qt::NoPen);
  p.setBrush(Down(screen, QColor(22, 26, 32), QColor(8, 10, 14)));
  p.drawRect(screen);
  p.setBrush(QColor(255, 255, 255, 28));
  p.drawPolygon(QPolygonF({screen.topLeft(), At(screen, 0.45, 0), At(screen, 0.2, 1), screen.bottomLeft()}));
  p.setBrush(QColor(100, 110, 125));
  p.drawRect(Part(r, 0.15, 0.8, 0.7, 0.1));
}

void DrawViewScreen(QPainter& p, const Spot& s) {
  // A wide display hung on the wall: a thin frame round dark glass, and no
  // keys, knobs or switch anywhere on it.
  const QRectF& r = s.r;
  p.setPen(QPen(QColor(25, 27, 32), 3));
  for (double x : {0.3, 0.7}) p.drawLine(At(r, x, 0), At(r, x, 0.08));
  const QRectF frame = Part(r, 0.02, 0.08, 0.96, 0.84);
  Fill(p, frame, QColor(30, 33, 40), QColor(200, 210, 220), 2.5);
  const QRectF glass = frame.adjusted(8, 8, -8, -8);
  p.setPen(Qt::NoPen);
  p.setBrush(Down(glass, QColor(24, 28, 36), QColor(6, 8, 12)));
  p.drawRect(glass);
  p.setBrush(QColor(255, 255, 255, 24));
  p.drawPolygon(QPolygonF({glass.topLeft(), At(glass, 0.35, 0), At(glass, 0.12, 1), glass.bottomLeft()}));
}

void DrawPanel(QPainter& p, const Spot& s) {
  // A control desk: a small screen, rows of lit buttons and two knobs.
  const QRectF& r = s.r;
  Fill(p, s.path, Down(r, QColor(120, 128, 140), QColor(70, 75, 85)), kSteelOutline, 2.5);
  const QRectF screen = Part(r, 0.05, 0.18, 0.24, 0.64);
  Fill(p, screen, QColor(15, 50, 30), QColor(20, 20, 25), 1.5);
  p.setPen(QPen(QColor(90, 255, 140), 1.2));
  for (int i = 0; i < 4; ++i) {
    const double y = screen.top() + screen.height() * (0.2 + 0.2 * i);
    p.drawLine(QPointF(screen.left() + 4, y), QPointF(screen.right() - 4 - 6 * (i % 3), y));
  }
  const QColor lit[] = {QColor(250, 80, 70), QColor(250, 210, 60), QColor(90, 220, 110), QColor(80, 170, 250)};
  const QRectF keys = Part(r, 0.34, 0.2, 0.4, 0.6);
  const int columns = qMax(2, int(keys.width() / 16));
  p.setPen(QPen(kSteelOutline, 1));
  for (int row = 0; row < 2; ++row)
    for (int c = 0; c < columns; ++c) {
      p.setBrush(lit[(row * 3 + c) % 4]);
      p.drawRoundedRect(QRectF(keys.left() + c * keys.width() / columns + 2, keys.top() + row * keys.height() / 2 + 3,
                               keys.width() / columns - 4, keys.height() / 2 - 6), 2, 2);
    }
  const double knob = qMin(r.height() * 0.16, r.width() * 0.05);
  for (double y : {0.32, 0.68}) {
    const QPointF c = At(r, 0.87, y);
    p.setPen(QPen(kSteelOutline, 1.5));
    p.setBrush(QColor(50, 52, 60));
    p.drawEllipse(c, knob, knob);
    p.setPen(QPen(QColor(230, 230, 230), 2));
    p.drawLine(c, c + QPointF(knob * 0.7, -knob * 0.7));
  }
}

void DrawWaterPanel(QPainter& p, const Spot& s) {
  // A plate with a water sign and a round opening underneath, where a mug fits.
  const QRectF& r = s.r;
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0, QColor(175, 185, 195));
  g.setColorAt(1, QColor(110, 118, 128));
  Fill(p, s.path, g, QColor(40, 40, 45), 2.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 60, 66));
  const double m = 7;
  for (QPointF c : {r.topLeft() + QPointF(m, m), r.topRight() + QPointF(-m, m), r.bottomLeft() + QPointF(m, -m),
                    r.bottomRight() + QPointF(-m, -m)})
    p.drawEllipse(c, 2.5, 2.5);
  // A drop of water above the opening.
  const QRectF drop = Part(r, 0.42, 0.2, 0.16, 0.2);
  QPainterPath path(QPointF(drop.center().x(), drop.top()));
  path.quadTo(drop.right(), drop.bottom() - drop.width() * 0.4, drop.center().x(), drop.bottom());
  path.quadTo(drop.left(), drop.bottom() - drop.width() * 0.4, drop.center().x(), drop.top());
  Fill(p, path, QColor(70, 150, 230), QColor(20, 60, 120), 1.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 30, 35));
  p.drawEllipse(QPointF(r.center().x(), r.bottom() - r.height() * 0.25), r.width() * 0.18, r.width() * 0.12);
}

void DrawPowerBox(QPainter& p, const Spot& s) {
  // A grey cabinet with a high-voltage sign and a thick cable out of its foot.
  const QRectF& r = s.r;
  Fill(p, s.path, Metal(r, QColor(150, 155, 160)), kSteelOutline, 2.5);
  p.setPen(QPen(QColor(80, 85, 92), 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawRect(Part(r, 0.08, 0.06, 0.84, 0.8));
  p.setBrush(QColor(60, 62, 70));
  for (double y : {0.18, 0.7}) p.drawRect(Part(r, 0.04, y, 0.06, 0.1));
  const QRectF sign = Part(r, 0.25, 0.22, 0.5, 0.4);
  QPainterPath triangle;
  triangle.addPolygon(QPolygonF({At(sign, 0.5, 0), At(sign, 1, 1), At(sign, 0, 1)}));
  triangle.closeSubpath();
  Fill(p, triangle, QColor(250, 210, 30), QColor(20, 20, 20), 2);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(20, 20, 20));
  p.drawPolygon(QPolygonF({At(sign, 0.55, 0.3), At(sign, 0.4, 0.65), At(sign, 0.52, 0.65), At(sign, 0.45, 0.92),
                           At(sign, 0.62, 0.55), At(sign, 0.5, 0.55)}));
  p.setPen(QPen(QColor(25, 25, 28), r.width() * 0.08, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(At(r, 0.5, 0.88), At(r, 0.5, 0.99));
}

void DrawCardReader(QPainter& p, const Spot& s) {
  // A small wall box with a card slot, a lamp and a picture of a card.
  const QRectF& r = s.r;
  Fill(p, s.path, Down(r, QColor(70, 74, 84), QColor(40, 42, 50)), QColor(170, 175, 185), 2);
  const QRectF card = Part(r, 0.3, 0.12, 0.4, 0.3);
  Fill(p, card, QColor(230, 230, 240), QColor(20, 20, 25), 1.2);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(210, 170, 60));
  p.drawRect(Part(card, 0.1, 0.3, 0.25, 0.35));
  p.setBrush(QColor(10, 10, 12));
  p.drawRoundedRect(Part(r, 0.12, 0.58, 0.76, 0.1), 3, 3);
  Lamp(p, At(r, 0.85, 0.85), qMax(4.0, r.height() * 0.04), QColor(255, 60, 50));
}

void DrawCardReaderGranted(QPainter& p, const Spot& s) {
  // The same box with the key card pushed into its slot, its lamp gone green
  // and the word on its display that lets the player through.
  const QRectF& r = s.r;
  Fill(p, s.path, Down(r, QColor(70, 74, 84), QColor(40, 42, 50)), QColor(170, 175, 185), 2);
  const QRectF display = Part(r, 0.2, 0.1, 0.6, 0.3);
  Fill(p, display, QColor(10, 60, 30), QColor(20, 20, 25), 1.2);
  p.setPen(QPen(QColor(90, 255, 140), qMax(1.5, r.height() * 0.03)));
  p.drawPolyline(QPolygonF({At(display, 0.32, 0.5), At(display, 0.45, 0.72), At(display, 0.7, 0.28)}));
  const QRectF slot = Part(r, 0.12, 0.58, 0.76, 0.1);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(10, 10, 12));
  p.drawRoundedRect(slot, 3, 3);
  // The card's outer half stands out of the slot.
  const QRectF card = Part(r, 0.3, 0.44, 0.4, 0.2);
  Fill(p, card, QColor(230, 230, 240), QColor(20, 20, 25), 1.2);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(210, 170, 60));
  p.drawRect(Part(card, 0.1, 0.25, 0.25, 0.4));
  Lamp(p, At(r, 0.85, 0.85), qMax(4.0, r.height() * 0.04), QColor(60, 255, 90));
}

void DrawButton(QPainter& p, const Spot& s) {
  // Buttons of the code puzzles show their own colour: the colour is the clue.
  const QColor colour = OwnColour(s);
  Fill(p, s.path, colour, EdgeOf(colour), 3);
  p.setPen(QPen(QColor(255, 255, 255, 90), 2));
  p.setBrush(Qt::NoBrush);
  p.drawArc(s.r.adjusted(4, 4, -4, -4), 30 * 16, 120 * 16);
}

void DrawSwitch(QPainter& p, const Spot& s) {
  // A rocker switch in its own colour in a dark bezel, its top half pressed in.
  const QRectF& r = s.r;
  const QColor colour = OwnColour(s);
  Fill(p, s.path, QColor(35, 36, 42), QColor(150, 150, 155), 2);
  const QRectF rocker = r.adjusted(r.width() * 0.14, r.height() * 0.1, -r.width() * 0.14, -r.height() * 0.1);
  Fill(p, rocker, colour, EdgeOf(colour), 2.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 55));
  p.drawRect(Part(rocker, 0, 0, 1, 0.3));
  p.setBrush(QColor(255, 255, 255, 70));
  p.drawRect(Part(rocker, 0, 0.3, 1, 0.06));
}

// A long handle in its own colour in a slot: standing up, ready to be pulled,
// or pulled down to the foot of the slot once the power is off.
void DrawLeverIn(QPainter& p, const Spot& s, bool pulled) {
  const QRectF& r = s.r;
  const QColor colour = OwnColour(s);
  Fill(p, s.path, QColor(60, 62, 70), QColor(150, 150, 155), 2);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(10, 10, 12));
  p.drawRoundedRect(Part(r, 0.4, 0.18, 0.2, 0.74), 4, 4);
  const double w = r.width() * 0.16;
  const QPointF foot = At(r, 0.5, pulled ? 0.88 : 0.82);
  const QPointF grip = At(r, 0.5, pulled ? 0.74 : 0.22);
  p.setPen(QPen(EdgeOf(colour), w + 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(foot, grip);
  p.setPen(QPen(colour, w, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(foot, grip);
  // Standing, the grip sits below the name's tag, so both can be seen.
  Fill(p, Part(r, 0.12, pulled ? 0.7 : 0.16, 0.76, 0.08), colour, EdgeOf(colour), 2);
  p.setPen(QPen(QColor(200, 200, 205), 1.5));
  const double notchesEnd = pulled ? 0.65 : 0.8;
  for (double y = 0.3; y < notchesEnd; y += 0.1) p.drawLine(At(r, 0.28, y), At(r, 0.36, y));
}

void DrawLever(QPainter& p, const Spot& s) { DrawLeverIn(p, s, false); }

void DrawLeverPulled(QPainter& p, const Spot& s) { DrawLeverIn(p, s, true); }

void DrawDevice(QPainter& p, const Spot& s) {
  // The island's devices are cased in a black, glassy stone (the player says
  // "like obsidian"): a dark gloss with a row of small lights.
  const QRectF& r = s.r;
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0, QColor(62, 58, 72));
  g.setColorAt(0.45, QColor(18, 16, 24));
  g.setColorAt(1, QColor(6, 6, 10));
  Fill(p, s.path, g, QColor(150, 140, 175), 2);
  p.save();
  p.setClipPath(s.path);
  p.setPen(QPen(QColor(255, 255, 255, 60), 3));
  p.drawLine(At(r, 0.12, 0.2), At(r, 0.4, 0.12));
  const QColor lights[] = {QColor(90, 230, 255), QColor(150, 255, 160), QColor(90, 230, 255)};
  for (int i = 0; i < 3; ++i) Lamp(p, At(r, 0.3 + 0.2 * i, 0.62), 9, lights[i]);
  p.restore();
}

void DrawDevices(QPainter& p, const Spot& s) {
  // Several of those devices side by side, of different heights.
  const QRectF& r = s.r;
  for (const QRectF& one : {Part(r, 0, 0.3, 0.3, 0.7), Part(r, 0.35, 0, 0.3, 1), Part(r, 0.7, 0.4, 0.3, 0.6)}) {
    QPainterPath outline;
    outline.addRect(one);
    DrawDevice(p, Spot{s.hotspot, outline, one, s.style});
  }
}

void DrawMachine(QPainter& p, const Spot& s) {
  // Nothing a person would build: a bronze body under a glass dome with a
  // glowing swirl, a coil up one side, dials and a pipe that goes nowhere.
  const QRectF& r = s.r;
  const QRectF body = Part(r, 0.12, 0.4, 0.62, 0.56);
  Fill(p, body, Metal(body, QColor(150, 120, 70)), kSteelOutline, 2);
  const QRectF dome = Part(r, 0.2, 0.06, 0.46, 0.44);
  QPainterPath domePath;
  domePath.moveTo(dome.bottomLeft());
  domePath.arcTo(QRectF(dome.left(), dome.top(), dome.width(), dome.height() * 2), 180, -180);
  domePath.closeSubpath();
  QRadialGradient glow(dome.center() + QPointF(0, dome.height() * 0.2), dome.width() * 0.55);
  glow.setColorAt(0, QColor(220, 255, 200));
  glow.setColorAt(0.5, QColor(120, 230, 170, 220));
  glow.setColorAt(1, QColor(60, 140, 160, 200));
  Fill(p, domePath, glow, QColor(220, 245, 255), 2);
  p.setPen(QPen(QColor(40, 110, 90), 2));
  p.setBrush(Qt::NoBrush);
  p.drawArc(Part(dome, 0.25, 0.45, 0.5, 0.5), 0, 270 * 16);
  p.drawArc(Part(dome, 0.37, 0.6, 0.26, 0.3), 90 * 16, 270 * 16);
  // The coil.
  QPainterPath coil(At(r, 0.84, 0.95));
  for (int i = 0; i < 7; ++i) coil.lineTo(At(r, i % 2 ? 0.78 : 0.92, 0.88 - i * 0.09));
  p.setPen(QPen(QColor(230, 150, 60), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(coil);
  Lamp(p, At(r, 0.85, 0.22), qMin(r.width(), r.height()) * 0.07, QColor(255, 90, 220));
  const double dial = qMin(body.width(), body.height()) * 0.17;
  Dial(p, At(body, 0.28, 0.4), dial, 2.2);
  Dial(p, At(body, 0.68, 0.4), dial, 0.6);
  Pipe(p, At(r, 0.12, 0.8), At(r, 0.03, 0.8), qMax(3.0, r.height() * 0.05), QColor(110, 150, 130));
  Pipe(p, At(r, 0.03, 0.8), At(r, 0.03, 0.97), qMax(3.0, r.height() * 0.05), QColor(110, 150, 130));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 30, 20));
  for (int i = 0; i < 3; ++i) p.drawRect(Part(body, 0.15 + 0.25 * i, 0.75, 0.18, 0.08));
}

void DrawFilter(QPainter& p, const Spot& s) {
  // A tall filter vessel with a sight glass and a grille, pipes in and out.
  const QRectF& r = s.r;
  const double pipe = qMax(4.0, r.width() * 0.06);
  Pipe(p, At(r, 0.0, 0.3), At(r, 0.3, 0.3), pipe, QColor(120, 140, 160));
  Pipe(p, At(r, 0.7, 0.75), At(r, 1.0, 0.75), pipe, QColor(120, 140, 160));
  const QRectF vessel = Part(r, 0.22, 0.04, 0.56, 0.92);
  Cylinder(p, vessel, QColor(160, 170, 180), kSteelOutline);
  const QRectF glass = Part(vessel, 0.18, 0.2, 0.2, 0.55);
  Fill(p, glass, Down(glass, QColor(120, 190, 240), QColor(40, 110, 190)), kSteelOutline, 1.5);
  const QRectF grille = Part(vessel, 0.48, 0.25, 0.36, 0.45);
  Fill(p, grille, QColor(60, 65, 75), kSteelOutline, 1.5);
  p.setPen(QPen(QColor(150, 160, 170), 1.2));
  for (double y = 0.15; y < 1; y += 0.15) p.drawLine(At(grille, 0.05, y), At(grille, 0.95, y));
  Dial(p, At(vessel, 0.66, 0.84), qMin(vessel.width() * 0.12, 9.0), 1.2);
}

void DrawEngine(QPainter& p, const Spot& s) {
  // The hovercraft's engine on its deck: a finned block, a big fan in a ring,
  // and exhaust pipes.
  const QRectF& r = s.r;
  const QRectF deck = Part(r, 0, 0.78, 1, 0.2);
  p.setPen(QPen(kSteelOutline, 2));
  p.setBrush(Down(deck, QColor(190, 195, 205), QColor(110, 115, 130)));
  p.drawRoundedRect(deck, deck.height() / 2, deck.height() / 2);
  const QRectF block = Part(r, 0.08, 0.3, 0.5, 0.5);
  Fill(p, block, Metal(block, QColor(95, 100, 110)), kSteelOutline, 2);
  p.setPen(QPen(QColor(55, 58, 66), 2));
  for (double x = 0.1; x < 0.95; x += 0.1) p.drawLine(At(block, x, 0.1), At(block, x, 0.9));
  const double pipe = qMax(4.0, r.height() * 0.06);
  for (double x : {0.15, 0.28})
    Pipe(p, At(r, x, 0.3), At(r, x, 0.08), pipe, QColor(170, 120, 70));
  const double radius = qMin(r.height() * 0.36, r.width() * 0.19);
  const QPointF hub = At(r, 0.78, 0.46);
  p.setPen(QPen(kSteelOutline, 2));
  p.setBrush(QColor(70, 74, 84));
  p.drawEllipse(hub, radius, radius);
  p.setBrush(QColor(30, 32, 38));
  p.drawEllipse(hub, radius * 0.82, radius * 0.82);
  p.setPen(QPen(QColor(30, 32, 38), 1));
  p.setBrush(QColor(180, 185, 195));
  for (int blade = 0; blade < 5; ++blade) {
    const double a = blade * 2 * M_PI / 5 + 0.3;
    QPainterPath path(hub);
    path.quadTo(hub + QPointF(std::cos(a) * radius * 0.9, std::sin(a) * radius * 0.9),
                hub + QPointF(std::cos(a + 0.5) * radius * 0.78, std::sin(a + 0.5) * radius * 0.78));
    path.closeSubpath();
    p.drawPath(path);
  }
  p.setBrush(QColor(220, 190, 70));
  p.drawEllipse(hub, radius * 0.15, radius * 0.15);
  Pipe(p, At(block, 1, 0.5), hub - QPointF(radius, 0), pipe, QColor(120, 125, 135));
}

void DrawPowerCore(QPainter& p, const Spot& s) {
  // A glass column of light in metal clamps, with cables leading off.
  const QRectF& r = s.r;
  const double cable = qMax(4.0, r.height() * 0.06);
  Pipe(p, At(r, 0.02, 0.7), At(r, 0.4, 0.7), cable, QColor(40, 42, 48));
  Pipe(p, At(r, 0.6, 0.7), At(r, 0.98, 0.7), cable, QColor(40, 42, 48));
  QRadialGradient halo(r.center(), r.width() * 0.45);
  halo.setColorAt(0, QColor(150, 230, 255, 170));
  halo.setColorAt(1, QColor(150, 230, 255, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(halo);
  p.drawEllipse(r.center(), r.width() * 0.45, r.height() * 0.5);
  const QRectF column = Part(r, 0.38, 0.12, 0.24, 0.76);
  QLinearGradient light(column.topLeft(), column.topRight());
  light.setColorAt(0, QColor(60, 160, 230));
  light.setColorAt(0.5, QColor(245, 255, 255));
  light.setColorAt(1, QColor(60, 160, 230));
  Fill(p, column, light, QColor(200, 240, 255), 1.5);
  for (double y : {0.0, 0.82}) Fill(p, Part(r, 0.32, y, 0.36, 0.16), Metal(r, QColor(120, 125, 135)), kSteelOutline, 2);
  p.setPen(QPen(QColor(90, 95, 105), 3));
  for (double y : {0.35, 0.55}) p.drawLine(At(r, 0.36, y), At(r, 0.64, y));
}

void DrawEngineRunning(QPainter& p, const Spot& s) {
  // The same engine running: its fan a blur, smoke from the pipes, a green lamp.
  DrawEngine(p, s);
  const QRectF& r = s.r;
  const double radius = qMin(r.height() * 0.36, r.width() * 0.19);
  const QPointF hub = At(r, 0.78, 0.46);
  QRadialGradient blur(hub, radius * 0.82);
  blur.setColorAt(0, QColor(200, 205, 215, 230));
  blur.setColorAt(0.7, QColor(150, 155, 165, 200));
  blur.setColorAt(1, QColor(60, 62, 70, 160));
  p.setPen(Qt::NoPen);
  p.setBrush(blur);
  p.drawEllipse(hub, radius * 0.82, radius * 0.82);
  for (double x : {0.15, 0.28})
    for (int i = 0; i < 3; ++i) {
      p.setBrush(QColor(200, 200, 205, 150 - i * 35));
      const double size = r.height() * (0.07 + i * 0.03);
      p.drawEllipse(At(r, x + i * 0.02, 0.04 - i * 0.08), size, size);
    }
  Lamp(p, At(r, 0.5, 0.4), qMax(4.0, r.height() * 0.05), QColor(60, 255, 90));
}

void DrawStatusLamp(QPainter& p, const Spot& s) {
  // A round lamp in a steel bezel, dark red: the machine is not working.
  const QRectF& r = s.r;
  p.setPen(QPen(kSteelOutline, 2));
  p.setBrush(Metal(r, QColor(140, 145, 155)));
  p.drawEllipse(r);
  p.setBrush(QColor(90, 20, 20));
  p.drawEllipse(r.adjusted(r.width() * 0.18, r.height() * 0.18, -r.width() * 0.18, -r.height() * 0.18));
}

void DrawStatusLampOn(QPainter& p, const Spot& s) {
  // The same lamp lit green: the machine runs.
  const QRectF& r = s.r;
  p.setPen(QPen(kSteelOutline, 2));
  p.setBrush(Metal(r, QColor(140, 145, 155)));
  p.drawEllipse(r);
  Lamp(p, r.center(), qMin(r.width(), r.height()) * 0.4, QColor(60, 255, 90));
}

void DrawPowerCoreOff(QPainter& p, const Spot& s) {
  // The same column with its power cut: dark glass, no halo, cold clamps.
  const QRectF& r = s.r;
  const double cable = qMax(4.0, r.height() * 0.06);
  Pipe(p, At(r, 0.02, 0.7), At(r, 0.4, 0.7), cable, QColor(40, 42, 48));
  Pipe(p, At(r, 0.6, 0.7), At(r, 0.98, 0.7), cable, QColor(40, 42, 48));
  const QRectF column = Part(r, 0.38, 0.12, 0.24, 0.76);
  QLinearGradient glass(column.topLeft(), column.topRight());
  glass.setColorAt(0, QColor(18, 22, 30));
  glass.setColorAt(0.5, QColor(45, 52, 62));
  glass.setColorAt(1, QColor(18, 22, 30));
  Fill(p, column, glass, QColor(70, 78, 90), 1.5);
  for (double y : {0.0, 0.82}) Fill(p, Part(r, 0.32, y, 0.36, 0.16), Metal(r, QColor(85, 88, 96)), kSteelOutline, 2);
  p.setPen(QPen(QColor(60, 64, 72), 3));
  for (double y : {0.35, 0.55}) p.drawLine(At(r, 0.36, y), At(r, 0.64, y));
}

void DrawRobot(QPainter& p, const Spot& s) {
  // A patrol robot standing switched off: dark visor, arms down, on treads.
  const QRectF& r = s.r;
  const QColor steel(150, 155, 170);
  p.setPen(QPen(kSteelOutline, 2));
  p.setBrush(QColor(50, 52, 60));
  p.drawRoundedRect(Part(r, 0.12, 0.84, 0.76, 0.16), 6, 6);
  const QRectF body = Part(r, 0.2, 0.36, 0.6, 0.48);
  Fill(p, body, Metal(body, steel), kSteelOutline, 2);
  p.setBrush(Metal(body, steel.darker(115)));
  p.drawRoundedRect(Part(r, 0.02, 0.4, 0.16, 0.38), 5, 5);
  p.drawRoundedRect(Part(r, 0.82, 0.4, 0.16, 0.38), 5, 5);
  const QRectF head = Part(r, 0.26, 0.08, 0.48, 0.28);
  p.setBrush(Metal(head, steel));
  p.drawRoundedRect(head, head.height() * 0.4, head.height() * 0.4);
  p.setBrush(QColor(25, 25, 30));
  p.drawRoundedRect(Part(head, 0.15, 0.35, 0.7, 0.3), 3, 3);
  p.setPen(QPen(kSteelOutline, 2));
  p.drawLine(At(head, 0.5, 0), At(r, 0.5, 0.0));
  p.setBrush(QColor(110, 110, 115));
  p.drawEllipse(At(r, 0.5, 0.0), 3, 3);
  p.setBrush(QColor(90, 90, 95));
  p.drawRect(Part(body, 0.25, 0.25, 0.5, 0.3));
}

void DrawDrones(QPainter& p, const Spot& s) {
  // Two hovering machines with a red eye each.
  const QRectF& r = s.r;
  for (int i = 0; i < 2; ++i) {
    const QRectF body(r.left() + i * r.width() / 2 + 6, r.top() + (i ? r.height() * 0.35 : 8), r.width() / 2 - 12,
                      r.height() * 0.45);
    p.setPen(QPen(QColor(30, 30, 40), 2));
    p.setBrush(QColor(150, 155, 170));
    p.drawEllipse(body);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 40, 40));
    p.drawEllipse(body.center(), 5, 5);
  }
}

void DrawDronesDown(QPainter& p, const Spot& s) {
  // The two drones knocked to the ground: tilted, dented, their eyes dark.
  const QRectF& r = s.r;
  for (int i = 0; i < 2; ++i) {
    const QRectF body(r.left() + i * r.width() / 2 + 6, r.bottom() - r.height() * 0.32 - 2, r.width() / 2 - 12,
                      r.height() * 0.32);
    p.save();
    p.translate(body.center());
    p.rotate(i ? 14 : -10);
    const QRectF shell(-body.width() / 2, -body.height() / 2, body.width(), body.height());
    p.setPen(QPen(QColor(30, 30, 40), 2));
    p.setBrush(QColor(105, 108, 118));
    p.drawEllipse(shell);
    p.setPen(QPen(QColor(30, 30, 40), 1.5));
    p.drawPolyline(QPolygonF({At(shell, 0.25, 0.2), At(shell, 0.35, 0.5), At(shell, 0.3, 0.8)}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(35, 20, 20));
    p.drawEllipse(QPointF(0, 0), 4, 4);
    p.restore();
  }
}

void DrawLights(QPainter& p, const Spot& s) {
  // A ceiling rail with lamps that glow in colours no lamp at home has.
  const QRectF& r = s.r;
  Fill(p, Part(r, 0, 0, 1, 0.3), QColor(60, 65, 75), QColor(30, 32, 38), 1.5);
  const QColor colours[] = {QColor(120, 255, 220), QColor(255, 120, 230), QColor(190, 255, 110), QColor(140, 180, 255)};
  const int lamps = qMax(3, int(r.width() / 50));
  const double radius = qMin(r.height() * 0.32, r.width() / lamps * 0.3);
  for (int i = 0; i < lamps; ++i) {
    const QPointF c = At(r, (i + 0.5) / lamps, 0.62);
    p.setPen(QPen(QColor(30, 32, 38), 1.5));
    p.drawLine(At(r, (i + 0.5) / lamps, 0.3), c);
    Lamp(p, c, radius, colours[i % 4]);
  }
}

void DrawStructure(QPainter& p, const Spot& s) {
  // A smooth alien pod, its hatch outlined but shut fast, with no handle.
  const QRectF& r = s.r;
  QPainterPath pod;
  pod.addRoundedRect(r.adjusted(2, 2, -2, -2), r.width() * 0.45, r.width() * 0.35);
  Fill(p, pod, Metal(r, QColor(120, 135, 150)), QColor(210, 225, 235), 2);
  p.setPen(QPen(QColor(50, 60, 72), 2));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(Part(r, 0.25, 0.3, 0.5, 0.55), r.width() * 0.15, r.width() * 0.15);
  p.save();
  p.setClipPath(pod);
  p.setPen(QPen(QColor(70, 82, 95), 1.2));
  for (double y : {0.2, 0.92}) p.drawLine(At(r, 0, y), At(r, 1, y));
  p.restore();
  Lamp(p, At(r, 0.5, 0.2), 4, QColor(255, 70, 60));
}

}  // namespace ScenePainter::Looks
