#include "controls/AlertCanvas.h"

#include "controls/EventQueryTVL.h"

#include "ui/ExtensionGraphics.h"
#include "ui/InterfacePictures.h"

#include <QPainter>

AlertCanvas::AlertCanvas(QWidget* parent)
    : CanvasTVL(parent)
{
}

void AlertCanvas::EnsureOpened()
{
    if (m_opened)
        return;
    m_opened = true;
    resize(16, 16);
}

bool AlertCanvas::IsEventImplemented(const QString& eventName) const
{
    return EventQueryTVL::HookIsSet(eventName, {{"MouseDown", bool(OnMouseDown)},
                                                {"MouseUp", bool(OnMouseUp)},
                                                {"MouseDrag", bool(OnMouseDrag)},
                                                {"MouseEnter", bool(OnMouseEnter)},
                                                {"MouseExit", bool(OnMouseExit)},
                                                {"MouseMove", bool(OnMouseMove)}});
}

void AlertCanvas::showEvent(QShowEvent* event)
{
    EnsureOpened();
    CanvasTVL::showEvent(event);
}

void AlertCanvas::Paint(QPainter& g)
{
    // The pair is made at each paint; the accessors keep the loaded files. With
    // both files missing the pair is empty and nothing is drawn.
    const PictureTVL icon(picModernAlert16px(), picModernAlert16px2x());
    ExtensionGraphics::DrawPictureTVL(g, icon, 0, 0, ScaleFactorTVL());
}
