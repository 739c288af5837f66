#pragma once

#include "app/models/row.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace dovalek {

// The inspecting company, the one row of `company_details`, with its logos and
// the settings of the repair-confirmation service (empty until the user sets them).
struct CompanyDetails {
    std::optional<std::int64_t> id;
    QString companyName;
    QString address;
    QString postalCity;
    QString phone;
    QString email;
    QString contactPerson;
    QString finalResponsible;
    QString inspectors; // kept: former free-text list of names, superseded by CompanyInspector
    std::optional<QString> logoPath; // logo of the report pages
    std::optional<QString> logoTitelpaginaPath; // title-page background
    std::optional<QString> logoSciosPath; // certification logo on the title page
    QString herstelFirebaseProjectId;
    QString herstelFirebaseStorageBucket;
    QString herstelWebDomain; // host name of the repair web form

    static CompanyDetails fromMap(const Row& row);
    Row toMap() const;

    bool operator==(const CompanyDetails&) const = default;
};

} // namespace dovalek
