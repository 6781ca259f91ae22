/*
 * Supplies the picture generators with a font, a text tag, a readable text colour and PNG saving.
 * DrawTag measures its text with the same Font() it draws with, so the box fits the result.
 */
#include "ArtKit.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QImageWriter>
#include <QPainterPath>
#include <QSaveFile>

namespace ArtKit {

QFont Font(double pixelSize, bool bold, bool italic) {
  QFont font("DejaVu Sans");
  // Very small sizes are raised to 1, because Qt does not accept a pixel size of 0 or less.
  font.setPixelSize(qMax(1, qRound(pixelSize)));
  font.setBold(bold);
  font.setItalic(italic);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

QRectF DrawTag(QPainter& p, const QString& text, QPointF centre, const QRectF& bounds,
               double pixelSize, QColor background, QColor foreground, double maxWidth) {
  const QFont font = Font(pixelSize, true);
  const QFontMetricsF metrics(font);
  QSizeF textSize(metrics.horizontalAdvance(text), metrics.height());
  int flags = Qt::AlignCenter;
  if (maxWidth > 0 && textSize.width() > maxWidth) {
    flags |= Qt::TextWordWrap;
    // Measured with the same flags as the drawing below, so both break the lines alike.
    textSize = metrics.boundingRect(QRectF(0, 0, maxWidth, 1000), flags, text).size();
  }
  // At a pixel size of 12 this leaves 6 pixels on each side.
  const double w = textSize.width() + pixelSize;
  const double h = textSize.height() + pixelSize * 0.3;
  QRectF box(centre.x() - w / 2, centre.y() - h / 2, w, h);
  // If the box is larger than `bounds`, the later moves win, so its right and bottom edges line up
  // and the rest sticks out.
  if (box.left() < bounds.left()) box.moveLeft(bounds.left());
  if (box.right() > bounds.right()) box.moveRight(bounds.right());
  if (box.top() < bounds.top()) box.moveTop(bounds.top());
  if (box.bottom() > bounds.bottom()) box.moveBottom(bounds.bottom());
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(background);
  p.drawRoundedRect(box, h / 3, h / 3);
  p.setFont(font);
  p.setPen(foreground);
  p.drawText(box, flags, text);
  p.restore();
  return box;
}

QColor ContrastText(QColor background) {
  // Weighted by how bright each channel looks: pure green gives about 150 and gets black text,
  // pure red about 76 and gets white.
  const double luminance = 0.299 * background.red() + 0.587 * background.green() +
                           0.114 * background.blue();
  return luminance > 140 ? Qt::black : Qt::white;
}

bool SavePng(const QImage& image, const QString& path, QString* error) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    *error = QString("Cannot write %1: %2").arg(path, file.errorString());
    return false;
  }
  QImageWriter writer(&file, "png");
  if (!writer.write(image)) {
    *error = QString("Cannot encode %1: %2").arg(path, writer.errorString());
    return false;
  }
  // The target file is replaced only here; the earlier returns drop the temporary file and leave
  // an existing picture untouched.
  if (!file.commit()) {
    *error = QString("Cannot write %1: %2").arg(path, file.errorString());
    return false;
  }
  return true;
}

}  // namespace ArtKit
