/*
 * Holds typed property-list values and converts them to and from XML. Writing goes through toXml,
 * which first checks the whole tree with isWritable and then lets writeValue recurse over it.
 * Reading goes through fromXml, which applies the size and markup checks before a Reader walks the
 * document with a single forward-moving XML cursor. Reader's methods share that cursor and the
 * first recorded error, so each must leave the cursor where its caller expects it. The text
 * helpers for reals, dates and carriage returns are matched to the parsing side, so a change to
 * one needs the same change in the other.
 */
#include "platform/PlistValue.h"

#include "platform/XmlInputBounds.h"

#include <QStringList>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <limits>

PlistValue::PlistValue(const QString& text) : kind_(Kind::Text), value_(text) {}
// Without this overload a string literal would become a boolean, because the built-in
// pointer-to-bool conversion wins over the conversion to QString.
PlistValue::PlistValue(const char* text) : kind_(Kind::Text), value_(QString::fromUtf8(text)) {}
// An int argument would otherwise be ambiguous between the qint64, double and bool constructors.
PlistValue::PlistValue(int value) : kind_(Kind::Integer), value_(qint64(value)) {}
PlistValue::PlistValue(qint64 value) : kind_(Kind::Integer), value_(value) {}
PlistValue::PlistValue(double value) : kind_(Kind::Real), value_(value) {}
PlistValue::PlistValue(bool value) : kind_(Kind::Boolean), value_(value) {}
// Dates are normalised to UTC here, the only zone that dateText writes and parseDate accepts.
PlistValue::PlistValue(const QDateTime& date) : kind_(Kind::Date), value_(date.toUTC()) {}
PlistValue::PlistValue(const QByteArray& data) : kind_(Kind::Data), value_(data) {}
// Copies of the value share one array through the pointer, and its const element type keeps one
// copy from changing what another sees. Dictionaries work the same way.
PlistValue::PlistValue(const Array& array)
    : kind_(Kind::Array), value_(std::make_shared<const Array>(array)) {}
PlistValue::PlistValue(const Dictionary& dictionary)
    : kind_(Kind::Dictionary), value_(std::make_shared<const Dictionary>(dictionary)) {}

QString PlistValue::toText() const
{
    // The kind test must come first: std::get throws when the variant holds another alternative.
    // Each constructor sets kind_ and value_ together, which is what makes the test sufficient
    // here and in the getters below.
    return kind_ == Kind::Text ? std::get<QString>(value_) : QString();
}

qint64 PlistValue::toInteger() const
{
    return kind_ == Kind::Integer ? std::get<qint64>(value_) : 0;
}

double PlistValue::toReal() const
{
    return kind_ == Kind::Real ? std::get<double>(value_) : 0.0;
}

bool PlistValue::toBool() const
{
    return kind_ == Kind::Boolean ? std::get<bool>(value_) : false;
}

QDateTime PlistValue::toDate() const
{
    return kind_ == Kind::Date ? std::get<QDateTime>(value_) : QDateTime();
}

QByteArray PlistValue::toData() const
{
    return kind_ == Kind::Data ? std::get<QByteArray>(value_) : QByteArray();
}

PlistValue::Array PlistValue::toArray() const
{
    return kind_ == Kind::Array ? *std::get<std::shared_ptr<const Array>>(value_) : Array();
}

PlistValue::Dictionary PlistValue::toDictionary() const
{
    return kind_ == Kind::Dictionary ? *std::get<std::shared_ptr<const Dictionary>>(value_) : Dictionary();
}

bool PlistValue::operator==(const PlistValue& other) const
{
    // No numeric conversion takes place, so integer 2 and real 2.0 are different values.
    if (kind_ != other.kind_)
        return false;
    switch (kind_) {
    case Kind::Null: return true;
    case Kind::Text: return toText() == other.toText();
    case Kind::Integer: return toInteger() == other.toInteger();
    case Kind::Real: {
        const double a = toReal(), b = other.toReal();
        // NaN is unequal to itself under ==, so without the second test a NaN that was written and
        // read back would compare as changed.
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    case Kind::Boolean: return toBool() == other.toBool();
    case Kind::Date: return toDate() == other.toDate();
    case Kind::Data: return toData() == other.toData();
    case Kind::Array:
        // Compares the contents rather than the pointers, recursing into this operator for the
        // items.
        return *std::get<std::shared_ptr<const Array>>(value_) == *std::get<std::shared_ptr<const Array>>(other.value_);
    case Kind::Dictionary:
        return *std::get<std::shared_ptr<const Dictionary>>(value_)
            == *std::get<std::shared_ptr<const Dictionary>>(other.value_);
    }
    return false;
}

// Null gives a null string. A boolean is named "boolean" here, while writeValue writes it as an
// element called true or false.
QString PlistValue::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Null: return QString();
    case Kind::Text: return QStringLiteral("string");
    case Kind::Integer: return QStringLiteral("integer");
    case Kind::Real: return QStringLiteral("real");
    case Kind::Boolean: return QStringLiteral("boolean");
    case Kind::Date: return QStringLiteral("date");
    case Kind::Data: return QStringLiteral("data");
    case Kind::Array: return QStringLiteral("array");
    case Kind::Dictionary: return QStringLiteral("dict");
    }
    return QString();
}

namespace {

// XML 1.0 allows tab, line feed, carriage return, and the ranges below; a text
// with any other character could be written but never read back.
bool isXmlText(const QString& text)
{
    const qsizetype n = text.size();
    // Walks UTF-16 code units, so a character above U+FFFF takes two steps: U+1F600 is stored as
    // D83D DE00, passes as a pair, and the extra increment skips its second half. Half a pair,
    // including a high surrogate at the very end, refuses the text.
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= n || !QChar::isLowSurrogate(text.at(i + 1).unicode()))
                return false;
            ++i;
            continue;
        }
        if (QChar::isLowSurrogate(c))
            return false;
        if (c < 0x20 && c != 0x9 && c != 0xA && c != 0xD)
            return false;
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
    }
    return true;
}

// The spellings for NaN and the infinities must stay among those readValue recognises. A finite
// 0.1 becomes 0.10000000000000001, which parses back to the same double.
QString realText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("+infinity") : QStringLiteral("-infinity");
    // 17 significant digits give every double back exactly.
    return QString::number(value, 'g', 17);
}

QString dateText(const QDateTime& date)
{
    const QDateTime utc = date.toUTC();
    // Milliseconds are written only when they are not zero, so 250 ms past noon ends in
    // 12:00:00.250Z and noon itself in 12:00:00Z. parseDate takes both forms.
    const QString format = utc.time().msec() ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")
                                             : QStringLiteral("yyyy-MM-ddTHH:mm:ssZ");
    return utc.toString(format);
}

QDateTime parseDate(const QString& text)
{
    const QString t = text.trimmed();
    // A text without a zone would be taken as local time and mean a different moment on another
    // machine, so the trailing Z is required. The invalid date returned here is what readValue
    // tests to report a bad date.
    if (!t.endsWith(u'Z'))
        return QDateTime();
    QDateTime date = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!date.isValid())
        return QDateTime();
    return date.toUTC();
}

// A parser turns a raw carriage return into a line feed, so it is written as
// a character reference to come back unchanged.
void writeTextElement(QXmlStreamWriter& w, const QString& name, const QString& text)
{
    w.writeStartElement(name);
    // Splitting leaves one carriage return between each two neighbouring runs: "a\rb" gives the
    // runs a and b and is written as a&#13;b. A text of just "\r" gives two empty runs, hence one
    // reference and no characters.
    const QStringList runs = text.split(u'\r');
    for (qsizetype i = 0; i < runs.size(); ++i) {
        if (i > 0)
            w.writeEntityReference(QStringLiteral("#13"));
        if (!runs.at(i).isEmpty())
            w.writeCharacters(runs.at(i));
    }
    w.writeEndElement();
}

// Expects a value that isWritable has accepted. A null writes nothing, so inside a dictionary it
// would leave a key without a value, which the reader refuses.
void writeValue(QXmlStreamWriter& w, const PlistValue& v)
{
    using Kind = PlistValue::Kind;
    switch (v.kind()) {
    case Kind::Null: break;
    case Kind::Text: writeTextElement(w, "string", v.toText()); break;
    case Kind::Integer: w.writeTextElement("integer", QString::number(v.toInteger())); break;
    case Kind::Real: w.writeTextElement("real", realText(v.toReal())); break;
    case Kind::Boolean: w.writeEmptyElement(v.toBool() ? "true" : "false"); break;
    case Kind::Date: w.writeTextElement("date", dateText(v.toDate())); break;
    case Kind::Data: w.writeTextElement("data", QString::fromLatin1(v.toData().toBase64())); break;
    case Kind::Array: {
        const auto items = v.toArray();
        // An empty array still needs its element: it reads back as an empty array, not as a
        // missing value.
        if (items.isEmpty()) {
            w.writeEmptyElement("array");
            break;
        }
        w.writeStartElement("array");
        for (const auto& item : items)
            writeValue(w, item);
        w.writeEndElement();
        break;
    }
    case Kind::Dictionary: {
        const auto entries = v.toDictionary();
        if (entries.isEmpty()) {
            w.writeEmptyElement("dict");
            break;
        }
        w.writeStartElement("dict");
        // QMap iterates in key order, so equal dictionaries are written in the same order however
        // they were filled.
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            // Keys take the same route as string values so that a carriage return in a key
            // survives too.
            writeTextElement(w, "key", it.key());
            writeValue(w, it.value());
        }
        w.writeEndElement();
        break;
    }
    }
}

// Reads one document with recursive descent. Once error_ is set the loops stop and readDocument
// discards whatever was built, so a value returned after a failure means nothing. The dropped list
// selects the policy for bad values: with a list they are left out and described, with a null
// pointer they refuse the document.
class Reader {
public:
    Reader(const QByteArray& xml, const PlistValue::Limits& limits, QStringList* dropped)
        : r_(xml), limits_(limits), dropped_(dropped)
    {
    }

    PlistValue readDocument(QString* error)
    {
        PlistValue result;
        bool sawPlist = false;
        // Goes on after the closing plist tag, so that anything behind the root element is
        // examined as well.
        while (!r_.atEnd() && error_.isEmpty()) {
            const auto token = r_.readNext();
            if (token == QXmlStreamReader::DTD) {
                // The document-type line that standard property lists carry
                // names an external DTD, which is never loaded; declarations of
                // its own (an internal subset) are refused.
                if (sawPlist || !r_.entityDeclarations().isEmpty() || !r_.notationDeclarations().isEmpty()
                    || r_.text().contains(u'['))
                    fail(QStringLiteral("document type declarations are not accepted"));
            } else if (token == QXmlStreamReader::StartElement) {
                if (sawPlist || r_.name() != u"plist") {
                    fail(QStringLiteral("the root element must be a single <plist>"));
                    break;
                }
                sawPlist = true;
                result = readPlistBody();
            } else if (token == QXmlStreamReader::Characters && !r_.isWhitespace()) {
                fail(QStringLiteral("text outside the root element"));
            }
        }
        // The loop has no branch for the parser's Invalid token, so an XML error met at this level
        // is picked up here. An earlier reason is kept.
        if (error_.isEmpty() && r_.hasError())
            fail(r_.errorString());
        if (error_.isEmpty() && !sawPlist)
            fail(QStringLiteral("no <plist> element"));
        // The line number is where the reader stopped, which can be later than the start of the
        // offending value. On success *error is left untouched.
        if (!error_.isEmpty()) {
            if (error)
                *error = QStringLiteral("line %1: %2").arg(r_.lineNumber()).arg(error_);
            return PlistValue();
        }
        return result;
    }

private:
    void fail(const QString& why)
    {
        // The first reason is the most specific one. Stray text in <plist>, for example, reports
        // "unexpected text" before readPlistBody adds that it holds no value, and the later
        // message is ignored.
        if (error_.isEmpty())
            error_ = why;
    }

    // Moves to the next element start or end, refusing stray text.
    QXmlStreamReader::TokenType nextElementToken()
    {
        while (!r_.atEnd()) {
            const auto token = r_.readNext();
            switch (token) {
            case QXmlStreamReader::StartElement:
            case QXmlStreamReader::EndElement:
                return token;
            case QXmlStreamReader::Characters:
                // Whitespace between elements is the indentation that toXml itself produces, so it
                // has to be skipped.
                if (!r_.isWhitespace()) {
                    fail(QStringLiteral("unexpected text"));
                    return QXmlStreamReader::Invalid;
                }
                break;
            case QXmlStreamReader::DTD:
                fail(QStringLiteral("document type declarations are not accepted"));
                return QXmlStreamReader::Invalid;
            case QXmlStreamReader::EntityReference:
                fail(QStringLiteral("entity references are not accepted"));
                return QXmlStreamReader::Invalid;
            case QXmlStreamReader::Invalid:
                fail(r_.errorString());
                return QXmlStreamReader::Invalid;
            // Comments and processing instructions between elements are passed over.
            default:
                break;
            }
        }
        fail(r_.hasError() ? r_.errorString() : QStringLiteral("unexpected end of document"));
        return QXmlStreamReader::Invalid;
    }

    // Called with the <plist> start element as the current token; on success it leaves the cursor
    // on the matching end element.
    PlistValue readPlistBody()
    {
        auto token = nextElementToken();
        if (token != QXmlStreamReader::StartElement) {
            fail(QStringLiteral("<plist> holds no value"));
            return PlistValue();
        }
        PlistValue value = readValue(1);
        // A null without an error is a value that bad() dropped. At the top there is no container
        // to leave it out of, so the drop reason becomes the error of the document.
        if (error_.isEmpty() && value.isNull())
            fail(dropReason_);
        if (!error_.isEmpty())
            return PlistValue();
        token = nextElementToken();
        if (token != QXmlStreamReader::EndElement) {
            fail(QStringLiteral("<plist> must hold exactly one value"));
            return PlistValue();
        }
        return value;
    }

    // The text of an element that holds only text. An entity reference is
    // refused: after a document-type line the parser lets one it cannot
    // resolve through (it would be defined in the external DTD, never loaded).
    QString readLeafText()
    {
        // Text can arrive in several pieces, as in ab<!-- x -->cd, which gives abcd. After a
        // failure the partial text is still returned and may even convert to a valid value, so
        // callers must go by error_ and not by the result.
        QString text;
        while (!r_.atEnd()) {
            switch (r_.readNext()) {
            case QXmlStreamReader::Characters:
                text += r_.text();
                break;
            case QXmlStreamReader::EndElement:
                return text;
            case QXmlStreamReader::Comment:
            case QXmlStreamReader::ProcessingInstruction:
                break;
            case QXmlStreamReader::EntityReference:
                fail(QStringLiteral("entity references are not accepted"));
                return text;
            case QXmlStreamReader::StartElement:
                fail(QStringLiteral("an element inside a text value"));
                return text;
            default:
                if (r_.hasError()) {
                    fail(r_.errorString());
                    return text;
                }
                break;
            }
        }
        fail(r_.hasError() ? r_.errorString() : QStringLiteral("unexpected end of document"));
        return text;
    }

    // Reads the value whose start element is the current token.
    PlistValue readValue(int depth)
    {
        // The value directly in <plist> has depth 1 and each container adds one, so with the
        // default limit of 64 a value at depth 65 is refused. This also bounds the recursion.
        if (depth > limits_.maxDepth) {
            fail(QStringLiteral("nested too deeply"));
            return PlistValue();
        }
        // Copied because r_.name() is a view that belongs to the current token, while the name is
        // still needed after the cursor has moved on, as for true and false.
        const QString name = r_.name().toString();
        if (name == u"string") {
            return PlistValue(readLeafText());
        }
        if (name == u"integer") {
            bool ok = false;
            // Empty text and numbers outside 64 bits fail the conversion: 9223372036854775808 is
            // one too large and is reported as bad instead of being wrapped or clamped.
            const qint64 v = readLeafText().trimmed().toLongLong(&ok, 10);
            if (!ok)
                return bad(QStringLiteral("bad <integer>"));
            return PlistValue(v);
        }
        if (name == u"real") {
            const QString t = readLeafText().trimmed();
            if (t == u"nan")
                return PlistValue(std::numeric_limits<double>::quiet_NaN());
            if (t == u"+infinity" || t == u"infinity" || t == u"inf")
                return PlistValue(std::numeric_limits<double>::infinity());
            if (t == u"-infinity" || t == u"-inf")
                return PlistValue(-std::numeric_limits<double>::infinity());
            bool ok = false;
            // A number too large for a double, such as 1e999, clears ok and is a bad value;
            // infinity has to be spelled out.
            const double v = t.toDouble(&ok);
            if (!ok)
                return bad(QStringLiteral("bad <real>"));
            return PlistValue(v);
        }
        if (name == u"true" || name == u"false") {
            // Called to move the cursor to the end element, which the enclosing loop relies on.
            // Any text inside is ignored, but a nested element still fails.
            readLeafText();
            return PlistValue(name == u"true");
        }
        if (name == u"date") {
            const QDateTime d = parseDate(readLeafText());
            if (!d.isValid())
                return bad(QStringLiteral("bad <date>"));
            return PlistValue(d);
        }
        if (name == u"data") {
            QByteArray b64 = readLeafText().toLatin1();
            // Encoded data may be broken over indented lines, and the strict decoding below aborts
            // on any character outside the Base64 alphabet, whitespace included.
            b64.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "");
            const auto decoded = QByteArray::fromBase64Encoding(b64, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                return bad(QStringLiteral("bad <data>"));
            return PlistValue(decoded.decoded);
        }
        if (name == u"array") {
            PlistValue::Array items;
            while (error_.isEmpty()) {
                const auto token = nextElementToken();
                if (token == QXmlStreamReader::EndElement)
                    break;
                // Reached only after nextElementToken has recorded its error, so the unfinished
                // array is discarded by readDocument.
                if (token != QXmlStreamReader::StartElement)
                    break;
                const PlistValue item = readValue(depth + 1);
                // A null item without an error can come only from bad() with a list present. That
                // makes the use of dropped_ below valid, so a new path that returns null must go
                // through bad() or fail().
                if (!item.isNull())
                    items.append(item);
                else if (error_.isEmpty())
                    dropped_->append(QStringLiteral("line %1: an item of an array (%2)").arg(r_.lineNumber()).arg(dropReason_));
            }
            return PlistValue(items);
        }
        if (name == u"dict") {
            PlistValue::Dictionary entries;
            while (error_.isEmpty()) {
                auto token = nextElementToken();
                if (token == QXmlStreamReader::EndElement)
                    break;
                if (token != QXmlStreamReader::StartElement)
                    break;
                if (r_.name() != u"key") {
                    fail(QStringLiteral("<dict> entry without <key>"));
                    break;
                }
                const QString key = readLeafText();
                if (!error_.isEmpty())
                    break;
                token = nextElementToken();
                if (token != QXmlStreamReader::StartElement) {
                    fail(QStringLiteral("<key> without a value"));
                    break;
                }
                const PlistValue value = readValue(depth + 1);
                // For a repeated key the last accepted value wins. A dropped value inserts
                // nothing, so an earlier value of the same key stays.
                if (!value.isNull())
                    entries.insert(key, value);
                else if (error_.isEmpty())
                    dropped_->append(QStringLiteral("line %1: the value of \"%2\" (%3)")
                                         .arg(r_.lineNumber())
                                         .arg(key, dropReason_));
            }
            return PlistValue(entries);
        }
        // When dropping, the cursor must reach the end of the unknown element, or its children
        // would be taken for entries of the enclosing container. Without a list the document is
        // refused and the position no longer matters.
        if (dropped_)
            r_.skipCurrentElement();
        return bad(QStringLiteral("unknown element <%1>").arg(name));
    }

    // A value that is well-formed XML but not a value of its kind. Where the
    // caller collects such values they are dropped (a null value comes back
    // and dropReason_ says why); otherwise the document is refused.
    PlistValue bad(const QString& why)
    {
        // A parser error means the XML itself is malformed, for example inside an element just
        // skipped, and that refuses the document even when bad values are being collected.
        if (dropped_ && !r_.hasError())
            dropReason_ = why;
        else
            fail(why);
        return PlistValue();
    }

    QXmlStreamReader r_;
    PlistValue::Limits limits_;
    // Owned by the caller and may be null.
    QStringList* dropped_;
    QString error_;
    // Meaningful only right after readValue has returned null with error_ still empty; the next
    // dropped value overwrites it.
    QString dropReason_;
};

} // namespace

bool PlistValue::isWritable() const
{
    switch (kind_) {
    case Kind::Null: return false;
    case Kind::Text: return isXmlText(toText());
    // An invalid date has no text form that parseDate would accept.
    case Kind::Date: return toDate().isValid();
    case Kind::Array:
        // An empty array passes, while a null anywhere below makes the whole tree unwritable
        // through the recursion.
        for (const auto& item : *std::get<std::shared_ptr<const Array>>(value_))
            if (!item.isWritable())
                return false;
        return true;
    case Kind::Dictionary: {
        const auto& entries = *std::get<std::shared_ptr<const Dictionary>>(value_);
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            if (!isXmlText(it.key()) || !it.value().isWritable())
                return false;
        return true;
    }
    default: return true;
    }
}

QByteArray PlistValue::toXml() const
{
    // Checked before the first byte is produced, so a bad value deep inside gives an empty result
    // and never a partial document.
    if (!isWritable())
        return QByteArray();
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(-1); // one tab per level
    w.writeStartDocument();
    w.writeStartElement("plist");
    w.writeAttribute("version", "1.0");
    writeValue(w, *this);
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

PlistValue PlistValue::fromXml(const QByteArray& xml, QString* error, const Limits& limits, QStringList* dropped)
{
    // A document of exactly maxBytes is still accepted. The check comes first, so an oversized
    // input is neither scanned nor parsed.
    if (xml.size() > limits.maxBytes) {
        if (error)
            *error = QStringLiteral("property list larger than %1 bytes").arg(limits.maxBytes);
        return PlistValue();
    }
    // Runs on the raw bytes before the XML parser is created, so a document refused here never
    // reaches Reader.
    switch (XmlInputBounds::Check(QByteArrayView(xml))) {
    case XmlInputBounds::Refusal::None:
        break;
    case XmlInputBounds::Refusal::CrowdedElement:
        if (error)
            *error = QStringLiteral("an element with more than %1 attributes")
                         .arg(XmlInputBounds::kMaxAttributesPerElement);
        return PlistValue();
    case XmlInputBounds::Refusal::InternalSubset:
        // In the reader's own words: the reason is the same as for the
        // declarations it meets itself.
        if (error)
            *error = QStringLiteral("document type declarations are not accepted");
        return PlistValue();
    }
    // Entries are appended to the caller's list without clearing it, and they stay there even if a
    // later error makes the result null.
    Reader reader(xml, limits, dropped);
    return reader.readDocument(error);
}
