/*
 * Exercises where a window lands, how large it may become and which window it belongs to. The
 * earlier tests mostly feed in requested numbers and compare the corrected ones, with -1 standing
 * for a value that was not requested. The last three put real windows on show, give one an owner
 * before showing it, and then read type and transient parent from the native window handles. They
 * wait for the owner to become active first, so they need a platform on which windows can be
 * activated.
 */
#include "support/QStringPrinter.h"

#include "ui/WindowTVL.h"
#include "util/GlobalMethods.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The full area of the primary screen, including any part reserved for panels; the ownership tests
// use availableGeometry instead, which leaves that part out.
QRect Desktop()
{
    return QGuiApplication::primaryScreen()->geometry();
}

std::unique_ptr<WindowTVL> MakeWindow(int width = 300, int height = 200)
{
    auto window = std::make_unique<WindowTVL>();
    window->resize(width, height);
    return window;
}

} // namespace

TEST(WindowTVLPlacement, AnimationStyleKeepsTheNativeCode)
{
    // The number read is often not the number written: 3 stays 3, but 1 reads as 4 and 2 as 5,
    // while 4 and 5 both read as 0. The pairs share one window and run in order, and 7 expects the
    // same 5 that the pair before it left.
    const std::pair<qint64, qint64> cases[] = {{0, 0}, {4, 0}, {5, 0}, {3, 3}, {1, 4}, {2, 5}, {7, 5}};
    auto window = MakeWindow();
    for (const auto& [written, read] : cases) {
        window->SetAnimationStyle(written);
        EXPECT_EQ(window->AnimationStyle(), read) << "after writing " << written;
    }
}

TEST(WindowTVLPlacement, TitleBarButtonsChangeIndependently)
{
    auto window = MakeWindow();
    EXPECT_TRUE(window->HasCloseBoxTVL());
    EXPECT_TRUE(window->ResizeableTVL());
    window->SetHasCloseBoxTVL(false);
    EXPECT_FALSE(window->HasCloseBoxTVL());
    EXPECT_TRUE(window->HasMinimizeBoxTVL());
    EXPECT_TRUE(window->HasMaximizeBoxTVL());
    EXPECT_TRUE(window->ResizeableTVL());
    window->SetResizeableTVL(false);
    EXPECT_FALSE(window->ResizeableTVL());
    // A fixed size shows as equal minimum and maximum sizes, so allowing resizing again has to
    // move them apart.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    window->SetResizeableTVL(true);
    EXPECT_NE(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->GetWindowMenuBarHeightTVL(), 0);
}

TEST(WindowTVLPlacement, MenuBarHeightIsKnownBeforeTheWindowIsShown)
{
    // A window sizes itself for its content plus its menu bar before it is
    // first shown; a height of 0 then would cut the content short.
    auto window = MakeWindow();
    QMenuBar* bar = window->InstallMenuBarTVL();
    bar->addMenu(QStringLiteral("File"));
    const int before = window->GetWindowMenuBarHeightTVL();
    EXPECT_GT(before, 0);
    // The bar takes its height out of the window's. If it were 22, the window would be made 222
    // high and 200 would remain for the content, as checked below.
    window->resize(300, 200 + before);
    window->show();
    EXPECT_EQ(window->GetWindowMenuBarHeightTVL(), before);
    EXPECT_EQ(window->height() - bar->height(), 200);

    // A hidden bar takes no room, so it must count as 0 although it is still installed.
    bar->setVisible(false);
    EXPECT_EQ(window->GetWindowMenuBarHeightTVL(), 0);
}

TEST(WindowTVLPlacement, RequestedTopAndLeftAreKeptOnTheDesktop)
{
    auto window = MakeWindow(300, 200);
    const qint64 totalWidth = Desktop().width();
    const qint64 totalHeight = Desktop().height();
    // The smallest top that is kept: below the menu bar and the window frame, plus one pixel. With
    // a menu bar of 22 and a frame of 28 it would be 51.
    const qint64 minTop = GlobalMethods::GetMenuBarHeight() + window->GetWindowFrameHeight() + 1;
    struct Case
    {
        qint64 top, left, expectedTop, expectedLeft;
    };
    // At least 20 pixels of the window must stay on the desktop. For a width of 300, a left of
    // -280 is kept and -281 becomes -1; on a desktop 1000 wide, 980 is kept and 981 becomes -1.
    // Top and left are judged separately: in the third row top 0 is dropped while left 0 stays.
    const Case cases[] = {
        {minTop, -(300 - 20), minTop, -(300 - 20)},
        {minTop - 1, -(300 - 20) - 1, -1, -1},
        {0, 0, -1, 0},
        {totalHeight - 20, totalWidth - 20, totalHeight - 20, totalWidth - 20},
        {totalHeight - 19, totalWidth - 19, -1, -1},
        {-1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        // No size is requested here, so the window's own width of 300 decides how far left it may
        // go.
        WindowDimensionsTVL dims{c.top, c.left, -1, -1};
        window->FixTopLeftTVL(dims);
        EXPECT_EQ(dims.Top, c.expectedTop) << c.top;
        EXPECT_EQ(dims.Left, c.expectedLeft) << c.left;
    }
}

TEST(WindowTVLPlacement, RequestedSizeIsHeldToTheDesktopAndTheLimits)
{
    auto window = MakeWindow();
    window->setMinimumSize(100, 80);
    // The desktop must be smaller than 5000 each way, or this maximum and not the desktop would
    // limit the huge request.
    window->setMaximumSize(5000, 5000);
    const qint64 totalWidth = Desktop().width();
    const qint64 totalHeight = Desktop().height();

    WindowDimensionsTVL huge{-1, -1, totalWidth + 500, totalHeight + 500};
    window->FixWidthHeightTVL(huge);
    EXPECT_EQ(huge.Width, totalWidth);
    // This is the height that just reaches the bottom edge from the smallest allowed top. With a
    // desktop 1080 high, a frame of 28 and a menu bar of 22 it is 1029, and 51 + 1029 = 1080.
    EXPECT_EQ(huge.Height, totalHeight - window->GetWindowFrameHeight() - GlobalMethods::GetMenuBarHeight() - 1);

    WindowDimensionsTVL tiny{-1, -1, 10, 10};
    window->FixWidthHeightTVL(tiny);
    EXPECT_EQ(tiny.Width, 100);
    EXPECT_EQ(tiny.Height, 80);

    // A size that was not requested stays -1 and is not raised to the minimum.
    WindowDimensionsTVL untouched{-1, -1, -1, -1};
    window->FixWidthHeightTVL(untouched);
    EXPECT_EQ(untouched, (WindowDimensionsTVL{-1, -1, -1, -1}));
}

TEST(WindowTVLPlacement, ScreenIndex)
{
    auto window = MakeWindow(200, 100);
    struct Case
    {
        QRect frame;
        int expected;
    };
    const QRect desktop = Desktop();
    // The second window has only a strip about 50 pixels wide on the desktop and still counts as
    // on screen 0; the third lies wholly outside and gives -1.
    const Case cases[] = {
        {QRect(desktop.left() + 10, desktop.top() + 10, 200, 100), 0},
        {QRect(desktop.right() - 50, desktop.top() + 10, 200, 100), 0},
        {QRect(desktop.right() + 500, desktop.bottom() + 500, 200, 100), -1},
    };
    for (const Case& c : cases) {
        window->setGeometry(c.frame);
        EXPECT_EQ(window->ScreenIndexTVL(), c.expected) << c.frame.x() << "," << c.frame.y();
    }
}

TEST(WindowTVLPlacement, CentringUsesTheMainDisplay)
{
    auto window = MakeWindow(300, 200);
    window->SetWindowCenterTVL();
    const QRect desktop = Desktop();
    // 150 is half the window's width of 300.
    EXPECT_EQ(window->Left(), desktop.left() + desktop.width() / 2 - 150);
    EXPECT_GE(window->Top(), QGuiApplication::primaryScreen()->availableGeometry().top());
}

TEST(WindowTVLPlacement, PositionFromTextsIgnoresTopsAboveTheAllowedArea)
{
    auto window = MakeWindow(300, 200);
    window->SetTop(150);
    window->SetLeft(40);
    // Top "0" is above the smallest allowed top and the left text is empty, so both keep their
    // earlier values, while the width is still applied.
    window->PositionWindowStrTVL(QStringLiteral("0"), QString(), QStringLiteral("320"), QStringLiteral("abc"));
    EXPECT_EQ(window->Top(), 150);
    EXPECT_EQ(window->Left(), 40);
    EXPECT_EQ(window->Width(), 320);
    // "abc" reads as 0, held to the window's minimum height.
    EXPECT_EQ(window->Height(), std::max(0, window->minimumHeight()));

    // A number too large for any window is held to the desktop, not wrapped round.
    window->setMinimumSize(100, 80);
    // Both numbers are far outside the range of a 64-bit integer, so they have to be limited
    // before they are turned into one. The negative one ends at the minimum height of 80.
    window->PositionWindowStrTVL(QString(), QString(), QStringLiteral("1e30"), QStringLiteral("-1e30"));
    EXPECT_EQ(window->Width(), Desktop().width());
    EXPECT_EQ(window->Height(), 80);
}

// A window that belongs to another opens over it: transient for it, centred
// on it, and moved onto the screen when centring would put it off.
TEST(WindowTVLPlacement, AWindowOpensOverTheWindowItBelongsTo)
{
    const QRect usable = QGuiApplication::primaryScreen()->availableGeometry();
    // In the first case the middle is free, so centring holds. In the second the owner's centre
    // lies about 120 pixels beyond the right edge (640 / 2 - 200), so the window has to be
    // shifted. In the third it is higher than the usable area and cannot fit at all.
    const struct {
        QRect owner;
        QSize window;
        const char* what;
    } cases[] = {
        {QRect(usable.left() + 100, usable.top() + 80, 640, 480), QSize(300, 200), "inside"},
        {QRect(usable.right() - 200, usable.bottom() - 150, 640, 480), QSize(300, 200), "owner off the corner"},
        {QRect(usable.left() + 100, usable.top() + 80, 640, 480), QSize(400, usable.height() + 100), "too tall"},
    };
    for (const auto& c : cases) {
        auto owner = MakeWindow(c.owner.width(), c.owner.height());
        owner->move(c.owner.topLeft());
        owner->show();
        owner->activateWindow();
        // PlaceOverOwnerTVL is called without an owner below and takes the window in front, so the
        // owner must really be active by then.
        ASSERT_TRUE(QTest::qWaitForWindowActive(owner.get()));
        auto window = MakeWindow(c.window.width(), c.window.height());
        window->PlaceOverOwnerTVL(); // the window in front
        EXPECT_EQ(window->PlacementOwnerTVL(), owner.get()) << c.what;
        window->show();
        EXPECT_EQ(window->windowHandle()->transientParent(), owner->windowHandle()) << c.what;
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(usable.contains(frame.topLeft())) << c.what;
        // When the height cannot fit, the top edge wins, which keeps the title bar within reach.
        if (frame.height() > usable.height()) {
            EXPECT_EQ(frame.top(), usable.top()) << c.what;
        } else {
            EXPECT_TRUE(usable.contains(frame)) << c.what;
            QRect centred(QPoint(), frame.size());
            centred.moveCenter(owner->frameGeometry().center());
            // Exact centring is expected only where the centred frame would fit; otherwise being
            // inside the usable area is enough.
            if (usable.contains(centred)) {
                EXPECT_EQ(frame.center(), owner->frameGeometry().center()) << c.what;
            }
        }
    }

    // No window to belong to: the middle of the screen.
    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
    // All other windows were hidden just before, so none is left to be taken as owner.
    auto alone = MakeWindow();
    alone->PlaceOverOwnerTVL();
    alone->show();
    EXPECT_EQ(alone->windowHandle()->transientParent(), nullptr);
    // Allows for whole-pixel rounding of the two centres, one pixel in each direction.
    EXPECT_LE((alone->frameGeometry().center() - usable.center()).manhattanLength(), 2);
}

// Qt's X11 back end writes WM_TRANSIENT_FOR only for a window of a dialog type
// (Dialog, Sheet, Tool): a window that belongs to another must be one, and keep
// the frame it was given. The window it belongs to stays a normal window.
TEST(WindowTVLPlacement, AWindowThatBelongsToAnotherIsADialogTypeAndKeepsItsFrame)
{
    using Frame = WindowTVL::FrameType;
    // QtDefault sets only the frame type and leaves the buttons alone; the other two name the
    // buttons explicitly. The checks below expect QtDefault to give the same minimise and maximise
    // buttons as All.
    enum Buttons { QtDefault, CloseOnly, All };
    const struct {
        const char* what;
        Frame frame;
        Buttons buttons;
        bool resizeable;
        bool placeOver; // else it only belongs to the owner and stays where it is
        Qt::WindowType type;
    } cases[] = {
        {"document with the default buttons", Frame::Document, QtDefault, true, true, Qt::Dialog},
        {"document, close box only, fixed", Frame::Document, CloseOnly, false, true, Qt::Dialog},
        {"document placing itself", Frame::Document, All, true, false, Qt::Dialog},
        {"floating", Frame::Floating, All, true, true, Qt::Tool},
        {"movable modal", Frame::MovableModal, CloseOnly, false, true, Qt::Dialog},
    };
    const QRect usable = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto& c : cases) {
        auto owner = MakeWindow(640, 480);
        owner->move(usable.topLeft() + QPoint(100, 80));
        owner->show();
        owner->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(owner.get()));

        auto window = MakeWindow();
        if (c.buttons == QtDefault)
            window->SetFrameTypeTVL(c.frame);
        else
            window->SetUpFrameTVL(c.frame, QStringLiteral("Belongs"), true, c.buttons == All, c.buttons == All);
        QMenuBar* bar = window->InstallMenuBarTVL();
        bar->addMenu(QStringLiteral("File"));
        if (c.resizeable)
            window->SetSizesTVL(QSize(200, 150), QSize(300, 200));
        else
            window->SetResizeableTVL(false);
        // Taken before the window gets its owner, so the checks after showing reveal whether the
        // change of type lost these limits.
        const QSize minimum = window->minimumSize();
        const QSize maximum = window->maximumSize();
        // Well away from the owner's middle, so a window that was centred by mistake would be
        // noticed.
        const QPoint placedByItself = usable.topLeft() + QPoint(7, 9);
        if (c.placeOver) {
            window->PlaceOverOwnerTVL();
        } else {
            window->move(placedByItself);
            window->BelongToOwnerTVL();
        }
        window->show();

        EXPECT_EQ(window->windowHandle()->type(), c.type) << c.what;
        EXPECT_EQ(window->windowHandle()->transientParent(), owner->windowHandle()) << c.what;
        EXPECT_EQ(owner->windowHandle()->type(), Qt::Window) << c.what;
        EXPECT_EQ(owner->windowHandle()->transientParent(), nullptr) << c.what;
        EXPECT_EQ(window->FrameTypeTVL(), c.frame) << c.what;
        // The buttons as Qt hands them to the window manager.
        const Qt::WindowFlags flags = window->windowHandle()->flags();
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint)) << c.what;
        EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), c.buttons != CloseOnly) << c.what;
        EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), c.buttons != CloseOnly) << c.what;
        EXPECT_EQ(window->HasMinimizeBoxTVL(), c.buttons != CloseOnly) << c.what;
        EXPECT_EQ(window->minimumSize(), minimum) << c.what;
        EXPECT_EQ(window->maximumSize(), maximum) << c.what;
        EXPECT_TRUE(bar->isVisible()) << c.what;
        EXPECT_EQ(window->menuWidget(), bar) << c.what;
        if (c.placeOver)
            EXPECT_EQ(window->frameGeometry().center(), owner->frameGeometry().center()) << c.what;
        else
            EXPECT_EQ(window->pos(), placedByItself) << c.what;
    }
}

// A window that belongs to one that goes (About opened from Preferences, then
// Preferences closed) belongs to the window that one belonged to, so the
// window manager still keeps it over the game.
TEST(WindowTVLPlacement, AWindowWhoseOwnerGoesBelongsToTheOwnersOwner)
{
    auto game = MakeWindow(640, 480);
    game->show();
    game->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(game.get()));
    auto preferences = MakeWindow();
    // Owners are passed explicitly here, so the chain from game to preferences to about does not
    // depend on which window is active.
    preferences->PlaceOverOwnerTVL(game.get());
    preferences->show();
    auto about = MakeWindow(200, 100);
    about->PlaceOverOwnerTVL(preferences.get());
    about->show();
    ASSERT_EQ(about->windowHandle()->transientParent(), preferences->windowHandle());

    preferences->close();
    // Read straight after close, with no event processing in between, so the new owner has to be
    // set within that call.
    EXPECT_EQ(about->windowHandle()->transientParent(), game->windowHandle());
    EXPECT_EQ(about->windowHandle()->type(), Qt::Dialog);

    // The game window itself going leaves nothing to belong to.
    game->hide();
    // Hiding is enough to end the ownership; the game window object still exists here.
    EXPECT_EQ(about->windowHandle()->transientParent(), nullptr);
}
