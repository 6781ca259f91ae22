/*
 * Sends two requests straight to the X server over Qt's own connection: which window another
 * belongs to, and which one gets keyboard input. Where Qt does not run on X11 there is no
 * connection, and nothing is sent. Each function ends with a flush, because xcb holds requests in
 * a buffer.
 */
#include "platform/WindowManagerHints.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

namespace WindowManagerHints {
namespace {

xcb_connection_t* X11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

void SetTransientFor(QWindow* window, QWindow* owner)
{
    if (!window)
        return;
    window->setTransientParent(owner);
    // Checked before winId(), which would otherwise create the native window.
    if (!window->handle() || !window->isVisible())
        return; // written when it shows
    xcb_connection_t* connection = X11Connection();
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

void GiveKeyboardTo(QWindow* window)
{
    // Without a focus window the program does not have the keyboard, and it is not taken from
    // another application. The X server refuses focus to a window that is not viewable, hence the
    // other checks.
    if (!window || !window->handle() || !window->isVisible() || window->windowStates().testFlag(Qt::WindowMinimized)
        || !QGuiApplication::focusWindow())
        return;
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window->winId()), XCB_CURRENT_TIME);
    xcb_flush(connection);
}

} // namespace WindowManagerHints
