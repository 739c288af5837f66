#pragma once

#include "app/models/measurement_type_template.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace dovalek {

// The four built-in reading templates, "Riso", "RCD", "Zi/Zs 3 fase" and "Zi/Zs",
// and the recognition of a stored reading type as one of them.
class MeasurementTemplates {
public:
    struct Match {
        const MeasurementTypeTemplate* type; // an element of all()
        QString variant;
    };

    static const std::vector<MeasurementTypeTemplate>& all();

    // The template and variant of a reading type: the first template, in list
    // order, whose name and one blank begin the text and whose variants hold the
    // rest exactly. Nothing when no template matches.
    static std::optional<Match> parse(QStringView metingType);
};

} // namespace dovalek
