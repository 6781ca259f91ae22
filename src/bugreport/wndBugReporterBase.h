#pragma once

#include "bugreport/ccBugReporter.h"
#include "ui/WindowTVL.h"

#include <QPointer>

// What the three reporter windows share: their whole content is the reporter
// panel, which hears of the window closing.
class wndBugReporterBase : public WindowTVL {
    Q_OBJECT
public:
    ccBugReporter* myBugReporter() const { return m_panel; }

protected:
    explicit wndBugReporterBase(QWidget* parent);
    void Closing() override;

private:
    QPointer<ccBugReporter> m_panel;
};
