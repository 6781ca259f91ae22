#pragma once

#include "app/AppTestSupport.h"
#include "core/CorePreferences.h"
#include "platform/DiagnosticReports.h"

#include "OwnXServer.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <xcb/xcb.h>

// What the window manager shows of our windows, read from the X server over a
// connection of the test's own, not from Qt.
class WindowManagerView {
public:
    WindowManagerView() : m_x(xcb_connect(nullptr, nullptr), &xcb_disconnect)
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_x.get())).data->root;
    }

    bool Connected() const { return xcb_connection_has_error(m_x.get()) == 0; }

    // The window that has the keyboard.
    xcb_window_t Focus() const
    {
        std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&free)> reply(
            xcb_get_input_focus_reply(m_x.get(), xcb_get_input_focus(m_x.get()), nullptr), &free);
        return reply ? reply->focus : 0;
    }
    xcb_window_t TransientFor(xcb_window_t window) const
    {
        const QList<quint32> values = Property(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
        return values.isEmpty() ? 0 : values.first();
    }
    bool StaysAbove(xcb_window_t window) const
    {
        return Property(window, Atom("_NET_WM_STATE"), XCB_ATOM_ATOM).contains(Atom("_NET_WM_STATE_ABOVE"));
    }
    // A window of another program as large as the screen, mapped and picked
    // by the person: our program is then behind it.
    xcb_window_t OpenOtherProgramsWindow()
    {
        const xcb_window_t window = xcb_generate_id(m_x.get());
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_x.get())).data;
        xcb_create_window(m_x.get(), XCB_COPY_FROM_PARENT, window, m_root, 0, 0, 1280, 1024, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(m_x.get(), window);
        xcb_flush(m_x.get());
        (void)QTest::qWaitFor([&] { return Managed(window); });
        Activate(window);
        return window;
    }
    // The person picks the window, as from a task bar: the window manager
    // gives it the keyboard whatever window had it. (A program's own request,
    // stamped with the last time it heard from the server, may be refused as
    // older than the window manager's last change of focus.)
    void Activate(xcb_window_t window)
    {
        xcb_client_message_event_t activate{};
        activate.response_type = XCB_CLIENT_MESSAGE;
        activate.format = 32;
        activate.window = window;
        activate.type = Atom("_NET_ACTIVE_WINDOW");
        activate.data.data32[0] = 2;
        activate.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_x.get(), 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&activate));
        xcb_flush(m_x.get());
    }
    void CloseOtherProgramsWindow(xcb_window_t window)
    {
        xcb_destroy_window(m_x.get(), window);
        xcb_flush(m_x.get());
    }
    bool Managed(xcb_window_t window) const
    {
        return Property(m_root, Atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW).contains(window);
    }
    // Whether the window manager stacks `upper` above `lower`.
    bool Above(xcb_window_t upper, xcb_window_t lower) const
    {
        const QList<quint32> bottomToTop = Property(m_root, Atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
        return bottomToTop.contains(lower) && bottomToTop.indexOf(upper) > bottomToTop.indexOf(lower);
    }

private:
    xcb_atom_t Atom(const QByteArray& name) const
    {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
            xcb_intern_atom_reply(m_x.get(), xcb_intern_atom(m_x.get(), 0, name.size(), name.constData()), nullptr),
            &free);
        return reply ? reply->atom : 0;
    }
    QList<quint32> Property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const
    {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
            xcb_get_property_reply(m_x.get(), xcb_get_property(m_x.get(), 0, window, property, type, 0, 1024), nullptr),
            &free);
        QList<quint32> values;
        if (!reply || reply->type != type || reply->format != 32)
            return values;
        const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
        for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i)
            values << data[i];
        return values;
    }

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> m_x;
    xcb_window_t m_root = 0;
};

inline xcb_window_t Id(const QWindow* window)
{
    return window ? xcb_window_t(window->winId()) : 0;
}

// The window of that kind of ours that shows, if any.
template <typename W>
W* Shown()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* typed = qobject_cast<W*>(w); typed && typed->isVisible())
            return typed;
    }
    return nullptr;
}

// The program as the player starts it, on the test's X server under its
// window manager.
class ProgramUnderAWindowManager : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        if (!NoWindowManager().isEmpty())
            GTEST_SKIP() << NoWindowManager().toStdString();
        wm.emplace();
        ASSERT_TRUE(wm->Connected());
        DiagnosticReports::SetFolderForTests(reports.path());
    }
    void TearDown() override
    {
        DiagnosticReports::SetFolderForTests(QString());
        AppFixture::TearDown();
    }

    // Starts the program, after a crash of its last run when `crashed`, with
    // the rating prompt due when `rateDue`; returns the game window.
    wndMain* Start(bool crashed, bool rateDue)
    {
        if (crashed) {
            QFile report(reports.filePath("zorvath2_2026-01-01-000001.crash"));
            if (report.open(QIODevice::WriteOnly))
                report.write("Version: 3.3 (zorvath2)\nSignal: SIGSEGV (11)\n");
        }
        using namespace CorePreferences;
        for (const QString& key : {kRateLastAskKey, kHasRatedKey, kRateDontAskAgainKey})
            AppRemoveKeyTVL(kOwnDomainId, key);
        SetPrefsValue(kFirstUseDateKey, QDateTime::currentDateTime().addDays(rateDue ? -20 : -1));
        CorePreferences::ResetForTests();
        resetStartup();
        app->Event_Opening();
        wndMain* game = Shown<wndMain>();
        return game && QTest::qWaitForWindowExposed(game) ? game : nullptr;
    }

    // Every window closed, as the player quitting leaves it, but with the
    // test going on.
    void CloseEverything()
    {
        wndMain::SetQuitHandlerForTests([] {});
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        wndMain::SetQuitHandlerForTests({});
        QCoreApplication::processEvents();
    }

    // The player picks the window and uses it.
    bool Use(QWidget* window)
    {
        const xcb_window_t id = Id(window->windowHandle());
        wm->Activate(id);
        return QTest::qWaitFor([&] { return wm->Focus() == id && QApplication::activeWindow() == window; });
    }

    QTemporaryDir reports;
    std::optional<WindowManagerView> wm;
};

