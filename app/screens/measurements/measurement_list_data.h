#pragma once

#include "app/models/measurement_group.h"
#include "app/models/measurement_reading.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace dovalek {

class DatabaseService;

// Which groups a measurement list shows: the inspection's own (no switchboard)
// or those of one switchboard.
struct MeasurementListScope {
    std::int64_t inspectionId = 0;
    std::optional<std::int64_t> switchboardId;
};

// Everything a measurement list shows, read in one go off the UI thread: the
// groups in their stored order and each group's readings, keyed by group id.
struct MeasurementListData {
    std::vector<MeasurementGroup> groups;
    std::map<std::int64_t, std::vector<MeasurementReading>> readings;

    static MeasurementListData read(DatabaseService& db, const MeasurementListScope& scope);
    // The loaded readings of a group; empty for a group without id or readings.
    const std::vector<MeasurementReading>& readingsOf(const MeasurementGroup& group) const;
};

} // namespace dovalek
