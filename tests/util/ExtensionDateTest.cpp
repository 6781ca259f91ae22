/*
 * Pins down how timestamps are written, read back and shown, using fixed dates whose results can
 * be worked out by hand. Written stamps are compared as text, then fed to the reader, which must
 * return the same instant and the same offset. The reader also gets text in other forms: zone
 * names, plain numbers, dates without a T, and malformed or oversized input that must give an
 * invalid date. The tests share only the At helper and can run in any order, though some expected
 * values depend on the machine's local zone.
 */
#include "util/ExtensionDate.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace ExtensionDate;

QDateTime At(int offsetSeconds, int y = 2024, int mo = 3, int d = 5, int h = 7, int mi = 8, int s = 9, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms),
                     offsetSeconds == 0 ? QTimeZone::utc() : QTimeZone(offsetSeconds));
}

TEST(ExtensionDate, StampIsWrittenInTheValuesOwnZone)
{
    // Offsets are written in whole minutes and the clock time stays as it is. An offset of 45
    // seconds therefore gives +00:00, not Z, which is kept for an offset of exactly zero.
    struct Case {
        int offset;
        const char* expected;
    } cases[] = {
        {0, "2024-03-05T07:08:09Z"},
        {3600, "2024-03-05T07:08:09+01:00"},
        {45, "2024-03-05T07:08:09+00:00"},
        {5 * 3600 + 45 * 60, "2024-03-05T07:08:09+05:45"},
        {-(3 * 3600 + 30 * 60), "2024-03-05T07:08:09-03:30"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ISO8601TimeStampTVL(At(c.offset)), c.expected) << c.offset;
    // Milliseconds are cut, not rounded: 9.500 seconds stays 09.
    EXPECT_EQ(ISO8601TimeStampTVL(At(0, 2024, 3, 5, 7, 8, 9, 500)), "2024-03-05T07:08:09Z");
    EXPECT_EQ(ISO8601TimeStampTVL(At(0, 12, 1, 2)), "0012-01-02T07:08:09Z");
    EXPECT_EQ(ISO8601TimeStampTVL(QDateTime()), "");
}

TEST(ExtensionDate, StampsReadBackToTheSameInstant)
{
    for (int year : {1, 1904, 1970, 2001, 2024, 9999}) {
        // These offsets are all whole minutes, so the text loses nothing. Year 9999 at -43200 is
        // the edge: its instant already falls in year 10000 in UTC.
        for (int offset : {0, 3600, -19800, 50400, -43200}) {
            const QDateTime d = At(offset, year, 12, 31, 23, 59, 58);
            const QDateTime back = ParseTimeStampTVL(ISO8601TimeStampTVL(d));
            ASSERT_TRUE(back.isValid()) << year << " " << offset;
            EXPECT_EQ(back.toSecsSinceEpoch(), d.toSecsSinceEpoch()) << year << " " << offset;
            EXPECT_EQ(back.offsetFromUtc(), offset);
        }
    }
}

TEST(ExtensionDate, ReaderAcceptsItsFormsAndRefusesTheRest)
{
    // Empty seconds read as 0 and empty date fields as 1, while an unknown zone name falls back to
    // offset 0. The huge numbers are picked to look harmless after 32-bit wrapping: 4294967305
    // seconds would become 9, and 1193047 hours times 3600 would become 1904 seconds.
    struct Case {
        const char* text;
        bool valid;
        QDateTime expected; // checked as instant and offset when valid
    } cases[] = {
        {"2024-03-05T07:08:09", true, At(0)},
        {"2024-03-05t07:08:09z", true, At(0)},
        {"2024-03-05T07:08:09.25+0100", true, At(3600, 2024, 3, 5, 7, 8, 9, 250)},
        {"2024-03-05T07:08:09+5:30", true, At(19800)},
        {"2024-03-05T07:08:09-02", true, At(-7200)},
        {"2024-03-05T07:08", true, At(0, 2024, 3, 5, 7, 8, 0)},
        {"2024-03-05T07:08:", true, At(0, 2024, 3, 5, 7, 8, 0)},
        {"--T07:08:09Z", true, At(0, 1, 1, 1)},
        {"2024-03-05T07:08:09+Nowhere/Unknown", true, At(0)},
        {"2024-03-05T07:08:09+530", false, {}},
        {"2024-03-05T07:08Z", false, {}},
        {"2024-3-5T07:08:09Z", false, {}},
        {"2024-03-05T07:08:09Zx", false, {}},
        {"2024-03-05T07:08:09+01:00:00", false, {}},
        {"2024-02-30T07:08:09Z", false, {}},
        {"2024-03-05T25:08:09Z", false, {}},
        // Bad offsets in outside text give no date, never an error.
        {"2024-03-05T07:08:09+99:00", false, {}},
        {"2024-03-05T07:08:09+9999", false, {}},
        {"2024-03-05T07:08:09+1193047:00", false, {}}, // hours that overflow 32 bits
        {"2024-03-05T07:08:09+5:99999999999", false, {}}, // minutes beyond an int
        {"2024-03-05T07:08:09+ab:30", false, {}},          // hours that are no number
        {"2024-03-05T07:08:09+:30", false, {}},
        {"2024-03-05T07:08:09+1.", false, {}},             // a number, but not hh or hhmm
        {"2024-03-05T07:08:4294967305Z", false, {}},       // seconds that wrap an int
        {"1e300", false, {}}, // legacy seconds beyond any date
        {"20240305T070809Z", false, {}},
        {"Mar 5 2024", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        const QDateTime got = ParseTimeStampTVL(QString::fromUtf8(c.text));
        ASSERT_EQ(got.isValid(), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(got.toMSecsSinceEpoch(), c.expected.toMSecsSinceEpoch()) << c.text;
            // Equal instants can carry different offsets, so the offset needs its own check.
            EXPECT_EQ(got.offsetFromUtc(), c.expected.offsetFromUtc()) << c.text;
        }
    }
}

TEST(ExtensionDate, LongTextIsNoDate)
{
    // A stamp of 150,000 digits in a preference file once took seconds to refuse.
    const QString digits(150000, u'7');
    // Each text puts the long run in a different place: alone, before a letter, as the offset, as
    // the seconds, and between a space and a dot.
    for (const QString& text : {digits, digits + u'x', QStringLiteral("2024-03-05T07:08:09+") + digits,
                                QStringLiteral("2024-03-05T07:08:") + digits + u'Z', u' ' + digits + u'.'})
        EXPECT_FALSE(ParseTimeStampTVL(text).isValid()) << text.left(30).toStdString();
    // The longest forms the program meets still read.
    EXPECT_TRUE(ParseTimeStampTVL(QStringLiteral("2024-03-05T07:08:09.123456789+05:30")).isValid());
}

TEST(ExtensionDate, NamedZoneGivesItsPresentOffsetWithTheSignIgnored)
{
    const QTimeZone tokyo("Asia/Tokyo");
    ASSERT_TRUE(tokyo.isValid());
    const QDateTime got = ParseTimeStampTVL("2024-03-05T07:08:09-Asia/Tokyo");
    ASSERT_TRUE(got.isValid());
    // Tokyo keeps +09:00 all year, so the result doesn't depend on the day the test runs.
    EXPECT_EQ(got.offsetFromUtc(), 9 * 3600);
}

TEST(ExtensionDate, NumbersAreLegacySecondsSince1904OnTheLocalClock)
{
    const int offsetNow = QDateTime::currentDateTime().offsetFromUtc();
    const QDateTime zero = ParseTimeStampTVL("0");
    ASSERT_TRUE(zero.isValid());
    // 1904 to 1970 is 24107 days, or 2082844800 seconds. Today's local offset is then subtracted,
    // not the one in force in 1904.
    EXPECT_EQ(zero.toSecsSinceEpoch(), -2082844800LL - offsetNow);
    // A bare year is taken as seconds, so this is 00:33:44 on 1 January 1904.
    EXPECT_EQ(ParseTimeStampTVL("2024").toSecsSinceEpoch(), 2024 - 2082844800LL - offsetNow);
    EXPECT_EQ(ParseTimeStampTVL("-1.5e3").toMSecsSinceEpoch(), (-1500 - 2082844800LL - offsetNow) * 1000);
}

TEST(ExtensionDate, PlainDateTextIsLocalTime)
{
    const QDateTime got = ParseTimeStampTVL("2024-03-05");
    ASSERT_TRUE(got.isValid());
    // Without a T the text is local time, whereas the T form with no zone is read as UTC.
    EXPECT_EQ(got, QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(ParseTimeStampTVL("2024-03-05 07:08:09"), QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)));
}

TEST(ExtensionDate, DaysInMonthAndOffsetCopy)
{
    EXPECT_EQ(DaysInMonth(At(0, 2024, 2, 10)), 29);
    EXPECT_EQ(DaysInMonth(At(0, 2023, 2, 28)), 28);
    EXPECT_EQ(DaysInMonth(At(0, 2023, 12, 1)), 31);
    EXPECT_EQ(DaysInMonth(At(0, 2023, 4, 30)), 30);

    const QDateTime ten = QDateTime(QDate(2024, 3, 5), QTime(10, 0), QTimeZone(7200));
    // The clock reading is kept and the instant moves: 10:00+02:00 is 08:00 UTC, so 10:00 at
    // offset 0 lies 7200 seconds later. The fraction in 0.9 is dropped.
    const QDateTime copy = CopyWithNewGMTOffset(ten, 0.9);
    EXPECT_EQ(copy.time(), QTime(10, 0));
    EXPECT_EQ(copy.offsetFromUtc(), 0);
    EXPECT_EQ(copy.toSecsSinceEpoch() - ten.toSecsSinceEpoch(), 7200);
    // Found by fuzzing: an offset far beyond an int was cast unchecked.
    for (double offset : {4.4e11, -1e300, std::nan("")})
        EXPECT_FALSE(CopyWithNewGMTOffset(ten, offset).isValid()) << offset;
}

TEST(ExtensionDate, NiceDateShowsTheTimeOnlyWhenAsked)
{
    const QDateTime d(QDate(2024, 3, 5), QTime(7, 8, 9));
    const QString dateOnly = NiceDateTVL(d, true, false);
    EXPECT_TRUE(dateOnly.contains("2024"));
    // In this date only the minutes can produce "08", so finding it would mean the time had leaked
    // in.
    EXPECT_FALSE(dateOnly.contains("08"));
    EXPECT_TRUE(NiceDateTVL(d, true, true).startsWith(dateOnly));
    EXPECT_TRUE(NiceDateTVL(d, true, true).contains("08"));
    EXPECT_TRUE(NiceDateTVL(d, false, true).contains("09"));
}

} // namespace
