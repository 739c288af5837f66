#pragma once

#include "app/models/hoofdschakelaar_entry.h"
#include "app/models/switchboard.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace dovalek {

// How a switchboard's list of main switches and its older single-switch
// columns (cable_type, cable_cross_section, cable_length, main_switch_current,
// main_switch_poles, protection) stay one truth: the list rules, the columns
// follow its first entry, and an older record without a list shows its columns
// as one entry.
class HoofdschakelaarRules {
public:
    struct Shown {
        std::vector<HoofdschakelaarEntry> entries;
        std::int64_t nextId = 1;
    };

    // What the editor shows when it opens: the stored list (next id one above
    // its highest), else one entry with id 1 made from the older columns when
    // any of them holds something, else nothing.
    static Shown atLoad(const Switchboard& board);
    // Whether the older columns hold a main switch: protection not empty, or
    // one of the others set (an empty cable type counts). The short-circuit
    // current has a field of its own and does not count.
    static bool hasLegacySwitch(const Switchboard& board);
    // Stores the list and makes the older columns follow its first entry
    // exactly: empty texts and texts that are no whole number give NULL, an
    // empty cable type NULL. Without entries they are all NULL and protection
    // is "", so a removed switch does not come back on reopening or in the report.
    static void store(Switchboard& board, std::vector<HoofdschakelaarEntry> entries);
    // A whole number in the text (blanks around ignored); nothing otherwise.
    static std::optional<std::int64_t> wholeNumber(const QString& text);
};

} // namespace dovalek
