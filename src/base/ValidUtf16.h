#pragma once

#include <QString>

// The text with every unpaired UTF-16 surrogate, high or low, replaced by
// U+FFFD; a valid text comes back as it is, without a copy. Text from outside
// goes through this before a pattern sees it: QRegularExpression matches
// nothing at all in a text that is not valid UTF-16, and Qt's UTF-16 decoder
// keeps an unpaired surrogate without reporting an error.
QString ValidUtf16(const QString& text);
