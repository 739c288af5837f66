#pragma once

#include "app/models/defect.h"
#include "app/ui/register_item.h"

#include <cstdint>
#include <map>
#include <vector>

namespace dovalek {

class AppLocalizations;

enum class DefectSortMode { Manual, Classification };

// What the defect register shows, as pure functions of the records.
class DefectItems {
public:
    // The keys of the row buttons.
    static const QString deleteKey;
    static const QString repairedKey;

    // Position of a code in Classification::codes(); -1 for any other code,
    // which so comes first.
    static int classificationRank(const QString& code);
    // The defects in display order: as stored, or stably by classification
    // (equal codes keep their manual order).
    static std::vector<Defect> sorted(std::vector<Defect> defects, DefectSortMode mode);
    // The number a defect shows: its frozen number, else its displayed
    // position counting from 1.
    static std::int64_t shownNumber(const Defect& defect, int position);
    // The repair page's heading: the full location, else "Gebrek #" and the id
    // (Dutch in both languages).
    static QString heading(const Defect& defect);

    // One row; `position` counts from 1 in display order.
    static RegisterItem item(const Defect& defect, int position, bool repaired, const AppLocalizations& t);
    static std::vector<RegisterItem> items(const std::vector<Defect>& displayed,
                                           const std::map<std::int64_t, bool>& repaired, const AppLocalizations& t);
};

} // namespace dovalek
