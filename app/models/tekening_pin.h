#pragma once

#include "app/models/row.h"

#include <QColor>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace dovalek {

// A pin on a drawing, one row of `tekening_pins`: a note, a link to a defect or a
// measured value. A changed pin is built anew with all its fields.
struct TekeningPin {
    std::optional<std::int64_t> id;
    std::int64_t tekeningId = 0;
    double x = 0.0; // fraction of the drawing's width, from the left
    double y = 0.0; // fraction of the drawing's height, from the top
    QString kleur = QStringLiteral("Gr"); // "Rd", "Or", "Ge", "Bl", "Pa" or "Gr"
    QString type = QStringLiteral("notitie"); // "notitie", "constatering" or "meting"
    std::optional<std::int64_t> defectId; // the linked defect of a "constatering" pin
    QString metingType; // "Zi", "Zs", "Zi+Zs", "Overig" or empty
    QString metingWaarde; // for "Zi+Zs" the two values joined by "|"
    QString metingEenheid = QStringLiteral("Ω"); // used for "Overig"
    QString label;
    std::int64_t volgnummer = 1;

    static TekeningPin fromMap(const Row& row);
    Row toMap() const;

    // The colour of a pin code; "Gr" and unknown codes are grey.
    static QColor getColor(QStringView code);
    // The pin's text: for a measurement its kind, value and unit, otherwise its label.
    QString waardeTekst() const;

    bool operator==(const TekeningPin&) const = default;
};

} // namespace dovalek
