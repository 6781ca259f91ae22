/*
 * Turns Qt's paint and mouse events into hooks that a subclass overrides or an owner fills in.
 * Mouse positions are rounded to whole points and handed to the Event_ methods, which bring the
 * public mouse record up to date before they call the virtual hook, so a hook reads the current
 * state. A press ties the later events together: its answer is kept for the release, and until
 * then moves with a button held arrive as drags.
 */
#include "ui/CanvasTVL.h"

#include "ui/ExtensionGraphics.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

CanvasTVL::CanvasTVL(QWidget* parent)
    : QWidget(parent)
{
    // Without tracking, Qt reports moves only while a button is held, and MouseMove would stay
    // silent for a hovering pointer.
    setMouseTracking(true);
}

void CanvasTVL::SetBackdropTVL(const PictureTVL& backdrop)
{
    m_backdrop = backdrop;
    repaint();
}

int CanvasTVL::ScaleFactorTVL() const
{
    if (m_scaleForTests > 0)
        return m_scaleForTests;
    const QWidget* holder = window();
    // A canvas without a parent is its own window(), which counts as having no holder.
    if (!holder || holder == this)
        return 1;
    // A ratio of 1.5 gives 1 and 2.75 gives 2; the lower bound keeps a ratio below 1 from giving
    // 0.
    return std::max(1, int(holder->devicePixelRatioF()));
}

bool CanvasTVL::CheckMouseWithin(int x, int y) const
{
    return x >= 0 && x <= width() - 1 && y >= 0 && y <= height() - 1;
}

void CanvasTVL::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter g(this);
    if (!m_backdrop.IsEmpty()) {
        // Real division truncated toward zero: -2.5 becomes -2.
        const int x = int((width() - m_backdrop.WidthTVL()) / 2.0);
        const int y = int((height() - m_backdrop.HeightTVL()) / 2.0);
        // Between whole display scales (1.25, 1.5) the 2x half shrunk by the
        // painter stays sharp, where the 1x half would be enlarged. The ratio
        // is the one of the device painted on.
        const QPaintDevice* target = g.paintEngine() ? g.paintEngine()->paintDevice() : nullptr;
        const double ratio = target ? target->devicePixelRatioF() : 1.0;
        // At a ratio of 1.5 the test holds and the 2x half is drawn; 2.0 equals its own floor and
        // takes the other branch with the whole factor. A fixed test scale also takes the other
        // branch, so that it stays in force.
        if (m_scaleForTests <= 0 && ratio > 1.0 && ratio != std::floor(ratio) && !m_backdrop.Pic2x.isNull()) {
            g.save();
            g.setRenderHint(QPainter::SmoothPixmapTransform);
            ExtensionGraphics::DrawPictureTVL(g, m_backdrop, x, y, 2);
            // Paint gets the same painter further down, so the smoothing hint must not stay on.
            g.restore();
        } else {
            ExtensionGraphics::DrawPictureTVL(g, m_backdrop, x, y, ScaleFactorTVL());
        }
    }
    Paint(g);
}

void CanvasTVL::Event_MouseDown(int x, int y)
{
    // Starting from the press point makes a drag event at that same point count as no movement.
    MouseLastDragX = x;
    MouseLastDragY = y;
    MouseIsWithin = CheckMouseWithin(x, y);
    MouseIsDown = true;
    m_wantsMouseUpEvent = MouseDown(x, y);
}

void CanvasTVL::Event_MouseUp(int x, int y)
{
    MouseIsWithin = CheckMouseWithin(x, y);
    MouseIsDown = false;
    // MouseIsDown is already False when the hook runs, and it is cleared even when the press was
    // declined.
    if (m_wantsMouseUpEvent)
        MouseUp(x, y);
}

void CanvasTVL::Event_MouseDrag(int x, int y)
{
    if (x == MouseLastDragX && y == MouseLastDragY)
        return;
    MouseLastDragX = x;
    MouseLastDragY = y;
    MouseIsWithin = CheckMouseWithin(x, y);
    MouseDrag(x, y);
}

void CanvasTVL::Event_MouseEnter()
{
    MouseIsWithin = true;
    MouseEnter();
}

void CanvasTVL::Event_MouseExit()
{
    MouseIsWithin = false;
    // -1 marks that no hover position is known, the same as before the first move.
    MouseLastX = -1;
    MouseLastY = -1;
    MouseExit();
}

void CanvasTVL::Event_MouseMove(int x, int y)
{
    MouseIsWithin = CheckMouseWithin(x, y);
    MouseLastX = x;
    MouseLastY = y;
    MouseMove(x, y);
}

void CanvasTVL::Paint(QPainter& g)
{
    if (OnPaint)
        OnPaint(g);
}

bool CanvasTVL::MouseDown(int x, int y)
{
    // Without a handler the answer is False, so Event_MouseUp does not pass the release on.
    return OnMouseDown ? OnMouseDown(x, y) : false;
}

void CanvasTVL::MouseUp(int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(x, y);
}

void CanvasTVL::MouseDrag(int x, int y)
{
    if (OnMouseDrag)
        OnMouseDrag(x, y);
}

void CanvasTVL::MouseEnter()
{
    if (OnMouseEnter)
        OnMouseEnter();
}

void CanvasTVL::MouseExit()
{
    if (OnMouseExit)
        OnMouseExit();
}

void CanvasTVL::MouseMove(int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(x, y);
}

void CanvasTVL::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    Event_MouseDown(p.x(), p.y());
    event->accept();
}

void CanvasTVL::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    Event_MouseUp(p.x(), p.y());
    event->accept();
}

void CanvasTVL::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // A held button makes a drag only once this canvas has recorded the press; otherwise the event
    // counts as a plain move.
    if (event->buttons() != Qt::NoButton && MouseIsDown)
        Event_MouseDrag(p.x(), p.y());
    else
        Event_MouseMove(p.x(), p.y());
}

void CanvasTVL::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    Event_MouseEnter();
}

void CanvasTVL::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    Event_MouseExit();
}

void CanvasTVL::changeEvent(QEvent* event)
{
    // A window gaining or losing activation schedules a repaint, so a hook that draws by that
    // state gets its turn.
    if (event->type() == QEvent::ActivationChange)
        update();
    QWidget::changeEvent(event);
}
