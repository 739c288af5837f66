#pragma once

#include "app/models/row.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace dovalek {

// One emergency-lighting fitting of an inspection's register, one row of
// `noodverlichting_installations`.
struct NoodverlichtingInstallation {
    std::optional<std::int64_t> id;
    std::int64_t inspectionId = 0;
    std::optional<std::int64_t> componentNr;
    QString name;
    QString nameCode;
    QString location;
    QString locationA;
    QString locationB;
    QString merk;
    QString lichtbron;
    QString accuType;
    QString typeNoodverlichting;
    QString typeSteker;
    QString hoogte;
    QString functie;
    QString montage;
    QString chemieVanDeAccu;
    QString typeInstallatie = QStringLiteral("Noodverlichtingsinstallatie");
    QString installatieOnderdeel = QStringLiteral("Noodverlichting");
    QString componentFunctie = QStringLiteral("Noodverlichting");
    QString jaarVanAanleg;
    QString inspectieDatum; // "dd-MM-yyyy" from the editor; imports may differ
    QString inspectieInterval; // whole years
    std::optional<QString> photoAccuPath;
    std::optional<QString> photoStekkerAansluitingPath;
    std::optional<QString> photoAfbeeldingPath;
    std::optional<QString> photoTypePlaatjePath;
    std::optional<QString> photoGebruiktPictogramPath;
    std::optional<QString> photoAfbeeldingDetailPath;
    QString status = QStringLiteral("G"); // "R", "O" or "G"
    QString opmerkingOptie;
    QString opmerking;
    std::int64_t sortOrder = 0; // kept: given by the creator

    static NoodverlichtingInstallation fromMap(const Row& row);
    Row toMap() const;

    // The non-empty location levels joined by one blank.
    QString locationFull() const;
    // The re-inspection date "dd-MM-yyyy": the inspection date plus the interval in
    // whole years; empty when either does not parse or the date does not exist.
    QString herinspectieDatum() const;

    bool operator==(const NoodverlichtingInstallation&) const = default;
};

} // namespace dovalek
