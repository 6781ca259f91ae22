/*
 * Copies the text from left to right into a new string, swapping each caret and its digits for the
 * value they index.
 */
#include "util/GlobalLocalization.h"

namespace GlobalLocalization {

QString LocalizeTVL(const QString& text, const QStringList& values)
{
    if (values.isEmpty())
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != u'^') {
            out += text[i++];
            continue;
        }
        qsizetype end = i + 1;
        while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
            ++end;
        const QStringView digits = QStringView(text).mid(i + 1, end - i - 1);
        bool ok = false;
        const qsizetype index = digits.toLongLong(&ok);
        // A lone caret, "^01" and a number too large for qint64 all fail here and are copied
        // through as written; with two values "^12" stays too.
        const bool wellFormed = ok && (digits.size() == 1 || digits[0] != u'0');
        if (wellFormed && index < values.size()) {
            out += values[index];
        } else {
            out += QStringView(text).mid(i, end - i);
        }
        i = end;
    }
    return out;
}

} // namespace GlobalLocalization
