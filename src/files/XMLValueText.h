#pragma once

// The text forms of values inside XML elements, shared by the XML reader, the
// node writers and the dictionary codec.

#include <QByteArray>
#include <QColor>
#include <QString>

#include <optional>

namespace XMLValueText {

// "&h" and eight hexadecimal digits AARRGGBB, where AA counts transparency
// (00 = opaque), so that the text reads back as the same colour.
QString ColorToText(const QColor& color);
// Reads "&h" + hexadecimal digits, or "&c" + RRGGBB[AA]; no value for anything else.
std::optional<QColor> ColorFromText(const QString& text);

// Percent escapes of the text's UTF-8 bytes (every byte but A-Z a-z 0-9 - . _ ~).
QString EncodeURL(const QString& text);
QString EncodeURL(const QByteArray& bytes);
// The bytes behind percent escapes, unchanged.
QByteArray DecodeURLBytes(const QString& text);

} // namespace XMLValueText
