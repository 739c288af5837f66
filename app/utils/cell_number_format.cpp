#include "app/utils/cell_number_format.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace dovalek {

QString formatCellNumber(double x)
{
    if (std::isnan(x))
        return QStringLiteral("NaN");
    if (std::isinf(x))
        return x < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    if (x == std::round(x) && std::fabs(x) < 1e15)
        return QString::number(static_cast<long long>(x));

    // Fixed notation rounds to nearest on the exact binary value, ties to
    // even. A value lies exactly halfway between two four-decimal texts only
    // when it is an odd multiple of 1/32, which has exactly five decimals:
    // those are written with five and rounded away from zero by hand.
    const double scaled = x * 32;
    const bool halfway = std::isfinite(scaled) && scaled == std::round(scaled) && std::fmod(scaled, 2.0) != 0.0;

    // At most 309 integer digits, a sign, a point and five decimals.
    char buffer[400];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed,
                                                      halfway ? 5 : 4);
    if (result.ec != std::errc())
        return QString::number(x, 'f', 4);
    std::string text(buffer, result.ptr);
    if (halfway) {
        text.pop_back(); // the final 5
        std::size_t i = text.size();
        bool carry = true;
        while (carry && i > 0) {
            char& digit = text[--i];
            if (digit == '.')
                continue;
            if (digit < '0' || digit > '9')
                break;
            carry = digit == '9';
            digit = carry ? '0' : char(digit + 1);
        }
        if (carry)
            text.insert(text.front() == '-' ? 1 : 0, 1, '1');
    }
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace dovalek
