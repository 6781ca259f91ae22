/*
 * Checks the small process-wide helpers: tolerant boolean reading, version comparison, system
 * version text, sandbox detection, the home folder and the quit hook. Several cases steer the
 * helpers through shared state, namely the APP_SANDBOX_CONTAINER_ID variable, xHomeStatic, the
 * cached debug flag and the quit handler. Each such case clears or resets what it set before it
 * ends, because a leftover value would change the answers seen by later tests in the same process.
 */
#include "util/GlobalMethods.h"

#include "base/DebugLog.h"
#include "base/StartupState.h"
#include "platform/SystemInfo.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(GlobalMethods, CBoolReadsValuesTolerantly)
{
    // Text is true unless it is empty, a "no" word in either case shown, or a number equal to
    // zero: "0.0" is false, while "-1" and "abc" are true.
    struct Case {
        QVariant value;
        bool expected;
    } cases[] = {
        {QVariant(), false},
        {QString(), false},
        {"false", false},
        {"FALSE", false},
        {"No", false},
        {"Off", false},
        {0, false},
        {0.0, false},
        {"0", false},
        {"0.0", false},
        {false, false},
        {"true", true},
        {"yes", true},
        {"on", true},
        {"1", true},
        {"-1", true},
        {"2.5", true},
        {"abc", true},
        {true, true},
        {7, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlobalMethods::CBool(c.value), c.expected) << c.value.toString().toStdString();
}

TEST(GlobalMethods, CompareVersionsByTheirFirstThreeNumbers)
{
    // Parts compare as numbers, so "3.10" beats "3.9" because 10 > 9. Missing parts count as 0,
    // and a fourth part has no effect.
    struct Case {
        const char* a;
        const char* b;
        qint64 expected;
    } cases[] = {
        {"3.10", "3.9", 1},
        {"3.3.1", "3.3.0", 1},
        {"3.3.0", "3.3.1", -1},
        {"3.3", "3.3.0", 0},
        {"1.2.3.4", "1.2.3.9", 0},
        {"", "0.0.0", 0},
        {"2.0b3", "2.0", 0},
        {"1.9.9", "1.10", -1},
        {"3.3", "3.2.99", 1},
        {"10", "9.9.9", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlobalMethods::CompareVersions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(GlobalMethods, SystemVersionHasThreeNumbersAndTheOSName)
{
    static const QRegularExpression threeNumbers(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"));
    const QString numbers = GlobalMethods::GetSystemVersion(true);
    EXPECT_TRUE(threeNumbers.match(numbers).hasMatch()) << numbers.toStdString();
    const QString full = GlobalMethods::GetSystemVersion(false);
    EXPECT_TRUE(full.endsWith(u' ' + numbers)) << full.toStdString();
    // The extra 1 is the space before the numbers, so this demands at least one character of name
    // in front of it.
    EXPECT_GT(full.size(), numbers.size() + 1);
    for (const char* v : {"10.7", "10.16", "99.0"})
        EXPECT_TRUE(GlobalMethods::IsAtLeastOSVersion(v)) << v;
}

TEST(GlobalMethods, SandboxIsTheEnvironmentsSayAndIsLoggedEachTime)
{
    qunsetenv("APP_SANDBOX_CONTAINER_ID");
    EXPECT_FALSE(GlobalMethods::IsSandboxed());
    qputenv("APP_SANDBOX_CONTAINER_ID", "x");
    // Emptied after the first, unsandboxed call, so the count of 2 below belongs to the two
    // sandboxed calls alone.
    CoreBasicUI::DebugLogClear();
    EXPECT_TRUE(GlobalMethods::IsSandboxed());
    EXPECT_TRUE(GlobalMethods::IsSandboxed());
    qunsetenv("APP_SANDBOX_CONTAINER_ID");
    EXPECT_EQ(CoreBasicUI::DebugLogLines().count(
                  "This app is Sandboxed. Please report any errors to us directly or turn Sandboxing off if any errors persist."),
              2);
}

TEST(GlobalMethods, HomeFolderIsFoundOnceAndKept)
{
    // An empty xHomeStatic makes the next call look the folder up and store it; a filled one is
    // returned as it is.
    GlobalMethods::xHomeStatic.clear();
    EXPECT_EQ(GlobalMethods::UserHomeActualTVL(), QDir::homePath());
    EXPECT_EQ(GlobalMethods::xHomeStatic, QDir::homePath());
    // In a sandbox $HOME is the container; the real folder comes from the login.
    qputenv("APP_SANDBOX_CONTAINER_ID", "x");
    GlobalMethods::xHomeStatic.clear();
    EXPECT_EQ(GlobalMethods::UserHomeActualTVL(), SystemInfo::PasswdHomeFolder());
    qunsetenv("APP_SANDBOX_CONTAINER_ID");
    // This path matches neither lookup, so getting it back proves that the stored value wins.
    GlobalMethods::xHomeStatic = "/srv/bookmarked-home";
    EXPECT_EQ(GlobalMethods::UserHomeActualTVL(), "/srv/bookmarked-home");
    GlobalMethods::xHomeStatic.clear();
}

TEST(GlobalMethods, SmallServices)
{
    Startup::CachedDebugMode = true;
    EXPECT_TRUE(GlobalMethods::DebuggingEnabledTVL());
    Startup::CachedDebugMode = false;
    EXPECT_FALSE(GlobalMethods::DebuggingEnabledTVL());

    EXPECT_EQ(GlobalMethods::GetBundleName(), "Zorvath II");
    EXPECT_GT(GlobalMethods::GetMenuBarHeight(), 0);
    EXPECT_EQ(GlobalMethods::Win32FixFontSize("DejaVu Sans", 0), 0);
    EXPECT_EQ(GlobalMethods::LiteralAsStringTVL("x"), "x");

    int quits = 0;
    // The handler captures `quits` by reference, so it has to be removed before this function
    // returns.
    GlobalMethods::SetForceQuitHandlerForTests([&] { ++quits; });
    GlobalMethods::ForceQuit();
    GlobalMethods::SetForceQuitHandlerForTests({});
    EXPECT_EQ(quits, 1);
}

} // namespace
