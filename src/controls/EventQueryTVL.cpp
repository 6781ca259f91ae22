/*
 * Finds an event by name in the table a control passes in, and gives either its hook's state or
 * the signal that carries it. The first matching entry decides, even when its hook is unset or its
 * signal is not found.
 */
#include "controls/EventQueryTVL.h"

#include "ui/EventTableTVL.h"

#include <QMetaObject>

namespace EventQueryTVL {

bool IsEvent(QStringView eventName, const char* event)
{
    return EventTableTVL::Handles(eventName, {event});
}

bool HookIsSet(QStringView eventName, std::initializer_list<EventHook> hooks)
{
    for (const EventHook& hook : hooks) {
        if (IsEvent(eventName, hook.event))
            return hook.set;
    }
    return false;
}

QMetaMethod SignalOfEvent(const QObject& control, QStringView eventName, std::initializer_list<EventSignal> events)
{
    for (const EventSignal& entry : events) {
        if (!IsEvent(eventName, entry.event))
            continue;
        const QByteArray signal = entry.signal ? entry.signal : entry.event;
        const QMetaObject* meta = control.metaObject();
        // The indexes start with the base classes' methods, so inherited signals are found too;
        // among overloads the lowest index wins.
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal && method.name() == signal)
                return method;
        }
        return {};
    }
    return {};
}

} // namespace EventQueryTVL
