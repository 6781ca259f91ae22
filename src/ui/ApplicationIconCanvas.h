#pragma once

#include "ui/CanvasTVL.h"

#include <QIcon>

// Shows the application icon in a 64 x 64 point square: the interface pictures
// picAppIcon / picAppIcon2x when the application carries them, else the
// application's window icon, else a drawn stand-in. The icon is drawn from the top
// left corner at the window's scale; the Paint hook runs afterwards.
class ApplicationIconCanvas : public CanvasTVL
{
    Q_OBJECT
public:
    explicit ApplicationIconCanvas(QWidget* parent = nullptr);

    // The picture pair the canvas paints (never empty).
    static PictureTVL IconPictureTVL();
    // The same icon for the windows' title bars and the task bar: picAppIcon and
    // picAppIcon2x, else the desktop's installed icon of the application (null
    // when there is neither).
    static QIcon WindowIconTVL();

protected:
    void Paint(QPainter& g) override;
};
