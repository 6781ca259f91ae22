#pragma once

#include <QString>

// Why the X11 tests cannot run here (no Xvfb, or it did not start), or empty
// when they run on an X server of their own.
const QString& X11Unavailable();

// Why the tests that need a window manager cannot run here (no X server, or
// openbox is not installed or did not start), or empty when openbox manages
// the test's X server.
const QString& NoWindowManager();
