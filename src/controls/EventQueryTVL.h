#pragma once

#include <QMetaMethod>
#include <QObject>
#include <QStringView>

#include <initializer_list>

// What IsEventImplemented of the framework's controls asks: whether the window
// that places a control (or a subclass) handles one of the control's events. An
// event carried by a signal is handled when something is connected to it
// (QObject::isSignalConnected, which only the control itself may call); one
// carried by a std::function hook when the hook is set. Each control lists its own
// events, so a signal Qt adds of its own (destroyed, objectNameChanged) is no event
// of it, nor is an event a subclass keeps to itself.
namespace EventQueryTVL {

// An event of a control and the signal that raises it; nullptr: the signal has the
// event's own name.
struct EventSignal
{
    const char* event;
    const char* signal = nullptr;
};

// An event of a control carried by a std::function hook, and whether the hook is set.
struct EventHook
{
    const char* event;
    bool set;
};

// Whether the event name is that event, letter case ignored.
bool IsEvent(QStringView eventName, const char* event);

// Whether the named event is among `hooks` (letter case ignored) with its hook set.
bool HookIsSet(QStringView eventName, std::initializer_list<EventHook> hooks);

// The signal of the named event among `events` (letter case ignored); an invalid
// method when the control raises no such event.
QMetaMethod SignalOfEvent(const QObject& control, QStringView eventName, std::initializer_list<EventSignal> events);

} // namespace EventQueryTVL
