#pragma once

#include "app/models/row.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace dovalek {

// An inverter of a solar installation with the data of its panels, one row of
// `solar_inverters`. The technical values are texts, also the numeric ones.
struct SolarInverter {
    std::optional<std::int64_t> id;
    std::int64_t solarInstallationId = 0;
    QString location;
    QString locationA;
    QString locationB;
    QString inverterName;
    QString inverterBrand;
    QString inverterType;
    QString inverterSerial; // kept
    QString inverterIp;
    QString inverterIsolationClass;
    QString inverterMaxVdc;
    QString inverterMaxIdc;
    QString inverterIscPv;
    QString inverterInom;
    QString panelBrand;
    QString panelType;
    QString panelShortCircuitCurrent;
    QString panelOpenCircuitVoltage;
    QString protection;
    QString cable;
    std::optional<QString> photoPath;
    std::optional<QString> typePlaatjePath;
    bool showInverterFields = true;
    bool showPanelFields = true;

    static SolarInverter fromMap(const Row& row);
    Row toMap() const;

    // The non-empty location levels joined by one blank.
    QString locationFull() const;
    // The name shown for the inverter: its name, else brand and type, else the
    // brand, else "Omvormer " and its id.
    QString displayName() const;

    bool operator==(const SolarInverter&) const = default;
};

} // namespace dovalek
