/*
 * Gives list tests fixed colours, a ready SidebarListbox and a way to read single pixels of its
 * rows. A test makes a list with MakeShownList, paints it through RenderRows into an image at a
 * chosen scale, and asks PixelAt for colours in points, the scale travelling with the image as its
 * device pixel ratio. The palettes are only returned here; applying one is up to the caller.
 */
#pragma once

#include "controls/SidebarListbox.h"
#include "support/QStringPrinter.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QString>

#include <memory>
#include <ostream>

// GoogleTest finds this by argument lookup and prints a failed colour as "#rrggbb"; alpha is not
// shown.
inline void PrintTo(const QColor& colour, std::ostream* os)
{
    *os << colour.name().toStdString();
}

// Two pinned appearances, so that pixel checks do not depend on the desktop.
inline QPalette LightListPalette()
{
    QPalette p;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, QColor(0xEC, 0xEC, 0xEC));
        p.setColor(group, QPalette::WindowText, QColor(0, 0, 0));
        p.setColor(group, QPalette::Text, QColor(0, 0, 0));
        p.setColor(group, QPalette::Base, QColor(0xFF, 0xFF, 0xFF));
        p.setColor(group, QPalette::AlternateBase, QColor(0xF4, 0xF5, 0xF5));
        p.setColor(group, QPalette::Mid, QColor(0xA0, 0xA0, 0xA0));
        p.setColor(group, QPalette::Dark, QColor(0x80, 0x80, 0x80));
        p.setColor(group, QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));
    }
    // Highlight differs between an active and an inactive window, so a test can tell the two
    // selections apart. The Disabled group keeps the default one.
    p.setColor(QPalette::Active, QPalette::Highlight, QColor(0x2A, 0x62, 0xD0));
    p.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xC8, 0xC8, 0xC8));
    return p;
}

inline QPalette DarkListPalette()
{
    QPalette p;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, QColor(0x32, 0x32, 0x32));
        p.setColor(group, QPalette::WindowText, QColor(0xE6, 0xE6, 0xE6));
        p.setColor(group, QPalette::Text, QColor(0xE6, 0xE6, 0xE6));
        p.setColor(group, QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
        p.setColor(group, QPalette::AlternateBase, QColor(0x28, 0x28, 0x28));
        p.setColor(group, QPalette::Mid, QColor(0x50, 0x50, 0x50));
        p.setColor(group, QPalette::Dark, QColor(0x20, 0x20, 0x20));
        p.setColor(group, QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));
    }
    // As in the light palette, the two highlights differ and Disabled is left at its default.
    p.setColor(QPalette::Active, QPalette::Highlight, QColor(0x3D, 0x5F, 0xA8));
    p.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0x46, 0x46, 0x46));
    return p;
}

// A shown list of the given size (offscreen), active unless told otherwise.
inline std::unique_ptr<SidebarListbox> MakeShownList(int width = 120, int height = 200)
{
    auto list = std::make_unique<SidebarListbox>();
    list->SetDefaultRowHeight(20);
    list->resize(width, height);
    list->show();
    // Set after show, so the activity the tests see is this forced one and not what the desktop
    // gave the window.
    list->SetActiveForTests(true);
    return list;
}

// The list's rows painted into a picture at the scale, as its paint does.
inline QImage RenderRows(SidebarListbox& list, int scale)
{
    const QSize size = list.viewport()->size();
    // The image holds device pixels while painting stays in points: a viewport of 120 by 200 at
    // scale 2 gives 240 by 400 pixels.
    QImage image(size * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    // Magenta is in neither palette, so a spot PaintRows leaves unpainted stands out.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    list.PaintRows(painter);
    return image;
}

// The colour at a point given in points.
inline QColor PixelAt(const QImage& image, int x, int y)
{
    // Works for whole scales only, as the ratio is cut to an int. At scale 2 the point (10, 5)
    // reads pixel (20, 10), the top left one of its four.
    const int scale = int(image.devicePixelRatio());
    return QColor(image.pixel(x * scale, y * scale)).toRgb();
}
