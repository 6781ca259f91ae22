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

// A line, however long its caller made it, holds at most kDebugLogMaxLineBytes
// in the log and reaches the terminal cut the same way: its start is kept,
// with the length it had, and a character outside the basic plane is never
// cut in half. Qt's own messages are bounded alike.
TEST(DebugLog, ALineIsBoundedInBytesInTheLogAndOnTheTerminal)
{
    static QStringList terminal;
    terminal.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { terminal << message; });
    InstallTerminalFilter();
    SetTerminalEcho(true);
    DebugLogClear();

    const qsizetype bound = kDebugLogMaxLineBytes / qsizetype(sizeof(QChar));
    const QString clef = QStringLiteral("\U0001D11E"); // two UTF-16 units
    const struct {
        QString line;
        bool cut;
    } cases[] = {
        {QString(bound, u'a'), false},
        {QString(bound + 1, u'a'), true},
        {QString(4 * 1024 * 1024, u'x'), true},
        {clef.repeated(bound), true},
        {u'a' + clef.repeated(bound), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.size());
        terminal.clear();
        DebugLogTVL(c.line);
        const QString logged = DebugLogLines().first();
        EXPECT_LE(logged.capacity() * qsizetype(sizeof(QChar)), kDebugLogMaxLineBytes);
        ASSERT_EQ(terminal.size(), 1);
        EXPECT_EQ(terminal.first(), logged);
        EXPECT_EQ(QString::fromUtf8(logged.toUtf8()), logged) << "no half of a character";
        if (!c.cut) {
            EXPECT_EQ(logged, c.line);
            continue;
        }
        EXPECT_TRUE(logged.contains(QString::number(c.line.size()))) << qPrintable(logged.right(60));
        const qsizetype kept = logged.indexOf(QChar(0x2026));
        ASSERT_GT(kept, bound / 2);
        EXPECT_TRUE(c.line.startsWith(logged.left(kept)));
    }

    terminal.clear();
    qWarning("%s", QByteArray(1024 * 1024, 'w').constData());
    EXPECT_LE(DebugLogLines().first().size() * qsizetype(sizeof(QChar)), kDebugLogMaxLineBytes);
    ASSERT_EQ(terminal.size(), 1);
    EXPECT_EQ(terminal.first(), DebugLogLines().first());

    SetTerminalEcho(false);
    DebugLogClear();
    qInstallMessageHandler(previous);
}
