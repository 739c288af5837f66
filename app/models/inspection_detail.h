#pragma once

#include "app/models/row.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace dovalek {

// The report's scope, basis, method and introduction texts and the connection,
// earthing and building data of one inspection, one row of `inspection_details`.
struct InspectionDetail {
    std::optional<std::int64_t> id;
    std::int64_t inspectionId = 0;
    QString scopeDescription;
    QString notInspectedParts;
    QString notInspectedReason;
    QString inspectionReason;
    QString performedAccordingTo;
    QString testedAgainst;
    QString typeRapport; // key of the chosen report template, empty when none
    QString inleiding; // may hold introduction placeholders
    QString methodeVisueleInspectie;
    QString methodeMetingen;
    QString methodeAanvullendOnderzoek;
    QString methodeCriteria;
    QString inleidingToelichting;
    QString herstelVerklaring;
    QString aardingsstelsel;
    QString netaansluiting;
    QString hoofdaansluiting;
    QString gebouwfunctie; // chosen values joined by ","
    QString bijzondereInstallatie; // chosen values joined by ","
    QString bouwjaar;
    QString oppervlakte;
    QString gebouwhoogte;

    static InspectionDetail fromMap(const Row& row);
    Row toMap() const;

    bool operator==(const InspectionDetail&) const = default;
};

} // namespace dovalek
