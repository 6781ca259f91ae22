/*
 * Turns loosely formatted text, bytes, numbers and lists into the forms the program works with,
 * and back. The two number readers share one scan: blanks are skipped, the extent of the number is
 * measured, and just that slice goes to Qt's conversion, so "12px" reads as 12. Bytes are tried
 * against one encoding after another, and the result then passes through a common clean-up of NULs
 * and lone surrogates. No state is kept between calls, and input that does not fit gives a neutral
 * value, such as 0 or an empty list, instead of an exception.
 */
#include "util/UniversalExtension.h"

#include "base/ValidUtf16.h"

#include <QMetaType>
#include <QSequentialIterable>
#include <QStringDecoder>
#include <QStringList>
#include <QtEndian>

#include <cmath>
#include <limits>

namespace UniversalExtension {
namespace {

// No number the program writes or reads comes near this length (a double in
// full is under 350 characters); a longer run of digits is no number, so the
// conversion behind it never sees text of unbounded length.
constexpr qsizetype kMaxNumberLength = 1024;

// The extent of the number at the start of `text` from `start` (sign, digits,
// fraction, exponent); `integral` tells that it has neither fraction nor exponent.
// Gives `start` when no number begins there or the number is longer than
// kMaxNumberLength. One pass, no backtracking.
qsizetype NumberEnd(QStringView text, qsizetype start, bool& integral)
{
    qsizetype i = start;
    const qsizetype n = text.size();
    integral = true;
    auto isAsciiDigit = [&text](qsizetype at) { return text[at] >= u'0' && text[at] <= u'9'; };
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    const qsizetype digitsStart = i;
    while (i < n && isAsciiDigit(i))
        ++i;
    qsizetype digits = i - digitsStart;
    if (i < n && text[i] == u'.') {
        qsizetype j = i + 1;
        while (j < n && isAsciiDigit(j))
            ++j;
        // A dot needs a digit on at least one side: ".5" and "5." are taken, a lone "." is not.
        // "5." already counts as not integral.
        if (j - i - 1 > 0 || digits > 0) {
            digits += j - i - 1;
            integral = false;
            i = j;
        }
    }
    if (digits == 0)
        return start;
    // The exponent is taken only if a digit follows, so "3em" and "2e+" end after the 3 and the 2.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        const qsizetype expStart = j;
        while (j < n && isAsciiDigit(j))
            ++j;
        if (j > expStart) {
            integral = false;
            i = j;
        }
    }
    // The length includes sign, fraction and exponent. A number that is too long is refused whole,
    // since cutting it would yield a different value.
    return i - start > kMaxNumberLength ? start : i;
}

// The number at the start of `text` after leading blanks; empty when there is none.
QStringView LeadingNumber(QStringView text, bool& integral)
{
    qsizetype start = 0;
    while (start < text.size() && text[start].isSpace())
        ++start;
    // For "  -7 kg" start is 2 and the end is 4, which gives "-7". Without a number both are equal
    // and the view is empty.
    return text.mid(start, NumberEnd(text, start, integral) - start);
}

// Also valid UTF-16: the UTF-16 decoder keeps a surrogate without its pair,
// and a text given as QString may hold one too.
QString WithoutNuls(QString text)
{
    // NULs go first: removing one can bring two surrogate halves together, and the check must
    // judge the final sequence.
    text.remove(QChar(u'\0'));
    return ValidUtf16(text);
}

} // namespace

double LeadingNumberTVL(const QString& text)
{
    bool integral = false;
    const QStringView number = LeadingNumber(text, integral);
    if (number.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = number.toDouble(&ok);
    // A text beyond the range of a double, such as "1e999", fails the conversion and gives 0.
    return ok ? value : 0.0;
}

qint64 LeadingIntegerTVL(const QString& text)
{
    bool integral = false;
    const QStringView number = LeadingNumber(text, integral);
    if (number.isEmpty())
        return 0;
    // The exact path matters above 2^53: as a double, 9007199254740993 would become
    // 9007199254740992. An integer outside 64 bits fails here and goes on to the clamping below.
    if (integral) {
        bool ok = false;
        const qint64 value = number.toLongLong(&ok);
        if (ok)
            return value;
    }
    const double d = std::trunc(number.toDouble());
    if (std::isnan(d))
        return 0;
    // As a double this constant rounds up to 2^63, one more than qint64 holds, so the test must be
    // >=. Casting a double outside the range would be undefined behaviour.
    if (d >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(d);
}

QString GroupThousandsTVL(const QString& digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A comma goes in where the digits left are a multiple of three: for "1234567" at i = 1 (6
        // left) and i = 4 (3 left). A sign would count as a digit, so callers remove it first.
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

QString JoinIntegerArrayTVL(const QList<qint64>& values, const QString& delimiter)
{
    QStringList parts;
    parts.reserve(values.size());
    for (qint64 v : values)
        parts << QString::number(v);
    return parts.join(delimiter);
}

QList<qint64> SplitIntegerArrayTVL(const QString& text, const QString& delimiter)
{
    QList<qint64> out;
    // Splitting "" would give one empty field and so a list holding a 0; this way an empty list
    // survives JoinIntegerArrayTVL and back.
    if (text.isEmpty())
        return out;
    // Qt would split at an empty delimiter between the characters, so the text is kept as one
    // field instead.
    const QStringList fields = delimiter.isEmpty() ? QStringList{text} : text.split(delimiter);
    for (const QString& field : fields)
        out << LeadingIntegerTVL(field);
    return out;
}

QString EnsureUTF8EncodingTVL(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of a remainder held for a
    // next call. The decoding runs on conversion to QString, so hasError() is meaningful only
    // after that.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return WithoutNuls(text);

    // FF and FE do not occur in valid UTF-8, so text with either mark has failed the first attempt
    // and arrives here.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                           : QStringDecoder::Utf16BE);
        text = utf16.decode(bytes.mid(2));
        if (!utf16.hasError())
            return WithoutNuls(text);
    }

    // Windows-1252 maps every byte to a character, so this always succeeds.
    QStringDecoder cp1252("windows-1252");
    // Not each Qt build has this codec; Latin-1 then stands in, differing for the bytes 80 to 9F.
    if (cp1252.isValid())
        return WithoutNuls(cp1252.decode(bytes));
    return WithoutNuls(QString::fromLatin1(bytes));
}

QString EnsureUTF8EncodingTVL(const QString& text)
{
    return WithoutNuls(text);
}

QString DecodingFromURLTVL(const QString& text)
{
    // Characters that were not escaped pass through as their UTF-8 bytes. "%C3%A9" and a lone
    // "%E9" both give "é", the second by way of Windows-1252.
    return EnsureUTF8EncodingTVL(QByteArray::fromPercentEncoding(text.toUtf8()));
}

QString HexPadTVL(const QString& hex)
{
    if (hex.isEmpty())
        return QStringLiteral("00");
    if (hex.size() == 1)
        return u'0' + hex;
    return hex;
}

QString ToEnglishTVL(bool value)
{
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString Double2StrTVL(double value, bool thousandsSeparators, int decimals)
{
    // This comes first because an infinity equals its own floor and would pass as whole below.
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NaN")
                                 : (value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity"));

    const bool whole = value == std::floor(value);
    // Returns before any grouping: 1234567 stays "1234567" even with separators requested, while
    // decimals = 0 gives "1,234,567".
    if (decimals == -1 && whole) {
        const QString s = QString::number(value, 'f', 0);
        return s == QLatin1String("-0") ? QStringLiteral("0") : s;
    }

    const int places = decimals == -1 ? 2 : (decimals >= 1 ? decimals : 0);
    QString s = QString::number(value, 'f', places);
    // The sign is set aside so that grouping and the zero test see digits alone: -0.001 becomes
    // "0.00", then "0".
    bool negative = s.startsWith(u'-');
    if (negative)
        s.remove(0, 1);
    QString intPart = s.section(u'.', 0, 0);
    QString fraction = s.section(u'.', 1);
    if (decimals == -1) {
        // Only the automatic form drops trailing zeros: 1234.5 goes from "1234.50" to "1234.5",
        // and 0.999 from "1.00" to "1".
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
    }
    // A value that rounds to zero is shown without a sign.
    if (negative && intPart.count(u'0') == intPart.size() && fraction.count(u'0') == fraction.size())
        negative = false;
    if (thousandsSeparators)
        intPart = GroupThousandsTVL(intPart);
    QString out = (negative ? QStringLiteral("-") : QString()) + intPart;
    if (!fraction.isEmpty())
        out += u'.' + fraction;
    return out;
}

PlistValue ToCFArrayTVL(const QString& text)
{
    PlistValue parsed = PlistValue::fromXml(text.toUtf8());
    return parsed.kind() == PlistValue::Kind::Array ? parsed : PlistValue();
}

QVariantList ArrayValueTVL(const QVariant& value)
{
    QVariantList out;
    if (!value.isValid() || value.isNull())
        return out;
    const int id = value.metaType().id();
    // Texts and byte arrays are sequences to Qt but not lists to the program.
    if (id == QMetaType::QString || id == QMetaType::QByteArray || !value.canView<QSequentialIterable>())
        return out;
    // view() needs a variant it may modify, hence the copy of the const argument.
    QVariant copy = value;
    const QSequentialIterable items = copy.view<QSequentialIterable>();
    for (const QVariant& item : items) {
        const int itemId = item.metaType().id();
        // The wrapping QVariant keeps a nested list as one element; appending the bare list would
        // flatten [1, [2, 3]] to [1, 2, 3].
        if (itemId != QMetaType::QString && itemId != QMetaType::QByteArray
            && item.canView<QSequentialIterable>())
            out << QVariant(ArrayValueTVL(item));
        else
            out << item;
    }
    return out;
}

QString ShownInMessageTVL(const QString& fromOutside)
{
    if (fromOutside.size() <= kMostShownInMessage)
        return fromOutside;
    // One of the 200 UTF-16 units is reserved for the ellipsis. If the 199th is the first half of
    // a pair, 198 are kept.
    qsizetype keep = kMostShownInMessage - 1;
    if (fromOutside.at(keep - 1).isHighSurrogate())
        --keep;
    return fromOutside.left(keep) + u'\u2026';
}

} // namespace UniversalExtension

QByteArray WindowDimensionsTVL::StringValue(bool littleEndian) const
{
    QByteArray image(32, '\0');
    // The order fixes the layout, Top at byte 0, Left at 8, Width at 16 and Height at 24, and must
    // match SetStringValue.
    const qint64 fields[4] = {Top, Left, Width, Height};
    for (int i = 0; i < 4; ++i) {
        if (littleEndian)
            qToLittleEndian<qint64>(fields[i], image.data() + i * 8);
        else
            qToBigEndian<qint64>(fields[i], image.data() + i * 8);
    }
    return image;
}

void WindowDimensionsTVL::SetStringValue(bool littleEndian, const QByteArray& image)
{
    // Checked before any field is written, so no partial frame results; bytes after the 32nd are
    // ignored.
    if (image.size() < 32)
        return;
    qint64* fields[4] = {&Top, &Left, &Width, &Height};
    for (int i = 0; i < 4; ++i)
        *fields[i] = littleEndian ? qFromLittleEndian<qint64>(image.constData() + i * 8)
                                  : qFromBigEndian<qint64>(image.constData() + i * 8);
}

// A second call restores the values. The marker -1 has identical bytes and stays -1, whereas 1
// becomes 72057594037927936.
void WindowDimensionsTVL::EndianSwap()
{
    Top = qbswap(Top);
    Left = qbswap(Left);
    Width = qbswap(Width);
    Height = qbswap(Height);
}
