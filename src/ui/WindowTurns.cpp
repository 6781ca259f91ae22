#include "ui/WindowTurns.h"

#include "ui/KeysInUse.h"
#include "ui/WindowTVL.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <utility>

namespace WindowTurns {

namespace {

struct Waiting {
    QPointer<QWidget> window;
    std::function<void()> show;
};

void ShowNext();

// Watches the window whose turn it is, for the moment it closes (is hidden,
// not minimised) or goes away.
class TurnWatcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Hide && !m_window->isVisible())
            Finish();
        return false;
    }

    void Watch(QWidget* window)
    {
        m_window = window;
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, [this] { Finish(); });
    }

    bool Busy() const { return !m_window.isNull(); }

    // Ends the turn without waking the next window (the caller goes on).
    void Release()
    {
        if (m_window) {
            m_window->removeEventFilter(this);
            disconnect(m_window, nullptr, this, nullptr);
        }
        m_window = nullptr;
    }

private:
    void Finish()
    {
        Release();
        // From the event loop: never inside the closing window's own handling.
        QTimer::singleShot(0, this, [] { ShowNext(); });
    }

    QPointer<QWidget> m_window;
};

TurnWatcher& Watcher()
{
    static TurnWatcher* watcher = new TurnWatcher; // lives as long as the program
    return *watcher;
}

std::deque<Waiting>& Queue()
{
    static std::deque<Waiting> queue;
    return queue;
}

// A window of the program's own that will never show, because the program
// quits: deleted now when it waits (nothing runs in it), or once its caller
// is done with it when it is being handed in.
bool IsOwnUnshown(const QWidget* window)
{
    return window && window->testAttribute(Qt::WA_DeleteOnClose) && !window->isVisible();
}

void DiscardLater(QWidget* window)
{
    if (IsOwnUnshown(window))
        window->deleteLater();
}

void ShowNext()
{
    // Nothing opens on the way out; the program's own waiting windows have
    // gone already (DiscardWaitingTVL), the others stay hidden.
    if (WindowTVL::ApplicationQuitting())
        return;
    while (!Watcher().Busy() && !Queue().empty()) {
        Waiting next = std::move(Queue().front());
        Queue().pop_front();
        if (!next.window)
            continue;
        Watcher().Watch(next.window);
        // The player is typing into another window of ours: this one comes up
        // where it is seen but leaves the keyboard there, so that the rest of
        // what they type presses nothing in it; a click or the Window menu
        // reaches it.
        const bool leaveKeyboard = CoreBasicUI::WindowTypedInTVL(next.window) != nullptr;
        if (leaveKeyboard)
            next.window->setAttribute(Qt::WA_ShowWithoutActivating);
        next.show();
        if (leaveKeyboard && next.window)
            next.window->setAttribute(Qt::WA_ShowWithoutActivating, false);
        // A window that did not open ends its turn at once.
        if (!next.window || !next.window->isVisible())
            Watcher().Release();
    }
}

} // namespace

void ShowInTurnTVL(QWidget* window, std::function<void()> show)
{
    if (!window || !show)
        return;
    if (WindowTVL::ApplicationQuitting()) {
        DiscardLater(window);
        return;
    }
    Queue().push_back({window, std::move(show)});
    ShowNext();
}

void ShowNowTVL(QWidget* window, std::function<void()> show)
{
    if (!window || !show)
        return;
    std::erase_if(Queue(), [window](const Waiting& waiting) { return waiting.window == window; });
    if (WindowTVL::ApplicationQuitting()) {
        DiscardLater(window);
        return;
    }
    show();
}

void DiscardWaitingTVL()
{
    // Taken out first: deleting a window runs code (its viewer's clean-up)
    // that must not find the queue half walked.
    std::deque<Waiting> waiting;
    std::swap(waiting, Queue());
    for (Waiting& w : waiting) {
        if (IsOwnUnshown(w.window))
            delete w.window.data();
        else if (w.window)
            Queue().push_back(std::move(w));
    }
}

int WaitingTVL()
{
    int count = 0;
    for (const Waiting& waiting : Queue())
        count += waiting.window ? 1 : 0;
    return count;
}

} // namespace WindowTurns
