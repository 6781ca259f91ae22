/*
 * Recomputes the locked controls' rectangles at each resize from their recorded designed geometry.
 */
#include "update/LockedArea.h"

LockedArea::LockedArea(QWidget* parent, QSize designed)
    : QWidget(parent)
    , designed(designed)
{
    resize(designed);
}

// The control must already have its final designed geometry, as later changes to it are not
// recorded.
void LockedArea::Lock(QWidget* control, int edges)
{
    locks.append({control, control->geometry(), edges});
}

void LockedArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int dw = width() - designed.width();
    const int dh = height() - designed.height();
    for (const Entry& lock : locks) {
        if (!lock.control)
            continue;
        // Starting from the designed rectangle keeps repeated resizes from adding up.
        QRect r = lock.designed;
        if ((lock.edges & Left) && (lock.edges & Right))
            r.setWidth(r.width() + dw);
        else if (lock.edges & Right)
            r.moveLeft(r.left() + dw);
        if ((lock.edges & Top) && (lock.edges & Bottom))
            r.setHeight(r.height() + dh);
        else if (lock.edges & Bottom)
            r.moveTop(r.top() + dh);
        lock.control->setGeometry(r);
    }
}
