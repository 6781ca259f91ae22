#pragma once

#include "ControlsTestSupport.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

// Helpers of the tests of the drawn controls.

// The pixel without its transparency.
inline QColor Rgb(const QImage& shot, int x, int y)
{
    const QColor c = shot.pixelColor(x, y);
    return QColor(c.red(), c.green(), c.blue());
}

// A light (black text on light grey) or dark application palette for the life of
// the object, so the appearance and the system colours of a paint are fixed.
class PinnedPalette
{
public:
    static inline const QColor kDisabledText{128, 128, 128};

    explicit PinnedPalette(bool dark = false)
        : m_saved(QApplication::palette())
    {
        QPalette palette;
        const QColor back = dark ? QColor(30, 30, 30) : QColor(236, 236, 236);
        const QColor text = dark ? QColor(240, 240, 240) : QColor(0, 0, 0);
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::Window, back);
            palette.setColor(group, QPalette::WindowText, text);
            palette.setColor(group, QPalette::Text, text);
        }
        palette.setColor(QPalette::Disabled, QPalette::Window, back);
        palette.setColor(QPalette::Disabled, QPalette::WindowText, kDisabledText);
        QApplication::setPalette(palette);
    }
    ~PinnedPalette() { QApplication::setPalette(m_saved); }
    PinnedPalette(const PinnedPalette&) = delete;
    PinnedPalette& operator=(const PinnedPalette&) = delete;

private:
    QPalette m_saved;
};

// A shown window made the active one, holding one control at (x, y, w, h).
template <class Control>
struct ControlWindow {
    QWidget window;
    Control* control = new Control(&window);

    ControlWindow(int x, int y, int width, int height)
    {
        control->setGeometry(x, y, width, height);
        window.resize(300, 250);
        window.show();
        QApplication::setActiveWindow(&window);
    }
};
