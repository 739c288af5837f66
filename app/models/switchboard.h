#pragma once

#include "app/models/hoofdschakelaar_entry.h"
#include "app/models/ordered_string_map.h"
#include "app/models/row.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace dovalek {

// A switchboard of an inspection, one row of `switchboards`. The cable and main
// switch columns are the single main switch of older records; the list of main
// switches supersedes them and the editor keeps them in step with its first entry.
struct Switchboard {
    std::optional<std::int64_t> id;
    std::int64_t inspectionId = 0;
    QString name;
    QString location;
    QString locationA;
    QString locationB;
    QString installationComponent;
    QString system = QStringLiteral("TN-S");
    std::optional<std::int64_t> shortCircuitCurrent;
    QString protection = QStringLiteral("B 40 A");
    QString protectionClass = QStringLiteral("IP54");
    QString beschermingsklasse;
    std::optional<QString> cableType;
    std::optional<std::int64_t> cableCrossSection;
    std::optional<std::int64_t> cableLength;
    std::optional<std::int64_t> mainSwitchCurrent;
    std::optional<std::int64_t> mainSwitchPoles;
    std::optional<QString> photo1Path;
    std::optional<QString> photo2Path;
    OrderedStringMap visualInspection = defaultVisualInspection();
    OrderedStringMap measurements = defaultMeasurements();
    OrderedStringMap electricalMeasurements; // the measurement grid
    std::vector<HoofdschakelaarEntry> hoofdschakelaars;
    QString opmerking;
    bool includeChecklistInPdf = true;
    std::int64_t sortOrder = 0; // kept: set by the database service
    bool isGemarkeerd = false; // kept: taken over from another inspection as a duplicate

    static Switchboard fromMap(const Row& row);
    Row toMap() const;

    // The non-empty location levels joined by one blank.
    QString locationFull() const;
    // Whether the other switchboard is the same one: name and full location equal
    // after trimming and lower-casing.
    bool matchesForDuplicate(const Switchboard& other) const;

    // The checklist labels in their fixed order, and the maps of a new switchboard
    // with every label answered "N.v.t.".
    static const std::vector<QString>& defaultVisualInspectionLabels();
    static const std::vector<QString>& defaultMeasurementLabels();
    static OrderedStringMap defaultVisualInspection();
    static OrderedStringMap defaultMeasurements();

    bool operator==(const Switchboard&) const = default;
};

} // namespace dovalek
