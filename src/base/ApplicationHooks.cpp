/*
 * Holds the shared hooks, made empty on the first call.
 */
#include "base/ApplicationHooks.h"

ApplicationHooks& AppHooks()
{
    static ApplicationHooks hooks;
    return hooks;
}
