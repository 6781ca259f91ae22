#pragma once

#include "base/StartupOptionsTVL.h"

#include <QStringList>

#include <memory>

// Start-up state that the lower layers read before the application object exists.
namespace Startup {

// The debugging-mode preference ("ShowDebugMenu") as read once at start-up.
inline bool CachedDebugMode = false;

// False until start-up has finished; documents that arrive before are queued.
inline bool ApplicationStartupHandled = false;

// Documents (absolute paths; an empty entry stands for "no file") that arrived
// before start-up had finished, in arrival order. Never emptied.
inline QStringList HaltedDocuments;

// The options of this launch, stored by LoadEssentials.
inline std::unique_ptr<StartupOptionsTVL> xStartupOptions;

} // namespace Startup
