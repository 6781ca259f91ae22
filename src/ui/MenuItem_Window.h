#pragma once

#include "ui/MenuModel.h"

#include <QPointer>

class WindowTVL;

// The Window menu's item for one open window; choosing it brings that window to
// the front. It holds a guarded pointer to its window, never a native handle, so an
// item whose window has closed finds nothing.
class MenuItem_Window : public MenuModelItem
{
    Q_OBJECT
public:
    MenuItem_Window(const QString& text, WindowTVL* window);

    WindowTVL* Window() const { return m_window; }

    // Shows the window (with activation) when it is still open: True. Else False.
    bool Event_MenuItemSelected() override;
    bool HasOwnHandler() const override { return true; }

private:
    QPointer<WindowTVL> m_window;
};
