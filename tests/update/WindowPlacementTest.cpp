#include "UpdateTestSupport.h"

#include "update/wndRate.h"
#include "update/wndUpdateAvailable.h"
#include "update/wndVersionHistory.h"
#include "update/wndWebNotice.h"

#include <QGuiApplication>
#include <QScreen>

#include <functional>
#include <memory>

namespace {

class WindowPlacementTest : public UpdateTest {};

} // namespace

// The update, notice, rating and release-notes windows open centred on the
// screen, never wherever the window manager drops a window with no position.
TEST_F(WindowPlacementTest, TheUpdateWindowsOpenCentredOnTheScreen)
{
    const QRect usable = QGuiApplication::primaryScreen()->availableGeometry();
    const std::pair<const char*, std::function<WindowTVL*()>> windows[] = {
        {"wndRate", [] { return new wndRate; }},
        {"wndWebNotice", [] { return new wndWebNotice; }},
        {"wndUpdateAvailable", [] { return new wndUpdateAvailable; }},
        {"wndVersionHistory", [] { return new wndVersionHistory; }},
    };
    for (const auto& [name, make] : windows) {
        std::unique_ptr<WindowTVL> window(make());
        window->show();
        // Within the frame's margins, which are known only once it shows.
        const QRect frame = window->frameGeometry();
        const int slack = 4;
        EXPECT_LE(std::abs(frame.center().x() - usable.center().x()), slack) << name;
        // Taller than the screen: the title bar stays on it.
        if (frame.height() <= usable.height())
            EXPECT_LE(std::abs(frame.center().y() - usable.center().y()), slack) << name;
        else
            EXPECT_LE(std::abs(frame.top() - usable.top()), slack) << name;
    }
}
