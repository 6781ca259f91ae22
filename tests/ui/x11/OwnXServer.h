#pragma once

#include <QString>

// Why the X11 tests cannot run here (no Xvfb, or it did not start), or empty
// when they run on an X server of their own.
const QString& X11Unavailable();
