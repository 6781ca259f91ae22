#include "ui/WindowTurns.h"

#include "ui/WindowTVL.h"

#include <QPointer>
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
// The program's own (they delete themselves on close) go at once, unshown,
// also those handed in later; a window someone else owns is left to them.
TEST(WindowTurns, NothingOpensOnceTheProgramQuits)
{
    auto own = [] {
        auto* w = new QWidget;
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    };
    auto first = std::make_unique<QWidget>();
    auto waiting = std::make_unique<QWidget>();
    auto asked = std::make_unique<QWidget>();
    QPointer<QWidget> ownWaiting = own();
    for (QWidget* w : {first.get(), waiting.get(), ownWaiting.data()})
        WindowTurns::ShowInTurnTVL(w, [w] { w->show(); });
    ASSERT_TRUE(first->isVisible());

    WindowTVL::SetApplicationQuitting(true);
    const bool ownWaitingGone = ownWaiting.isNull();
    first->close();
    WindowTurns::ShowNowTVL(asked.get(), [w = asked.get()] { w->show(); });
    QPointer<QWidget> ownLater = own();
    QPointer<QWidget> ownAsked = own();
    WindowTurns::ShowInTurnTVL(ownLater, [w = ownLater] { w->show(); });
    WindowTurns::ShowNowTVL(ownAsked, [w = ownAsked] { w->show(); });
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const bool waitingShown = waiting->isVisible();
    const bool askedShown = asked->isVisible();
    WindowTVL::SetApplicationQuitting(false);
    EXPECT_FALSE(waitingShown);
    EXPECT_FALSE(askedShown);
    EXPECT_TRUE(ownWaitingGone) << "deleted as the quit begins";
    EXPECT_TRUE(ownLater.isNull());
    EXPECT_TRUE(ownAsked.isNull());
    EXPECT_EQ(WindowTurns::WaitingTVL(), 1);
    delete ownLater.data();
    delete ownAsked.data();
}
