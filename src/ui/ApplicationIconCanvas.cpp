/*
 * Picks the application's icon from a chain of sources, ending in a badge drawn here, and puts it
 * under whatever the base canvas's Paint adds. The picture pair is put together anew at each
 * paint, so nothing is kept between calls. The title bar icon shares only the first source of that
 * chain: it falls back on the desktop theme and does not use the badge.
 */
#include "ui/ApplicationIconCanvas.h"

#include "ui/ExtensionGraphics.h"
#include "ui/InterfacePictures.h"

#include <QApplication>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// A plain badge for a build without any icon, so the square is never empty.
QImage DrawnIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient face(0, 0, 0, size);
    face.setColorAt(0, QColor(70, 110, 160));
    face.setColorAt(1, QColor(20, 40, 80));
    QPainterPath shape;
    // The margin is 6% on each side: at size 64 the shape starts at 3.84, is 56.32 wide and has
    // corners of radius 11.52.
    shape.addRoundedRect(QRectF(size * 0.06, size * 0.06, size * 0.88, size * 0.88), size * 0.18, size * 0.18);
    p.fillPath(shape, face);
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPixelSize(size / 2);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("Z"));
    return image;
}

QImage IconImage(const QIcon& icon, int size)
{
    // The null image is what IconPictureTVL tests for to move on to the badge.
    if (icon.isNull())
        return {};
    return icon.pixmap(QSize(size, size)).toImage();
}

} // namespace

ApplicationIconCanvas::ApplicationIconCanvas(QWidget* parent)
    : CanvasTVL(parent)
{
    setFixedSize(64, 64);
}

PictureTVL ApplicationIconCanvas::IconPictureTVL()
{
    const QImage icon1x = picAppIcon();
    if (!icon1x.isNull())
        return PictureTVL(icon1x, picAppIcon2x());
    const QIcon windowIcon = QApplication::windowIcon();
    const QImage small = IconImage(windowIcon, 64);
    if (!small.isNull())
        return PictureTVL(small, IconImage(windowIcon, 128));
    return PictureTVL(DrawnIcon(64), DrawnIcon(128));
}

QIcon ApplicationIconCanvas::WindowIconTVL()
{
    const QImage icon1x = picAppIcon();
    if (icon1x.isNull())
        return QIcon::fromTheme(QGuiApplication::desktopFileName());
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(icon1x));
    const QImage icon2x = picAppIcon2x();
    if (!icon2x.isNull())
        icon.addPixmap(QPixmap::fromImage(icon2x));
    return icon;
}

void ApplicationIconCanvas::Paint(QPainter& g)
{
    // The base Paint below is what calls OnPaint, so a handler set there draws on top of the icon.
    ExtensionGraphics::DrawPictureTVL(g, IconPictureTVL(), 0, 0, ScaleFactorTVL());
    CanvasTVL::Paint(g);
}
