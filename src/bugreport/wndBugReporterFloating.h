#pragma once

#include "bugreport/wndBugReporterBase.h"

// The window that offers, at start-up, the crash report the last run left: a floating
// window (at least 454 by 444) whose whole content is the reporter panel in its crash-
// logs style. It deletes the report file when it closes, so a report is lost neither
// before the player has acted on it nor offered twice after.
class wndBugReporterFloating : public wndBugReporterBase {
    Q_OBJECT
public:
    explicit wndBugReporterFloating(QWidget* parent = nullptr);

    // The crash report file this window offers; deleted when the window closes.
    QString CrashFile;

    // Whether the class handles the named event (letter case ignored).
    bool IsEventImplemented(const QString& eventName) const;

protected:
    void Closing() override;
};
