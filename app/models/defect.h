#pragma once

#include "app/models/row.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace dovalek {

// One finding of an inspection, one row of `defects`.
struct Defect {
    std::optional<std::int64_t> id;
    std::int64_t inspectionId = 0;
    QString location;
    QString locationA;
    QString locationB;
    QString installationComponent;
    QString naamCode;
    QString classification = QStringLiteral("Ge"); // "Rd", "Or", "Ge", "Bl" or "Pa"
    QString description;
    std::optional<QString> photo1Path;
    std::optional<QString> photo2Path;
    bool hasAnnotations = false; // kept up to date by the database service; never written by toMap
    bool scope8 = false;
    bool scope10 = false;
    bool scope12 = false;
    bool scopeEos = false;
    QString toelichting;
    QString meldingNaamKlant;
    QString meldingHandtekeningKlant; // PNG in standard Base64, empty when not signed
    std::int64_t sortOrder = 0; // kept: set by the database service
    std::optional<std::int64_t> defectNumber; // kept: absent until the numbers are frozen
    bool isGemarkeerd = false; // kept: taken over from another inspection as a duplicate

    static Defect fromMap(const Row& row);
    Row toMap() const;

    // The non-empty location levels joined by one blank.
    QString locationFull() const;
    // Whether the other defect is the same finding: full location, name code and
    // description equal after trimming and lower-casing.
    bool matchesForDuplicate(const Defect& other) const;

    bool operator==(const Defect&) const = default;
};

} // namespace dovalek
