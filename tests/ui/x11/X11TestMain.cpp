#include "OwnXServer.h"

#include "support/PrivateTestFolders.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString g_unavailable;

// Xvfb on a display it picks itself: with -displayfd it writes the display's
// number once it accepts connections, so no number is guessed and no other X
// server (a real desktop, another test run) is ever touched.
class OwnXvfb {
public:
    ~OwnXvfb()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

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

private:
    pid_t m_pid = -1;
};

} // namespace

const QString& X11Unavailable()
{
    return g_unavailable;
}

// The X11 tests run on the xcb platform, on an X server of their own started
// before the application connects; the offscreen tests run in other programs.
// Without Xvfb every test here is skipped.
int main(int argc, char** argv)
{
    QTemporaryDir home;
    UsePrivateTestFolders(home);
    ::testing::InitGoogleTest(&argc, argv);

    // Made before the application and so gone after it: Qt leaves the
    // server before the server goes.
    OwnXvfb server;
    const QString display = server.Start(g_unavailable);
    if (display.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        qputenv("DISPLAY", display.toUtf8());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName("tavrelsw");
    QApplication::setApplicationName("ZorvathII");
    return RUN_ALL_TESTS();
}
