#pragma once

#include "app/models/measurement_field_template.h"

#include <QString>

#include <vector>

namespace dovalek {

// A built-in reading template: its type name, the variants to choose from and
// its fields in order.
struct MeasurementTypeTemplate {
    QString name;
    std::vector<QString> variants;
    std::vector<MeasurementFieldTemplate> fields;

    // The `meting_type` stored for a reading of this template and variant.
    QString metingType(const QString& variant) const { return name + u' ' + variant; }
};

} // namespace dovalek
