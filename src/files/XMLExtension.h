#pragma once

// Writing XML: one value per child element, documents saved safely, and the
// codec between dictionaries of typed values and XML text.

#include <QDomDocument>
#include <QDomNode>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace XMLExtension {

// Whether `name` can be an element name (an XML name without a colon).
bool IsValidElementName(const QString& name);
// The text without characters that XML cannot hold (control characters other
// than tab, line feed and carriage return, lone surrogates, U+FFFE/U+FFFF).
QString XMLSafeText(const QString& text);

// Append an element `name` holding one text node to `node`. Nothing is appended
// (false) when the name is no valid element name or the node has no document.
// Characters that XML cannot hold are dropped from unencoded text, so every
// document written reads back.
bool SetString(QDomNode node, const QString& name, const QString& value, bool urlEncode);
bool SetInteger(QDomNode node, const QString& name, qint64 value);
bool SetBoolean(QDomNode node, const QString& name, bool value);

// Writes the document to a temporary file beside `destination` and renames it
// into its place (FolderItemExtension::ApplyTempFile); a save that fails removes
// its temporary file. No destination: false without a message. Failures go to
// the debug log when `quiet`, else to a message box.
bool ApplyXMLFile(const QDomDocument& document, const QString& destination, bool quiet);

// Dictionary codec. Values: bool, QColor, QDateTime, double, int/qint64 (and the
// unsigned kinds that fit), float, QString, QVariantMap (nested), sequences
// (QVariantList, QStringList, QList<...>), std::shared_ptr<SmartFolderItemTVL>
// and QImage. Values of other kinds leave an empty element without "datatype".
constexpr int kMaxNestingDepth = 64;

// The XML text; no value when a key cannot be made an element name or the
// nesting is deeper than kMaxNestingDepth.
std::optional<QString> AsXMLStringTVL(const QVariantMap& dictionary);
// The dictionary; no value for an empty text, a text that is not XML (logged)
// or a document without a root element.
std::optional<QVariantMap> AsDictionaryFromXMLStringTVL(const QString& xml);

// The two recursive steps.
bool ToXMLStringTVL_ProcessDataType(QDomNode parent, const QString& name, const QVariant& value, int depth = 0);
QVariant ToDictionaryFromXMLTVL_ParseNode(const QDomNode& node, int depth = 0);

// The element name the codec uses for a key.
QString ElementNameForKey(const QString& key);

} // namespace XMLExtension
