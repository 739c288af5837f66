/*
 * Reads the groups and readings of a scope in one transaction, then splits the flat list of
 * readings into lists by group id for readingsOf() to look up.
 */
#include "app/screens/measurements/measurement_list_data.h"

#include "app/db/database_service.h"

namespace dovalek {

MeasurementListData MeasurementListData::read(DatabaseService& db, const MeasurementListScope& scope)
{
    MeasurementListData data;
    std::vector<MeasurementReading> readings;
    // Groups and readings as one state of the database.
    db.runInTransaction([&] {
        data.groups = scope.switchboardId ? db.getMeasurementGroupsForSwitchboard(*scope.switchboardId)
                                          : db.getMeasurementGroups(scope.inspectionId);
        readings = db.getMeasurementReadingsOfGroups(scope.inspectionId, scope.switchboardId);
    });
    // Ordered by group: each group's readings are one run.
    auto hint = data.readings.end();
    for (MeasurementReading& reading : readings) {
        // hint stays on the entry used last. For group ids 3, 3, 7 the first reading creates entry
        // 3, the second reuses it without a lookup, and the third creates entry 7.
        auto& list = hint != data.readings.end() && hint->first == reading.groupId
                         ? hint->second
                         : (hint = data.readings.try_emplace(hint, reading.groupId))->second;
        list.push_back(std::move(reading));
    }
    return data;
}

const std::vector<MeasurementReading>& MeasurementListData::readingsOf(const MeasurementGroup& group) const
{
    // Static because the result is a reference, which has to outlive the call.
    static const std::vector<MeasurementReading> none;
    if (!group.id)
        return none;
    const auto found = readings.find(*group.id);
    return found == readings.end() ? none : found->second;
}

} // namespace dovalek
