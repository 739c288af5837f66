#pragma once

#include <QString>

namespace dovalek {

// The text of a number read from a spreadsheet cell, as the measurement import
// writes it: whole numbers below 10^15 as plain integers, anything else in
// fixed notation with four decimals (halfway cases rounded away from zero)
// without trailing zeros or a trailing point. 3.0 gives "3", 1.23456 gives
// "1.2346", 0.03125 gives "0.0313", -0.00001 gives "-0".
QString formatCellNumber(double value);

} // namespace dovalek
