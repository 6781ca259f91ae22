#pragma once

#include "bugreport/ccBugReporter.h"
#include "ui/WindowTVL.h"

#include <QPointer>

// The crash window: a movable modal window of 600 by 550 that cannot be resized,
// minimised or closed from its frame, whose whole content is the reporter panel in its
// crash style. The program never goes on after it.
class wndBugReporter : public WindowTVL {
    Q_OBJECT
public:
    explicit wndBugReporter(QWidget* parent = nullptr);

    ccBugReporter* myBugReporter() const { return m_panel; }

protected:
    void Closing() override;

private:
    QPointer<ccBugReporter> m_panel;
};
