#pragma once

#include <QDateTime>
#include <QString>

// The time stamp in which the program stores dates as text, and small date helpers.
// An invalid QDateTime stands for "no date" both ways.
namespace ExtensionDate {

// "YYYY-MM-DDThh:mm:ss" in the value's own zone, then "Z" for an offset of exactly
// 0 seconds, else "+hh:mm" / "-hh:mm" (whole minutes). No fraction is written.
QString ISO8601TimeStampTVL(const QDateTime& date);

// Reads a time stamp (also with a fraction and other zone forms), a bare number of
// seconds since 1904 (older stores), or "YYYY-MM-DD[ hh:mm[:ss]]" in local time.
// Anything it cannot read, a bad offset included, gives an invalid QDateTime, and
// so does a text longer than any stamp (256 characters). Runs in linear time.
QDateTime ParseTimeStampTVL(const QString& text);

// Seconds since 1904-01-01 00:00:00 on the local wall clock, using the offset that
// is in force now, as a date in the local zone.
QDateTime NewDateTimeFromLegacyDateTotalSeconds(double seconds);

// The date in the user's locale, medium style; with time: short or medium time.
QString NiceDateTVL(const QDateTime& date, bool shortTime, bool withTime);

// 28 to 31.
int DaysInMonth(const QDateTime& date);

// The same clock reading in a fixed-offset zone (seconds east of GMT, fraction
// dropped): the instant moves by the difference of the two offsets. An offset
// beyond what a zone can hold (about 18 hours either way), or NaN, gives no date.
QDateTime CopyWithNewGMTOffset(const QDateTime& date, double offsetSeconds);

} // namespace ExtensionDate
