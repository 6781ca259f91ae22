/*
 * Paints everything from plain QPainter shapes, gradients and text, on a painter the caller
 * supplies. The toolbar and the movie frames use fixed coordinates, while the interface pictures
 * are picked by name and laid out mostly in fractions of the given size. Small helpers draw the
 * recurring parts, such as discs, glyphs, arrows and turn buttons. Pen, brush and font carry over
 * from one step to the next, so the order of the calls decides both what covers what and which
 * colours apply. They are still changed when the public functions return. No state is kept here
 * between calls.
 */
#include "InterfacePainter.h"

#include "ArtKit.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace InterfacePainter {

namespace {

// The largest bold font, up to `pixelSize`, in which `text` fits `width`.
QFont FittingFont(const QString& text, double pixelSize, double width) {
  QFont font = ArtKit::Font(pixelSize, true);
  // Steps down one pixel at a time and stops at 6 even if the text is still too wide, so the
  // caller must cope with an overflow. Both callers draw with Qt::TextDontClip, which lets such
  // text spill out instead of losing its end.
  while (font.pixelSize() > 6 && QFontMetricsF(font).horizontalAdvance(text) > width)
    font = ArtKit::Font(font.pixelSize() - 1, true);
  return font;
}

// A turn button: the arrow sits at the outer end, the word beside it, with a
// clear gap between the two and between the word and the border.
void TurnButton(QPainter& p, const QRectF& r, bool left) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, QColor(90, 110, 95));
  g.setColorAt(1, QColor(35, 50, 40));
  p.setPen(QPen(QColor(0, 220, 0), 1));
  p.setBrush(g);
  // The half-pixel inset centres the one-pixel border on a row of pixels; on whole coordinates
  // antialiasing would smear it over two.
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
  constexpr double kMargin = 5, kArrow = 8, kGap = 4;
  const double cy = r.center().y();
  // The two sides mirror each other. For the left button at x 268, 54 wide, the tip is at 273, the
  // arrow's base at 281 and the word's box runs from 285 to 318. The right button at 329 has its
  // tip at 378, its base at 370 and a box from 333 to 366, so both words get 33 pixels.
  const double tip = left ? r.left() + kMargin : r.right() - kMargin;
  const double base = left ? tip + kArrow : tip - kArrow;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 255, 200));
  p.drawPolygon(QPolygonF({QPointF(tip, cy), QPointF(base, cy - 6), QPointF(base, cy + 6)}));
  const QString word = left ? "Left" : "Right";
  const QRectF textBox = left ? QRectF(base + kGap, r.top(), r.right() - kMargin + 1 - base - kGap, r.height())
                              : QRectF(r.left() + kMargin - 1, r.top(), base - kGap - r.left() - kMargin + 1, r.height());
  p.setFont(FittingFont(word, 10, textBox.width()));
  p.setPen(QColor(200, 255, 200));
  p.drawText(textBox, Qt::AlignCenter | Qt::TextDontClip, word);
}

// In the dark set the box has the same fill in both states and the tick alone shows that it is
// checked; the flat set also turns from near white to blue.
void DrawCheck(QPainter& p, QSizeF s, bool checked, bool dark) {
  const QRectF r(1, 1, s.width() - 2, s.height() - 2);
  p.setPen(QPen(dark ? QColor(150, 150, 160) : QColor(110, 110, 120), 1));
  p.setBrush(dark ? QColor(45, 45, 50) : (checked ? QColor(40, 120, 230) : QColor(250, 250, 250)));
  p.drawRoundedRect(r, 3, 3);
  if (!checked) return;
  p.setPen(QPen(dark ? QColor(120, 200, 255) : Qt::white, s.width() / 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({QPointF(s.width() * 0.25, s.height() * 0.52), QPointF(s.width() * 0.43, s.height() * 0.7),
                            QPointF(s.width() * 0.76, s.height() * 0.3)}));
}

void Circle(QPainter& p, QSizeF s, QColor colour) {
  // The gradient's centre lies up and to the left of the disc's, so the disc looks lit from there.
  // The disc's 4% margin is wider than half its outline, which keeps the edge inside the picture.
  QRadialGradient g(QPointF(s.width() * 0.4, s.height() * 0.35), s.width() * 0.6);
  g.setColorAt(0, colour.lighter(140));
  g.setColorAt(1, colour.darker(130));
  p.setPen(QPen(colour.darker(180), s.width() / 32));
  p.setBrush(g);
  p.drawEllipse(QRectF(s.width() * 0.04, s.height() * 0.04, s.width() * 0.92, s.height() * 0.92));
}

// The size given here is that of the box the text is centred in, and the font follows its height.
// Callers pass a box shorter or taller than the picture to move the glyph up or down.
void Glyph(QPainter& p, QSizeF s, const QString& text, QColor colour, double scale = 0.55) {
  p.setFont(ArtKit::Font(s.height() * scale, true));
  p.setPen(colour);
  p.drawText(QRectF(QPointF(0, 0), s), Qt::AlignCenter, text);
}

void DrawBug(QPainter& p, QSizeF s, QColor shell) {
  const double w = s.width(), h = s.height();
  p.setPen(QPen(Qt::black, w / 24));
  // The legs are three crossing pairs of lines right across the bug. They have to come before the
  // head and shell, which then hide the crossings and leave just the ends showing.
  for (int i = 0; i < 3; ++i) {
    const double y = h * (0.45 + i * 0.15);
    p.drawLine(QPointF(w * 0.2, y - h * 0.05), QPointF(w * 0.8, y + h * 0.05));
    p.drawLine(QPointF(w * 0.8, y - h * 0.05), QPointF(w * 0.2, y + h * 0.05));
  }
  p.setBrush(Qt::black);
  p.drawEllipse(QRectF(w * 0.36, h * 0.12, w * 0.28, h * 0.22));
  p.setBrush(shell);
  p.drawEllipse(QRectF(w * 0.25, h * 0.28, w * 0.5, h * 0.6));
  p.drawLine(QPointF(w * 0.5, h * 0.3), QPointF(w * 0.5, h * 0.86));
  p.setBrush(Qt::black);
  p.drawEllipse(QPointF(w * 0.4, h * 0.5), w * 0.05, w * 0.05);
  p.drawEllipse(QPointF(w * 0.6, h * 0.65), w * 0.05, w * 0.05);
}

void DrawDocument(QPainter& p, QSizeF s) {
  const double w = s.width(), h = s.height();
  p.setPen(QPen(QColor(90, 90, 100), w / 32));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(w * 0.2, h * 0.1, w * 0.55, h * 0.78));
  p.setPen(QPen(QColor(150, 150, 160), w / 40));
  // Gives six lines of writing, at 0.25 to 0.75 of the height, all above the page's lower edge at
  // 0.88.
  for (double y = h * 0.25; y < h * 0.8; y += h * 0.1) p.drawLine(QPointF(w * 0.28, y), QPointF(w * 0.67, y));
}

void DrawArrow(QPainter& p, QPointF from, QPointF to, QColor colour, double width) {
  p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawLine(from, to);
  // The head is two strokes running back from the tip, each 0.6 radians (about 34 degrees) off the
  // shaft. Their length follows the line width, not the arrow's length, so a very short arrow is
  // mostly head.
  const double angle = qAtan2(to.y() - from.y(), to.x() - from.x());
  const double head = width * 2.2;
  p.drawLine(to, to - QPointF(head * qCos(angle - 0.6), head * qSin(angle - 0.6)));
  p.drawLine(to, to - QPointF(head * qCos(angle + 0.6), head * qSin(angle + 0.6)));
}

}  // namespace

void DrawToolbar(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  const QRectF strip(0, 0, 640, 62);
  QLinearGradient g(strip.topLeft(), strip.bottomLeft());
  g.setColorAt(0, QColor(45, 55, 50));
  g.setColorAt(1, QColor(15, 20, 18));
  p.setPen(QPen(QColor(0, 255, 0), 1));
  p.setBrush(g);
  p.drawRoundedRect(strip.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  // The score plate (black text is drawn on it) and the item-name wells (green text).
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(215, 225, 215));
  p.drawRoundedRect(QRectF(63, 0, 121, 12), 3, 3);
  p.setBrush(QColor(0, 0, 0, 170));
  p.drawRoundedRect(QRectF(2, 14, 91, 46), 4, 4);
  p.drawRoundedRect(QRectF(94, 14, 91, 46), 4, 4);
  // The title ends a few pixels before the score plate; it is not clipped, so
  // a title too wide would show on the plate rather than lose its end.
  const QRectF title(5, 0, 63 - 3 - 5, 13);
  // The title's box runs from x 5 to 60, so the font starts at 9 pixels and shrinks until the word
  // fits 55 pixels or the size reaches 6.
  p.setFont(FittingFont("INVENTORY", 9, title.width()));
  p.setPen(QColor(150, 220, 150));
  p.drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, "INVENTORY");
  TurnButton(p, QRectF(268, 20, 54, 22), true);
  TurnButton(p, QRectF(329, 20, 54, 22), false);
  // The compass ring and needle are the game's; the picture only gives it a seat.
  p.setBrush(QColor(0, 0, 0, 120));
  p.drawEllipse(QRectF(580, 2, 58, 58));
}

void DrawInterfacePicture(QPainter& p, const QString& art, QSizeF s) {
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  const double w = s.width(), h = s.height();
  if (art == "background") {
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(10, 15, 30));
    g.setColorAt(1, QColor(20, 5, 30));
    p.fillRect(QRectF(0, 0, w, h), g);
    ArtKit::Sequence seq(2001);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 220; ++i) {
      p.setBrush(QColor(255, 255, 255, seq.Range(60, 220)));
      p.drawEllipse(QPointF(seq.Range(0, int(w)), seq.Range(0, int(h))), 0.8, 0.8);
    }
    p.setFont(ArtKit::Font(11, true));
    p.setPen(QColor(0, 180, 0, 160));
    p.drawText(QRectF(0, h - 58, w, 18), Qt::AlignCenter, "ZORVATH II");
  } else if (art == "cursor") {
    p.setPen(QPen(Qt::black, w / 16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(120, 255, 120));
    // The tip stays at point (1, 1) whatever the size, while the other corners scale with the
    // picture.
    p.drawPolygon(QPolygonF({QPointF(1, 1), QPointF(w * 0.72, h * 0.45), QPointF(w * 0.42, h * 0.52),
                             QPointF(w * 0.28, h * 0.85)}));
  } else if (art == "flatcheck-on" || art == "flatcheck-off") {
    DrawCheck(p, s, art.endsWith("on"), false);
  } else if (art == "darkcheck-on" || art == "darkcheck-off") {
    DrawCheck(p, s, art.endsWith("on"), true);
  } else if (art == "bug" || art == "crashed") {
    // The disc goes down first, as it would otherwise cover the bug.
    if (art == "crashed") Circle(p, s, QColor(200, 60, 40));
    DrawBug(p, s, art == "bug" ? QColor(220, 40, 40) : QColor(240, 200, 60));
  } else if (art == "received") {
    Circle(p, s, QColor(60, 170, 80));
    p.setPen(QPen(Qt::white, w / 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(w * 0.28, h * 0.52), QPointF(w * 0.44, h * 0.68), QPointF(w * 0.74, h * 0.34)}));
  } else if (art == "contact") {
    p.setPen(QPen(QColor(30, 80, 160), w / 24));
    p.setBrush(QColor(90, 160, 240));
    p.drawRoundedRect(QRectF(w * 0.08, h * 0.12, w * 0.84, h * 0.56), w * 0.12, h * 0.12);
    p.drawPolygon(QPolygonF({QPointF(w * 0.3, h * 0.66), QPointF(w * 0.25, h * 0.9), QPointF(w * 0.48, h * 0.66)}));
    // A box of 0.8 of the height has its middle at 0.4, which is also the middle of the bubble
    // (0.12 plus half of 0.56).
    Glyph(p, QSizeF(w, h * 0.8), "?", Qt::white, 0.5);
  } else if (art == "sendlogs") {
    DrawDocument(p, s);
    DrawArrow(p, QPointF(w * 0.55, h * 0.75), QPointF(w * 0.9, h * 0.4), QColor(40, 150, 60), w / 12);
  } else if (art == "export") {
    p.setPen(QPen(QColor(70, 80, 90), w / 14));
    p.setBrush(Qt::NoBrush);
    // The outline is left open between 0.35 and 0.65 of the width, so the arrow can rise out
    // through the gap at 0.5.
    p.drawPolyline(QPolygonF({QPointF(w * 0.35, h * 0.35), QPointF(w * 0.15, h * 0.35), QPointF(w * 0.15, h * 0.88),
                              QPointF(w * 0.85, h * 0.88), QPointF(w * 0.85, h * 0.35), QPointF(w * 0.65, h * 0.35)}));
    DrawArrow(p, QPointF(w * 0.5, h * 0.7), QPointF(w * 0.5, h * 0.1), QColor(40, 110, 220), w / 12);
  } else if (art == "delete") {
    p.setPen(QPen(QColor(70, 70, 80), w / 16));
    p.setBrush(QColor(200, 205, 210));
    p.drawRect(QRectF(w * 0.25, h * 0.3, w * 0.5, h * 0.6));
    p.drawLine(QPointF(w * 0.15, h * 0.25), QPointF(w * 0.85, h * 0.25));
    p.drawLine(QPointF(w * 0.4, h * 0.15), QPointF(w * 0.6, h * 0.15));
  } else if (art == "general") {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 115, 125));
    for (int i = 0; i < 8; ++i) {
      // Saving and restoring around each tooth keeps the turns from adding up. The teeth reach
      // inwards to 0.26 of the height, under the 0.32 disc drawn next, so no gap shows between
      // them.
      p.save();
      p.translate(w / 2, h / 2);
      p.rotate(i * 45);
      p.drawRect(QRectF(-w * 0.08, -h * 0.46, w * 0.16, h * 0.2));
      p.restore();
    }
    p.drawEllipse(QPointF(w / 2, h / 2), w * 0.32, h * 0.32);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(w / 2, h / 2), w * 0.12, h * 0.12);
  } else if (art == "update") {
    Circle(p, s, QColor(40, 120, 220));
    p.setPen(QPen(Qt::white, w / 12, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The arc
    // starts at 30 degrees, near (0.72, 0.38), where the arrow's tip is placed, and its 280 degree
    // sweep leaves an 80 degree gap on the right.
    p.drawArc(QRectF(w * 0.25, h * 0.25, w * 0.5, h * 0.5), 30 * 16, 280 * 16);
    DrawArrow(p, QPointF(w * 0.62, h * 0.3), QPointF(w * 0.72, h * 0.38), Qt::white, w / 12);
  } else if (art == "debug") {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 35));
    p.drawRoundedRect(QRectF(w * 0.06, h * 0.12, w * 0.88, h * 0.76), w * 0.1, h * 0.1);
    p.setFont(ArtKit::Font(h * 0.36, true));
    p.setPen(QColor(80, 255, 120));
    p.drawText(QRectF(w * 0.12, h * 0.12, w * 0.8, h * 0.76), Qt::AlignLeft | Qt::AlignVCenter, ">_");
  } else if (art == "alert") {
    p.setPen(QPen(QColor(150, 100, 0), w / 16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 200, 40));
    p.drawPolygon(QPolygonF({QPointF(w / 2, h * 0.06), QPointF(w * 0.95, h * 0.92), QPointF(w * 0.05, h * 0.92)}));
    Glyph(p, QSizeF(w, h * 1.1), "!", Qt::black, 0.6);
  } else if (art == "resizer") {
    p.setPen(QPen(QColor(130, 130, 140), w / 10));
    for (double y = h * 0.2; y < h * 0.9; y += h * 0.2) p.drawLine(QPointF(w * 0.2, y), QPointF(w * 0.8, y));
  } else {
    // An unknown name gives a plain grey disc and no error, so a misspelt one can be noticed only
    // by looking at the picture.
    Circle(p, s, QColor(128, 128, 128));
  }
}

void DrawMovieFrame(QPainter& p, int frame, int frames) {
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  // Runs from 0 on the first frame to 1 on the last: frame 50 of 101 gives 0.5. A movie of one
  // frame stays at 0, which avoids dividing by zero but leaves both texts fully transparent.
  const double t = frames > 1 ? double(frame) / (frames - 1) : 0;
  QLinearGradient g(0, 0, 0, 480);
  g.setColorAt(0, QColor(5, 5, 25));
  g.setColorAt(1, QColor(20, 40, 80));
  p.fillRect(QRectF(0, 0, 640, 480), g);
  // The seed is the same for every frame, so the stars' movement comes from t alone; changing it
  // between frames would scatter them anew each time.
  ArtKit::Sequence seq(42);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 150; ++i) {
    const double x = seq.Range(0, 640), y = seq.Range(0, 480), speed = seq.Range(1, 4);
    p.setBrush(QColor(255, 255, 255, seq.Range(80, 255)));
    // Faster stars travel further, 200 to 800 pixels over the movie, and wrap at the right edge: x
    // 600 at speed 2 is at 800 halfway through, drawn at 160.
    p.drawEllipse(QPointF(std::fmod(x + t * 200 * speed, 640.0), y), 1, 1);
  }
  // The vortex opens while the title fades in, then the subtitle follows.
  p.setBrush(Qt::NoBrush);
  // Goes from the largest ring inwards. The outermost grows from 72 by 27 to 312 by 117 in radius,
  // and its alpha rises from 30 to 180.
  for (int i = 10; i > 0; --i) {
    p.setPen(QPen(QColor(130 + i * 10, 80 + i * 6, 255, int(30 + i * 15 * t)), 3));
    p.drawEllipse(QPointF(320, 300), i * 24.0 * (0.3 + t), i * 9.0 * (0.3 + t));
  }
  const int titleAlpha = int(255 * qBound(0.0, t * 2.5, 1.0));
  p.setFont(ArtKit::Font(72, true));
  p.setPen(QColor(120, 255, 140, titleAlpha));
  p.drawText(QRectF(0, 80, 640, 110), Qt::AlignCenter, "ZORVATH II");
  // The title is fully opaque at t = 0.4, just when the subtitle starts; that one is complete at
  // about 0.73. The bounds matter because earlier values are negative and later ones exceed 255,
  // and QColor takes neither as an alpha.
  const int subAlpha = int(255 * qBound(0.0, (t - 0.4) * 3, 1.0));
  p.setFont(ArtKit::Font(22, false, true));
  p.setPen(QColor(230, 230, 255, subAlpha));
  p.drawText(QRectF(0, 190, 640, 40), Qt::AlignCenter, "The Meridian went down near an uncharted island...");
}

}  // namespace InterfacePainter
