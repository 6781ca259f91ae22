#pragma once

#include <QString>
#include <QStringList>

namespace GlobalLocalization {

// Fills the placeholders "^0", "^1", ... of an interface text with the values, in
// one pass: "^" and a whole run of digits (no leading zero) names one value, so
// "^1" never matches the start of "^10", and an inserted value is never scanned
// again. A placeholder without a value stays in the text. No translation.
QString LocalizeTVL(const QString& text, const QStringList& values = {});

} // namespace GlobalLocalization
