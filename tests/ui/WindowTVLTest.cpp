#include "support/QStringPrinter.h"
#include "ui/MenuModel.h"
#include "ui/WindowTVL.h"

#include "base/DebugLog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// What a window told its subclass, kept outside the window because a closed
// window is deleted.
struct HookLog
{
    QStringList hooks;
    bool vetoClose = false;
    int count(const char* hook) const { return int(hooks.count(QLatin1String(hook))); }
};

class ProbeWindow : public WindowTVL
{
public:
    explicit ProbeWindow(HookLog& log)
        : m_log(log)
    {
    }

protected:
    void Opening() override { m_log.hooks << "Opening"; }
    void Activated() override { m_log.hooks << "Activated"; }
    void Maximize() override { m_log.hooks << "Maximize"; }
    void Restored() override { m_log.hooks << "Restored"; }
    void Closing() override { m_log.hooks << "Closing"; }
    bool CancelClosing(bool) override
    {
        m_log.hooks << "CancelClosing";
        return m_log.vetoClose;
    }
    void PositioningComplete() override
    {
        const QStringList lines = CoreBasicUI::DebugLogLines();
        m_log.hooks << (lines.value(0) == QLatin1String("WindowTVL.PositioningComplete")
                            ? "PositioningComplete after its log line"
                            : "PositioningComplete");
    }

private:
    HookLog& m_log;
};

// Waits for a condition while the event loop runs. The bound only matters when
// the condition never comes true; it is generous, so that a slow, loaded machine
// does not fail a test, yet below the windows' five-second waits, so that a
// condition reached only through such a wait's time-out still fails.
constexpr int kPumpLimitMs = 4000;
static_assert(kPumpLimitMs < TimerWindowWaitNotFullScreen::kDefaultLimitMs
              && kPumpLimitMs < TimerWindowResizeWait::kLimitMs);

template <typename Done>
bool PumpUntil(Done done, int ms = kPumpLimitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

class WindowTVLTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        WindowTVL::SetActivationForTests({}, {});
        WindowTVL::SetModalLoopForTests({});
        WindowTVL::SetFullScreenWaitLimitForTests(0);
        // Windows shown over a parent are its children: delete through guards.
        QList<QPointer<WindowTVL>> windows;
        for (WindowTVL* window : WindowTVL::OpenWindowsTVL())
            windows.append(window);
        for (const QPointer<WindowTVL>& window : windows)
            delete window.data();
    }
};

} // namespace

TEST_F(WindowTVLTest, OpeningRunsOnceAndClosingOnce)
{
    HookLog log;
    QPointer<ProbeWindow> window = new ProbeWindow(log);
    window->EnsureOpened();
    window->show();
    window->close();
    EXPECT_EQ(log.count("Opening"), 1);
    EXPECT_EQ(log.count("CancelClosing"), 1);
    EXPECT_EQ(log.count("Closing"), 1);
    EXPECT_TRUE(window->ClosedForSureTVL);
}

TEST_F(WindowTVLTest, CancelClosingKeepsTheWindowOpen)
{
    HookLog log;
    log.vetoClose = true;
    QPointer<ProbeWindow> window = new ProbeWindow(log);
    window->show();
    window->SetFullScreenTVL(true);
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->ClosedForSureTVL);
    // Vetoed before the full-screen step: still in full screen, no wait started.
    EXPECT_TRUE(window->FullScreenMacOS());
    EXPECT_FALSE(window->IsWaitingForFullScreenExitTVL());
    EXPECT_EQ(log.count("Closing"), 0);
}

TEST_F(WindowTVLTest, AFullScreenWindowLeavesFullScreenThenClosesByItself)
{
    HookLog log;
    QPointer<ProbeWindow> window = new ProbeWindow(log);
    window->show();
    window->SetFullScreenTVL(true);
    ASSERT_TRUE(window->FullScreenMacOS());

    window->close();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->ClosedForSureTVL);
    EXPECT_FALSE(window->windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(window->IsWaitingForFullScreenExitTVL());

    // A second request while waiting is refused after the subclass was asked.
    window->close();
    EXPECT_FALSE(window->ClosedForSureTVL);
    EXPECT_EQ(log.count("CancelClosing"), 2);

    ASSERT_TRUE(PumpUntil([&] { return !window || window->ClosedForSureTVL; }));
    EXPECT_EQ(log.count("CancelClosing"), 3);
    EXPECT_EQ(log.count("Closing"), 1);
}

TEST_F(WindowTVLTest, AWindowThatNeverLeavesFullScreenClosesAfterTheLimit)
{
    WindowTVL::SetFullScreenWaitLimitForTests(50);
    HookLog log;
    QPointer<ProbeWindow> window = new ProbeWindow(log);
    window->show();
    // Full screen as reported, while the window state never changes back.
    window->Interface_FullScreenEntered();
    // Started before the wait starts, so it never reads less than the wait did,
    // however long this process is kept off the processor in between.
    QElapsedTimer clock;
    clock.start();
    window->close();
    EXPECT_TRUE(window->IsWaitingForFullScreenExitTVL());
    EXPECT_FALSE(window->ClosedForSureTVL);
    ASSERT_TRUE(PumpUntil([&] { return !window || window->ClosedForSureTVL; }));
    EXPECT_GE(clock.elapsed(), 50);
    EXPECT_EQ(log.count("Closing"), 1);
}

TEST_F(WindowTVLTest, ShowActivatesTheApplicationOnlyWhenNeededAndAllowed)
{
    int activations = 0;
    bool frontmost = false;
    WindowTVL::SetActivationForTests([&] { return frontmost; }, [&] { ++activations; });
    HookLog log;
    auto* window = new ProbeWindow(log);

    window->Show(QString(), true);
    EXPECT_EQ(activations, 0);
    window->Show();
    EXPECT_EQ(activations, 1);
    frontmost = true;
    window->Show();
    EXPECT_EQ(activations, 1);
    // Showing over a parent never activates.
    frontmost = false;
    window->Show(static_cast<QWidget*>(nullptr));
    EXPECT_EQ(activations, 1);
}

TEST_F(WindowTVLTest, FloatingWindowsHideWhileAWindowIsShownOverAParentAndAllComeBack)
{
    HookLog log;
    auto* floaterA = new ProbeWindow(log);
    auto* floaterB = new ProbeWindow(log);
    floaterA->SetFrameTypeTVL(WindowTVL::FrameType::Floating);
    floaterB->SetFrameTypeTVL(WindowTVL::FrameType::GlobalFloating);
    floaterA->show();
    // One that is hidden already is recorded as well and comes back too.
    floaterB->hide();
    auto* parent = new ProbeWindow(log);
    parent->show();

    QPointer<ProbeWindow> sheet = new ProbeWindow(log);
    sheet->Show(parent);
    EXPECT_FALSE(floaterA->isVisible());
    EXPECT_FALSE(floaterB->isVisible());
    EXPECT_TRUE(parent->isVisible());

    sheet->close();
    EXPECT_TRUE(floaterA->isVisible());
    EXPECT_TRUE(floaterB->isVisible());
}

TEST_F(WindowTVLTest, HideFloatersWhenShowOffStillHidesThemForAModalShow)
{
    HookLog log;
    auto* floater = new ProbeWindow(log);
    floater->SetFrameTypeTVL(WindowTVL::FrameType::Floating);
    floater->show();
    auto* parent = new ProbeWindow(log);

    auto* plain = new ProbeWindow(log);
    plain->HideFloatersWhenShow = false;
    plain->Show(parent);
    EXPECT_TRUE(floater->isVisible());

    bool ranModalLoop = false;
    WindowTVL::SetModalLoopForTests([&](WindowTVL& shown) {
        ranModalLoop = true;
        EXPECT_TRUE(shown.isVisible());
        EXPECT_FALSE(floater->isVisible());
        shown.close();
    });
    auto* modal = new ProbeWindow(log);
    modal->HideFloatersWhenShow = false;
    modal->ShowModal(parent);
    EXPECT_TRUE(ranModalLoop);
    EXPECT_TRUE(floater->isVisible());
}

TEST_F(WindowTVLTest, MaximiseAndRestoreFollowTheWindowState)
{
    HookLog log;
    auto* window = new ProbeWindow(log);
    window->show();
    window->MaximizeTVL();
    EXPECT_TRUE(window->IsMaximizedTVL);
    window->_WindowZoom_Action();
    EXPECT_FALSE(window->IsMaximizedTVL);
    EXPECT_GE(log.hooks.indexOf("Restored"), log.hooks.indexOf("Maximize"));
    EXPECT_EQ(log.count("Maximize"), 1);
    EXPECT_EQ(log.count("Restored"), 1);
}

TEST_F(WindowTVLTest, PositioningCompleteLogsBeforeTheHook)
{
    HookLog log;
    auto* window = new ProbeWindow(log);
    window->resize(300, 200);
    window->show();
    // Nothing requested: nothing changes, yet the wait ends in PositioningComplete.
    const QRect before = window->geometry();
    window->PositionWindowStrTVL(QString(), QString(), QString(), QString());
    ASSERT_TRUE(PumpUntil([&] { return !window->IsWaitingForSizeTVL(); }));
    EXPECT_EQ(window->geometry(), before);
    EXPECT_EQ(log.hooks.filter("PositioningComplete"), QStringList{"PositioningComplete after its log line"});
}

TEST_F(WindowTVLTest, WindowListChangesAreAnnouncedForTheWindowMenu)
{
    int announcements = 0;
    QObject receiver;
    QObject::connect(&MenuModel::Main(), &MenuModel::WindowListChanged, &receiver, [&] { ++announcements; });
    HookLog log;
    auto* window = new ProbeWindow(log);
    window->show();
    const int afterOpening = announcements;
    EXPECT_GE(afterOpening, 1);
    window->close();
    EXPECT_GT(announcements, afterOpening);
}

TEST_F(WindowTVLTest, ASecondCloseOfAClosedWindowRunsNothingAgain)
{
    HookLog log;
    QPointer<ProbeWindow> window = new ProbeWindow(log);
    window->show();
    window->close();
    window->close();
    EXPECT_EQ(log.count("CancelClosing"), 1);
    EXPECT_EQ(log.count("Closing"), 1);
}

TEST_F(WindowTVLTest, AMenuBarReplacedByAnotherIsNeitherMeasuredNorHandedOutAgain)
{
    HookLog log;
    auto* window = new ProbeWindow(log);
    QPointer<QMenuBar> fromModel = window->InstallMenuBarTVL();
    ASSERT_TRUE(fromModel);
    EXPECT_EQ(window->InstallMenuBarTVL(), fromModel.data());

    auto* other = new QMenuBar;
    other->addMenu(QStringLiteral("Other"));
    window->setMenuBar(other);
    window->show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(fromModel);
    EXPECT_EQ(window->GetWindowMenuBarHeightTVL(), other->isVisible() ? other->height() : 0);
    // The model's bar is gone: asking for it again makes a new one.
    QMenuBar* again = window->InstallMenuBarTVL();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(window->menuWidget(), again);
}
