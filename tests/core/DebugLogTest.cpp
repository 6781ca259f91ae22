/*
 * Fills the debug log with one line more than it keeps, so that line "0" drops out, and checks
 * that taking the pending lines empties them.
 */
#include "core/DebugLog.h"

#include <gtest/gtest.h>

using namespace CoreBasicUI;

TEST(DebugLog, NewestFirstAndCutToTheNewestLines)
{
    DebugLogClear();
    for (int i = 0; i < kDebugLogMaxLines + 1; ++i)
        DebugLogTVL(QString::number(i));
    const QStringList lines = DebugLogLines();
    ASSERT_EQ(lines.size(), kDebugLogMaxLines);
    EXPECT_EQ(lines.first(), QString::number(kDebugLogMaxLines));
    EXPECT_EQ(lines.last(), "1");
    EXPECT_EQ(TakePendingDebugLogLines().size(), kDebugLogMaxLines);
    EXPECT_TRUE(TakePendingDebugLogLines().isEmpty());
}
