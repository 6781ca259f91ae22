#pragma once

#include <QTimer>

// The 12-hour web check: once start-up has finished, repeats the silent update
// check and the announcements check, each when its start-up option and its
// preference allow it at that firing. Made without a period; it runs when
// start-up ran either check.
class TimerCheckWebGlobal : public QTimer {
    Q_OBJECT
public:
    explicit TimerCheckWebGlobal(QObject* parent = nullptr);

    void Action();

    // Whether the silent update check, and the announcements check, are wanted
    // now: allowed by the start-up options (all are without them) and switched
    // on in the preferences.
    static bool UpdateCheckWanted();
    static bool NoticeCheckWanted();
};
