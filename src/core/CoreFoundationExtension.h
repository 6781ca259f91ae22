#pragma once

#include "platform/PlistValue.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

// Conversions between the program's values (QVariant and what it holds) and the
// typed property-list values that the preference domain and property lists are
// made of. The mapping itself is the preference store's (one source for it); this
// module adds the Boolean/number/text display form and the date crossings.
namespace CoreFoundationExtension {

// Text -> QString, integer -> qint64, real -> double, boolean -> bool, date ->
// QDateTime (local time, the same instant), data -> QByteArray, array ->
// QVariantList, dictionary -> QVariantMap. A value of no kind gives an invalid
// QVariant and a debug-log line.
QVariant ValueAsFWTVL(const PlistValue& value);

// The reverse: bool, double/float, integers, text, QDateTime, any list (nested
// lists included), QByteArray, QVariantMap/Hash; a QVariant that already holds a
// PlistValue gives that value. Invalid values and other kinds give a null value;
// inside lists and dictionaries they are left out.
PlistValue ValueAsCFTVL(const QVariant& value);

// The date of a date value (exactly, no shift by the local offset), in local time;
// invalid for any other kind.
QDateTime ToFWDateTVL(const PlistValue& value);
// A date value of the same instant; null for an invalid date.
PlistValue ValueAsCFDateTVL(const QDateTime& date);

// Display text of a value: text as it is, integers in decimal, reals through
// Double2StrTVL (whole values without decimals), "Yes"/"No", dates as time stamps,
// data as upper-case hex byte pairs joined by blanks, arrays and dictionaries as
// their XML property-list text. A value it cannot show gives "[<kind>]" when
// typeOnFailure is set, else ""; with showMessage a message box explains it first.
// The text argument plays no part (kept for the callers' shape).
QString ToStringTVL(const PlistValue& value, const QString& unused = {}, bool showMessage = false,
                    bool typeOnFailure = false);

} // namespace CoreFoundationExtension
