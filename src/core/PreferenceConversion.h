#pragma once

#include "platform/PlistValue.h"

#include <QDateTime>
#include <QVariant>

// How the preference store turns stored values into the framework's values and
// back.
namespace PreferenceConversion {

// Text -> QString, integer -> qlonglong, real -> double, boolean -> bool,
// date -> QDateTime (local time), data -> QByteArray, array -> QVariantList,
// dictionary -> QVariantMap; null -> invalid QVariant.
QVariant ToVariant(const PlistValue& value);

// The inverse. Null values inside lists and maps are left out; a value of a
// kind a property list cannot hold gives a null value.
PlistValue FromVariant(const QVariant& value);

} // namespace PreferenceConversion
