#include "platform/XmlInputBounds.h"

#include <QString>
#include <QStringConverter>
#include <QStringDecoder>

namespace XmlInputBounds {
namespace {

template <typename View>
bool At(View text, qsizetype i, const char* ascii)
{
    for (qsizetype k = 0; ascii[k]; ++k)
        if (i + k >= text.size() || text[i + k] != ascii[k])
            return false;
    return true;
}

// Index just past the next `end` from `i`, or the text's size when there is none.
template <typename View>
qsizetype SkipPast(View text, qsizetype i, const char* end)
{
    const qsizetype n = text.size();
    while (i < n && !At(text, i, end))
        ++i;
    return i < n ? i + qsizetype(qstrlen(end)) : n;
}

template <typename View>
bool Scan(View text, int maxAttributes)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        if (At(text, i, "<!--")) {
            i = SkipPast(text, i + 4, "-->");
        } else if (At(text, i, "<![CDATA[")) {
            i = SkipPast(text, i + 9, "]]>");
        } else if (At(text, i, "<?")) {
            i = SkipPast(text, i + 2, "?>");
        } else if (At(text, i, "<!") || At(text, i, "</")) {
            i = SkipPast(text, i + 2, ">");
        } else {
            // A start tag: each "=" outside a quoted value begins an attribute.
            int attributes = 0;
            ++i;
            while (i < n && text[i] != '>') {
                const auto c = text[i];
                if (c == '"' || c == '\'') {
                    ++i;
                    while (i < n && text[i] != c)
                        ++i;
                } else if (c == '=' && ++attributes > maxAttributes) {
                    return false;
                }
                ++i;
            }
        }
    }
    return true;
}

} // namespace

bool AttributesWithin(QStringView xml, int maxAttributes)
{
    return Scan(xml, maxAttributes);
}

bool AttributesWithin(QByteArrayView xml, int maxAttributes)
{
    const bool wide = xml.startsWith("\xFF\xFE") || xml.startsWith("\xFE\xFF")
        || (xml.size() >= 2 && (xml[0] == '\0' || xml[1] == '\0'));
    if (!wide)
        return Scan(xml, maxAttributes);
    const auto encoding = QStringConverter::encodingForData(xml, u'<');
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf16LE));
    const QString text = decoder.decode(xml);
    return Scan(QStringView(text), maxAttributes);
}

} // namespace XmlInputBounds
