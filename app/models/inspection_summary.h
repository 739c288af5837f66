#pragma once

#include "app/models/inspection.h"

#include <QString>

namespace dovalek {

// What the list of inspections shows of one inspection: the record itself and
// a few fields of its title page and general data, read together in one query.
struct InspectionSummary {
    Inspection inspection;
    QString projectNumber; // the title page's, empty when none
    QString addressName; // the general data's inspection address name
    QString title; // the title page's title, empty when none
    QString inspectionDate; // the title page's date, as stored

    bool operator==(const InspectionSummary&) const = default;
};

} // namespace dovalek
