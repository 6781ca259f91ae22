/*
 * Paints one scene as a stack of layers: a backdrop, the scene's text, its figures, the hotspots
 * of the given masks, and last the title band and the note. DrawScene looks up a palette by the
 * style's name, and the palette's outdoor flag together with that name selects one of five
 * backdrop routines. The irregular details of a backdrop come from a single number sequence seeded
 * with the scene's id, so the order in which numbers are taken from it is part of the picture.
 * Pens, brushes and fonts are not restored between the steps, so a step has to set what it uses.
 * DrawOverlayItem is a separate entry that paints one item on its glow, without a backdrop.
 */
#include "ScenePainter.h"

#include "ArtKit.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

using GameData::kSceneHeight;
using GameData::kSceneWidth;

namespace ScenePainter {

namespace {

// The whole picture in 1x units; backdrops that cover everything fill this rectangle.
const QRectF kPicture(0, 0, kSceneWidth, kSceneHeight);
// Height of the strip DrawTitle lays over the top. DrawScreen starts its screen at 52 and
// DrawEnginePlate its rivets at 60 to stay clear of it.
constexpr double kTitleBand = 46;
constexpr double kNoteBand = 26;

struct Palette {
  const char* style;
  QColor top;     // sky or back wall
  QColor bottom;  // ground or floor
  // Where the ground begins outdoors, and the lower edge of the back wall in a room. The screen,
  // space and engine backdrops do not read it.
  double horizon;
  // Tested before the style names in DrawScene, so a row marked true goes to DrawOutdoor whatever
  // it is called.
  bool outdoor;
};

// The look of each style: colours of sky and ground (or wall and floor).
const Palette kPalettes[] = {
    {"beach", QColor(120, 180, 235), QColor(226, 204, 150), 150, true},
    {"sea", QColor(120, 180, 235), QColor(226, 204, 150), 130, true},
    {"shield", QColor(110, 170, 225), QColor(214, 196, 150), 150, true},
    {"cliff", QColor(130, 175, 220), QColor(110, 120, 100), 150, true},
    {"desert", QColor(200, 120, 70), QColor(214, 160, 90), 160, true},
    {"city", QColor(70, 60, 110), QColor(110, 105, 115), 170, true},
    {"fortress", QColor(170, 100, 70), QColor(200, 150, 90), 170, true},
    {"cave", QColor(60, 48, 40), QColor(90, 75, 60), 230, false},
    {"hall", QColor(70, 90, 110), QColor(50, 60, 70), 250, false},
    {"room", QColor(95, 100, 115), QColor(60, 62, 70), 250, false},
    {"arrival", QColor(80, 70, 110), QColor(50, 45, 70), 250, false},
    {"control", QColor(60, 50, 90), QColor(40, 35, 60), 250, false},
    {"building", QColor(100, 95, 120), QColor(70, 68, 80), 250, false},
    {"garage", QColor(105, 100, 90), QColor(70, 66, 60), 250, false},
    {"greenhouse", QColor(70, 110, 80), QColor(80, 65, 50), 250, false},
    {"lab", QColor(150, 160, 170), QColor(90, 95, 105), 250, false},
    {"fortressin", QColor(90, 80, 80), QColor(55, 50, 50), 250, false},
    {"hangar", QColor(80, 85, 95), QColor(50, 52, 58), 250, false},
    {"engine", QColor(85, 85, 90), QColor(60, 60, 66), 383, false},
    {"screen", QColor(10, 25, 30), QColor(5, 15, 20), 383, false},
    {"page", QColor(10, 25, 30), QColor(5, 15, 20), 383, false},
    {"briefing", QColor(10, 20, 45), QColor(5, 10, 25), 383, false},
    {"title", QColor(5, 5, 25), QColor(20, 10, 40), 383, false},
    {"death", QColor(50, 0, 0), QColor(10, 0, 0), 383, false},
    {"vortex", QColor(30, 10, 60), QColor(10, 0, 30), 383, false},
};

// The first row with the name wins, and the reference points into the static table, so it stays
// valid for the caller.
const Palette& PaletteFor(const QString& style) {
  for (const Palette& palette : kPalettes)
    if (style == palette.style) return palette;
  // The index counts rows from zero, so inserting or removing a row above "room" means changing it
  // too. An unknown style gets this palette, and since no name test in DrawScene matches it
  // either, it is drawn as a room.
  return kPalettes[9];  // an ordinary room
}

// The gradient runs from the top to the bottom of the given rectangle, not of the picture. The
// painter's pen and brush stay as they were, which DrawScreen relies on.
void FillGradient(QPainter& p, const QRectF& r, QColor a, QColor b) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, a);
  g.setColorAt(1, b);
  p.fillRect(r, g);
}

// Each star takes four numbers from the sequence: x, y, size and brightness. Changing the count
// therefore also changes what is drawn from the same sequence afterwards, such as the city's
// buildings.
void DrawStars(QPainter& p, ArtKit::Sequence& seq, int count, double maxY) {
  p.setPen(Qt::NoPen);
  for (int i = 0; i < count; ++i) {
    const double x = seq.Range(0, kSceneWidth), y = seq.Range(0, int(maxY));
    const double r = seq.Range(4, 14) / 10.0;
    p.setBrush(QColor(255, 255, 255, seq.Range(90, 255)));
    p.drawEllipse(QPointF(x, y), r, r);
  }
}

void DrawOutdoor(QPainter& p, const Palette& pal, const QString& style, ArtKit::Sequence& seq) {
  const double h = pal.horizon;
  // The sky gets lighter towards the horizon and the ground darker towards the viewer, which gives
  // depth before any detail is added.
  FillGradient(p, QRectF(0, 0, kSceneWidth, h), pal.top.darker(130), pal.top.lighter(125));
  FillGradient(p, QRectF(0, h, kSceneWidth, kSceneHeight - h), pal.bottom.lighter(110),
               pal.bottom.darker(125));
  p.setPen(Qt::NoPen);
  if (style == "beach" || style == "sea" || style == "shield") {
    // Sun, then the sea along the horizon and the line of the surf.
    p.setBrush(QColor(255, 245, 200));
    p.drawEllipse(QPointF(500, 80), 20, 20);
    // The water starts 40 above the horizon and so hides the seam between sky and ground. On a
    // beach with its horizon at 150 it runs from 110 to 165; for "sea" it runs from 90 to 330 and
    // leaves a strip of shore.
    const double seaTop = h - 40, seaBottom = style == "sea" ? 330 : h + 15;
    FillGradient(p, QRectF(0, seaTop, kSceneWidth, seaBottom - seaTop), QColor(40, 100, 170),
                 QColor(70, 150, 200));
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.5));
    // Each row of waves takes one number for its start, so the rows do not line up. The beach gets
    // four rows, at 118, 132, 146 and 160.
    for (double y = seaTop + 8; y < seaBottom; y += 14)
      for (double x = seq.Range(0, 40); x < kSceneWidth; x += 70)
        p.drawArc(QRectF(x, y, 30, 8), 0, 180 * 16);
    if (style == "shield") {
      p.setPen(QPen(QColor(200, 240, 255, 160), 2));
      // The dome is a faint ellipse 80 wider than the picture on both sides, so its flanks leave
      // the frame and it seems to enclose the scene.
      p.setBrush(QColor(180, 230, 255, 50));
      p.drawEllipse(QRectF(-80, 40, kSceneWidth + 160, 560));
    }
  } else if (style == "cliff") {
    p.setBrush(QColor(90, 100, 85));
    QPainterPath rocks;
    rocks.moveTo(0, h);
    // A ridge point every 40 units, 10 to 60 above the horizon; the path then returns along the
    // horizon to close the shape.
    for (int x = 0; x <= kSceneWidth; x += 40) rocks.lineTo(x, h - seq.Range(10, 60));
    rocks.lineTo(kSceneWidth, h);
    rocks.closeSubpath();
    p.drawPath(rocks);
  } else if (style == "desert" || style == "fortress") {
    p.setBrush(QColor(255, 200, 120));
    p.drawEllipse(QPointF(90, 90), 26, 26);
    // Three rows of dunes, each 60 lower and darker than the one before and painted over it, so
    // the nearest covers the others.
    for (int band = 0; band < 3; ++band) {
      QPainterPath dune;
      const double base = h + 30 + band * 60;
      dune.moveTo(0, kSceneHeight);
      dune.lineTo(0, base);
      // The curve rises half as high as its control point, so a number from 10 to 35 gives a crest
      // of 5 to 17.5 above the base.
      for (int x = 0; x <= kSceneWidth; x += 60)
        dune.quadTo(x + 30, base - seq.Range(10, 35), x + 60, base);
      dune.lineTo(kSceneWidth, kSceneHeight);
      p.setBrush(pal.bottom.darker(105 + band * 8));
      p.drawPath(dune);
    }
    if (style == "fortress") {
      FillGradient(p, QRectF(60, 60, 467, h + 10 - 60), QColor(120, 115, 120), QColor(80, 75, 85));
      p.setPen(QPen(QColor(60, 55, 65), 1));
      // Stone courses every 24 units, inside the wall's left and right edges at 60 and 60 + 467 =
      // 527.
      for (double y = 80; y < h; y += 24) p.drawLine(QPointF(60, y), QPointF(527, y));
    }
  } else if (style == "city") {
    DrawStars(p, seq, 30, h - 60);
    // Buildings are 40 wide on a step of 45, which leaves gaps of sky between them.
    for (int x = 0; x < kSceneWidth; x += 45) {
      const double top = seq.Range(60, int(h) - 40);
      p.setBrush(QColor(40, 35, 70));
      p.drawRect(QRectF(x, top, 40, h - top));
      p.setBrush(QColor(255, 220, 120, 180));
      // A number is taken for every window place, lit or dark, so a taller building uses up more
      // of the sequence and alters those after it.
      for (double wy = top + 8; wy < h - 10; wy += 16)
        if (seq.Range(0, 2) != 0) p.drawRect(QRectF(x + 8, wy, 6, 6));
    }
  }
}

void DrawIndoor(QPainter& p, const Palette& pal, ArtKit::Sequence& seq) {
  // A room seen from its middle: back wall, floor, ceiling and side walls.
  const QRectF back(110, 70, kSceneWidth - 220, pal.horizon - 70);
  // The whole picture is filled first; what the floor and back wall leave uncovered becomes the
  // ceiling and side walls.
  FillGradient(p, kPicture, pal.top.darker(140), pal.top.darker(110));
  // The floor's far edge is the bottom of the back wall and its near edge the full width of the
  // picture, which gives the perspective. The horizon must lie below 70, the top of that wall.
  QPolygonF floor({QPointF(0, kSceneHeight), QPointF(back.left(), back.bottom()),
                   QPointF(back.right(), back.bottom()), QPointF(kSceneWidth, kSceneHeight)});
  p.setPen(Qt::NoPen);
  QLinearGradient fg(0, back.bottom(), 0, kSceneHeight);
  fg.setColorAt(0, pal.bottom.lighter(110));
  fg.setColorAt(1, pal.bottom.darker(120));
  p.setBrush(fg);
  p.drawPolygon(floor);
  FillGradient(p, back, pal.top.lighter(120), pal.top);
  p.setPen(QPen(pal.top.darker(170), 1.5));
  p.drawLine(QPointF(0, 0), back.topLeft());
  p.drawLine(QPointF(kSceneWidth, 0), back.topRight());
  p.drawLine(QPointF(0, kSceneHeight), back.bottomLeft());
  p.drawLine(QPointF(kSceneWidth, kSceneHeight), back.bottomRight());
  p.setPen(QPen(pal.bottom.darker(140), 1));
  // Five floor lines fan out from the back wall to the front edge, each at the same fraction of
  // both. The middle one, at 0.5, is vertical because the wall is centred.
  for (int i = 1; i < 6; ++i) {
    const double t = i / 6.0;
    p.drawLine(QPointF(back.left() + t * back.width(), back.bottom()),
               QPointF(t * kSceneWidth, kSceneHeight));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 230, 60));
  // The ceiling lights are the one place where a room uses the sequence, for their widths.
  for (int i = 0; i < 3; ++i)
    p.drawEllipse(QPointF(back.left() + (i + 0.5) * back.width() / 3, back.top() + 8),
                  seq.Range(18, 26), 5);
}

void DrawScreen(QPainter& p, const Palette& pal) {
  FillGradient(p, kPicture, QColor(45, 48, 55), QColor(25, 27, 32));
  const QRectF screen = kPicture.adjusted(18, 52, -18, -14);
  p.setPen(QPen(QColor(120, 130, 140), 3));
  FillGradient(p, screen, pal.top, pal.bottom);
  // Without this the rounded frame would be filled with a brush left over from earlier and cover
  // the screen. The pen for it was set before the gradient, which leaves it alone.
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(screen, 8, 8);
  p.setPen(QPen(QColor(0, 255, 200, 18), 1));
  for (double y = screen.top() + 2; y < screen.bottom(); y += 3)
    p.drawLine(QPointF(screen.left() + 2, y), QPointF(screen.right() - 2, y));
}

void DrawSpace(QPainter& p, const Palette& pal, const QString& style, ArtKit::Sequence& seq) {
  FillGradient(p, kPicture, pal.top, pal.bottom);
  if (style == "vortex") {
    p.setBrush(Qt::NoBrush);
    // Rings go from the largest, 264 by 168, to the smallest, 22 by 14. The colour grows with i:
    // red is 120 + 12 * 10 = 240 at the outside, so more than 13 rings would pass the limit of
    // 255.
    for (int i = 12; i > 0; --i) {
      p.setPen(QPen(QColor(120 + i * 10, 60 + i * 8, 255, 40 + i * 12), 3));
      p.drawEllipse(QPointF(293, 210), i * 22.0, i * 14.0);
    }
  } else if (style == "death") {
    p.setPen(Qt::NoPen);
    QRadialGradient g(QPointF(293, 210), 260);
    g.setColorAt(0, QColor(120, 0, 0, 200));
    g.setColorAt(1, QColor(0, 0, 0, 0));
    p.setBrush(g);
    p.drawRect(kPicture);
  } else {
    DrawStars(p, seq, 140, kSceneHeight);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 120, 200));
    // The planet comes after the stars and hides those behind it. The darker disc, moved right and
    // down, leaves a lit crescent about 27 wide on its left.
    p.drawEllipse(QPointF(470, 300), 70, 70);
    p.setBrush(QColor(30, 60, 110));
    p.drawEllipse(QPointF(490, 310), 62, 62);
  }
}

void DrawEnginePlate(QPainter& p, const Palette& pal) {
  FillGradient(p, kPicture, pal.top.lighter(115), pal.bottom);
  p.setPen(QPen(QColor(40, 40, 45), 1));
  p.setBrush(QColor(150, 150, 160));
  for (double x = 20; x < kSceneWidth; x += 60)
    for (double y = 60; y < kSceneHeight; y += 60) p.drawEllipse(QPointF(x, y), 3, 3);
  p.setPen(QPen(QColor(110, 110, 118), 10, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(0, 340), QPointF(kSceneWidth, 340));
  p.drawLine(QPointF(540, 60), QPointF(540, kSceneHeight));
}

void DrawText(QPainter& p, const GameData::SceneInfo& scene) {
  if (scene.text.isEmpty()) return;
  const bool big = scene.style == "title";
  // The title screen's line sits at 130, below the big name that DrawTitle puts between 30 and
  // 120; other styles get a larger box in the middle.
  QRectF box = big ? QRectF(60, 130, 467, 50) : QRectF(70, 100, 447, 200);
  if (!big) {
    p.setPen(QPen(QColor(0, 255, 200, 120), 1.5));
    p.setBrush(QColor(0, 0, 0, 120));
    p.drawRoundedRect(box.adjusted(-14, -12, 14, 12), 6, 6);
  }
  p.setFont(ArtKit::Font(big ? 20 : 17, false, big));
  p.setPen(scene.style == "death" ? QColor(255, 200, 200) : QColor(190, 255, 230));
  p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, scene.text);
}

void DrawTitle(QPainter& p, const GameData::SceneInfo& scene) {
  if (scene.style == "title") {
    // The game's own title screen: the name fills the upper third.
    p.setFont(ArtKit::Font(60, true));
    // A dark copy moved by 3 units goes down first and makes a shadow for the green name. The
    // title screen returns after this, without band or direction.
    p.setPen(QColor(0, 0, 0, 160));
    p.drawText(QRectF(3, 33, kSceneWidth, 90), Qt::AlignCenter, scene.title);
    p.setPen(QColor(120, 255, 140));
    p.drawText(QRectF(0, 30, kSceneWidth, 90), Qt::AlignCenter, scene.title);
    return;
  }
  FillGradient(p, QRectF(0, 0, kSceneWidth, kTitleBand), QColor(0, 0, 0, 200), QColor(0, 0, 0, 120));
  // The title is as large as the band allows beside the facing direction.
  const QString facing = scene.Facing();
  // Without a direction there are 12 units of margin on each side. With one, the title ends 168
  // from the right edge, 8 before the direction's text begins.
  const double room = kSceneWidth - (facing.isEmpty() ? 24 : 180);
  // The size drops in steps of 1 from 26 until the title fits, but not below 16; a title still too
  // wide there is shortened with an ellipsis. The chosen font must be set before the elided text
  // is measured, since that uses the painter's font.
  double size = 26;
  while (size > 16 && QFontMetricsF(ArtKit::Font(size, true)).horizontalAdvance(scene.title) > room) size -= 1;
  p.setFont(ArtKit::Font(size, true));
  p.setPen(QColor(255, 240, 170));
  p.drawText(QRectF(12, 0, room, kTitleBand), Qt::AlignLeft | Qt::AlignVCenter,
             QFontMetricsF(p.font()).elidedText(scene.title, Qt::ElideRight, room));
  if (!facing.isEmpty()) {
    // The disc reaches from 44 to 12 before the right edge, so the words, which end 50 before it,
    // stay clear.
    const QPointF c(kSceneWidth - 28, kTitleBand / 2);
    p.setPen(QPen(QColor(0, 200, 0), 2));
    p.setBrush(QColor(0, 0, 0));
    p.drawEllipse(c, 16, 16);
    p.setFont(ArtKit::Font(16, true));
    p.setPen(QColor(255, 90, 90));
    p.drawText(QRectF(c.x() - 16, c.y() - 16, 32, 32), Qt::AlignCenter, facing.left(1));
    p.setFont(ArtKit::Font(14, false, true));
    p.setPen(QColor(220, 220, 220));
    p.drawText(QRectF(kSceneWidth - 160, 0, 110, kTitleBand), Qt::AlignRight | Qt::AlignVCenter,
               "Facing " + facing);
  }
}

void DrawNote(QPainter& p, const GameData::SceneInfo& scene) {
  if (scene.note.isEmpty()) return;
  const QRectF band(0, kSceneHeight - kNoteBand, kSceneWidth, kNoteBand);
  p.fillRect(band, QColor(0, 0, 0, 150));
  p.setFont(ArtKit::Font(14, false, true));
  p.setPen(QColor(255, 255, 200));
  p.drawText(band, Qt::AlignCenter, scene.note);
}

}  // namespace

void DrawScene(QPainter& p, const GameData::SceneInfo& scene,
               const QList<const GameData::MaskLayout*>& masks, const GameData::SceneState* state) {
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  const Palette& pal = PaletteFor(scene.style);
  // Multiplying by 7 and adding 3 for negative ids keeps a scene and its negative counterpart
  // apart: 5 gives 35 and -5 gives 38. The same id gives the same seed each time.
  ArtKit::Sequence seq(quint64(qAbs(scene.id)) * 7 + (scene.id < 0 ? 3 : 0));
  if (pal.outdoor)
    DrawOutdoor(p, pal, scene.style, seq);
  else if (scene.style == "screen" || scene.style == "page" || scene.style == "briefing")
    DrawScreen(p, pal);
  else if (scene.style == "title" || scene.style == "death" || scene.style == "vortex")
    DrawSpace(p, pal, scene.style, seq);
  else if (scene.style == "engine")
    DrawEnginePlate(p, pal);
  else
    DrawIndoor(p, pal, seq);
  // The text goes under the figures and hotspots, so a button on a screen can be drawn on top of
  // its panel.
  DrawText(p, scene);
  // The hotspot is taken by value because its kind may be replaced below; the layout itself stays
  // unchanged.
  auto draw = [&](GameData::Hotspot thing) {
    // A kind the state does not mention falls back to itself. The lookup is made once, so if a
    // maps to b and b to c, a is drawn as b.
    if (state) thing.kind = state->looks.value(thing.kind, thing.kind);
    DrawHotspot(p, thing, scene.style);
  };
  for (const GameData::Hotspot& figure : scene.figures) draw(figure);
  // Masks are drawn in list order, later ones over earlier ones, and no entry may be null.
  for (const GameData::MaskLayout* mask : masks)
    for (const GameData::Hotspot& spot : mask->hotspots) draw(spot);
  DrawTitle(p, scene);
  DrawNote(p, scene);
}

void DrawOverlayItem(QPainter& p, const GameData::ItemOverlay& overlay) {
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  // A warm glow under the item says it can be taken.
  const QRectF r = overlay.shape.Bounds();
  QRadialGradient glow(r.center(), qMax(r.width(), r.height()));
  glow.setColorAt(0, QColor(255, 240, 150, 160));
  glow.setColorAt(1, QColor(255, 240, 150, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  // The ellipse ends before the glow has faded out. For an item 40 by 20 the gradient's radius is
  // 40 and the ellipse reaches 30 sideways, where the opacity is still 160 * 0.25 = 40. It extends
  // past the item's bounds, so the picture needs room around them.
  p.drawEllipse(r.center(), r.width() * 0.75, r.height() * 0.9);
  DrawHotspot(p, overlay.shape, "item");
}

}  // namespace ScenePainter
