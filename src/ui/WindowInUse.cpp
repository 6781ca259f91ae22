#include "ui/WindowInUse.h"

#include "ui/WindowTVL.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace CoreBasicUI {
namespace {

// Menus, tooltips and the like never become the window in use.
bool IsPlayerWindow(const QWidget* w)
{
    if (!w || !w->isWindow())
        return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop: return false;
    default: return true;
    }
}

bool Showing(const QWidget* w)
{
    return w && w->isVisible() && !w->isMinimized();
}

bool StaysOnTop(const QWidget* w)
{
    return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// Marks a box that stays above because another window does, not by its own kind.
const char* const kAboveForOthers = "zvAboveForOthers";

// Changes the hint of a box on the way to the screen: its native window
// exists but is not mapped yet, so the window manager reads the hint as the
// box first appears. A widget's setWindowFlags would hide and show it again
// in the middle of its own showing.
void SetStaysOnTop(QWidget* box, bool on)
{
    Qt::WindowFlags flags = box->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    box->overrideWindowFlags(flags);
    if (QWindow* window = box->windowHandle())
        window->setFlag(Qt::WindowStaysOnTopHint, on);
    box->setProperty(kAboveForOthers, on);
}

// Watches every window of the application: which one is activated, and each
// modal window as it opens, closes and goes.
class WindowsInUse : public QObject {
public:
    explicit WindowsInUse(QApplication* app) : QObject(app) { app->installEventFilter(this); }

    QPointer<QWidget> inUse;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::WindowActivate:
            // Sent to more windows than the active one where a style shares
            // activation with tool windows: the active one is asked for.
            if (QWidget* active = QApplication::activeWindow(); IsPlayerWindow(active))
                inUse = active;
            break;
        case QEvent::Show:
            if (auto* w = qobject_cast<QWidget*>(watched); w && !event->spontaneous() && w->isWindow() && w->isModal())
                Opened(w);
            break;
        case QEvent::Close:
            // Before the box goes from the screen: see GiveBackFocus.
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow())
                GiveBackFocus(OwnerOfOpenBox(w, false));
            break;
        case QEvent::Hide:
            if (auto* w = qobject_cast<QWidget*>(watched); w && !event->spontaneous() && w->isWindow()) {
                QWidget* owner = OwnerOfOpenBox(w, true);
                if (Showing(owner))
                    inUse = owner;
                GiveBackFocus(owner);
            }
            break;
        default: break;
        }
        return false;
    }

private:
    struct Box {
        QPointer<QWidget> box;
        QPointer<QWidget> owner;
    };

    static QWidget* OwnerOf(QWidget* box)
    {
        if (QWidget* parent = box->parentWidget())
            return parent->window();
        if (auto* window = qobject_cast<WindowTVL*>(box); window && Showing(window->PlacementOwnerTVL()))
            return window->PlacementOwnerTVL();
        return WindowInUseTVL(box);
    }

    void Opened(QWidget* box)
    {
        m_boxes.removeIf([box](const Box& b) { return !b.box || b.box == box; });
        m_boxes.append(Box{box, OwnerOf(box)});
        bool aboveShows = false;
        for (const QWidget* w : QApplication::topLevelWidgets()) {
            if (w != box && IsPlayerWindow(w) && Showing(w) && StaysOnTop(w))
                aboveShows = true;
        }
        if (aboveShows && !StaysOnTop(box))
            SetStaysOnTop(box, true);
        else if (!aboveShows && box->property(kAboveForOthers).toBool())
            SetStaysOnTop(box, false);
    }

    // The window an open box was opened over; `forget` once it has gone.
    QWidget* OwnerOfOpenBox(const QWidget* box, bool forget)
    {
        QWidget* owner = nullptr;
        m_boxes.removeIf([box, forget, &owner](const Box& b) {
            if (b.box != box)
                return !b.box;
            owner = b.owner;
            return forget;
        });
        return owner != box ? owner : nullptr;
    }

    // The window a box was opened over gets the focus back, whatever a window
    // manager would choose. It is asked for as the box closes, while the box
    // still shows and has the focus: a window manager that saw the focused box
    // go would hand the focus to a window of its own choosing first, and one
    // that skips utility windows picks the game window over the crash window.
    // A close that is refused leaves the box blocking its owner, which Qt then
    // hands the focus straight back to the box. Asked again once the box has
    // gone (a box hidden without closing).
    static void GiveBackFocus(QWidget* owner)
    {
        if (!Showing(owner))
            return;
        if (owner->windowHandle() && owner->windowHandle() == QGuiApplication::focusWindow())
            return;
        owner->raise();
        // Asked of the window itself: Qt's activateWindow takes a window whose
        // box has the focus for active already and asks nothing.
        if (QWindow* window = owner->windowHandle())
            window->requestActivate();
    }

    QList<Box> m_boxes;
};

QPointer<WindowsInUse>& Watch()
{
    static QPointer<WindowsInUse> watch;
    return watch;
}

} // namespace

void WatchWindowsInUseTVL()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app && !Watch())
        Watch() = new WindowsInUse(app);
}

QWidget* WindowInUseTVL(const QWidget* except)
{
    WatchWindowsInUseTVL();
    auto usable = [except](QWidget* w) { return w && w != except && IsPlayerWindow(w) && Showing(w); };
    if (Watch() && usable(Watch()->inUse))
        return Watch()->inUse;
    if (QWidget* active = QApplication::activeWindow(); usable(active))
        return active;
    // Nothing active (at start, or the program is behind another): the
    // oldest of our own windows that shows, the game window at start.
    for (WindowTVL* window : WindowTVL::OpenWindowsTVL()) {
        if (usable(window))
            return window;
    }
    return nullptr;
}

} // namespace CoreBasicUI
