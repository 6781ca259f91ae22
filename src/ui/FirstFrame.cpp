#include "ui/FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// Watches one window for its first paint; lives under the application object,
// so it outlives the window when that goes first.
class FirstFrameWatch final : public QObject
{
public:
    FirstFrameWatch(QWidget* window, std::function<void()> action)
        : QObject(QCoreApplication::instance())
        , window_(window)
        , action_(std::move(action))
    {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, &FirstFrameWatch::Fire);
    }

    // The action runs from a queued call: the paint that triggers it finishes
    // and reaches the screen first.
    void Fire()
    {
        if (fired_)
            return;
        fired_ = true;
        if (window_)
            window_->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            const std::function<void()> action = std::move(action_);
            deleteLater();
            if (action)
                action();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Paint)
            Fire();
        return false;
    }

private:
    QPointer<QWidget> window_;
    std::function<void()> action_;
    bool fired_ = false;
};

} // namespace

void AfterFirstFrameTVL(QWidget* window, std::function<void()> action, int fallbackMs)
{
    if (!window) {
        QTimer::singleShot(0, QCoreApplication::instance(), std::move(action));
        return;
    }
    auto* watch = new FirstFrameWatch(window, std::move(action));
    QTimer::singleShot(fallbackMs, watch, [watch] { watch->Fire(); });
}
