#pragma once

#include <QByteArrayView>
#include <QStringView>

// A check of XML from outside before Qt's parser sees it. That parser compares
// each attribute of an element with every earlier one, so one element with
// thousands of attributes keeps it busy for seconds; no file the program reads
// needs more than a few per element. The scan is one pass over the text and
// counts the attributes of every start tag (comments, CDATA sections,
// processing instructions and quoted values are skipped). A document type with
// an internal subset is refused as well: the parser compares each attribute
// declared there with every earlier one, and no reader here takes declarations
// (the property-list reader accepts only a plain document-type line).
namespace XmlInputBounds {

inline constexpr int kMaxAttributesPerElement = 256;

// What the scan found; a reader that explains a refusal names the right one.
enum class Refusal { None, CrowdedElement, InternalSubset };

// None when no start tag holds more than `maxAttributes` attributes and no
// document type has an internal subset, otherwise the first of the two met.
// Bytes in UTF-16 or UTF-32 (by their byte-order mark or leading zero bytes),
// and bytes after a declaration of an encoding other than UTF-8, are decoded
// first as the parser decodes them; any other bytes are scanned as they are.
Refusal Check(QByteArrayView xml, int maxAttributes = kMaxAttributesPerElement);

// True when Check finds nothing to refuse.
bool AttributesWithin(QStringView xml, int maxAttributes = kMaxAttributesPerElement);
bool AttributesWithin(QByteArrayView xml, int maxAttributes = kMaxAttributesPerElement);

} // namespace XmlInputBounds
