#include "ui/WindowHelpers.h"

#include "ui/WindowInUse.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace CoreBasicUI {

QScreen* ScreenTVL(const QWidget* window)
{
    if (!window)
        return nullptr;
    // The whole display counts, not only the part that panels leave free; the
    // right and bottom edges belong to the next display.
    const QPoint corner = window->geometry().topLeft();
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect r = screen->geometry();
        if (corner.x() >= r.left() && corner.x() < r.left() + r.width() && corner.y() >= r.top()
            && corner.y() < r.top() + r.height())
            return screen;
    }
    return nullptr;
}

bool ParentsEnabledTVL(const QWidget* control)
{
    // Each control's own switch, walked up to the first window or embedded
    // panel, whose own state is not looked at.
    for (const QWidget* w = control; w; w = w->parentWidget()) {
        if (w->testAttribute(Qt::WA_ForceDisabled))
            return false;
        const QWidget* parent = w->parentWidget();
        if (!parent || parent->isWindow() || parent->inherits("ContainerTVL"))
            return true;
    }
    return true;
}

void ActivateApplication()
{
    QWidget* front = WindowInUseTVL();
    if (!front) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->isWindow()) {
                front = w;
                break;
            }
        }
    }
    if (front) {
        front->raise();
        front->activateWindow();
    }
}

} // namespace CoreBasicUI
