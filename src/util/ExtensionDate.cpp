#include "util/ExtensionDate.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <optional>

namespace ExtensionDate {
namespace {

// Outside text (a preference file, say) may hold anything; no stamp the
// program reads is longer than this, and longer text gives "no date" at once.
constexpr qsizetype kMaxTimeStampLength = 256;

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The whole text reads as a number: blanks, a sign, digits with at most one
// point (at least one digit), an optional exponent, blanks. One pass, no
// backtracking.
bool IsNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && IsAsciiDigit(text[i]))
        ++i, ++digits;
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && IsAsciiDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        const qsizetype expStart = i;
        while (i < n && IsAsciiDigit(text[i]))
            ++i;
        if (i == expStart)
            return false;
    }
    while (i < n && text[i].isSpace())
        ++i;
    return i == n;
}

// The whole number a field of an offset begins with (after blanks, with an
// optional sign); none when it begins with no digit or the number does not
// fit an int.
std::optional<int> LeadingInt(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    const qsizetype digitsStart = i;
    while (i < n && IsAsciiDigit(text[i]))
        ++i;
    if (i == digitsStart)
        return std::nullopt;
    bool ok = false;
    const int value = text.mid(start, i - start).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// A fixed-offset zone; offsets outside what a zone can hold give an invalid zone
// and so an invalid date, never an exception.
QTimeZone FixedZone(int offsetSeconds)
{
    if (offsetSeconds < QTimeZone::MinUtcOffsetSecs || offsetSeconds > QTimeZone::MaxUtcOffsetSecs)
        return QTimeZone();
    return offsetSeconds == 0 ? QTimeZone::utc() : QTimeZone(offsetSeconds);
}

enum class Field { Year, Month, Day, Hour, Minute, Second, Zone };

QDateTime ParseIsoForm(const QString& text)
{
    QString fields[7];
    Field state = Field::Year;
    for (const QChar c : text) {
        const auto idx = static_cast<int>(state);
        switch (state) {
        case Field::Year:
        case Field::Month:
        case Field::Day:
        case Field::Hour:
        case Field::Minute: {
            const QChar up = c.toUpper();
            if ((state == Field::Year && c == u'-') || (state == Field::Month && c == u'-')
                || (state == Field::Day && up == u'T') || (state == Field::Hour && c == u':')
                || (state == Field::Minute && c == u':')) {
                state = static_cast<Field>(idx + 1);
            } else if (c >= u'0' && c <= u'9') {
                fields[idx] += c;
            } else {
                return {};
            }
            break;
        }
        case Field::Second:
            if (c.toUpper() == u'Z' || c == u'+' || c == u'-') {
                state = Field::Zone;
                fields[6] += c;
            } else if ((c >= u'0' && c <= u'9') || c == u'.') {
                fields[5] += c;
            } else {
                return {};
            }
            break;
        case Field::Zone:
            fields[6] += c;
            break;
        }
    }

    QString& year = fields[0];
    QString& month = fields[1];
    QString& day = fields[2];
    if (year.isEmpty())
        year = QStringLiteral("0001");
    if (month.isEmpty())
        month = QStringLiteral("01");
    if (day.isEmpty())
        day = QStringLiteral("01");
    if (year.size() != 4 || month.size() != 2 || day.size() != 2 || fields[3].size() != 2
        || fields[4].size() != 2)
        return {};

    QString seconds = fields[5];
    int msec = 0;
    if (const qsizetype dot = seconds.indexOf(u'.'); dot >= 0) {
        const QString fraction = seconds.mid(dot + 1).section(u'.', 0, 0);
        const double nanos = std::trunc((QStringLiteral("0.") + fraction).toDouble() * 1e9);
        msec = static_cast<int>(nanos / 1e6);
        seconds = seconds.left(dot);
    }

    int offset = 0;
    const QString zone = fields[6];
    if (!zone.isEmpty() && zone.compare(QLatin1String("Z"), Qt::CaseInsensitive) != 0) {
        const QChar sign = zone[0];
        if (sign != u'+' && sign != u'-')
            return {};
        const QString rest = zone.mid(1);
        const int direction = sign == u'-' ? -1 : 1;
        if (rest.contains(u':')) {
            const QStringList parts = rest.split(u':');
            if (parts.size() != 2)
                return {};
            const std::optional<int> hours = LeadingInt(parts[0]);
            const std::optional<int> minutes = LeadingInt(parts[1]);
            if (!hours || !minutes)
                return {};
            // Counted wide: hours of nine digits must give "no date", not wrap round.
            const qint64 wide = direction * (qint64(*hours) * 3600 + qint64(*minutes) * 60);
            if (wide < QTimeZone::MinUtcOffsetSecs || wide > QTimeZone::MaxUtcOffsetSecs)
                return {};
            offset = int(wide);
        } else if (IsNumber(rest)) {
            // Only the digit forms hh and hhmm are offsets; any other number is none.
            if ((rest.size() != 2 && rest.size() != 4) || !std::all_of(rest.begin(), rest.end(), IsAsciiDigit))
                return {};
            offset = direction * (rest.left(2).toInt() * 3600 + rest.mid(2).toInt() * 60);
        } else {
            // A zone name: its present offset; an unknown name leaves GMT.
            const QTimeZone named(rest.toUtf8());
            if (named.isValid())
                offset = named.offsetFromUtc(QDateTime::currentDateTimeUtc());
        }
    }

    const QTimeZone tz = FixedZone(offset);
    const QDate date(year.toInt(), month.toInt(), day.toInt());
    bool secondsOk = true;
    const int second = seconds.isEmpty() ? 0 : seconds.toInt(&secondsOk);
    if (!secondsOk)
        return {};
    const QTime time(fields[3].toInt(), fields[4].toInt(), second, msec);
    if (!tz.isValid() || !date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, tz);
}

} // namespace

QString ISO8601TimeStampTVL(const QDateTime& date)
{
    if (!date.isValid())
        return {};
    const QDate d = date.date();
    const QTime t = date.time();
    QString out = QStringLiteral("%1-%2-%3T%4:%5:%6")
                      .arg(d.year(), 4, 10, QLatin1Char('0'))
                      .arg(d.month(), 2, 10, QLatin1Char('0'))
                      .arg(d.day(), 2, 10, QLatin1Char('0'))
                      .arg(t.hour(), 2, 10, QLatin1Char('0'))
                      .arg(t.minute(), 2, 10, QLatin1Char('0'))
                      .arg(t.second(), 2, 10, QLatin1Char('0'));
    const int offset = date.offsetFromUtc();
    if (offset == 0)
        return out + u'Z';
    out += offset > 0 ? u'+' : u'-';
    const int minutes = std::abs(offset) / 60;
    out += QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return out;
}

QDateTime ParseTimeStampTVL(const QString& text)
{
    if (text.isEmpty() || text.size() > kMaxTimeStampLength)
        return {};
    if (IsNumber(text))
        return NewDateTimeFromLegacyDateTotalSeconds(text.trimmed().toDouble());
    if (!text.contains(u'T', Qt::CaseInsensitive)) {
        if (!IsNumber(text.left(4)))
            return {};
        for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
            const QDateTime parsed = QDateTime::fromString(text.trimmed(), QLatin1String(format));
            if (parsed.isValid())
                return parsed;
        }
        return {};
    }
    return ParseIsoForm(text);
}

QDateTime NewDateTimeFromLegacyDateTotalSeconds(double seconds)
{
    const int offsetNow = QDateTime::currentDateTime().offsetFromUtc();
    const double milliseconds = (seconds - 2082844800.0 - offsetNow) * 1000.0;
    // Beyond what a date can hold (and for NaN) there is no date to give.
    if (!(std::fabs(milliseconds) < 8.64e18))
        return {};
    return QDateTime::fromMSecsSinceEpoch(std::llround(milliseconds), QTimeZone::systemTimeZone());
}

QString NiceDateTVL(const QDateTime& date, bool shortTime, bool withTime)
{
    if (!date.isValid())
        return {};
    const QLocale locale;
    // Medium style: the long date without the weekday and with the month abbreviated.
    QString dateFormat = locale.dateFormat(QLocale::LongFormat);
    dateFormat.remove(QRegularExpression(QStringLiteral("dddd[,.]?\\s*")));
    dateFormat.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    QString out = locale.toString(date.date(), dateFormat.trimmed());
    if (!withTime)
        return out;
    QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    if (!shortTime && !timeFormat.contains(QLatin1String("ss"))) {
        const qsizetype mm = timeFormat.indexOf(QLatin1String("mm"));
        if (mm >= 0)
            timeFormat.insert(mm + 2, QStringLiteral(":ss"));
    }
    return out + u' ' + locale.toString(date.time(), timeFormat);
}

int DaysInMonth(const QDateTime& date)
{
    return date.date().daysInMonth();
}

QDateTime CopyWithNewGMTOffset(const QDateTime& date, double offsetSeconds)
{
    // Beyond what a zone can hold (and NaN) there is no zone: cast unchecked,
    // such a value would not even be an int.
    if (!(std::fabs(offsetSeconds) <= double(int(QTimeZone::MaxUtcOffsetSecs))))
        return QDateTime(date.date(), date.time(), QTimeZone());
    return QDateTime(date.date(), date.time(), FixedZone(static_cast<int>(offsetSeconds)));
}

} // namespace ExtensionDate
