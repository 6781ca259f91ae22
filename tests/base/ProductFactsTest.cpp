/*
 * Checks that the build moment is one fixed instant, given in local time and equal on repeated
 * calls.
 */
#include "base/ProductFacts.h"

#include <gtest/gtest.h>

TEST(ProductFacts, BuildDateIsTheSameInstantWhateverTheTimeZone)
{
    const QDateTime a = BuildDateTime();
    const QDateTime b = BuildDateTime();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.toUTC(), QDateTime(QDate(2025, 12, 10), QTime(11, 25, 55), Qt::UTC));
    EXPECT_EQ(a.timeSpec(), Qt::LocalTime);
}
