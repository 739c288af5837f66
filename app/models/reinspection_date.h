#pragma once

#include <QString>

namespace dovalek {

// The re-inspection date of an emergency-lighting fitting, computed each time it
// is shown and never stored.
class ReinspectionDate {
public:
    // `date` as day-month-year split at "-", plus `interval` whole years, written
    // "dd-MM-yyyy" (the year not padded). Gives "" when the interval or a part of
    // the date is not a whole number, when the date has not three parts, or when
    // its day or month does not exist: such a date is never rolled over into
    // another one. 29 February in a target year without it becomes 1 March.
    static QString compute(const QString& date, const QString& interval);
};

} // namespace dovalek
