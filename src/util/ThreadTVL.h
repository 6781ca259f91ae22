#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>

class FileNameQuery;

// Base of the program's worker threads. A subclass puts its work into Run(). The
// worker never touches the interface: it records a reason and pauses itself
// (PauseForReason); the owner's timer on the main thread sees ThreadState() ==
// Paused, does the work for the reason, sets PauseReasonFinished and calls Resume().
//
// Stopping is cooperative: Stop() wakes a paused or sleeping worker, and the pause
// or sleep it was in then throws ThreadTVL::Stopped, which unwinds Run() and ends
// the thread quietly. Long work checks StopRequested(). An exception escaping Run()
// goes to the crash path on the main thread (SetUnhandledExceptionHandler).
class ThreadTVL : public QThread {
    Q_OBJECT
public:
    // The states the owner's timer tells apart.
    enum class State { Running = 0, Waiting = 1, Paused = 2, Sleeping = 3, NotRunning = 4 };

    // Thrown out of PauseForReason/SleepTVL when the worker has been asked to stop.
    struct Stopped {};

    explicit ThreadTVL(QObject* parent = nullptr);
    // Asks the worker to stop and waits for it to end. A subclass whose Run() uses
    // its own members does the same (Stop(); wait();) in its own destructor, since
    // those members are gone by the time this one runs.
    ~ThreadTVL() override;

    // Fields for subclasses and their windows. The worker writes them before it
    // pauses; the main thread reads them while the worker is paused.
    std::atomic<bool> WantsToCloseWindow {false};
    std::atomic<bool> AskedToStop {false};
    QString LastMajorStatus;
    QString LastMinorStatus;
    std::atomic<qint64> ProgressMaximum {0};
    std::atomic<qint64> ProgressValue {0};
    std::atomic<qint64> PauseReason {0};
    std::atomic<bool> PauseReasonFinished {false};
    std::atomic<bool> Finished {false};
    std::atomic<bool> Fresh {true};
    std::atomic<bool> SpotlightBegan {false};
    QStringList SpotlightResults;
    QString SpotlightQuery;
    std::atomic<bool> HadErrors {false};
    QString ErrorMessage;
    std::atomic<bool> GUIUpdatePending {false};

    void Start() { start(); }
    State ThreadState() const;

    // Main thread: lets a paused or sleeping worker go on.
    void Resume();
    // Any thread: asks the worker to stop (cooperative) and wakes it.
    void Stop();
    bool StopRequested() const { return stopRequested_.load(); }

    // Worker: asks for an interface refresh (reason -1); unforced requests are
    // honoured at most once per 250000 microseconds.
    void RequestGUIUpdate(bool force);
    // Worker: records the reason and pauses until Resume(). Throws
    // std::logic_error when the thread is not running (not started, ended, or
    // already paused), and ThreadTVL::Stopped when stopped while paused.
    void PauseForReason(qint64 reason);
    // Worker: more than 250000 microseconds since the last honoured refresh request.
    bool Time2UpdateGUI() const;
    // Worker: sleeps, waking early (with ThreadTVL::Stopped) when asked to stop.
    void SleepTVL(int milliseconds);

    // Main thread, called on each tick of the owner's timer while the worker is
    // paused for a search of SpotlightQuery under `folder` (empty: the home
    // folder). The first call starts the search and leaves the worker paused;
    // once the search has gathered everything, or the worker is AskedToStop, the
    // next call appends the paths found to SpotlightResults, sets
    // PauseReasonFinished and resumes the worker. A query that cannot be made
    // (only the file-name form can, see FileNameQuery) resumes it at once with
    // no results. SpotlightResults is never emptied here.
    void HandlePausedSpotlight(const QString& folder = {});

    // The ThreadTVL whose Run() is executing on the calling thread, or nullptr.
    static ThreadTVL* Current();

    // Where an exception that escapes a worker's Run() is reported, on the main
    // thread. Without a handler it goes to the crash path that the application
    // object hooks in (AppHooks().crash: the bug reporter's crash window, then
    // exit code 1); without an application object the process just ends (code 1).
    using UnhandledExceptionHandler = std::function<void(std::exception_ptr, const QString& description)>;
    static void SetUnhandledExceptionHandler(UnhandledExceptionHandler handler);

signals:
    // Emitted from the worker as it pauses; connected receivers on the main thread
    // get it queued, after the state reads Paused.
    void PausedForReason(qint64 reason);

protected:
    // The worker's work.
    virtual void Run() {}
    // The microsecond clock of the refresh limit (monotonic).
    virtual double Microseconds() const;

private:
    void run() final;

    mutable QMutex mutex_;
    QWaitCondition wake_;
    State state_ = State::NotRunning; // guarded by mutex_ while the thread runs
    bool resumeRequested_ = false;
    std::atomic<bool> stopRequested_ {false};
    double GUILastUpdateMicroseconds = 0;
    // The running search; none before it and after it. Main thread only.
    std::unique_ptr<FileNameQuery> xSpotlightScan;
};
