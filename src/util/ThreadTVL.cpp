#include "util/ThreadTVL.h"

#include "base/ApplicationHooks.h"
#include "platform/CrashSignalHandler.h"
#include "platform/FileNameQuery.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>

#include <chrono>
#include <cstdio>
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <typeinfo>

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

QString Demangled(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     &std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : type.name());
}

// The exception's type name and message.
QPair<QString, QString> Describe(const std::exception_ptr& ep)
{
    try {
        std::rethrow_exception(ep);
    } catch (const std::exception& e) {
        return {Demangled(typeid(e)), QString::fromLocal8Bit(e.what())};
    } catch (...) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        return {type ? Demangled(*type) : QStringLiteral("unknown"), QStringLiteral("unknown exception")};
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
    // Emitted unlocked: a receiver connected directly may ask for the state.
    lock.unlock();
    emit PausedForReason(reason);
    lock.relock();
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
    // The worker reads what is written here only after Resume(), which goes
    // through the mutex that its pause waits on.
    auto finish = [this] {
        PauseReasonFinished = true;
        Resume();
    };
    if (!SpotlightBegan) {
        SpotlightBegan = true;
        xSpotlightScan = std::make_unique<FileNameQuery>(SpotlightQuery);
        if (!folder.isEmpty())
            xSpotlightScan->SetSearchScope(folder);
        if (!xSpotlightScan->Execute()) {
            xSpotlightScan.reset();
            finish();
        }
        return;
    }
    // A second search on the same worker has no query left to wait for: the
    // worker goes on rather than staying paused for good.
    if (xSpotlightScan && !xSpotlightScan->IsGatheringComplete() && !AskedToStop)
        return;
    if (xSpotlightScan) {
        xSpotlightScan->Stop();
        for (const QString& path : xSpotlightScan->Results()) {
            if (!path.isEmpty())
                SpotlightResults << path;
        }
    }
    finish();
    xSpotlightScan.reset();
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
    // So that a stack overflow in the worker still leaves a crash file.
    const CrashSignalHandler::ThreadSignalStack signalStack;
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
        // Plain names, not a structured binding: clang 14 cannot capture those.
        const auto described = Describe(ep);
        const QString typeName = described.first;
        const QString description = described.second;
        const QString worker = QString::fromLatin1(metaObject()->className());
        auto report = [ep, typeName, description, worker] {
            UnhandledExceptionHandler handler;
            {
                QMutexLocker lock(&HandlerMutex());
                handler = Handler();
            }
            if (handler)
                handler(ep, description);
            else if (AppHooks().crash) {
                // As on the main thread: the program never goes on after a crash.
                AppHooks().crash(typeName, description, QStringLiteral("Raised in the worker thread ") + worker + u'.');
            } else {
                // No application object (a tool or a test without one): no crash
                // report, but the process still ends.
                std::fflush(nullptr);
                std::_Exit(1);
            }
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
