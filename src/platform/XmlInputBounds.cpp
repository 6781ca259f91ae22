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
Refusal Scan(View text, int maxAttributes)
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
        } else if (At(text, i, "<!DOCTYPE")) {
            // No reader here takes declarations, but Qt's parser reads all of
            // a document type's internal subset before it reports one,
            // comparing each attribute declared there with every earlier one;
            // a subset is refused before the parser sees it. A plain
            // document-type line passes.
            for (i += 9; i < n && text[i] != '>'; ++i) {
                const auto c = text[i];
                if (c == '[')
                    return Refusal::InternalSubset;
                if (c == '"' || c == '\'') {
                    ++i;
                    while (i < n && text[i] != c)
                        ++i;
                    if (i == n)
                        break;
                }
            }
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
                    return Refusal::CrowdedElement;
                }
                ++i;
            }
        }
    }
    return Refusal::None;
}

// The encoding the XML declaration at the start of `xml` names (empty when
// there is none), and in `end` the index just past that declaration.
QByteArray DeclaredEncoding(QByteArrayView xml, qsizetype& end)
{
    end = 0;
    if (!xml.startsWith("<?xml"))
        return {};
    const qsizetype close = xml.indexOf(QByteArrayView("?>"));
    if (close < 0)
        return {};
    end = close + 2;
    const QByteArrayView declaration = xml.first(close);
    qsizetype i = declaration.indexOf(QByteArrayView("encoding"));
    if (i < 0)
        return {};
    i += 8;
    auto skipBlanks = [&] {
        while (i < declaration.size() && QChar::isSpace(uchar(declaration[i])))
            ++i;
    };
    skipBlanks();
    if (i >= declaration.size() || declaration[i] != '=')
        return {};
    ++i;
    skipBlanks();
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\''))
        return {};
    const char quote = declaration[i++];
    const qsizetype nameEnd = declaration.indexOf(quote, i);
    return nameEnd < 0 ? QByteArray() : declaration.sliced(i, nameEnd - i).toByteArray();
}

} // namespace

bool AttributesWithin(QStringView xml, int maxAttributes)
{
    return Scan(xml, maxAttributes) == Refusal::None;
}

bool AttributesWithin(QByteArrayView xml, int maxAttributes)
{
    return Check(xml, maxAttributes) == Refusal::None;
}

Refusal Check(QByteArrayView xml, int maxAttributes)
{
    const bool wide = xml.startsWith("\xFF\xFE") || xml.startsWith("\xFE\xFF")
        || (xml.size() >= 2 && (xml[0] == '\0' || xml[1] == '\0'));
    if (!wide) {
        // The parser reads what follows the declaration in the encoding it
        // names; in some (UTF-7, EBCDIC) an attribute's "=" is no "=" byte,
        // so such text is counted as the parser will read it. A byte-order
        // mark fixes UTF-8 whatever the declaration says, and an encoding the
        // decoder does not know is refused by the parser as well.
        qsizetype end = 0;
        const QByteArray name = DeclaredEncoding(xml, end);
        if (name.isEmpty() || name.compare("UTF-8", Qt::CaseInsensitive) == 0)
            return Scan(xml, maxAttributes);
        QStringDecoder decoder(name.constData());
        if (!decoder.isValid())
            return Scan(xml, maxAttributes);
        const QString text = QString::fromLatin1(xml.first(end)) + decoder.decode(xml.sliced(end));
        return Scan(QStringView(text), maxAttributes);
    }
    const auto encoding = QStringConverter::encodingForData(xml, u'<');
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf16LE));
    const QString text = decoder.decode(xml);
    return Scan(QStringView(text), maxAttributes);
}

} // namespace XmlInputBounds
