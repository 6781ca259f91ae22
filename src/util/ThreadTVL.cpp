#include "util/ThreadTVL.h"

#include "core/DebugLog.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>

#include <chrono>
#include <stdexcept>

namespace {

thread_local ThreadTVL* tCurrentWorker = nullptr;

ThreadTVL::UnhandledExceptionHandler& Handler()
{
    static ThreadTVL::UnhandledExceptionHandler handler;
    return handler;
}

QMutex& HandlerMutex()
{
    static QMutex m;
    return m;
}

QString Describe(const std::exception_ptr& ep)
{
    try {
        std::rethrow_exception(ep);
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

} // namespace

ThreadTVL::ThreadTVL(QObject* parent)
    : QThread(parent)
{
    Fresh = true;
}

ThreadTVL::~ThreadTVL()
{
    Stop();
    wait();
}

ThreadTVL::State ThreadTVL::ThreadState() const
{
    QMutexLocker lock(&mutex_);
    if (state_ == State::Paused || state_ == State::Sleeping)
        return state_;
    return isRunning() ? State::Running : State::NotRunning;
}

void ThreadTVL::Resume()
{
    QMutexLocker lock(&mutex_);
    if (state_ == State::Paused || state_ == State::Sleeping) {
        resumeRequested_ = true;
        wake_.wakeAll();
    }
}

void ThreadTVL::Stop()
{
    AskedToStop = true;
    QMutexLocker lock(&mutex_);
    stopRequested_ = true;
    wake_.wakeAll();
}

double ThreadTVL::Microseconds() const
{
    using namespace std::chrono;
    return static_cast<double>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

bool ThreadTVL::Time2UpdateGUI() const
{
    return Microseconds() > GUILastUpdateMicroseconds + 250000.0;
}

void ThreadTVL::RequestGUIUpdate(bool force)
{
    if (!force && !Time2UpdateGUI())
        return;
    GUILastUpdateMicroseconds = Microseconds();
    PauseForReason(-1);
}

void ThreadTVL::PauseForReason(qint64 reason)
{
    QMutexLocker lock(&mutex_);
    if (QThread::currentThread() != this || !isRunning() || state_ != State::Running) {
        lock.unlock();
        qInfo().noquote() << "ThreadTVL: Tried to pause already paused thread.";
        throw std::logic_error("");
    }
    qInfo().noquote() << "Pause thread for reason: " + QString::number(reason);
    PauseReason = reason;
    PauseReasonFinished = false;
    if (stopRequested_)
        throw Stopped {};
    state_ = State::Paused;
    resumeRequested_ = false;
    emit PausedForReason(reason);
    while (!resumeRequested_ && !stopRequested_)
        wake_.wait(&mutex_);
    state_ = State::Running;
    if (stopRequested_)
        throw Stopped {};
}

void ThreadTVL::SleepTVL(int milliseconds)
{
    QMutexLocker lock(&mutex_);
    if (stopRequested_)
        throw Stopped {};
    state_ = State::Sleeping;
    resumeRequested_ = false;
    QDeadlineTimer deadline(milliseconds);
    while (!resumeRequested_ && !stopRequested_ && !deadline.hasExpired())
        wake_.wait(&mutex_, deadline);
    state_ = State::Running;
    if (stopRequested_)
        throw Stopped {};
}

void ThreadTVL::HandlePausedSpotlight(const QString& folder)
{
    Q_UNUSED(folder);
    // The search cannot be made here: no results, and the worker goes on.
    SpotlightBegan = true;
    PauseReasonFinished = true;
    Resume();
}

ThreadTVL* ThreadTVL::Current()
{
    return tCurrentWorker;
}

void ThreadTVL::SetUnhandledExceptionHandler(UnhandledExceptionHandler handler)
{
    QMutexLocker lock(&HandlerMutex());
    Handler() = std::move(handler);
}

void ThreadTVL::run()
{
    tCurrentWorker = this;
    {
        QMutexLocker lock(&mutex_);
        state_ = State::Running;
    }
    Fresh = false;
    try {
        Run();
        Finished = true;
    } catch (const Stopped&) {
        // Asked to stop: the thread just ends, with Finished left False.
    } catch (...) {
        const std::exception_ptr ep = std::current_exception();
        const QString description = Describe(ep);
        auto report = [ep, description] {
            UnhandledExceptionHandler handler;
            {
                QMutexLocker lock(&HandlerMutex());
                handler = Handler();
            }
            if (handler)
                handler(ep, description);
            else
                CoreBasicUI::DebugLogTVL(QStringLiteral("Unhandled exception in a worker thread: ") + description);
        };
        if (QCoreApplication::instance())
            QMetaObject::invokeMethod(QCoreApplication::instance(), report, Qt::QueuedConnection);
        else
            report();
    }
    {
        QMutexLocker lock(&mutex_);
        state_ = State::NotRunning;
    }
    tCurrentWorker = nullptr;
}
