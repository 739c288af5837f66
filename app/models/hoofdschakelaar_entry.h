#pragma once

#include "app/models/row.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace dovalek {

// One main switch of a switchboard with its incoming cable, an item of the JSON
// list in `switchboards.hoofdschakelaars_json`. The numeric values are texts too.
struct HoofdschakelaarEntry {
    std::int64_t id = 0; // kept
    QString leidingType;
    QString leidingDoorsnede;
    QString leidingAders;
    QString leidingLengte;
    QString hoofdschakelaar;
    QString aantalPolen;
    QString karakteristiek;
    QString voorbeveiliging;
    QString kortsluitstroom; // kept: filled when a legacy main switch becomes an entry

    static HoofdschakelaarEntry fromMap(const Row& row);
    Row toMap() const;

    // A whole JSON column: NULL or "" is an empty list; record and column name it in failures.
    static std::vector<HoofdschakelaarEntry>
    listFromJson(const std::optional<QString>& text, const QString& record = QStringLiteral("HoofdschakelaarEntry"),
                 const QString& column = QStringLiteral("JSON"));
    // Compact JSON text of the items in list order; an empty list gives "[]".
    static QString listToJson(const std::vector<HoofdschakelaarEntry>& items);

    bool operator==(const HoofdschakelaarEntry&) const = default;
};

} // namespace dovalek
