/*
 * Searches the handled names one by one until the first match; an empty list gives false.
 */
#include "ui/EventTableTVL.h"

#include <QString>

namespace EventTableTVL {

bool Handles(QStringView eventName, std::initializer_list<const char*> handled)
{
    for (const char* event : handled) {
        if (eventName.compare(QLatin1String(event), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace EventTableTVL
