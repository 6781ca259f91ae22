#pragma once

#include "util/ThreadTVL.h"

#include <QString>

// Collects the system profile for a report off the main thread. It pauses once
// at its start for an interface refresh (reason -1), then builds the detailed
// profile when ObtainProfile is set. Stops cooperatively (ThreadTVL::Stop).
class ThreadSystemReport : public ThreadTVL {
    Q_OBJECT
public:
    explicit ThreadSystemReport(QObject* parent = nullptr);
    ~ThreadSystemReport() override;

    // Set before Start().
    bool ObtainProfile = false;
    // Written by the worker, read once it has ended.
    QString SystemProfileResult;

protected:
    void Run() override;
};
