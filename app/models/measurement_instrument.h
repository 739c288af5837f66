#pragma once

#include "app/models/row.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace dovalek {

// A measuring instrument of the company with its calibration data, one row of
// `measurement_instruments`. An edited instrument is built anew with the same id.
struct MeasurementInstrument {
    std::optional<std::int64_t> id;
    std::optional<std::int64_t> inspectorId; // the company inspector it is assigned to
    QString fabrikant;
    QString model;
    QString serienummer;
    QString kalibratieDatum;
    QString herkalibratieDatum;
    QString certificaatnummer;
    QString kalibratieFrequentie;
    QString registratienummer;
    QString status;

    static MeasurementInstrument fromMap(const Row& row);
    Row toMap() const;

    // Manufacturer and model with the serial number in brackets, or the serial
    // alone, or "–" when all three are empty.
    QString displayName() const;

    bool operator==(const MeasurementInstrument&) const = default;
};

} // namespace dovalek
