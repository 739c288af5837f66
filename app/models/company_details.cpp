/*
 * Converts the company's record to and from a database row through one schema table used in both
 * directions, so the column names stand in one place.
 */
#include "app/models/company_details.h"

#include "app/models/record_schema.h"

namespace dovalek {

namespace {

// Ties each column name to a member pointer. Many members share the type QString, so a name paired
// with the wrong one still compiles and would put data in the wrong field.
const RecordSchema<CompanyDetails>& companyDetailsSchema()
{
    using S = RecordSchema<CompanyDetails>;
    // The three logo paths go through optionalText because their members are optional strings,
    // which can tell an absent logo from an empty path; the plain QString members have no such
    // state.
    static const S s(
        QStringLiteral("CompanyDetails"),
        {
            S::id(&CompanyDetails::id),
            S::text(QStringLiteral("company_name"), &CompanyDetails::companyName),
            S::text(QStringLiteral("address"), &CompanyDetails::address),
            S::text(QStringLiteral("postal_city"), &CompanyDetails::postalCity),
            S::text(QStringLiteral("phone"), &CompanyDetails::phone),
            S::text(QStringLiteral("email"), &CompanyDetails::email),
            S::text(QStringLiteral("contact_person"), &CompanyDetails::contactPerson),
            S::text(QStringLiteral("final_responsible"), &CompanyDetails::finalResponsible),
            S::text(QStringLiteral("inspectors"), &CompanyDetails::inspectors),
            S::optionalText(QStringLiteral("logo_path"), &CompanyDetails::logoPath),
            S::optionalText(QStringLiteral("logo_titelpagina_path"), &CompanyDetails::logoTitelpaginaPath),
            S::optionalText(QStringLiteral("logo_scios_path"), &CompanyDetails::logoSciosPath),
            S::text(QStringLiteral("herstel_firebase_project_id"), &CompanyDetails::herstelFirebaseProjectId),
            S::text(QStringLiteral("herstel_firebase_storage_bucket"), &CompanyDetails::herstelFirebaseStorageBucket),
            S::text(QStringLiteral("herstel_web_domain"), &CompanyDetails::herstelWebDomain),
        });
    return s;
}

} // namespace

CompanyDetails CompanyDetails::fromMap(const Row& row)
{
    return companyDetailsSchema().read(row);
}

Row CompanyDetails::toMap() const
{
    return companyDetailsSchema().write(*this);
}

} // namespace dovalek
