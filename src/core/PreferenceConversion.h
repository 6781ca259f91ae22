#pragma once

#include "platform/PlistValue.h"

#include <QDateTime>
#include <QVariant>

// How the preference store turns stored values into the framework's values and
// back, and how it writes and reads dates as text.
namespace PreferenceConversion {

// Text -> QString, integer -> qlonglong, real -> double, boolean -> bool,
// date -> QDateTime (local time), data -> QByteArray, array -> QVariantList,
// dictionary -> QVariantMap; null -> invalid QVariant.
QVariant ToVariant(const PlistValue& value);

// The inverse. Null values inside lists and maps are left out; a value of a
// kind a property list cannot hold gives a null value.
PlistValue FromVariant(const QVariant& value);

// ISO 8601 with whole seconds: "Z" for a zero offset, else "+hh:mm"/"-hh:mm".
QString TimeStamp(const QDateTime& date);
// Reads such a stamp; an invalid QDateTime when it does not read.
QDateTime ParseTimeStamp(const QString& text);
// A count of seconds since 1904-01-01 00:00 on the local clock.
QDateTime FromLegacySeconds(double seconds);

} // namespace PreferenceConversion
