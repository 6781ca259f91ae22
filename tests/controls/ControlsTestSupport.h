#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <ostream>

// The widget painted into a picture of its size times `scale` pixels, at that
// device pixel ratio, over a transparent background.
inline QImage RenderAt(QWidget& widget, int scale)
{
    QImage image(widget.width() * scale, widget.height() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    image.setDevicePixelRatio(1);
    return image;
}

#include "support/QStringPrinter.h"
#include "ui/PictureTVL.h"

// A picture pair whose halves are told apart by their size (8 and 16 pixels).
inline PictureTVL SmallPicture(const QColor& colour = Qt::red)
{
    QImage pic(8, 8, QImage::Format_ARGB32);
    pic.fill(colour);
    QImage pic2x(16, 16, QImage::Format_ARGB32);
    pic2x.fill(colour);
    return PictureTVL(pic, pic2x);
}
