#pragma once

#include "app/models/row.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace dovalek {

// The repair record of one defect, one row of `herstel`.
struct Herstel {
    std::optional<std::int64_t> id;
    std::int64_t defectId = 0;
    bool isHersteld = false;
    QString datum;
    QString naam;
    std::optional<QString> photo1Path;
    std::optional<QString> photo2Path;
    QString toelichting;
    std::optional<QString> herstelToken; // the repair form's token; absent until one is issued

    static Herstel fromMap(const Row& row);
    Row toMap() const;

    bool operator==(const Herstel&) const = default;
};

} // namespace dovalek
