/*
 * Builds the detailed profile on a worker thread; the destructor stops it and waits, so Run never
 * outlives the members it uses.
 */
#include "bugreport/ThreadSystemReport.h"

#include "bugreport/BugReporter.h"

ThreadSystemReport::ThreadSystemReport(QObject* parent)
    : ThreadTVL(parent)
{
}

ThreadSystemReport::~ThreadSystemReport()
{
    Stop();
    wait();
}

void ThreadSystemReport::Run()
{
    RequestGUIUpdate(true);
    if (ObtainProfile && !StopRequested())
        SystemProfileResult = BugReporter::GetSystemProfile(true, true);
}
