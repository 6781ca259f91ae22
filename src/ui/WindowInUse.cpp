#include "ui/WindowInUse.h"

#include "platform/WindowManagerHints.h"
#include "ui/KeysInUse.h"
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

// Marks a window that stays above because another window does, not by its own kind.
const char* const kAboveForOthers = "zvAboveForOthers";

bool StaysAboveByItsKind(const QWidget* w)
{
    return StaysOnTop(w) && !w->property(kAboveForOthers).toBool();
}

// Whether one of ours other than `except` that stays above all others by its
// own kind (the floating crash window) shows.
bool AboveWindowShows(const QWidget* except)
{
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w != except && IsPlayerWindow(w) && Showing(w) && StaysAboveByItsKind(w))
            return true;
    }
    return false;
}

// Changes the hint of a window on the way to the screen, or of one that
// shows: on the way its native window exists but is not mapped yet, so the
// window manager reads the hint as the window first appears; one that shows
// has the change sent to the window manager. A widget's setWindowFlags would
// hide and show it again, in the middle of its own showing.
void SetStaysOnTop(QWidget* window, bool on)
{
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    window->overrideWindowFlags(flags);
    if (QWindow* handle = window->windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, on);
    window->setProperty(kAboveForOthers, on);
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
            if (QWidget* active = QApplication::activeWindow(); IsPlayerWindow(active)) {
                if (active != inUse)
                    m_cameUp = nullptr;
                inUse = active;
            }
            break;
        case QEvent::Show:
            if (auto* w = qobject_cast<QWidget*>(watched); w && !event->spontaneous() && IsPlayerWindow(w)) {
                const bool aboveShows = AboveWindowShows(w);
                // A window of another one (What will be sent over the crash
                // window) is followed as a box is: see HandsBackFocus.
                if (w->isModal() || w->parentWidget())
                    Opened(w, OwnerOf(w));
                else if (aboveShows)
                    // Over the crash window, the window manager would hand the
                    // keyboard to the game window under it once this one goes.
                    OpenedOverAboveWindow(w);
                if (StaysAboveByItsKind(w))
                    m_cameUp = w;
                KeepInSight(w, aboveShows);
            }
            break;
        case QEvent::Close:
            // Before the box goes from the screen: see GiveBackFocus.
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow() && HandsBackFocus(w))
                GiveBackFocus(OwnerOfOpenBox(w, false));
            break;
        case QEvent::Hide:
            if (auto* w = qobject_cast<QWidget*>(watched); w && !event->spontaneous() && w->isWindow()) {
                const bool handsBack = HandsBackFocus(w);
                QWidget* owner = OwnerOfOpenBox(w, true);
                if (handsBack) {
                    if (Showing(owner))
                        inUse = owner;
                    GiveBackFocus(owner);
                }
                if (StaysAboveByItsKind(w) && !AboveWindowShows(w))
                    LetDown();
            }
            break;
        default: break;
        }
        return false;
    }

private:
    // Whether a window that goes gives the keyboard back to the one it was
    // opened over: a box always; a window of another, that is no box, only
    // when it has the keyboard as it goes, so that one closing behind the
    // player's back takes nothing from the window they are using.
    static bool HandsBackFocus(const QWidget* w) { return w->isModal() || QApplication::activeWindow() == w; }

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

    void Opened(QWidget* box, QWidget* owner)
    {
        m_boxes.removeIf([box](const Box& b) { return !b.box || b.box == box; });
        m_boxes.append(Box{box, owner});
        GiveBackBeforeItGoes(box);
    }

    // A dialog that answers (Save, Cancel, a box's OK) is hidden without a
    // close, and its Hide comes once it is off the screen: the window manager
    // has seen the window with the keyboard go by then and may already have
    // handed the keyboard to a window of its own choosing. Its native window
    // says it goes before it is taken off the screen.
    void GiveBackBeforeItGoes(QWidget* box)
    {
        QWindow* window = box->windowHandle();
        if (!window || window->property(kGivesBackBeforeItGoes).toBool())
            return;
        window->setProperty(kGivesBackBeforeItGoes, true);
        connect(window, &QWindow::visibleChanged, this, [this, box = QPointer<QWidget>(box)](bool visible) {
            if (!visible && box && HandsBackFocus(box))
                GiveBackFocus(OwnerOfOpenBox(box, false));
        });
    }
    static constexpr const char* kGivesBackBeforeItGoes = "zvGivesBackBeforeItGoes";

    // A window that opens over the crash window, neither a box nor a window of
    // another, gives the keyboard back as it goes to the window in use, or to
    // the crash window when that came up since the player last changed
    // windows: at the start the rating prompt opens over the offer of a crash
    // report before the window manager has activated it, and the keyboard
    // goes back to the offer, not to the game window that had it before.
    void OpenedOverAboveWindow(QWidget* window)
    {
        QWidget* back = Showing(m_cameUp) ? m_cameUp.data() : inUse.data();
        if (Showing(back) && back != window)
            Opened(window, back);
    }

    // A window that opens while one of ours that stays above all others shows
    // (`aboveShows`) stays above too, box or not: the rating prompt,
    // Preferences or About would otherwise open under the floating crash
    // window, wholly inside it, and take the keyboard where the player cannot
    // see it. Set as the window is on its way to the screen, so the window
    // manager stacks it above that window as it first maps it.
    static void KeepInSight(QWidget* window, bool aboveShows)
    {
        if (aboveShows && !StaysOnTop(window))
            SetStaysOnTop(window, true);
        else if (!aboveShows && window->property(kAboveForOthers).toBool())
            SetStaysOnTop(window, false);
    }

    // Once the last window that stays above by its own kind has gone, those
    // that stayed above only for its sake go back among the others: a
    // Preferences window left open would else stay above every program.
    static void LetDown()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->property(kAboveForOthers).toBool())
                SetStaysOnTop(w, false);
        }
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
        if (QWindow* window = owner->windowHandle()) {
            window->requestActivate();
            WindowManagerHints::GiveKeyboardTo(window);
        }
    }

    QList<Box> m_boxes;
    // A window that stays above by its kind that has shown since the window in
    // use last changed.
    QPointer<QWidget> m_cameUp;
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
    WatchKeysTVL();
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
