#pragma once

#include <QString>

namespace ExecutableLocation {

// The folder that holds the running executable, from /proc/self/exe (symbolic
// links resolved). Empty when the kernel does not say.
QString ExecutableFolder();

} // namespace ExecutableLocation
