/*
 * Parses the interval and the three date parts, checks them, and then adds the interval to the
 * year alone. Every rejected input leaves through the same empty result, so callers need no error
 * handling besides a test for "".
 */
#include "app/models/reinspection_date.h"

#include <QStringList>

#include <cstdint>
#include <optional>

namespace dovalek {

namespace {

// A whole decimal number with an optional sign, surrounding white space ignored.
std::optional<std::int64_t> wholeNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // A sign counts only in first place and with something after it: " +5 " gives 5, while "-",
    // "5.0" and "1 2" are rejected.
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        const bool sign = i == 0 && (c == u'+' || c == u'-') && t.size() > 1;
        if (!sign && !(c >= u'0' && c <= u'9'))
            return std::nullopt;
    }
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    // Digits alone do not guarantee success: a number too large for 64 bits fails here.
    if (!ok)
        return std::nullopt;
    return v;
}

bool isLeapYear(std::int64_t year)
{
    // So 2024 and 2000 are leap years and 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(std::int64_t year, std::int64_t month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must already be known to be 1 to 12, as it indexes the table.
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Far beyond any real inspection; keeps the sum of year and interval well inside 64 bits.
constexpr std::int64_t kYearLimit = 1000000;

} // namespace

QString ReinspectionDate::compute(const QString& date, const QString& interval)
{
    const std::optional<std::int64_t> years = wholeNumber(interval);
    if (!years)
        return {};
    // A negative year cannot get through: "01-02--5" splits into four parts.
    const QStringList parts = date.split(u'-');
    if (parts.size() != 3)
        return {};
    const std::optional<std::int64_t> day = wholeNumber(parts.at(0));
    const std::optional<std::int64_t> month = wholeNumber(parts.at(1));
    const std::optional<std::int64_t> year = wholeNumber(parts.at(2));
    if (!day || !month || !year)
        return {};
    // The month is tested first, so the short circuit keeps daysInMonth() from reading outside its
    // table.
    if (*month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*year, *month))
        return {};
    if (*years > kYearLimit || *years < -kYearLimit || *year > kYearLimit || *year < -kYearLimit)
        return {};

    const std::int64_t targetYear = *year + *years;
    std::int64_t targetMonth = *month;
    std::int64_t targetDay = *day;
    // "29-02-2024" plus 1 gives "01-03-2025", but plus 4 stays "29-02-2028".
    if (targetMonth == 2 && targetDay == 29 && !isLeapYear(targetYear)) {
        targetMonth = 3;
        targetDay = 1;
    }
    return QStringLiteral("%1-%2-%3")
        .arg(targetDay, 2, 10, QChar(u'0'))
        .arg(targetMonth, 2, 10, QChar(u'0'))
        .arg(targetYear);
}

} // namespace dovalek
