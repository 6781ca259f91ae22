#include "ui/KeysInUse.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace CoreBasicUI {
namespace {

// A physical key where the platform names it (X11 gives its key code, which
// stays the same whatever modifier changes the text), else Qt's key.
quint64 KeyOf(const QKeyEvent* event)
{
    if (event->nativeScanCode() != 0)
        return (quint64(1) << 32) | event->nativeScanCode();
    return quint64(uint(event->key()));
}

// The window a key counts for: a menu or a completion list counts as the
// window it opened from, so that a key held in it repeats there.
QWidget* CountsFor(QWidget* widget)
{
    QWidget* window = widget->window();
    while (window->windowType() == Qt::Popup && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

class KeysInUse : public QObject {
public:
    explicit KeysInUse(QApplication* app) : QObject(app) { app->installEventFilter(this); }

    QPointer<QWidget> typedIn;
    QElapsedTimer typedAt;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
            return false;
        // Decided where a widget receives it: the native window first gets
        // it on its way to the focus widget or an open menu, whose window is
        // the one that counts.
        if (!watched->isWidgetType())
            return false;
        QWidget* window = CountsFor(static_cast<QWidget*>(watched));
        auto* key = static_cast<QKeyEvent*>(event);
        const quint64 id = KeyOf(key);
        if (!key->isAutoRepeat() && !RepeatTakenForAPress(key, id, type)) {
            // A key that triggers a shortcut (Ctrl+PageDown in Preferences)
            // is never pressed into a widget: it went down where its
            // override is asked.
            if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
                m_wentDownIn.insert(id, window);
                Typed(window);
            } else if (type == QEvent::KeyRelease) {
                if (const auto down = m_wentDownIn.constFind(id); down != m_wentDownIn.cend())
                    m_released = Released{id, key->timestamp(), *down};
                m_wentDownIn.remove(id);
            }
            return false;
        }
        // A key held since before the program heard it go down (pressed in
        // another program) went down in none of ours.
        const auto down = m_wentDownIn.constFind(id);
        if (down != m_wentDownIn.cend() && down->data() == window) {
            if (type == QEvent::KeyPress)
                Typed(window);
            return false;
        }
        // Taken, so that no shortcut of this window fires for it either.
        if (type == QEvent::ShortcutOverride)
            event->accept();
        return true;
    }

private:
    // X11 repeats a held key as a release and a press stamped with the same
    // time, which Qt tells from a real release by the press waiting behind
    // it; on a busy machine the press has not arrived yet, and both are
    // taken for real (events made up without a time, 0, are not X11's). Such
    // a press is a repeat: the key stays down in the window it went down in.
    bool RepeatTakenForAPress(const QKeyEvent* key, quint64 id, QEvent::Type type)
    {
        if (type == QEvent::KeyRelease || !m_released || m_released->key != id || key->timestamp() == 0
            || m_released->time != key->timestamp())
            return false;
        if (!m_wentDownIn.contains(id))
            m_wentDownIn.insert(id, m_released->wentDownIn);
        return true;
    }

    void Typed(QWidget* window)
    {
        typedIn = window;
        typedAt.start();
    }

    // The window each key that is down went down in.
    QHash<quint64, QPointer<QWidget>> m_wentDownIn;
    // The last key let go, when, and where it had gone down.
    struct Released {
        quint64 key = 0;
        quint64 time = 0;
        QPointer<QWidget> wentDownIn;
    };
    std::optional<Released> m_released;
};

QPointer<KeysInUse>& Watch()
{
    static QPointer<KeysInUse> watch;
    return watch;
}

} // namespace

void WatchKeysTVL()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app && !Watch())
        Watch() = new KeysInUse(app);
}

QWidget* WindowTypedInTVL(const QWidget* except, int withinMs)
{
    WatchKeysTVL();
    KeysInUse* keys = Watch();
    if (!keys || !keys->typedIn || keys->typedIn == except || !keys->typedAt.isValid()
        || keys->typedAt.elapsed() > withinMs)
        return nullptr;
    QWidget* window = keys->typedIn;
    return window->isVisible() && !window->isMinimized() ? window : nullptr;
}

} // namespace CoreBasicUI
