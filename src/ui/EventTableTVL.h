#pragma once

#include <QStringView>

#include <initializer_list>

// What IsEventImplemented of a window, a pane or the application object answers:
// whether its class handles the named event. Each class passes the names of the
// events it has handlers for ("Opening" for Opening(), "KeyDown" for its own key
// handling), so its answer is one line that can be read against those handlers.
// A handler that only stands in for what the framework does by itself (Escape
// pressing a cancel button, panes opening with their window) is no event of it.
namespace EventTableTVL {

// Whether the event name is one of `handled`, letter case ignored.
bool Handles(QStringView eventName, std::initializer_list<const char*> handled);

} // namespace EventTableTVL
