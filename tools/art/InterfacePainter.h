#pragma once

// The pictures that are not scenes: the toolbar background, the interface
// pictures of the windows and controls, and the frames of the intro movie.

#include <QPainter>
#include <QSizeF>
#include <QString>

namespace InterfacePainter {

// Picture 5, 640 x 62: the strip behind the score, the item names, the turn
// buttons and the compass that the game draws over it.
void DrawToolbar(QPainter& p);
void DrawInterfacePicture(QPainter& p, const QString& art, QSizeF size);
void DrawMovieFrame(QPainter& p, int frame, int frames);

}  // namespace InterfacePainter
