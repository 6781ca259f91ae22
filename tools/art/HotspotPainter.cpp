// How each kind of hotspot looks in a scene picture. A hotspot's `kind` in the
// layout names what it is, and the table below gives every kind its drawing,
// so a player sees what is there and where to click. There is no fallback: a
// kind without a row is refused by the generator, so nothing is drawn as
// something it is not.

#include "ArtKit.h"
#include "HotspotLooks.h"
#include "ScenePainter.h"

#include <QRadialGradient>

using GameData::Hotspot;

namespace ScenePainter {

namespace Looks {

void Fill(QPainter& p, const QPainterPath& path, const QBrush& brush, QColor outline, double width) {
  p.setBrush(brush);
  p.setPen(QPen(outline, width));
  p.drawPath(path);
}

void Fill(QPainter& p, const QRectF& rect, const QBrush& brush, QColor outline, double width) {
  p.setBrush(brush);
  p.setPen(QPen(outline, width));
  p.drawRect(rect);
}

QRectF Part(const QRectF& r, double x, double y, double w, double h) {
  return QRectF(r.left() + r.width() * x, r.top() + r.height() * y, r.width() * w, r.height() * h);
}

QPointF At(const QRectF& r, double x, double y) {
  return QPointF(r.left() + r.width() * x, r.top() + r.height() * y);
}

QLinearGradient Down(const QRectF& r, QColor top, QColor bottom) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  return g;
}

QLinearGradient Across(const QRectF& r, QColor left, QColor right) {
  QLinearGradient g(r.topLeft(), r.topRight());
  g.setColorAt(0, left);
  g.setColorAt(1, right);
  return g;
}

QLinearGradient Metal(const QRectF& r, QColor base) {
  QLinearGradient g(r.topLeft(), r.topRight());
  g.setColorAt(0, base.darker(135));
  g.setColorAt(0.35, base.lighter(125));
  g.setColorAt(1, base.darker(150));
  return g;
}

void Cylinder(QPainter& p, const QRectF& r, QColor base, QColor outline) {
  const double cap = qMin(r.height() * 0.3, r.width() * 0.3);
  QPainterPath body;
  body.moveTo(r.left(), r.top() + cap / 2);
  body.lineTo(r.left(), r.bottom() - cap / 2);
  body.arcTo(QRectF(r.left(), r.bottom() - cap, r.width(), cap), 180, 180);
  body.lineTo(r.right(), r.top() + cap / 2);
  body.closeSubpath();
  Fill(p, body, Metal(r, base), outline, 2);
  p.setBrush(base.lighter(115));
  p.drawEllipse(QRectF(r.left(), r.top(), r.width(), cap));
}

void Lamp(QPainter& p, QPointF centre, double radius, QColor colour) {
  QRadialGradient glow(centre, radius);
  glow.setColorAt(0, colour);
  glow.setColorAt(1, QColor(colour.red(), colour.green(), colour.blue(), 0));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(centre, radius, radius);
  p.setBrush(colour);
  p.drawEllipse(centre, radius * 0.45, radius * 0.45);
  p.setBrush(Qt::white);
  p.drawEllipse(centre, radius * 0.22, radius * 0.22);
}

}  // namespace Looks

namespace {

using Draw = void (*)(QPainter&, const Looks::Spot&);

struct Look {
  const char* kind;
  Draw draw;
  // The code puzzles' controls show their own colour, and their name is
  // written on it; every other look has its name in a tag on its top edge.
  bool nameOnColour = false;
};

const Look kLooks[] = {
    // Places and ways.
    {"door", Looks::DrawDoor},
    {"cave", Looks::DrawCave},
    {"path", Looks::DrawPath},
    {"signpost", Looks::DrawSignpost},
    {"wall", Looks::DrawWall},
    {"view", Looks::DrawView},
    {"sky", Looks::DrawSky},
    {"haze", Looks::DrawHaze},
    {"window", Looks::DrawWindow},
    {"earth", Looks::DrawEarth},
    {"water", Looks::DrawWater},
    {"tank", Looks::DrawTank},
    {"tank-poisoned", Looks::DrawTankPoisoned},
    {"mountain", Looks::DrawMountain},
    {"beam", Looks::DrawBeam},
    {"shield", Looks::DrawShield},
    {"pad", Looks::DrawPad},
    {"sign", Looks::DrawSign},
    {"vehicle", Looks::DrawVehicle},
    {"gate", Looks::DrawGate},
    {"structures", Looks::DrawDistantStructures},
    {"fortress", Looks::DrawDistantFortress},
    // Machines and their controls.
    {"terminal", Looks::DrawTerminal},
    {"terminal-off", Looks::DrawTerminalOff},
    {"view-screen", Looks::DrawViewScreen},
    {"panel", Looks::DrawPanel},
    {"water-panel", Looks::DrawWaterPanel},
    {"power-box", Looks::DrawPowerBox},
    {"card-reader", Looks::DrawCardReader},
    {"card-reader-granted", Looks::DrawCardReaderGranted},
    {"button", Looks::DrawButton, true},
    {"switch", Looks::DrawSwitch, true},
    {"lever", Looks::DrawLever},
    {"lever-pulled", Looks::DrawLeverPulled},
    {"device", Looks::DrawDevice},
    {"devices", Looks::DrawDevices},
    {"machine", Looks::DrawMachine},
    {"filter", Looks::DrawFilter},
    {"engine", Looks::DrawEngine},
    {"engine-running", Looks::DrawEngineRunning},
    {"status-lamp", Looks::DrawStatusLamp},
    {"status-lamp-on", Looks::DrawStatusLampOn},
    {"power-core", Looks::DrawPowerCore},
    {"power-core-off", Looks::DrawPowerCoreOff},
    {"robot", Looks::DrawRobot},
    {"drones", Looks::DrawDrones},
    {"drones-down", Looks::DrawDronesDown},
    {"lights", Looks::DrawLights},
    {"structure", Looks::DrawStructure},
    // Things.
    {"crate", Looks::DrawCrate},
    {"steel-crate", Looks::DrawSteelCrate},
    {"parcel", Looks::DrawParcel},
    {"wreckage", Looks::DrawWreckage},
    {"tools", Looks::DrawTools},
    {"tool-rack", Looks::DrawToolRack},
    {"spare-parts", Looks::DrawSpareParts},
    {"hose", Looks::DrawHose},
    {"canisters", Looks::DrawCanisters},
    {"oil-cans", Looks::DrawOilCans},
    {"pipes", Looks::DrawPipes},
    {"irrigation", Looks::DrawIrrigation},
    {"cylinders", Looks::DrawCylinders},
    {"cubes", Looks::DrawCubes},
    {"flask", Looks::DrawFlask},
    {"labware", Looks::DrawLabware},
    {"lockers", Looks::DrawLockers},
    {"table", Looks::DrawTable},
    {"model-ship", Looks::DrawModelShip},
    {"clip", Looks::DrawClip},
    {"clip-dissolved", Looks::DrawClipDissolved},
    {"sculpture", Looks::DrawSculpture},
    {"sphere", Looks::DrawSphere},
    {"hammer", Looks::DrawHammer},
    {"mug", Looks::DrawMug},
    {"gun", Looks::DrawGun},
    {"bullets", Looks::DrawBullets},
    {"key-card", Looks::DrawKeyCard},
    // Living things, the ground and spilt stuff.
    {"creature", Looks::DrawCreature},
    {"guard", Looks::DrawGuard},
    {"bodies", Looks::DrawBodies},
    {"fist", Looks::DrawFist},
    {"hazard", Looks::DrawHazard},
    {"hot", Looks::DrawHot},
    {"hot-pools", Looks::DrawHotPools},
    {"electric", Looks::DrawElectric},
    {"electric-off", Looks::DrawElectricOff},
    {"slime", Looks::DrawSlime},
    {"sand", Looks::DrawSand},
    {"soil", Looks::DrawSoil},
    {"moss", Looks::DrawMoss},
    {"plants", Looks::DrawPlants},
    {"cactus", Looks::DrawCactus},
};

const Look* LookFor(const QString& kind) {
  for (const Look& look : kLooks)
    if (kind == QLatin1String(look.kind)) return &look;
  return nullptr;
}

}  // namespace

QStringList HotspotKinds() {
  QStringList kinds;
  for (const Look& look : kLooks) kinds << look.kind;
  return kinds;
}

bool CanDraw(const QString& kind) { return LookFor(kind) != nullptr; }

void DrawHotspot(QPainter& p, const Hotspot& spot, const QString& style) {
  const Look* look = LookFor(spot.kind);
  if (!look) return;  // the generator refuses such a layout before drawing
  const Looks::Spot s{spot, spot.Path(), spot.Bounds(), style};
  const QRectF& r = s.r;
  p.save();
  look->draw(p, s);
  p.restore();

  const QRectF inside(2, 2, GameData::kSceneWidth - 4, GameData::kSceneHeight - 4);
  if (spot.label.isEmpty()) return;
  if (look->nameOnColour) {
    const QColor colour = QColor::fromRgb(spot.colour);
    ArtKit::DrawTag(p, spot.label, r.center(), inside, r.height() < 40 ? 11 : 13, Qt::transparent,
                    ArtKit::ContrastText(colour), r.width());
  } else {
    // The label sits on the shape's top edge, inside for shapes at the picture's
    // top, and under shapes too low to show beneath it (small items lie on
    // things whose own label is on their top edge).
    const double y = r.top() < 60 ? r.center().y() : r.height() < 40 ? r.bottom() + 9 : r.top() + 2;
    ArtKit::DrawTag(p, spot.label, QPointF(r.center().x(), y), inside, 12, QColor(0, 0, 0, 175), Qt::white,
                    qMax(r.width() + 6, 60.0));
  }
}

}  // namespace ScenePainter
