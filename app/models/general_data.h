#pragma once

#include "app/models/row.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace dovalek {

// The general data of one inspection, one row of `general_data`: client, person
// responsible for the installation, inspection address and inspecting company.
// The two list texts are kept as stored; their pages split and join them.
struct GeneralData {
    std::optional<std::int64_t> id;
    std::int64_t inspectionId = 0;
    QString clientCompany;
    QString clientAddress;
    QString clientPostalCity;
    QString clientContact;
    QString clientPhone;
    QString clientEmail;
    QString installationResponsibleName;
    QString installationResponsiblePhone;
    QString inspectionAddressName;
    QString inspectionAddressStreet;
    QString inspectionAddressPostalCity;
    QString inspectionAddressContact;
    QString inspectionAddressPhone;
    QString inspectionAddressEmail;
    QString inspectorCompany;
    QString inspectorAddress;
    QString inspectorPostalCity;
    QString inspectorPhone;
    QString inspectorEmail;
    QString inspectorContact;
    QString inspectorFinalResponsible;
    QString inspectorAuthor;
    QString inspectors; // names joined by ", "
    QString measurementInstruments; // instrument ids joined by ","

    static GeneralData fromMap(const Row& row);
    Row toMap() const;

    bool operator==(const GeneralData&) const = default;
};

} // namespace dovalek
