#pragma once

#include "app/models/standard.h"

#include <QStringList>

#include <vector>

namespace dovalek {

// The brand and type suggestions of the inverter editor, from the standards
// entries of one category ("inverter" or "panel"): the brand is an entry's
// display name, the type its value.
class SolarSuggestions {
public:
    // The distinct display names in entry order; texts that differ in case or
    // blanks are different brands.
    static QStringList brands(const std::vector<Standard>& entries);
    // The distinct values of the entries of `brand`, compared trimmed and
    // without case; all entries' values for an empty brand.
    static QStringList types(const std::vector<Standard>& entries, const QString& brand);
};

} // namespace dovalek
