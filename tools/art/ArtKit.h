#pragma once

// Small drawing helpers shared by the picture generators.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <cstdint>

namespace ArtKit {

// A fixed pseudo-random sequence, so that every build draws the same pictures.
class Sequence {
 public:
  explicit Sequence(quint64 seed) : state_(seed * 2654435761u + 12345u) {}
  quint32 Next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return quint32(state_ >> 33);
  }
  int Range(int low, int high) { return low + int(Next() % quint32(high - low + 1)); }

 private:
  quint64 state_;
};

QFont Font(double pixelSize, bool bold = false, bool italic = false);
// Text in a dark rounded tag, centred on `centre`, kept inside `bounds`; text
// wider than `maxWidth` (when given) is wrapped onto more lines.
QRectF DrawTag(QPainter& p, const QString& text, QPointF centre, const QRectF& bounds,
               double pixelSize = 12, QColor background = QColor(0, 0, 0, 175),
               QColor foreground = Qt::white, double maxWidth = 0);
// Black or white, whichever reads better on `background`.
QColor ContrastText(QColor background);
// Saves through a temporary file, so a failed run leaves no half-written file.
bool SavePng(const QImage& image, const QString& path, QString* error);

}  // namespace ArtKit
