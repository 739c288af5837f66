#pragma once

#include "app/models/row.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace dovalek {

// A solar PV installation of an inspection, one row of `solar_installations`.
struct SolarInstallation {
    std::optional<std::int64_t> id;
    std::int64_t inspectionId = 0;
    QString location;
    QString locationA;
    QString locationB;
    QString panelSublocation;
    std::optional<std::int64_t> panelCount;
    std::optional<std::int64_t> inverterCount;
    std::optional<std::int64_t> wattPeak;
    QString constructionType; // the construction year
    std::optional<QString> buildingType;
    std::optional<QString> roofType;
    std::optional<QString> orientation;
    std::optional<QString> tiltAngle;
    std::optional<QString> frame;
    std::optional<QString> cloudCover;
    std::optional<QString> temperature;
    std::optional<QString> layoutPlan;
    std::optional<QString> ballastPlan;
    std::optional<QString> cablePlan;
    std::optional<QString> constructionDeclaration;
    std::optional<QString> installationData;
    std::optional<QString> photoRoof1Path;
    std::optional<QString> photoRoof2Path;
    std::optional<QString> photoInverter1Path;
    std::optional<QString> photoInverter2Path;
    bool isGemarkeerd = false; // kept: taken over from another inspection as a duplicate

    static SolarInstallation fromMap(const Row& row);
    Row toMap() const;

    // The non-empty location levels joined by one blank.
    QString locationFull() const;
    // Whether the other installation is the same one: full location and panel
    // sub-location equal after trimming and lower-casing.
    bool matchesForDuplicate(const SolarInstallation& other) const;

    bool operator==(const SolarInstallation&) const = default;
};

} // namespace dovalek
