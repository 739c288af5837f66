#include "app/utils/number_text.h"

#include <cmath>

namespace dovalek {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The offset after an optional leading sign.
qsizetype afterSign(const QString& t)
{
    return !t.isEmpty() && (t.front() == QLatin1Char('+') || t.front() == QLatin1Char('-')) ? 1 : 0;
}

} // namespace

NumberReading<double> readDecimal(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return {true, std::nullopt};
    int digits = 0;
    int separators = 0;
    for (qsizetype i = afterSign(t); i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (isAsciiDigit(c))
            ++digits;
        else if (c == QLatin1Char(',') || c == QLatin1Char('.'))
            ++separators;
        else
            return {};
    }
    // "1.234,5" could be read two ways: no number rather than a guess.
    if (digits == 0 || separators > 1)
        return {};
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return {};
    return {true, value};
}

NumberReading<std::int64_t> readInteger(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {true, std::nullopt};
    const qsizetype start = afterSign(t);
    if (start == t.size())
        return {};
    for (qsizetype i = start; i < t.size(); ++i) {
        if (!isAsciiDigit(t.at(i)))
            return {};
    }
    bool ok = false;
    const qlonglong value = t.toLongLong(&ok, 10);
    if (!ok)
        return {};
    return {true, std::int64_t(value)};
}

} // namespace dovalek
