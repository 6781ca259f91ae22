#include "ui/WindowTurns.h"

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
