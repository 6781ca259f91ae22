#include "ui/WindowInUse.h"

#include "ui/WindowTVL.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

bool StaysAbove(const QWidget* w)
{
    return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

} // namespace

// While a window of ours that stays above all others shows (the offer of a
// crash report), every window that opens stays above too, whatever its kind;
// once that window has closed, they stay above no more, and a window opened
// then never does. The window manager's side is in the X11 tests.
TEST(WindowInUse, WindowsOpenedWhileOneStaysAboveAllStayAboveUntilItCloses)
{
    const struct {
        const char* what;
        std::function<QWidget*()> make;
    } kinds[] = {
        {"document window", [] { return new WindowTVL; }},
        {"floating window",
         [] {
             auto* w = new WindowTVL;
             w->SetFrameTypeTVL(WindowTVL::FrameType::Floating);
             return w;
         }},
        {"dialog of Qt's own", [] {
             auto* w = new QDialog;
             w->setAttribute(Qt::WA_DeleteOnClose);
             return w;
         }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.what);
        QPointer<WindowTVL> game = new WindowTVL;
        QPointer<WindowTVL> offer = new WindowTVL;
        QPointer<QWidget> opened = kind.make();
        QPointer<QWidget> later = kind.make();
        const auto closeAll = qScopeGuard([&] {
            for (QWidget* w : {static_cast<QWidget*>(game), static_cast<QWidget*>(offer), opened.data(), later.data()})
                if (w)
                    w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        offer->SetFrameTypeTVL(WindowTVL::FrameType::GlobalFloating);
        game->Show(QString(), false);
        EXPECT_FALSE(StaysAbove(game)) << "opened before the offer";
        offer->Show(QString(), false);
        ASSERT_TRUE(StaysAbove(offer));

        opened->show();
        EXPECT_TRUE(StaysAbove(opened));
        ASSERT_TRUE(opened->windowHandle());
        EXPECT_TRUE(opened->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint)) << "what the window manager reads";
        EXPECT_FALSE(StaysAbove(game)) << "only what opens while the offer shows";

        offer->close();
        EXPECT_FALSE(StaysAbove(opened));
        EXPECT_TRUE(opened->isVisible());
        later->show();
        EXPECT_FALSE(StaysAbove(later));
    }
}
