/*
 * Exercises the handshake between a ThreadTVL worker and the main thread. A worker pauses itself
 * with a reason, the main thread polls ThreadState() until it reads Paused, does the work, sets
 * PauseReasonFinished and calls Resume(). The cases also cover the refresh rate limit, exceptions
 * leaving Run(), killing a paused worker, and file searches served while the worker waits. The
 * small worker classes take their job as a function, a list of steps or a query, and stop and join
 * their thread on destruction.
 */
#include "util/ThreadTVL.h"

#include "util/GlobalMethods.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// Polls about once a millisecond and answers false once `ms` has passed. The condition may have
// side effects, as several callers resume the worker from inside it.
bool WaitUntil(const std::function<bool()>& done, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        // Calls queued for the main thread are delivered here; without this, a handler that runs
        // on that thread would not be reached during the wait.
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return true;
}

// Lines the program writes to the system log (Qt's message handler).
struct LogCapture {
    // Static because the message handler is a plain function pointer, so its lambda can capture
    // nothing. Each new capture empties the list.
    static inline QStringList lines;
    QtMessageHandler previous;
    LogCapture()
    {
        lines.clear();
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { lines << m; });
    }
    ~LogCapture() { qInstallMessageHandler(previous); }
};

class Worker : public ThreadTVL {
public:
    std::function<void(Worker&)> work;
    ~Worker() override
    {
        // Run() uses `work`, so the thread has to end while that member still exists.
        Stop();
        wait();
    }

protected:
    void Run() override
    {
        if (work)
            work(*this);
    }
};

TEST(ThreadTVL, WorkerPausesForAReasonAndTheMainThreadResumesIt)
{
    LogCapture log;
    Worker w;
    std::atomic<bool> wentOn {false};
    w.work = [&](Worker& self) {
        // Set before the pause, so the main thread can read it as soon as it sees the Paused
        // state.
        self.LastMajorStatus = "Collecting";
        self.RequestGUIUpdate(true);
        wentOn = true;
    };
    EXPECT_TRUE(w.Fresh);
    w.Start();
    ASSERT_TRUE(WaitUntil([&] { return w.ThreadState() == ThreadTVL::State::Paused; }));
    EXPECT_FALSE(w.Fresh);
    // RequestGUIUpdate pauses with reason -1; the clock test below uses that value to recognise a
    // pause.
    EXPECT_EQ(w.PauseReason, -1);
    EXPECT_FALSE(w.PauseReasonFinished);
    EXPECT_EQ(w.LastMajorStatus, "Collecting");
    // The worker is held inside RequestGUIUpdate, so the line after it has not run yet.
    EXPECT_FALSE(wentOn);

    // Marked finished before Resume(), so the worker does not go on with its reason still open.
    w.PauseReasonFinished = true;
    w.Resume();
    ASSERT_TRUE(WaitUntil([&] { return w.ThreadState() == ThreadTVL::State::NotRunning; }));
    EXPECT_TRUE(wentOn);
    EXPECT_TRUE(w.Finished);
    EXPECT_TRUE(LogCapture::lines.contains("Pause thread for reason: -1"));
}

class ClockWorker : public ThreadTVL {
public:
    struct Step {
        double clock;
        bool force;
    };
    QList<Step> steps;
    QList<bool> paused;
    // The test sets the time itself through the Microseconds() override, which makes the interval
    // exact and free of real delays.
    std::atomic<double> now {0};
    ~ClockWorker() override
    {
        Stop();
        wait();
    }

protected:
    double Microseconds() const override { return now; }
    void Run() override
    {
        for (const Step& s : steps) {
            now = 1e9 + s.clock; // the clock counts from boot
            // Reset before each request: a pause turns it into -1 and a held-back request leaves
            // it 0, which is how `paused` is filled.
            PauseReason = 0;
            RequestGUIUpdate(s.force);
            paused << (PauseReason == -1);
        }
    }
};

TEST(ThreadTVL, UnforcedRefreshesAreLimitedToOnePer250000Microseconds)
{
    // A request passes only when more than 250000 have gone by since the last one that paused:
    // 251001 - 1000 = 250001 passes, 251000 - 1000 = 250000 does not. After the forced pause at
    // 251002, 501003 is again 250001 later.
    ClockWorker w;
    w.steps = {
        {1000, false},    // the first request after construction pauses
        {101000, false},  // 100 ms later: held back
        {251000, false},  // exactly 250000 after the honoured one: held back
        {251001, false},  // one microsecond more: pauses
        {251002, true},   // forced: always pauses, and restarts the interval
        {500000, false},  // 249998 after the forced one: held back
        {501003, false},  // pauses
    };
    w.Start();
    ASSERT_TRUE(WaitUntil([&] {
        // Every pause is answered at once, so the worker can walk through all its steps within one
        // wait.
        if (w.ThreadState() == ThreadTVL::State::Paused) {
            w.PauseReasonFinished = true;
            w.Resume();
        }
        return w.ThreadState() == ThreadTVL::State::NotRunning;
    }));
    EXPECT_EQ(w.paused, (QList<bool> {true, false, false, true, true, false, true}));
}

TEST(ThreadTVL, PauseOutsideARunningWorkerIsRefusedAndLogged)
{
    LogCapture log;
    Worker w;
    // The worker was never started, so there is no running thread to hold; the call throws and
    // leaves PauseReason at 0.
    EXPECT_THROW(w.PauseForReason(7), std::logic_error);
    EXPECT_TRUE(LogCapture::lines.contains("ThreadTVL: Tried to pause already paused thread."));
    EXPECT_EQ(w.PauseReason, 0);
}

TEST(ThreadTVL, ExceptionEscapingRunReachesTheHandlerOnTheMainThread)
{
    QString reported;
    QThread* reportedOn = nullptr;
    ThreadTVL::SetUnhandledExceptionHandler([&](std::exception_ptr, const QString& what) {
        reported = what;
        reportedOn = QThread::currentThread();
    });
    Worker w;
    w.work = [](Worker&) { throw std::runtime_error("profile failed"); };
    w.Start();
    ASSERT_TRUE(WaitUntil([&] { return !reported.isEmpty(); }));
    // The handler refers to locals of this test, so it is taken out before they go away.
    ThreadTVL::SetUnhandledExceptionHandler({});
    EXPECT_EQ(reported, "profile failed");
    EXPECT_EQ(reportedOn, QCoreApplication::instance()->thread());
    // Finished is set when Run() returns normally, not when it is left by an exception.
    EXPECT_FALSE(w.Finished);
}

TEST(ThreadTVL, KillExternalStopsAPausedWorkerAndLeavesAnEndedOneAlone)
{
    Worker w;
    std::atomic<bool> wentOn {false};
    w.work = [&](Worker& self) {
        self.PauseForReason(5);
        wentOn = true;
    };
    w.Start();
    ASSERT_TRUE(WaitUntil([&] { return w.ThreadState() == ThreadTVL::State::Paused; }));
    // The worker is still inside PauseForReason here; the kill must wake it and end it without
    // letting the next line run.
    GlobalMethods::KillExternalTVL(&w);
    ASSERT_TRUE(w.wait(3000));
    EXPECT_FALSE(wentOn);
    EXPECT_FALSE(w.Finished);
    GlobalMethods::KillExternalTVL(&w); // ended: nothing happens
    EXPECT_EQ(w.ThreadState(), ThreadTVL::State::NotRunning);
}

// A worker that pauses for a search and, once resumed, keeps what it found.
struct SearchingWorker : Worker {
    QStringList seen;
    SearchingWorker(const QString& query)
    {
        SpotlightQuery = query;
        // Seeded with one entry so that the tests can tell appending from replacing.
        SpotlightResults = {"/found/by/an/earlier/search"};
        work = [this](Worker& self) {
            self.PauseForReason(2);
            seen = self.SpotlightResults;
        };
    }
    // The owner's timer: calls the search handler on each tick until the worker
    // goes on. Answers how many ticks that took.
    int Serve(const QString& folder)
    {
        // The search must not be served before the worker has paused, or the first tick would come
        // too early.
        EXPECT_TRUE(WaitUntil([&] { return ThreadState() == ThreadTVL::State::Paused; }));
        int ticks = 0;
        EXPECT_TRUE(WaitUntil([&] {
            // Once PauseReasonFinished is set, the handler is no longer called, so the count
            // covers only the ticks the search itself needed.
            if (ThreadState() == ThreadTVL::State::Paused && !PauseReasonFinished) {
                ++ticks;
                HandlePausedSpotlight(folder);
            }
            return ThreadState() == ThreadTVL::State::NotRunning;
        }));
        return ticks;
    }
};

TEST(ThreadTVL, FileNameSearchAppendsWhatItFindsInOrderAndResumesTheWorker)
{
    QTemporaryDir dir;
    // The names are created out of order, and "x.crash.txt" only contains the pattern, so both
    // sorting and matching of the whole name are tested.
    for (const char* name : {"b.crash", "a.crash", "notes.txt", "sub/c.crash", "sub/deeper/D.CRASH", "sub/x.crash.txt"}) {
        QDir().mkpath(QFileInfo(dir.filePath(name)).path());
        QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
    }
    const QString earlier = "/found/by/an/earlier/search";

    SearchingWorker exact("kMDItemFSName == '*.crash'");
    exact.Start();
    EXPECT_GE(exact.Serve(dir.path()), 2) << "the first call only starts the search";
    EXPECT_TRUE(exact.SpotlightBegan);
    EXPECT_TRUE(exact.Finished);
    // "sub/deeper/D.CRASH" is missing because a query without the trailing c respects case.
    EXPECT_EQ(exact.seen, (QStringList{earlier, dir.filePath("a.crash"), dir.filePath("b.crash"),
                                       dir.filePath("sub/c.crash")}));

    // The trailing c ignores case, so D.CRASH is now found; double quotes work like single ones.
    // Searching from "sub" leaves out a.crash and b.crash above it.
    SearchingWorker anyCase("kMDItemFSName == \"*.crash\"c");
    anyCase.Start();
    anyCase.Serve(dir.filePath("sub"));
    EXPECT_EQ(anyCase.seen, (QStringList{earlier, dir.filePath("sub/c.crash"), dir.filePath("sub/deeper/D.CRASH")}));
}

TEST(ThreadTVL, SearchThatCannotBeMadeResumesTheWorkerAtOnceWithNoResults)
{
    QTemporaryDir dir;
    QFile(dir.filePath("a.crash")).open(QIODevice::WriteOnly);
    struct Case {
        const char* query;
        QString folder;
    };
    // The first six queries are empty or not a plain quoted file name comparison; the last two are
    // good queries whose folder does not exist or is a file.
    const Case cases[] = {
        {"", dir.path()},
        {"kMDItemContentType == 'public.plain-text'", dir.path()},
        {"kMDItemFSName = '*.crash'", dir.path()},
        {"kMDItemFSName == '*.crash' && kMDItemFSSize > 0", dir.path()},
        {"kMDItemFSName == '*.crash", dir.path()},
        {"kMDItemFSName == '*.crash'x", dir.path()},
        {"kMDItemFSName == '*.crash'", dir.filePath("no such folder")},
        {"kMDItemFSName == '*.crash'", dir.filePath("a.crash")},
    };
    for (const Case& c : cases) {
        SearchingWorker w(c.query);
        w.Start();
        // A single tick means that the same call which rejects the search also resumes the worker.
        EXPECT_EQ(w.Serve(c.folder), 1) << c.query;
        EXPECT_TRUE(w.PauseReasonFinished) << c.query;
        EXPECT_TRUE(w.SpotlightBegan) << c.query;
        // The earlier entry survives, so a rejected search adds nothing and clears nothing.
        EXPECT_EQ(w.seen, QStringList{"/found/by/an/earlier/search"}) << c.query;
    }
}

} // namespace
