/*
 * Builds typed workbook cells and converts them back to values and text. Each factory sets the
 * kind and the one field that kind uses. Integers, booleans, dates, moments and times share
 * integer_, so the kind decides what that number means. The getters here check the kind first and
 * give 0, or an invalid date or time, for a kind they do not cover; toText() builds on them.
 */
#include "app/platform/xlsx_cell.h"

#include <QTimeZone>

#include <charconv>
#include <cmath>
#include <utility>

namespace dovalek {

XlsxCell XlsxCell::text(QString value)
{
    XlsxCell cell;
    cell.kind_ = Kind::Text;
    cell.text_ = std::move(value);
    return cell;
}

XlsxCell XlsxCell::integer(qint64 value)
{
    XlsxCell cell;
    cell.kind_ = Kind::Integer;
    cell.integer_ = value;
    return cell;
}

XlsxCell XlsxCell::number(double value)
{
    XlsxCell cell;
    cell.kind_ = Kind::Number;
    cell.number_ = value;
    return cell;
}

XlsxCell XlsxCell::boolean(bool value)
{
    XlsxCell cell;
    cell.kind_ = Kind::Boolean;
    cell.integer_ = value ? 1 : 0;
    return cell;
}

// Stored as midnight UTC in milliseconds, so a date shares its field and its text form with a
// moment: 2 January 1970 gives 86400000.
XlsxCell XlsxCell::date(const QDate& value)
{
    XlsxCell cell;
    cell.kind_ = Kind::Date;
    cell.integer_ = QDateTime(value, QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    return cell;
}

XlsxCell XlsxCell::dateTime(const QDateTime& valueUtc)
{
    XlsxCell cell;
    cell.kind_ = Kind::DateTime;
    // toMSecsSinceEpoch() counts in UTC whatever time zone the argument has, so no conversion is
    // needed first.
    cell.integer_ = valueUtc.toMSecsSinceEpoch();
    return cell;
}

XlsxCell XlsxCell::time(const QTime& value)
{
    XlsxCell cell;
    cell.kind_ = Kind::Time;
    cell.integer_ = value.msecsSinceStartOfDay();
    return cell;
}

double XlsxCell::numberValue() const
{
    if (kind_ == Kind::Integer)
        return static_cast<double>(integer_);
    if (kind_ == Kind::Number)
        return number_;
    return 0;
}

QDate XlsxCell::dateValue() const
{
    return dateTimeValue().date();
}

QDateTime XlsxCell::dateTimeValue() const
{
    if (kind_ != Kind::Date && kind_ != Kind::DateTime)
        return {};
    return QDateTime::fromMSecsSinceEpoch(integer_, QTimeZone::utc());
}

QTime XlsxCell::timeValue() const
{
    // The cast fits: a whole day is 86400000 milliseconds, well within an int.
    if (kind_ == Kind::Time)
        return QTime::fromMSecsSinceStartOfDay(static_cast<int>(integer_));
    if (kind_ == Kind::DateTime)
        return dateTimeValue().time();
    return {};
}

QString XlsxCell::formatNumber(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buffer[64];
    // Shortest form that reads back as the same double; fixed notation for
    // ordinary magnitudes, scientific beyond, as a spreadsheet user expects.
    const double magnitude = std::fabs(value);
    // The split also keeps the output short: below 1e21 there are at most 21 digits before the
    // point, and from 1e-6 up only a few leading zeros, so the buffer is large enough.
    const bool scientific = magnitude != 0 && (magnitude >= 1e21 || magnitude < 1e-6);
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      scientific ? std::chars_format::scientific : std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
    // A whole value gets a decimal part, which tells it from an integer cell: 3 becomes "3.0",
    // while 0.5 and "1e+21" stay as they are.
    if (!scientific && !text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

QString XlsxCell::toText() const
{
    switch (kind_) {
    case Kind::Empty: return {};
    case Kind::Text: return text_;
    case Kind::Integer: return QString::number(integer_);
    case Kind::Number: return formatNumber(number_);
    case Kind::Boolean: return integer_ != 0 ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::Date:
    case Kind::DateTime: return dateTimeValue().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
    // Milliseconds are dropped: half a second past 14:30 still gives "14:30:00".
    case Kind::Time: return timeValue().toString(QStringLiteral("HH:mm:ss"));
    }
    return {};
}

} // namespace dovalek
