/*
 * Replaces lone surrogates one for one, so length and positions stay unchanged.
 */
#include "base/ValidUtf16.h"

QString ValidUtf16(const QString& text)
{
    QString valid = text;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (!c.isSurrogate())
            continue;
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            // Skips the low half, which would look unpaired by itself.
            ++i;
            continue;
        }
        valid[i] = QChar::ReplacementCharacter;
    }
    return valid;
}
