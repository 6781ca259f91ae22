#pragma once

#include <QStringList>

// Start-up state that the lower layers read before the application object exists.
namespace Startup {

// The debugging-mode preference ("ShowDebugMenu") as read once at start-up.
inline bool CachedDebugMode = false;

// False until start-up has finished; documents that arrive before are queued.
inline bool ApplicationStartupHandled = false;

} // namespace Startup
