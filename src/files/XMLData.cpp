/*
 * Parses XML from a text or a file into a DOM tree and answers typed questions about one node of
 * it. Input runs through parseDocument, which checks limits before it builds the tree, and
 * viewOfFirstChild then wraps the root element. The typed getters go through GetVariable, which
 * finds the first matching node by way of select() and says whether it holds a value; they then
 * convert the text or give the caller's default. An empty view answers every query as missing, so
 * lookups can be chained without null checks.
 */
#include "files/XMLData.h"

#include "files/FileReport.h"
#include "files/FolderItemExtension.h"
#include "files/SmartFolderItemTVL.h"
#include "files/XMLQuery.h"
#include "files/XMLValueText.h"
#include "platform/XmlInputBounds.h"
#include "util/GlobalMethods.h"
#include "util/UniversalExtension.h"

#include "base/DebugLog.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QTimeZone>
#include <QXmlStreamReader>

#include <cmath>

namespace {

// Checks a document before it is built: DTDs are refused outright (no entity
// can then be declared, so none can expand), and size and depth are bounded.
// Gives 0, or the parser's error number.
int vetDocument(QXmlStreamReader& reader)
{
    // Counts the elements now open, not those seen: siblings bring it back down through
    // EndElement.
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            // raiseError() puts the reader in an error state in which atEnd() is true, so the loop
            // ends here and the rest of the document is not read.
            reader.raiseError(QStringLiteral("Document type declarations are not accepted."));
            break;
        case QXmlStreamReader::StartElement:
            // The count goes up before the test, so with a limit of 256 the 256th nested level
            // still passes and the 257th is refused.
            if (++depth > XMLData::kMaxDocumentDepth)
                reader.raiseError(QStringLiteral("The document is nested too deeply."));
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return reader.hasError() ? int(reader.error()) : 0;
}

// Parses into `doc`; gives 0 or an error number. A text is parsed as the
// characters it holds (an encoding declaration inside it does not apply); bytes
// are decoded as their declaration says.
template <typename Source>
int parseDocument(const Source& data, QDomDocument& doc, qsizetype maxBytes = XMLData::kMaxDocumentBytes)
{
    // Runs before any parsing, as it needs only the raw data. size() counts bytes for a byte array
    // but UTF-16 units for a QString, so for a text the cap is one of characters rather than
    // bytes.
    if (data.size() > maxBytes || !XmlInputBounds::AttributesWithin(data))
        return int(QXmlStreamReader::CustomError);
    QXmlStreamReader reader(data);
    // The stream reader goes through the document without building a tree, so one that is too deep
    // or holds a DTD is refused before the DOM takes up memory for it.
    if (const int err = vetDocument(reader))
        return err;
    // Namespace processing is off: names are kept as written, with their prefix, and have to be
    // asked for that way.
    if (!doc.setContent(data, false))
        return int(QXmlStreamReader::NotWellFormedError);
    return 0;
}

XMLData viewOfFirstChild(const QDomDocument& doc)
{
    const QDomNode first = doc.firstChild();
    if (first.isNull())
        return {};
    // The XML declaration may come first; the view is of the root element.
    const QDomElement root = doc.documentElement();
    return XMLData(root.isNull() ? first : QDomNode(root));
}

// Makes one pass and does not scan its output again: in "&amp;lt;" the first reference ends at
// index 4 and gives "&", then the copy goes on with "lt;", so the result is "&lt;" and not "<".
// Whatever is not a known reference stays as it is, such as the "&" in "AT&T". Names are compared
// with their case.
QString decodeHTMLEntities(const QString& text)
{
    static const struct {
        const char* name;
        char16_t ch;
    } kNamed[] = {{"amp", u'&'},      {"lt", u'<'},       {"gt", u'>'},       {"quot", u'"'},
                  {"apos", u'\''},    {"nbsp", u'\u00A0'}, {"copy", u'\u00A9'}, {"reg", u'\u00AE'},
                  {"trade", u'\u2122'}, {"hellip", u'\u2026'}, {"mdash", u'\u2014'}, {"ndash", u'\u2013'},
                  {"lsquo", u'\u2018'}, {"rsquo", u'\u2019'}, {"ldquo", u'\u201C'}, {"rdquo", u'\u201D'},
                  {"bull", u'\u2022'},  {"deg", u'\u00B0'}, {"euro", u'\u20AC'}};
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&')) {
            out += text.at(i);
            continue;
        }
        // Only the next 12 characters can end a reference: a search to the
        // end for each "&" would make a text of many of them quadratic.
        const qsizetype found = QStringView(text).mid(i + 1, 12).indexOf(QLatin1Char(';'));
        const int semi = found < 0 ? -1 : int(i + 1 + found);
        if (semi < 0) {
            out += text.at(i);
            continue;
        }
        const QString ref = text.mid(i + 1, semi - i - 1);
        bool done = false;
        if (ref.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const uint code = ref.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? ref.mid(2).toUInt(&ok, 16)
                                                                                       : ref.mid(1).toUInt(&ok, 10);
            // Zero, values above the last Unicode code point and the surrogate range D800 to DFFF
            // stand for no character, so such a reference stays in the text as written. A code
            // above FFFF becomes two UTF-16 units, which is why fromUcs4() is used and not a
            // single QChar.
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
                done = true;
            }
        } else {
            for (const auto& e : kNamed) {
                if (ref == QLatin1String(e.name)) {
                    out += QChar(e.ch);
                    done = true;
                    break;
                }
            }
        }
        if (done)
            i = semi;
        else
            out += text.at(i);
    }
    return out;
}

} // namespace

XMLData::XMLData(const QDomNode& node)
    : private_node(node)
    , private_document(node.isNull() ? QDomDocument() : node.ownerDocument())
{
}

XMLData XMLData::CreateFromString(const QString& xml, bool showErrors)
{
    if (xml.isEmpty())
        return {};
    QDomDocument doc;
    if (const int err = parseDocument(xml, doc)) {
        FolderItemExtension::ReportFileProblem(QStringLiteral("The string could not be parsed as XML.")
                                                   + FolderItemExtension::kEOL + FolderItemExtension::kEOL
                                                   + QStringLiteral("Defaults will be used if applicable.")
                                                   + FolderItemExtension::kEOL + FolderItemExtension::kEOL
                                                   + QStringLiteral("Error Code: ") + QString::number(err),
                                               showErrors);
        return {};
    }
    return viewOfFirstChild(doc);
}

XMLData XMLData::CreateFromFile(const QString& file, bool showErrors, qsizetype maxBytes)
{
    if (file.isEmpty() || !QFileInfo::exists(file))
        return {};
    const QFileInfo info(file);
    // The number shown comes from one of two lists, the file errors of QFileDevice or the parse
    // errors of QXmlStreamReader, so the same number can have two meanings.
    auto fail = [&](int err) {
        FolderItemExtension::ReportFileProblem(
            QStringLiteral("The file \"") + info.fileName() + QStringLiteral("\" could not be read.")
                + FolderItemExtension::kEOL + FolderItemExtension::kEOL
                + QStringLiteral("The current user may not have permissions to read this file, or the XML "
                                 "syntax could be invalid. Defaults will be used if applicable.")
                + FolderItemExtension::kEOL + FolderItemExtension::kEOL + QStringLiteral("Error Code:")
                + QString::number(err),
            showErrors);
        return XMLData();
    };
    // Only a regular file is read: the open of a FIFO (a name given on the
    // command line, say) would block the program.
    if (!info.isFile())
        return fail(int(QFileDevice::OpenError));
    QFile f(file);
    // Tested before the file is opened, so the buffer for the read below never has to be larger
    // than the cap plus one byte.
    if (info.size() > maxBytes)
        return fail(int(QXmlStreamReader::CustomError));
    if (!f.open(QIODevice::ReadOnly))
        return fail(int(f.error()));
    // A buffer of the file's size: one byte more shows a file that grew past
    // the cap since it was measured.
    const QByteArray data = f.read(info.size() + 1);
    QDomDocument doc;
    // The same cap is passed on so that the extra byte counts: with a cap of 100 and a measured
    // size of 100, a file that has grown gives 101 bytes and is refused.
    if (const int err = parseDocument(data, doc, maxBytes))
        return fail(err);
    return viewOfFirstChild(doc);
}

bool XMLData::Exists() const
{
    return !private_node.isNull();
}

QList<QDomNode> XMLData::select(const QString& path) const
{
    if (private_node.isNull())
        return {};
    // No value means that the path itself cannot be read, while an empty list means that nothing
    // matched. Callers get an empty list for both; only the first is logged.
    const std::optional<QList<QDomNode>> nodes = XMLQuery::Select(private_node, path);
    if (!nodes) {
        CoreBasicUI::DebugLogTVL(QStringLiteral("XMLData: the query path cannot be read: ") + path);
        return {};
    }
    return *nodes;
}

// Reports presence through `found`, apart from the text, because an empty text can be a real
// value: an attribute with an empty value is found. Nodes after the first match are not looked at,
// even if the first has no value.
QString XMLData::GetVariable(const QString& path, bool& found) const
{
    found = false;
    const QList<QDomNode> nodes = select(path);
    if (nodes.isEmpty())
        return {};
    const QDomNode node = nodes.first();
    if (node.isAttr()) {
        found = true;
        return node.nodeValue();
    }
    if (node.isElement()) {
        // Only the first child counts: <n>5<x/>6</n> gives "5". If that child is itself an element
        // the text is null, as elements have no value of their own, but it still counts as found.
        const QDomNode child = node.firstChild();
        if (child.isNull())
            return {};
        found = true;
        return child.nodeValue();
    }
    if (node.isText() || node.isCDATASection()) {
        found = true;
        return node.nodeValue();
    }
    return {};
}

QString XMLData::GetRawString(const QString& path, const QString& defaultValue) const
{
    bool found = false;
    const QString text = GetVariable(path, found);
    return found ? text : defaultValue;
}

// The default stands for a missing value only. A text that was found goes to the conversion
// whatever it holds, so one without a number does not bring back the default; GetDouble and
// GetBoolean work the same way.
qint64 XMLData::GetInteger(const QString& path, qint64 defaultValue) const
{
    bool found = false;
    const QString text = GetVariable(path, found);
    return found ? UniversalExtension::LeadingIntegerTVL(text) : defaultValue;
}

double XMLData::GetDouble(const QString& path, double defaultValue) const
{
    bool found = false;
    const QString text = GetVariable(path, found);
    return found ? UniversalExtension::LeadingNumberTVL(text) : defaultValue;
}

bool XMLData::GetBoolean(const QString& path, bool defaultValue) const
{
    bool found = false;
    const QString text = GetVariable(path, found);
    return found ? GlobalMethods::CBool(text) : defaultValue;
}

QString XMLData::GetURLDecodedString(const QString& path, const QString& defaultValue, bool usePluginDecoder) const
{
    bool found = false;
    const QString text = GetVariable(path, found);
    if (!found)
        return defaultValue;
    // No encoding is passed on, so bytes that are not valid UTF-8 are read as Latin-1.
    if (usePluginDecoder)
        return FolderItemExtension::DecodeTextTVL(XMLValueText::DecodeURLBytes(text), std::nullopt);
    return UniversalExtension::DecodingFromURLTVL(text);
}

QByteArray XMLData::GetURLDecodedBytes(const QString& path, const QByteArray& defaultValue) const
{
    bool found = false;
    const QString text = GetVariable(path, found);
    return found ? XMLValueText::DecodeURLBytes(text) : defaultValue;
}

QString XMLData::GetHTMLDecodedString(const QString& path, const QString& defaultValue) const
{
    bool found = false;
    const QString text = GetVariable(path, found);
    return found ? decodeHTMLEntities(text) : defaultValue;
}

QColor XMLData::GetColor(const QString& path, const QColor& defaultValue) const
{
    bool found = false;
    const QString text = GetVariable(path, found);
    if (!found)
        return defaultValue;
    // Here the default also covers a text that is present but cannot be read as a color.
    return XMLValueText::ColorFromText(text).value_or(defaultValue);
}

QDateTime XMLData::GetDate(const QString& path, const QDateTime& defaultValue) const
{
    bool found = false;
    const QString text = GetVariable(path, found);
    if (!found)
        return defaultValue;
    // Fractions of a second survive down to the millisecond: "1.5" gives 1500. The range test
    // below is a negated "less than" so that a NaN, for which each comparison is false, also leads
    // to the default. Its limit lies under the 64-bit maximum of about 9.22e18, which keeps the
    // later cast in range.
    const double milliseconds = UniversalExtension::LeadingNumberTVL(text) * 1000.0;
    // Beyond what a date can hold (about 285,000 years either way) there is no date to give.
    if (!(std::fabs(milliseconds) < 8.64e18))
        return defaultValue;
    return QDateTime::fromMSecsSinceEpoch(qint64(milliseconds), QTimeZone::utc()).toLocalTime();
}

std::shared_ptr<SmartFolderItemTVL> XMLData::GetSmartFile(const QString& path,
                                                          std::shared_ptr<SmartFolderItemTVL> defaultValue) const
{
    bool found = false;
    const QString text = GetVariable(path, found);
    if (!found)
        return defaultValue;
    return SmartFolderItemTVL::Create(QString::fromUtf8(XMLValueText::DecodeURLBytes(text)));
}

// Looks the path up twice to keep two cases apart: a missing value gives the default, while a
// value that is there but yields no file reference gives an empty string.
QString XMLData::GetFile(const QString& path, const QString& defaultValue) const
{
    bool found = false;
    GetVariable(path, found);
    if (!found)
        return defaultValue;
    const std::shared_ptr<SmartFolderItemTVL> ref = GetSmartFile(path, nullptr);
    return ref ? ref->GetFile() : QString();
}

QDomNode XMLData::GetNode(const QString& path) const
{
    if (private_node.isNull())
        return {};
    // Answered before the query runs, so that an empty path gives the view's own node and is not
    // handed to the path reader.
    if (path.isEmpty())
        return private_node;
    const QList<QDomNode> nodes = select(path);
    return nodes.isEmpty() ? QDomNode() : nodes.first();
}

XMLData XMLData::GetXMLData(const QString& path) const
{
    // A path without a match gives a view on a null node, which in turn answers with defaults. The
    // new view holds the same document, so it can outlive this one.
    return XMLData(GetNode(path));
}

bool XMLData::HasValue(const QString& path) const
{
    // Asks for a node and not for a value: for <a/> this is true, although GetRawString gives the
    // default there.
    return !select(path).isEmpty();
}

QString XMLData::ToString() const
{
    if (private_node.isNull())
        return {};
    QString text;
    QTextStream stream(&text);
    // Writes the node and what lies below it. A view from CreateFromString or CreateFromFile
    // stands on the root element, so the XML declaration is not part of the text.
    private_node.save(stream, 0);
    return text;
}

QString XMLData::GetElementName() const
{
    return private_node.isNull() ? QString() : private_node.nodeName();
}

QString XMLData::GetAttribute(const QString& name, const QString& defaultValue) const
{
    if (!private_node.isElement())
        return defaultValue;
    // An attribute that is present but empty gives the default here, unlike in GetVariable, where
    // it counts as found.
    const QString value = private_node.toElement().attribute(name);
    return value.isEmpty() ? defaultValue : value;
}

QStringList XMLData::GetArray(const QString& path, const QString& elementName, bool decode,
                              bool usePluginDecoder) const
{
    QStringList list;
    const QDomNode parent = GetNode(path);
    if (parent.isNull())
        return list;
    for (QDomNode child = parent.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement() || child.nodeName().compare(elementName, Qt::CaseInsensitive) != 0)
            continue;
        // A childless element adds an empty string and is not skipped, so the list has one entry
        // for each matching child and keeps their order.
        QString value = child.firstChild().isNull() ? QString() : child.firstChild().nodeValue();
        if (decode)
            value = usePluginDecoder
                ? FolderItemExtension::DecodeTextTVL(XMLValueText::DecodeURLBytes(value), std::nullopt)
                : UniversalExtension::DecodingFromURLTVL(value);
        list.append(value);
    }
    return list;
}

QStringList XMLData::GetRawStrings(const QString& path) const
{
    QStringList list;
    // Nodes without a value, such as childless elements, are left out, so the list can be shorter
    // than the selection and its positions need not match those of the nodes.
    for (const QDomNode& node : select(path)) {
        if (node.isAttr())
            list.append(node.nodeValue());
        else if (node.isElement() && !node.firstChild().isNull())
            list.append(node.firstChild().nodeValue());
        else if (node.isText() || node.isCDATASection())
            list.append(node.nodeValue());
    }
    return list;
}
