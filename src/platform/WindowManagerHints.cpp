#include "platform/WindowManagerHints.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

namespace WindowManagerHints {

void SetTransientFor(QWindow* window, QWindow* owner)
{
    if (!window)
        return;
    window->setTransientParent(owner);
    if (!window->handle() || !window->isVisible())
        return; // written when it shows
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const auto id = xcb_window_t(window->winId());
    if (owner && owner->handle()) {
        const auto ownerId = xcb_window_t(owner->winId());
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                            &ownerId);
    } else {
        xcb_delete_property(connection, id, XCB_ATOM_WM_TRANSIENT_FOR);
    }
    xcb_flush(connection);
}

} // namespace WindowManagerHints
