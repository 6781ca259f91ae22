#include "OwnXServer.h"

#include "support/PrivateTestFolders.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>

namespace {

QString g_unavailable;
QString g_noWindowManager;

// A program the tests started, ended with them.
class OwnChild {
public:
    ~OwnChild()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

protected:
    pid_t m_pid = -1;
};

// Xvfb on a display it picks itself: with -displayfd it writes the display's
// number once it accepts connections, so no number is guessed and no other X
// server (a real desktop, another test run) is ever touched.
class OwnXvfb : private OwnChild {
public:
    // The display name (":3"), or empty with the reason in `why`.
    QString Start(QString& why)
    {
        const QByteArray xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb")).toLocal8Bit();
        if (xvfb.isEmpty()) {
            why = QStringLiteral("Xvfb is not installed");
            return {};
        }
        int fds[2];
        if (pipe(fds) != 0) {
            why = QStringLiteral("no pipe for Xvfb");
            return {};
        }
        const std::string writeEnd = std::to_string(fds[1]);
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            execl(xvfb.constData(), "Xvfb", "-displayfd", writeEnd.c_str(), "-screen", "0", "1280x1024x24",
                  "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        if (m_pid > 0) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            pollfd readable{fds[0], POLLIN, 0};
            char c = 0;
            while (std::chrono::steady_clock::now() < deadline) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now());
                if (poll(&readable, 1, int(left.count())) <= 0 || read(fds[0], &c, 1) != 1 || c == '\n')
                    break;
                number += c;
            }
        }
        close(fds[0]);
        if (number.empty()) {
            why = QStringLiteral("Xvfb did not start");
            return {};
        }
        return QLatin1Char(':') + QString::fromStdString(number);
    }

};

// The window manager the desktop tests are run under, on that server: what it
// stacks above what and where it moves the focus are facts of a window
// manager, not of the X server.
class OwnWindowManager : private OwnChild {
public:
    // Whether it runs and manages the display; otherwise why not in `why`.
    bool Start(const QString& display, QString& why)
    {
        const QByteArray openbox = QStandardPaths::findExecutable(QStringLiteral("openbox")).toLocal8Bit();
        if (openbox.isEmpty()) {
            why = QStringLiteral("openbox is not installed");
            return false;
        }
        const QByteArray displayName = display.toLocal8Bit();
        std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> x(xcb_connect(displayName.constData(), nullptr),
                                                                      &xcb_disconnect);
        if (xcb_connection_has_error(x.get())) {
            why = QStringLiteral("no connection to the test's X server");
            return false;
        }
        m_pid = fork();
        if (m_pid == 0) {
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            setenv("DISPLAY", displayName.constData(), 1);
            execl(openbox.constData(), "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        if (m_pid < 0) {
            why = QStringLiteral("openbox could not be started");
            return false;
        }
        // It manages the display once it has taken a window of ours in: the
        // window gets WM_STATE from the window manager alone. Its check window
        // on the root comes earlier, while it still starts.
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x.get())).data;
        const xcb_window_t probe = xcb_generate_id(x.get());
        xcb_create_window(x.get(), XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(x.get(), probe);
        const char name[] = "WM_STATE";
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
            xcb_intern_atom_reply(x.get(), xcb_intern_atom(x.get(), 0, sizeof name - 1, name), nullptr), &free);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        bool managed = false;
        while (!managed && atom && std::chrono::steady_clock::now() < deadline) {
            std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
                xcb_get_property_reply(
                    x.get(), xcb_get_property(x.get(), 0, probe, atom->atom, XCB_ATOM_ANY, 0, 1), nullptr),
                &free);
            managed = reply && xcb_get_property_value_length(reply.get()) > 0;
            if (!managed && waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = -1;
                break;
            }
            if (!managed)
                usleep(20000);
        }
        xcb_destroy_window(x.get(), probe);
        xcb_flush(x.get());
        if (managed)
            return true;
        why = QStringLiteral("openbox did not start");
        return false;
    }

};

} // namespace

const QString& X11Unavailable()
{
    return g_unavailable;
}

const QString& NoWindowManager()
{
    return g_noWindowManager;
}

// The X11 tests run on the xcb platform, on an X server of their own started
// before the application connects, under a window manager of their own; the
// offscreen tests run in other programs. Without Xvfb every test here is
// skipped, without openbox those that need a window manager.
int main(int argc, char** argv)
{
    QTemporaryDir home;
    UsePrivateTestFolders(home);
    ::testing::InitGoogleTest(&argc, argv);

    // Made before the application and so gone after it: Qt leaves the
    // server before the server goes.
    OwnXvfb server;
    OwnWindowManager manager;
    const QString display = server.Start(g_unavailable);
    if (display.isEmpty()) {
        g_noWindowManager = g_unavailable;
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        manager.Start(display, g_noWindowManager);
        qputenv("DISPLAY", display.toUtf8());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName("tavrelsw");
    QApplication::setApplicationName("ZorvathII");
    return RUN_ALL_TESTS();
}
