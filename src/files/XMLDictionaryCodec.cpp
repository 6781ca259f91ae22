/*
 * Stores a dictionary of variants as XML text and reads it back. Each value becomes an element
 * named after its key, with its kind in a "datatype" attribute; dictionaries and arrays nest and
 * are handled by recursion. ToXMLStringTVL_ProcessDataType writes and
 * ToDictionaryFromXMLTVL_ParseNode reads, so a type name added to one needs its match in the
 * other. Both count depth against the same limit. Strings, images and file references are also
 * percent-encoded inside the element, and the reader has to undo that.
 */
#include "files/XMLExtension.h"

#include "files/SmartFolderItemTVL.h"
#include "files/XMLData.h"
#include "files/XMLValueText.h"
#include "util/ExtensionDate.h"
#include "util/GlobalMethods.h"
#include "util/UniversalExtension.h"

#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QSequentialIterable>

#include <algorithm>
#include <limits>
#include <memory>

namespace XMLExtension {

namespace {

const QString kDatatype = QStringLiteral("datatype");

// New nodes have to be created by the document that will hold them. The parent is the document
// itself for the root element and an element for the rest.
QDomDocument documentOf(const QDomNode& node)
{
    return node.isDocument() ? node.toDocument() : node.ownerDocument();
}

void setScalar(QDomDocument& doc, QDomElement& element, const QString& text, const char* typeName)
{
    element.appendChild(doc.createTextNode(text));
    element.setAttribute(kDatatype, QString::fromLatin1(typeName));
}

// Texts, byte arrays and maps are ruled out by type first so that they are not taken apart into
// items. A byte array therefore ends up among the kinds that are not stored.
bool isSequence(const QVariant& value)
{
    const int id = value.metaType().id();
    if (id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QVariantMap)
        return false;
    return value.canConvert<QVariantList>() && QMetaType::canView(value.metaType(), QMetaType::fromType<QSequentialIterable>());
}

QString firstChildText(const QDomNode& node)
{
    const QDomNode child = node.firstChild();
    return child.isNull() ? QString() : child.nodeValue();
}

} // namespace

// Makes a key usable as an element name, which may not start with a digit or hold a space: "12"
// becomes "_12", "3d" becomes "_3d" and "my key" becomes "my_rkey". The reader takes the element
// name as the key, so "12" comes back as "_12".
QString ElementNameForKey(const QString& key)
{
    bool isNumber = false;
    QLocale::c().toDouble(key.trimmed(), &isNumber);
    if (isNumber && !key.isEmpty())
        return QLatin1Char('_') + key;
    if (key.contains(QLatin1Char(' '))) {
        QString out = key;
        return out.replace(QLatin1Char(' '), QLatin1String("_r"));
    }
    if (!key.isEmpty() && key.at(0).isDigit())
        return QLatin1Char('_') + key;
    return key;
}

bool ToXMLStringTVL_ProcessDataType(QDomNode parent, const QString& name, const QVariant& value, int depth)
{
    // A null value is left out without an error: no element is written, and the key is absent when
    // the text is read back.
    if (!value.isValid() || value.isNull())
        return true;
    if (depth > kMaxNestingDepth)
        return false;
    QDomDocument doc = documentOf(parent);
    const QString elementName = ElementNameForKey(name);
    if (doc.isNull() || !IsValidElementName(elementName))
        return false;
    QDomElement element = doc.createElement(elementName);
    // Attached before it is filled. The handle and the tree share one node, so text and attributes
    // set later still show up. A failure further down leaves a partial tree, which AsXMLStringTVL
    // throws away.
    parent.appendChild(element);

    const int id = value.metaType().id();
    switch (id) {
    case QMetaType::Bool:
        setScalar(doc, element, value.toBool() ? QStringLiteral("True") : QStringLiteral("False"), "Boolean");
        return true;
    case QMetaType::QColor:
        setScalar(doc, element, XMLValueText::ColorToText(value.value<QColor>()), "Color");
        return true;
    case QMetaType::QDateTime:
        setScalar(doc, element, ExtensionDate::ISO8601TimeStampTVL(value.toDateTime()), "ISO8601TimeStampTVL");
        return true;
    case QMetaType::Double:
        // The shortest text that reads back as exactly this double.
        setScalar(doc, element, QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest), "Double");
        return true;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::SChar:
    case QMetaType::UChar:
        setScalar(doc, element, QString::number(value.toLongLong()), "Integer");
        return true;
    // Unsigned values up to 9223372036854775807 fit the signed number that the reader returns. A
    // larger one is stored as a Double, so it comes back rounded to the 53 bits a double holds.
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        if (value.toULongLong() <= quint64(std::numeric_limits<qint64>::max()))
            setScalar(doc, element, QString::number(value.toLongLong()), "Integer");
        else
            setScalar(doc, element, QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest), "Double");
        return true;
    case QMetaType::Float:
        // Nine significant digits always bring a single back exactly.
        setScalar(doc, element, QString::number(double(value.toFloat()), 'g', 9), "Single");
        return true;
    case QMetaType::QString:
        setScalar(doc, element, XMLValueText::EncodeURL(value.toString()), "String");
        return true;
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            if (!ToXMLStringTVL_ProcessDataType(element, it.key(), it.value(), depth + 1))
                return false;
        // Set even if the map has no entries, as this attribute is what lets the reader tell an
        // empty dictionary from an empty string.
        element.setAttribute(kDatatype, QStringLiteral("Dictionary"));
        return true;
    }
    case QMetaType::QImage: {
        const QImage image = value.value<QImage>();
        if (image.isNull())
            return true;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // An image that cannot be saved does not fail the whole dictionary: its element stays
        // empty and has no type, as for a null image.
        if (!image.save(&buffer, "PNG"))
            return true;
        setScalar(doc, element, XMLValueText::EncodeURL(png), "PNGPicture");
        return true;
    }
    default:
        break;
    }
    // This type gets its id at run time, so it cannot be a case label in the switch above and is
    // compared here.
    if (value.metaType() == QMetaType::fromType<std::shared_ptr<SmartFolderItemTVL>>()) {
        const auto ref = value.value<std::shared_ptr<SmartFolderItemTVL>>();
        if (ref)
            setScalar(doc, element, XMLValueText::EncodeURL(ref->GetXML()), "SmartFolderItemTVL");
        return true;
    }
    if (isSequence(value)) {
        const QVariantList items = UniversalExtension::ArrayValueTVL(value);
        int index = 0;
        for (const QVariant& item : items) {
            if (!ToXMLStringTVL_ProcessDataType(element, QStringLiteral("array_") + QString::number(index), item,
                                                depth + 1))
                return false;
            // Counts null items too, though they write no element: for the items 5, null, 7 the
            // names are array_0 and array_2. The reader uses the numbers only for sorting, so it
            // gives back 5, 7.
            ++index;
        }
        element.setAttribute(kDatatype, QStringLiteral("Array"));
        return true;
    }
    // A kind the codec cannot store: the element stays empty, without a type.
    return true;
}

QVariant ToDictionaryFromXMLTVL_ParseNode(const QDomNode& node, int depth)
{
    // Gives an invalid variant, which AsDictionaryFromXMLStringTVL leaves out, while an enclosing
    // dictionary or array keeps it as an entry.
    if (depth > kMaxNestingDepth || !node.isElement())
        return {};
    const QString type = node.toElement().attribute(kDatatype);
    auto is = [&type](const char* name) { return type.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };

    if (!node.hasChildNodes()) {
        // An empty dictionary or array is still a dictionary or an array.
        if (is("Dictionary"))
            return QVariantMap();
        if (is("Array"))
            return QVariantList();
        // Childless elements of the other types read as an empty string, even one marked "Integer"
        // or "Boolean".
        return QString();
    }
    const QString text = firstChildText(node);

    if (is("Boolean"))
        return GlobalMethods::CBool(text);
    if (is("Color"))
        return XMLValueText::ColorFromText(text).value_or(QColor(0, 0, 0));
    if (is("SQLDateTime") || is("GMTTimeStampTVL") || is("ISO8601TimeStampTVL")) {
        const QDateTime date = ExtensionDate::ParseTimeStampTVL(text);
        return date.isValid() ? QVariant(date) : QVariant();
    }
    if (is("Double"))
        return UniversalExtension::LeadingNumberTVL(text);
    if (is("Integer"))
        return UniversalExtension::LeadingIntegerTVL(text);
    if (is("Dictionary")) {
        QVariantMap map;
        for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
            // Elements without a datatype are skipped, which drops the empty ones written for
            // values that could not be stored.
            if (!child.isElement() || child.toElement().attribute(kDatatype).isEmpty())
                continue;
            map.insert(child.nodeName(), ToDictionaryFromXMLTVL_ParseNode(child, depth + 1));
        }
        return map;
    }
    if (is("SmartFolderItemTVL")) {
        const auto ref = SmartFolderItemTVL::Create(QString::fromUtf8(XMLValueText::DecodeURLBytes(text)));
        return ref ? QVariant::fromValue(ref) : QVariant();
    }
    if (is("Picture") || is("PNGPicture")) {
        // "PNGPicture" fixes the format; for "Picture" it is worked out from the data.
        const QImage image = QImage::fromData(XMLValueText::DecodeURLBytes(text), is("PNGPicture") ? "PNG" : nullptr);
        return image.isNull() ? QVariant() : QVariant(image);
    }
    if (is("Single"))
        return float(UniversalExtension::LeadingNumberTVL(text));
    if (is("String"))
        return UniversalExtension::DecodingFromURLTVL(text);
    if (is("Array")) {
        QList<std::pair<qint64, QVariant>> items;
        for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (!child.isElement() || child.toElement().attribute(kDatatype).isEmpty())
                continue;
            const QString childName = child.nodeName();
            const int at = int(childName.indexOf(QLatin1String("array_")));
            // The number after "array_", six characters long, gives the place: "array_10" sorts
            // after "array_9", which a comparison of the names would not do. A name without that
            // part counts as 0.
            const qint64 position = at < 0 ? 0 : UniversalExtension::LeadingIntegerTVL(childName.mid(at + 6));
            items.append({position, ToDictionaryFromXMLTVL_ParseNode(child, depth + 1)});
        }
        // The sort is stable, so items with the same number stay in document order.
        std::stable_sort(items.begin(), items.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        QVariantList list;
        for (const auto& item : items)
            list.append(item.second);
        return list;
    }
    // Text without a type is given back as it stands, with no percent decoding.
    if (type.isEmpty())
        return text;
    return {};
}

std::optional<QString> AsXMLStringTVL(const QVariantMap& dictionary)
{
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                    QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    // All or nothing: if one value at any level is refused, for its name or its depth, there is no
    // text at all. The root counts as depth 0.
    if (!ToXMLStringTVL_ProcessDataType(doc, QStringLiteral("root"), dictionary, 0))
        return std::nullopt;
    return doc.toString();
}

std::optional<QVariantMap> AsDictionaryFromXMLStringTVL(const QString& xml)
{
    if (xml.isEmpty())
        return std::nullopt;
    const XMLData view = XMLData::CreateFromString(xml, false);
    // The empty path gives the root element. Neither its name nor its datatype is checked, so its
    // children are read as entries whatever it is called.
    const QDomNode root = view.GetNode(QString());
    if (root.isNull())
        return std::nullopt;
    QVariantMap map;
    for (QDomNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        // Starts at 1, the depth at which the writer put these entries. Unlike in a nested
        // dictionary, an element without a datatype is accepted here and read as plain text.
        const QVariant value = ToDictionaryFromXMLTVL_ParseNode(child, 1);
        if (value.isValid())
            map.insert(child.nodeName(), value);
    }
    return map;
}

} // namespace XMLExtension
