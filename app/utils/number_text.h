#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace dovalek {

// What the text of a number field means: a value, nothing (an empty field),
// or no number at all (`valid` false). Every number field reads its text
// through these two, so a text reads the same in a form and in a table.
template <typename T>
struct NumberReading {
    bool valid = false;
    std::optional<T> value;
};

// Digits with an optional sign and at most one decimal separator, a comma or
// a dot; blanks around are ignored. No exponent, no thousands separators, no
// hexadecimal; a value too large for a double is no number.
NumberReading<double> readDecimal(const QString& text);

// Digits with an optional sign, always base 10 ("010" is ten, "0x1F" no
// number), within 64 bits.
NumberReading<std::int64_t> readInteger(const QString& text);

} // namespace dovalek
