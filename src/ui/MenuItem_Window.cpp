/*
 * Choosing the item searches the windows open at that moment and shows its own only if it is
 * listed and its ClosedForSureTVL is false.
 */
#include "ui/MenuItem_Window.h"

#include "ui/WindowTVL.h"

MenuItem_Window::MenuItem_Window(const QString& text, WindowTVL* window)
    : MenuModelItem(QString(), text)
    , m_window(window)
{
}

bool MenuItem_Window::Event_MenuItemSelected()
{
    const QList<WindowTVL*> windows = WindowTVL::OpenWindowsTVL();
    for (WindowTVL* window : windows) {
        if (window == m_window && !window->ClosedForSureTVL) {
            window->Show(QString(), false);
            return true;
        }
    }
    return false;
}
