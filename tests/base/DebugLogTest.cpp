#include "base/DebugLog.h"

#include <QtGlobal>

#include <gtest/gtest.h>

using namespace CoreBasicUI;

TEST(DebugLog, NewestFirstAndCutToTheNewestLinesBeforeTheNextLine)
{
    // Ten thousand lines to the system log would drown the test output.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    DebugLogClear();
    for (int i = 1; i <= kDebugLogMaxLines; ++i)
        DebugLogTVL(QString::number(i));
    ASSERT_EQ(DebugLogLines().size(), 10000);

    DebugLogTVL("10001"); // not cut: the log held exactly 10000 lines
    QStringList lines = DebugLogLines();
    ASSERT_EQ(lines.size(), 10001);
    EXPECT_EQ(lines.first(), "10001");
    EXPECT_EQ(lines.last(), "1");

    DebugLogTVL("10002"); // cut to the newest 10000, then the line goes in
    lines = DebugLogLines();
    ASSERT_EQ(lines.size(), 10001);
    EXPECT_EQ(lines.first(), "10002");
    EXPECT_EQ(lines.last(), "2");

    // The queue for the window is bounded too and keeps the newest lines, oldest first.
    const QStringList pending = TakePendingDebugLogLines();
    ASSERT_EQ(pending.size(), kDebugLogMaxLines);
    EXPECT_EQ(pending.last(), "10002");
    EXPECT_EQ(pending.first(), "3");
    EXPECT_TRUE(TakePendingDebugLogLines().isEmpty());

    DebugLogTVL(QString());
    EXPECT_EQ(DebugLogLines().first(), QString()); // an empty line is a line
    DebugLogClear();
    qInstallMessageHandler(previous);
}

// Outside debugging mode the terminal gets nothing, Qt's own warnings included;
// the debug log keeps its lines and Qt's messages. In debugging mode everything
// passes on, what came before the mode was known included.
TEST(DebugLog, TheTerminalHearsOnlyInDebuggingMode)
{
    static QStringList terminal;
    terminal.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { terminal << message; });
    for (const bool debugging : {false, true}) {
        SCOPED_TRACE(debugging);
        terminal.clear();
        InstallTerminalFilter();
        DebugLogClear();
        DebugLogTVL("early line");
        qWarning("early warning");
        EXPECT_TRUE(terminal.isEmpty()) << terminal.join('|').toStdString();

        SetTerminalEcho(debugging);
        DebugLogTVL("line");
        qWarning("warning");
        const QStringList heard {"early line", "early warning", "line", "warning"};
        EXPECT_EQ(terminal, debugging ? heard : QStringList()) << terminal.join('|').toStdString();
        // Each once, newest first, whether or not the terminal heard it.
        EXPECT_EQ(DebugLogLines(), (QStringList {"warning", "line", "early warning", "early line"}));
    }
    SetTerminalEcho(false);
    DebugLogClear();
    qInstallMessageHandler(previous);
}
