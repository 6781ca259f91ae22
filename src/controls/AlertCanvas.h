#pragma once

#include "ui/CanvasTVL.h"

// The 16-point alert icon. When it opens it takes the size 16 x 16 whatever the
// layout gave it (a later resize stands); it paints the icon at its top-left corner
// at the window's scale. Its mouse events stay open to the window (the On...
// handlers of CanvasTVL).
class AlertCanvas : public CanvasTVL
{
    Q_OBJECT
public:
    explicit AlertCanvas(QWidget* parent = nullptr);

    // Runs the opening once: at the first show, or earlier when called.
    void EnsureOpened();

    // Whether the window handles the named mouse event (letter case ignored): its
    // On... handler is set. Opening and Paint are the canvas's own.
    bool IsEventImplemented(const QString& eventName) const;

protected:
    void Paint(QPainter& g) override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_opened = false;
};
