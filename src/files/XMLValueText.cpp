#include "files/XMLValueText.h"


#include <cmath>
#include <limits>

namespace XMLValueText {

namespace {

// The extent of the number at the start of `text` from `start`; sets
// `integral` when it has neither a decimal point nor an exponent.
int numberEnd(const QString& text, int start, bool& integral)
{
    int i = start;
    const int n = int(text.size());
    integral = true;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    const int digitsStart = i;
    while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128)
        ++i;
    int digits = i - digitsStart;
    if (i < n && text.at(i) == QLatin1Char('.')) {
        int j = i + 1;
        while (j < n && text.at(j).isDigit() && text.at(j).unicode() < 128)
            ++j;
        if (j - i - 1 > 0 || digits > 0) {
            digits += j - i - 1;
            integral = false;
            i = j;
        }
    }
    if (digits == 0)
        return start;
    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < n && (text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-')))
            ++j;
        const int expStart = j;
        while (j < n && text.at(j).isDigit() && text.at(j).unicode() < 128)
            ++j;
        if (j > expStart) {
            integral = false;
            i = j;
        }
    }
    return i;
}

int skipBlanks(const QString& text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return i;
}

} // namespace

double LeadingDouble(const QString& text)
{
    const int start = skipBlanks(text);
    bool integral = false;
    const int end = numberEnd(text, start, integral);
    if (end == start)
        return 0.0;
    bool ok = false;
    const double v = text.mid(start, end - start).toDouble(&ok);
    return ok ? v : 0.0;
}

qint64 LeadingInteger(const QString& text)
{
    const int start = skipBlanks(text);
    bool integral = false;
    const int end = numberEnd(text, start, integral);
    if (end == start)
        return 0;
    const QString number = text.mid(start, end - start);
    if (integral) {
        bool ok = false;
        const qint64 v = number.toLongLong(&ok);
        if (ok)
            return v;
    }
    const double d = std::trunc(number.toDouble());
    if (!std::isfinite(d))
        return d < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    if (d >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(d);
}

QString ColorToText(const QColor& color)
{
    const QRgb rgb = color.rgba();
    const quint32 value = (quint32(255 - qAlpha(rgb)) << 24) | (quint32(qRed(rgb)) << 16)
        | (quint32(qGreen(rgb)) << 8) | quint32(qBlue(rgb));
    return QStringLiteral("&h") + QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<QColor> ColorFromText(const QString& text)
{
    const QString t = text.trimmed();
    auto fromValue = [](quint32 value) {
        return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF),
                      255 - int((value >> 24) & 0xFF));
    };
    bool ok = false;
    if (t.startsWith(QLatin1String("&h"), Qt::CaseInsensitive)) {
        const QString digits = t.mid(2);
        if (digits.isEmpty() || digits.size() > 8)
            return std::nullopt;
        const quint32 value = digits.toUInt(&ok, 16);
        return ok ? std::optional<QColor>(fromValue(value)) : std::nullopt;
    }
    if (t.startsWith(QLatin1String("&c"), Qt::CaseInsensitive)) {
        const QString digits = t.mid(2);
        if (digits.size() != 6 && digits.size() != 8)
            return std::nullopt;
        const quint32 v = digits.toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        if (digits.size() == 6)
            return fromValue(v);
        return fromValue(((v & 0xFF) << 24) | (v >> 8));
    }
    return std::nullopt;
}

QString EncodeURL(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toPercentEncoding());
}

QString EncodeURL(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toPercentEncoding());
}

QByteArray DecodeURLBytes(const QString& text)
{
    return QByteArray::fromPercentEncoding(text.toUtf8());
}

} // namespace XMLValueText
