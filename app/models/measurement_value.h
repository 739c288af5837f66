#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

namespace dovalek {

// One labelled value of a measurement reading, an item of the JSON list in
// `measurement_readings.waarden_json` with the keys "l", "v" and "u".
struct MeasurementValue {
    QString label;
    QString value; // as typed or imported
    QString unit;

    // From one decoded JSON object: each key a JSON text or absent (absent or null
    // gives the empty text); another kind throws a TypeError.
    static MeasurementValue fromJson(const nlohmann::ordered_json& object);
    // The object with all three keys, in the order "l", "v", "u".
    nlohmann::ordered_json toJson() const;

    // A whole column: NULL or "" is an empty list; record and column name it in failures.
    static std::vector<MeasurementValue> listFromJson(const std::optional<QString>& text,
                                                      const QString& record = QStringLiteral("MeasurementValue"),
                                                      const QString& column = QStringLiteral("JSON"));
    static QString listToJson(const std::vector<MeasurementValue>& values);

    // Label, a blank, then value and unit without a blank between them; trimmed.
    QString toString() const;

    bool operator==(const MeasurementValue&) const = default;
};

} // namespace dovalek
