/*
 * Converts colours and bytes to and from the text stored in XML elements. Colours pass through one
 * 32-bit value whose top byte is 255 minus Qt's alpha; writer and reader both do this inversion,
 * so a colour comes back with the same 8-bit components.
 */
#include "files/XMLValueText.h"

namespace XMLValueText {

QString ColorToText(const QColor& color)
{
    const QRgb rgb = color.rgba();
    const quint32 value = (quint32(255 - qAlpha(rgb)) << 24) | (quint32(qRed(rgb)) << 16)
        | (quint32(qGreen(rgb)) << 8) | quint32(qBlue(rgb));
    // Opaque red has alpha 255, so its value is 0x00FF0000 and the text "&h00FF0000"; upper-casing
    // touches the digits but not the prefix.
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
        // Moves the trailing AA to the top: "&cFF000080" gives 0x80FF0000, which is red with alpha
        // 127.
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
