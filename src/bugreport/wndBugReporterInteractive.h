#pragma once

#include "bugreport/ccBugReporter.h"
#include "ui/WindowTVL.h"

#include <QPointer>

// The contact support window of Help > Contact Support...: a resizable document window
// (at least 600 by 550) whose whole content is the reporter panel in its contact-
// support style. Every request opens a new one.
class wndBugReporterInteractive : public WindowTVL {
    Q_OBJECT
public:
    explicit wndBugReporterInteractive(QWidget* parent = nullptr);

    ccBugReporter* myBugReporter() const { return m_panel; }

protected:
    void Closing() override;

private:
    QPointer<ccBugReporter> m_panel;
};
