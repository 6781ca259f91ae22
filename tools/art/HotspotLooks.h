#pragma once

// The looks a hotspot can have in a scene picture, one function per look, and
// the small helpers they share. HotspotPainter.cpp holds the table that gives
// each layout `kind` its look; the looks themselves are grouped by what they
// show: places and ways, machines, things, and living or spilt stuff.
//
// A look draws inside the hotspot's bounds (and mostly inside its outline), so
// the player sees where to click; the label is written over it afterwards.

#include "game/data/SceneLayout.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace ScenePainter::Looks {

struct Spot {
  const GameData::Hotspot& hotspot;
  QPainterPath path;  // the hotspot's outline, in picture points
  QRectF r;           // its bounds
  QString style;      // the scene's style
};

// ---- Helpers (HotspotPainter.cpp) ----
void Fill(QPainter& p, const QPainterPath& path, const QBrush& brush, QColor outline, double width = 2);
void Fill(QPainter& p, const QRectF& rect, const QBrush& brush, QColor outline, double width = 2);
// A part of `r` given in fractions of its width and height: Part(r, 0, 0, 1, 1) is r.
QRectF Part(const QRectF& r, double x, double y, double w, double h);
// A point of `r` given in fractions: At(r, 0.5, 0.5) is its centre.
QPointF At(const QRectF& r, double x, double y);
QLinearGradient Down(const QRectF& r, QColor top, QColor bottom);
QLinearGradient Across(const QRectF& r, QColor left, QColor right);
// Brushed metal seen from the front: lighter in the middle, darker at the sides.
QLinearGradient Metal(const QRectF& r, QColor base);
// An upright cylinder (tank, can, canister) filling `r`, its top an ellipse.
void Cylinder(QPainter& p, const QRectF& r, QColor base, QColor outline);
// A small round light with a glow.
void Lamp(QPainter& p, QPointF centre, double radius, QColor colour);

// ---- Places and ways (PlaceLooks.cpp) ----
void DrawDoor(QPainter& p, const Spot& s);
void DrawCave(QPainter& p, const Spot& s);
void DrawPath(QPainter& p, const Spot& s);
void DrawSignpost(QPainter& p, const Spot& s);
void DrawWall(QPainter& p, const Spot& s);
void DrawView(QPainter& p, const Spot& s);
void DrawSky(QPainter& p, const Spot& s);
void DrawHaze(QPainter& p, const Spot& s);
void DrawWindow(QPainter& p, const Spot& s);
void DrawEarth(QPainter& p, const Spot& s);
void DrawWater(QPainter& p, const Spot& s);
void DrawTank(QPainter& p, const Spot& s);
void DrawTankPoisoned(QPainter& p, const Spot& s);
void DrawMountain(QPainter& p, const Spot& s);
void DrawBeam(QPainter& p, const Spot& s);
void DrawShield(QPainter& p, const Spot& s);
void DrawPad(QPainter& p, const Spot& s);
void DrawSign(QPainter& p, const Spot& s);
void DrawVehicle(QPainter& p, const Spot& s);
void DrawGate(QPainter& p, const Spot& s);
void DrawDistantStructures(QPainter& p, const Spot& s);
void DrawDistantFortress(QPainter& p, const Spot& s);

// ---- Machines and their controls (MachineLooks.cpp) ----
void DrawTerminal(QPainter& p, const Spot& s);
void DrawTerminalOff(QPainter& p, const Spot& s);
void DrawViewScreen(QPainter& p, const Spot& s);
void DrawPanel(QPainter& p, const Spot& s);
void DrawWaterPanel(QPainter& p, const Spot& s);
void DrawPowerBox(QPainter& p, const Spot& s);
void DrawCardReader(QPainter& p, const Spot& s);
void DrawCardReaderGranted(QPainter& p, const Spot& s);
void DrawButton(QPainter& p, const Spot& s);
void DrawSwitch(QPainter& p, const Spot& s);
void DrawLever(QPainter& p, const Spot& s);
void DrawLeverPulled(QPainter& p, const Spot& s);
void DrawDevice(QPainter& p, const Spot& s);
void DrawDevices(QPainter& p, const Spot& s);
void DrawMachine(QPainter& p, const Spot& s);
void DrawFilter(QPainter& p, const Spot& s);
void DrawEngine(QPainter& p, const Spot& s);
void DrawEngineRunning(QPainter& p, const Spot& s);
void DrawStatusLamp(QPainter& p, const Spot& s);
void DrawStatusLampOn(QPainter& p, const Spot& s);
void DrawPowerCore(QPainter& p, const Spot& s);
void DrawPowerCoreOff(QPainter& p, const Spot& s);
void DrawRobot(QPainter& p, const Spot& s);
void DrawDrones(QPainter& p, const Spot& s);
void DrawDronesDown(QPainter& p, const Spot& s);
void DrawLights(QPainter& p, const Spot& s);
void DrawStructure(QPainter& p, const Spot& s);

// ---- Things: stores, tools, furniture, carried items (ThingLooks.cpp) ----
void DrawCrate(QPainter& p, const Spot& s);
void DrawParcel(QPainter& p, const Spot& s);
void DrawSteelCrate(QPainter& p, const Spot& s);
void DrawWreckage(QPainter& p, const Spot& s);
void DrawTools(QPainter& p, const Spot& s);
void DrawToolRack(QPainter& p, const Spot& s);
void DrawSpareParts(QPainter& p, const Spot& s);
void DrawHose(QPainter& p, const Spot& s);
void DrawCanisters(QPainter& p, const Spot& s);
void DrawOilCans(QPainter& p, const Spot& s);
void DrawPipes(QPainter& p, const Spot& s);
void DrawIrrigation(QPainter& p, const Spot& s);
void DrawCylinders(QPainter& p, const Spot& s);
void DrawCubes(QPainter& p, const Spot& s);
void DrawFlask(QPainter& p, const Spot& s);
void DrawLabware(QPainter& p, const Spot& s);
void DrawLockers(QPainter& p, const Spot& s);
void DrawTable(QPainter& p, const Spot& s);
void DrawModelShip(QPainter& p, const Spot& s);
void DrawClip(QPainter& p, const Spot& s);
void DrawClipDissolved(QPainter& p, const Spot& s);
void DrawSculpture(QPainter& p, const Spot& s);
void DrawSphere(QPainter& p, const Spot& s);
void DrawHammer(QPainter& p, const Spot& s);
void DrawMug(QPainter& p, const Spot& s);
void DrawGun(QPainter& p, const Spot& s);
void DrawBullets(QPainter& p, const Spot& s);
void DrawKeyCard(QPainter& p, const Spot& s);

// ---- Living things, plants, ground and spilt stuff (NatureLooks.cpp) ----
void DrawCreature(QPainter& p, const Spot& s);
void DrawGuard(QPainter& p, const Spot& s);
void DrawBodies(QPainter& p, const Spot& s);
void DrawFist(QPainter& p, const Spot& s);
void DrawHazard(QPainter& p, const Spot& s);
void DrawHot(QPainter& p, const Spot& s);
void DrawHotPools(QPainter& p, const Spot& s);
void DrawElectric(QPainter& p, const Spot& s);
void DrawElectricOff(QPainter& p, const Spot& s);
void DrawSlime(QPainter& p, const Spot& s);
void DrawSand(QPainter& p, const Spot& s);
void DrawSoil(QPainter& p, const Spot& s);
void DrawMoss(QPainter& p, const Spot& s);
void DrawPlants(QPainter& p, const Spot& s);
void DrawCactus(QPainter& p, const Spot& s);

}  // namespace ScenePainter::Looks
