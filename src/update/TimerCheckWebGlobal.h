#pragma once

#include <QTimer>

// The 12-hour web check: once start-up has finished, repeats the silent update
// check and the announcements check when their preferences allow them. Made
// without a period; it runs only when start-up starts it.
class TimerCheckWebGlobal : public QTimer {
    Q_OBJECT
public:
    explicit TimerCheckWebGlobal(QObject* parent = nullptr);

    void Action();
};
