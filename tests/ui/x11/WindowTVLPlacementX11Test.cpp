#include "OwnXServer.h"

#include "core/CoreBasicUI.h"
#include "core/wndAbout.h"
#include "ui/WindowTVL.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <xcb/xcb.h>

namespace {

// WM_TRANSIENT_FOR of an X window as the X server holds it; 0 when it has none.
xcb_window_t TransientFor(xcb_connection_t* x, const QWidget* window)
{
    const auto id = xcb_window_t(window->windowHandle()->winId());
    const xcb_get_property_cookie_t cookie
        = xcb_get_property(x, 0, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(xcb_get_property_reply(x, cookie, nullptr), &free);
    if (!reply || reply->type != XCB_ATOM_WINDOW || xcb_get_property_value_length(reply.get()) < 4)
        return 0;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

} // namespace

// What the window manager reads: each window opened over another names that
// window in WM_TRANSIENT_FOR, and so stays above it when it is clicked; the
// window it belongs to names none. Read from the X server over a connection
// of the test's own, not from Qt.
TEST(WindowTVLPlacementX11, AWindowOverAnotherIsTransientForItOnTheXServer)
{
    if (!X11Unavailable().isEmpty())
        GTEST_SKIP() << X11Unavailable().toStdString();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> x(xcb_connect(nullptr, nullptr), &xcb_disconnect);
    ASSERT_EQ(xcb_connection_has_error(x.get()), 0);
    WindowTVL::SetActivationForTests([] { return true; }, [] {});

    auto* owner = new WindowTVL;
    owner->resize(640, 480);
    owner->Show(QString(), false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(owner));
    const auto ownerId = xcb_window_t(owner->windowHandle()->winId());

    const struct {
        const char* what;
        std::function<WindowTVL*()> open;
    } cases[] = {
        {"About",
         [] {
             CoreBasicUI::ShowAboutWindow();
             for (WindowTVL* w : WindowTVL::OpenWindowsTVL()) {
                 if (qobject_cast<wndAbout*>(w))
                     return w;
             }
             return static_cast<WindowTVL*>(nullptr);
         }},
        {"a window placing itself",
         [] {
             auto* w = new WindowTVL;
             w->BelongToOwnerTVL();
             w->Show(QString(), false);
             return w;
         }},
        {"floating",
         [] {
             auto* w = new WindowTVL;
             w->SetFrameTypeTVL(WindowTVL::FrameType::Floating);
             w->PlaceOverOwnerTVL();
             w->Show(QString(), false);
             return w;
         }},
    };
    for (const auto& c : cases) {
        owner->activateWindow();
        WindowTVL* window = c.open();
        ASSERT_NE(window, nullptr) << c.what;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << c.what;
        EXPECT_EQ(TransientFor(x.get(), window), ownerId) << c.what;
        window->close();
    }
    EXPECT_EQ(TransientFor(x.get(), owner), xcb_window_t(0));

    // A window over one that goes then names the window that one belonged to.
    auto* middle = new WindowTVL;
    middle->PlaceOverOwnerTVL(owner);
    middle->Show(QString(), false);
    auto* top = new WindowTVL;
    top->PlaceOverOwnerTVL(middle);
    top->Show(QString(), false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    ASSERT_EQ(TransientFor(x.get(), top), xcb_window_t(middle->windowHandle()->winId()));
    middle->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(TransientFor(x.get(), top), ownerId);
    top->close();

    owner->close();
    WindowTVL::SetActivationForTests({}, {});
}
