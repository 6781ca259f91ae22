#include "ui/WindowTurns.h"

#include "ui/WindowTVL.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// One window at a time; one that goes away while it waits is passed over, and
// one that is only minimised keeps its turn.
TEST(WindowTurns, TheNextWindowOpensWhenTheOneBeforeCloses)
{
    auto first = std::make_unique<QWidget>();
    auto gone = std::make_unique<QWidget>();
    auto last = std::make_unique<QWidget>();
    for (QWidget* w : {first.get(), gone.get(), last.get()})
        WindowTurns::ShowInTurnTVL(w, [w] { w->show(); });
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(gone->isVisible());
    EXPECT_EQ(WindowTurns::WaitingTVL(), 2);

    first->showMinimized();
    QTest::qWait(10);
    EXPECT_FALSE(last->isVisible());

    gone.reset();
    EXPECT_EQ(WindowTurns::WaitingTVL(), 1);
    first->close();
    EXPECT_FALSE(last->isVisible()) << "not inside the closing window's handling";
    EXPECT_TRUE(QTest::qWaitFor([&] { return last->isVisible(); }, 1000));
    EXPECT_EQ(WindowTurns::WaitingTVL(), 0);

    // A window that goes away in its turn lets the next one open.
    auto after = std::make_unique<QWidget>();
    WindowTurns::ShowInTurnTVL(after.get(), [w = after.get()] { w->show(); });
    EXPECT_FALSE(after->isVisible());
    last.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return after->isVisible(); }, 1000));
    after->close();
    QTest::qWait(10);
}

// Once the program has begun to quit no window of the turn opens, neither the
// one waiting when the window in its turn closes nor one asked for out of turn.
TEST(WindowTurns, NothingOpensOnceTheProgramQuits)
{
    auto first = std::make_unique<QWidget>();
    auto waiting = std::make_unique<QWidget>();
    auto asked = std::make_unique<QWidget>();
    for (QWidget* w : {first.get(), waiting.get()})
        WindowTurns::ShowInTurnTVL(w, [w] { w->show(); });
    ASSERT_TRUE(first->isVisible());

    WindowTVL::SetApplicationQuitting(true);
    first->close();
    WindowTurns::ShowNowTVL(asked.get(), [w = asked.get()] { w->show(); });
    QCoreApplication::processEvents();
    const bool waitingShown = waiting->isVisible();
    const bool askedShown = asked->isVisible();
    WindowTVL::SetApplicationQuitting(false);
    EXPECT_FALSE(waitingShown);
    EXPECT_FALSE(askedShown);
    EXPECT_EQ(WindowTurns::WaitingTVL(), 1);
}
