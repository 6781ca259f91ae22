#pragma once

#include "bugreport/wndBugReporterBase.h"

// The crash window: a movable modal window of 600 by 550 that cannot be resized,
// minimised or closed from its frame, whose whole content is the reporter panel in its
// crash style. The program never goes on after it.
class wndBugReporter : public wndBugReporterBase {
    Q_OBJECT
public:
    explicit wndBugReporter(QWidget* parent = nullptr);
};
