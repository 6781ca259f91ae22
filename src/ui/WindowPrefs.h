#pragma once

#include <QString>
#include <QtGlobal>

// A window's saved geometry and toolbar state as read back from the preferences.
// The geometry is carried as the stored decimal texts (empty when none is saved);
// nothing moves or sizes a window from this record by itself.
struct WindowPrefs
{
    QString Top;
    QString Left;
    QString Width;
    QString Height;
    bool ToolbarVisible = false;
    qint64 ToolbarViewMode = 0;
    qint64 LastPanel = 0;
    qint64 ToolbarViewSize = 0;
};
