#pragma once

#include "bugreport/wndBugReporterBase.h"

// The contact support window of Help > Contact Support...: a resizable document window
// (at least 600 by 550) whose whole content is the reporter panel in its contact-
// support style. Every request opens a new one.
class wndBugReporterInteractive : public wndBugReporterBase {
    Q_OBJECT
public:
    explicit wndBugReporterInteractive(QWidget* parent = nullptr);
};
