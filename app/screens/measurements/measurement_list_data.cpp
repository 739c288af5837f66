#include "app/screens/measurements/measurement_list_data.h"

#include "app/db/database_service.h"

namespace dovalek {

MeasurementListData MeasurementListData::read(DatabaseService& db, const MeasurementListScope& scope)
{
    MeasurementListData data;
    data.groups = scope.switchboardId ? db.getMeasurementGroupsForSwitchboard(*scope.switchboardId)
                                      : db.getMeasurementGroups(scope.inspectionId);
    for (const MeasurementGroup& group : data.groups) {
        if (group.id)
            data.readings[*group.id] = db.getMeasurementReadings(*group.id);
    }
    return data;
}

const std::vector<MeasurementReading>& MeasurementListData::readingsOf(const MeasurementGroup& group) const
{
    static const std::vector<MeasurementReading> none;
    if (!group.id)
        return none;
    const auto found = readings.find(*group.id);
    return found == readings.end() ? none : found->second;
}

} // namespace dovalek
