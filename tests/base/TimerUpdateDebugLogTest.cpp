#include "base/TimerUpdateDebugLog.h"
#include "core/CoreBasicUI.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace CoreBasicUI;

namespace {

class FakeDebugLogWindow : public QWidget, public DebugLogWindowInterface {
public:
    void ConfigureControls() override
    {
        ++configured;
        rows = DebugLogLinesTakingPending();
    }
    void AddLog(const QString& line) override
    {
        rows.prepend(line);
        ++deliveries;
    }
    QStringList rows; // newest first, as the window's list
    int configured = 0;
    int deliveries = 0;
};

template <typename Pred>
bool waitFor(Pred pred, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!pred() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return pred();
}

class DebugLogTimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateDebugLogTimer();
        DebugLogClear();
        Services().newDebugLogWindow = [this] {
            auto* w = new FakeDebugLogWindow;
            w->setAttribute(Qt::WA_DeleteOnClose);
            ++made;
            window = w;
            return w;
        };
    }
    void TearDown() override
    {
        delete window.data();
        Services() = EntryPointServices();
        DebugLogClear();
    }
    FakeDebugLogWindow* win() { return static_cast<FakeDebugLogWindow*>(window.data()); }

    QPointer<QWidget> window;
    int made = 0;
};

} // namespace

TEST_F(DebugLogTimerTest, ShowLoadsTheWholeLogOnceAndLaterLinesArriveOldestFirst)
{
    DebugLogTVL("before 1");
    DebugLogTVL("before 2");
    DebugLogShow();
    ASSERT_TRUE(win());
    EXPECT_EQ(win()->rows, (QStringList{"before 2", "before 1"}));
    DebugLogShow(); // no second window, no reload
    EXPECT_EQ(made, 1);
    EXPECT_EQ(win()->configured, 1);

    for (int i = 1; i <= 5; ++i)
        DebugLogTVL(QString("line %1").arg(i));
    ASSERT_TRUE(waitFor([&] { return win()->deliveries == 5; }));
    EXPECT_EQ(win()->rows.mid(0, 6), (QStringList{"line 5", "line 4", "line 3", "line 2", "line 1", "before 2"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(win()->rows.size(), 7); // nothing shown twice
}

TEST_F(DebugLogTimerTest, LinesFromAnotherThreadReachTheWindow)
{
    DebugLogShow();
    ASSERT_TRUE(win());
    QThread* worker = QThread::create([] {
        for (int i = 0; i < 50; ++i)
            DebugLogTVL(QString("worker %1").arg(i));
    });
    worker->start();
    ASSERT_TRUE(worker->wait(10000));
    delete worker;
    ASSERT_TRUE(waitFor([&] { return win()->deliveries == 50; }));
    EXPECT_EQ(win()->rows.first(), "worker 49");
    EXPECT_EQ(win()->rows.at(49), "worker 0");
}

TEST_F(DebugLogTimerTest, SeveralThreadsLoggingWhileLinesAreDeliveredLoseAndRepeatNothing)
{
    DebugLogShow();
    ASSERT_TRUE(win());
    constexpr int kThreads = 4, kLines = 300;
    // So many lines to the system log would drown the test output.
    struct QuietLog {
        QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        ~QuietLog() { qInstallMessageHandler(previous); }
    } quiet;
    std::vector<std::unique_ptr<QThread>> workers;
    struct Joiner { // a failed assertion must not destroy a running thread
        std::vector<std::unique_ptr<QThread>>& threads;
        ~Joiner()
        {
            for (auto& t : threads)
                t->wait();
        }
    } joiner{workers};
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back(QThread::create([t] {
            for (int i = 0; i < kLines; ++i)
                DebugLogTVL(QString("t%1 %2").arg(t).arg(i));
        }));
        workers.back()->start();
    }
    // The main thread delivers while the workers are still logging.
    ASSERT_TRUE(waitFor([&] {
        return std::all_of(workers.begin(), workers.end(), [](const auto& w) { return w->isFinished(); });
    }));
    ASSERT_TRUE(waitFor([&] { return win()->deliveries >= kThreads * kLines; }));
    QCoreApplication::processEvents();
    ASSERT_EQ(win()->deliveries, kThreads * kLines);
    // Each thread's lines arrive once each and in the order it logged them.
    QList<int> next(kThreads, 0);
    const QStringList rows = win()->rows;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const QStringList parts = it->split(u' ');
        const int t = parts.at(0).mid(1).toInt();
        ASSERT_EQ(parts.at(1).toInt(), next[t]) << it->toStdString();
        ++next[t];
    }
}

TEST_F(DebugLogTimerTest, AStreamOfLinesDoesNotHoldDeliveryBack)
{
    DebugLogShow();
    ASSERT_TRUE(win());
    // A line about every 20 ms, more often than the 100 ms delay: delivery must
    // still happen while the stream goes on. The stream is bounded by a count,
    // not by a clock, so a slow machine only makes it longer, never failing;
    // a countdown restarted by every line would never deliver within it.
    constexpr int kMaxLines = 250;
    int sent = 0;
    while (sent < kMaxLines && win()->deliveries == 0) {
        DebugLogTVL(QString("stream %1").arg(sent++));
        QDeadlineTimer pause(20);
        while (!pause.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    EXPECT_GT(win()->deliveries, 0);
    EXPECT_LT(sent, kMaxLines);
}

TEST_F(DebugLogTimerTest, LinesWithoutAWindowLeaveTheQueueButStayInTheLog)
{
    DebugLogTVL("nobody watching");
    ASSERT_TRUE(tmrUpdateDebugLog()->isActive());
    ASSERT_TRUE(waitFor([] { return !tmrUpdateDebugLog()->isActive(); }));
    EXPECT_TRUE(TakePendingDebugLogLines().isEmpty());
    EXPECT_EQ(DebugLogLines().first(), "nobody watching");
}
