#pragma once

#include "platform/PlistValue.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

// Small conversions of texts, numbers and lists that every area shares.
namespace UniversalExtension {

// The number a text begins with (after blanks; sign, fraction and exponent
// allowed), 0 when it begins with none or with one longer than 1024 characters.
double LeadingNumberTVL(const QString& text);
// The same, cut toward zero and held to the 64-bit range; a plain integer text is
// read exactly, never through a double.
qint64 LeadingIntegerTVL(const QString& text);

// Decimal digits with "," between groups of three ("1234567" -> "1,234,567").
QString GroupThousandsTVL(const QString& digits);

// Each value in decimal, joined by the delimiter; an empty list gives "".
QString JoinIntegerArrayTVL(const QList<qint64>& values, const QString& delimiter);

// Empty text gives an empty list; otherwise one entry per field (n delimiters give
// n + 1 fields): the number the field begins with, cut toward zero, 0 when none.
QList<qint64> SplitIntegerArrayTVL(const QString& text, const QString& delimiter);

// Bytes from outside (HTTP replies, tool output, files) as text: valid UTF-8 stays
// UTF-8, UTF-16 only when the bytes start with a byte-order mark, anything else is
// read as Windows-1252, which accepts every byte. NUL characters are removed, and
// a UTF-16 surrogate without its pair becomes U+FFFD.
QString EnsureUTF8EncodingTVL(const QByteArray& bytes);
// Text that is already decoded only loses its NUL characters and has each
// surrogate without its pair replaced by U+FFFD.
QString EnsureUTF8EncodingTVL(const QString& text);

// Percent escapes become the bytes they stand for, then the bytes are decoded as
// by EnsureUTF8EncodingTVL. "+" is left alone.
QString DecodingFromURLTVL(const QString& text);

// "" gives "00", one character gets a leading "0", longer texts stay unchanged.
QString HexPadTVL(const QString& hex);

// An address or name that came from outside, as a message or a box shows it:
// at most kMostShownInMessage characters, a longer one cut and ending in "…"
// (never between the halves of a surrogate pair). A box as wide as the
// screen, its sentence cut at the edge, helps nobody.
constexpr qsizetype kMostShownInMessage = 200;
QString ShownInMessageTVL(const QString& fromOutside);

// "Yes" or "No".
QString ToEnglishTVL(bool value);

// Number text for files and display, independent of the user's locale. decimals -1:
// a whole value without decimals, any other value with up to two; decimals >= 1:
// exactly that many; below 1 (other than -1): rounded to a whole number. Thousands
// separators "," only where a fraction is written or decimals are fixed.
QString Double2StrTVL(double value, bool thousandsSeparators = false, int decimals = -1);

// The property-list array that an XML text holds; a null value for any other text.
PlistValue ToCFArrayTVL(const QString& text);

// The elements of a value holding a list (any sequential container but texts and
// byte arrays), in order; nested lists become nested QVariantLists. A value that
// holds no list gives an empty list.
QVariantList ArrayValueTVL(const QVariant& value);

} // namespace UniversalExtension

// The requested frame of a window; -1 in a field means "leave unchanged".
struct WindowDimensionsTVL {
    qint64 Top = -1;
    qint64 Left = -1;
    qint64 Width = -1;
    qint64 Height = -1;

    // The 32-byte raw image of the four fields, little- or big-endian.
    QByteArray StringValue(bool littleEndian) const;
    // Reads a 32-byte raw image; a shorter image leaves the structure unchanged.
    void SetStringValue(bool littleEndian, const QByteArray& image);
    // Reverses the byte order of each field in place.
    void EndianSwap();

    bool operator==(const WindowDimensionsTVL&) const = default;
};
