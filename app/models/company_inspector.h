#pragma once

#include "app/models/row.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace dovalek {

// An inspector of the company, one row of `company_inspectors`.
struct CompanyInspector {
    std::optional<std::int64_t> id;
    QString name;
    QString functie;
    QString handtekening; // PNG in standard Base64, empty when none

    static CompanyInspector fromMap(const Row& row);
    Row toMap() const;

    bool operator==(const CompanyInspector&) const = default;
};

} // namespace dovalek
