#include "platform/WebBrowser.h"

#include "support/PathOfOwnPrograms.h"
#include "support/QStringPrinter.h"

#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Characters a shell would act on: the address must reach the opener as one
// argument, as it is.
const QUrl kAddress("https://127.0.0.1:9/products/review.php?family_sku=zorvathii&x=$(touch%20pwned);y");

} // namespace

// What the desktop's opener did is what the caller learns: xdg-open first,
// gio where it is missing, success only from an opener that ended well or
// still runs with the browser in front of it.
TEST(WebBrowser, ReportsWhetherTheOpenerTookThePage)
{
    WebBrowser::SetStillRunningAfterForTests(300);
    const QString address = kAddress.toString(QUrl::FullyEncoded);
    const struct {
        const char* what;
        QString program; // empty: PATH holds no opener at all
        QString then;
        bool opened;
        QStringList arguments;
        QString problem;
    } cases[] = {
        {"no opener installed", {}, {}, false, {}, "neither xdg-open nor gio is installed"},
        {"xdg-open takes it", "xdg-open", "exit 0", true, {address}, {}},
        {"xdg-open finds no browser", "xdg-open", "exit 3", false, {address}, "xdg-open ended with exit code 3"},
        {"xdg-open waits for the browser it started", "xdg-open", "exec /bin/sleep 3", true, {address}, {}},
        {"xdg-open dies", "xdg-open", "kill -KILL $$", false, {address}, "xdg-open crashed"},
        {"gio where xdg-open is missing", "gio", "exit 0", true, {"open", address}, {}},
        {"gio finds no browser", "gio", "exit 2", false, {"open", address}, "gio ended with exit code 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PathOfOwnPrograms path;
        ASSERT_TRUE(path.isValid());
        if (!c.program.isEmpty()) {
            ASSERT_TRUE(path.AddProgram(c.program, c.then));
        }
        std::optional<WebBrowser::Outcome> outcome;
        WebBrowser::Open(kAddress, [&](const WebBrowser::Outcome& o) { outcome = o; });
        EXPECT_FALSE(outcome) << "never before Open returns";
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 3000));
        EXPECT_EQ(outcome->opened, c.opened);
        EXPECT_EQ(outcome->problem, c.problem);
        if (!c.program.isEmpty()) {
            // One line for each argument the opener got.
            EXPECT_EQ(path.Arguments(c.program).join(u'\n'), c.arguments.join(u'\n'));
        }
    }
    WebBrowser::SetStillRunningAfterForTests(0);
}

// An opener that cannot be run at all, and the desktop's real gio with no
// browser registered (the test's own empty XDG folders).
TEST(WebBrowser, AnOpenerThatFailsToRunOrFindsNothingIsNoSuccess)
{
    const struct {
        const char* what;
        std::function<bool(PathOfOwnPrograms&)> make;
        QString problemStart;
    } cases[] = {
        {"a broken xdg-open",
         [](PathOfOwnPrograms& p) { return p.AddProgram("xdg-open", "exit 0", "/nonexistent/sh"); },
         "xdg-open could not be started"},
        {"the real gio", [](PathOfOwnPrograms& p) { return p.AddLink("gio", "/usr/bin/gio"); }, "gio ended with"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (QString(c.what) == "the real gio" && !QFileInfo::exists("/usr/bin/gio"))
            continue;
        PathOfOwnPrograms path;
        ASSERT_TRUE(c.make(path));
        std::optional<WebBrowser::Outcome> outcome;
        WebBrowser::Open(kAddress, [&](const WebBrowser::Outcome& o) { outcome = o; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 10000));
        EXPECT_FALSE(outcome->opened);
        EXPECT_TRUE(outcome->problem.startsWith(c.problemStart)) << outcome->problem.toStdString();
    }
}
