/*
 * Converts an inspector to and from a database row through one schema table of column names and
 * members.
 */
#include "app/models/company_inspector.h"

#include "app/models/record_schema.h"

namespace dovalek {

namespace {

// Built once, on the first conversion, and returned by reference; handtekening is handled as
// ordinary text, so its Base64 is not decoded here.
const RecordSchema<CompanyInspector>& companyInspectorSchema()
{
    using S = RecordSchema<CompanyInspector>;
    static const S s(QStringLiteral("CompanyInspector"),
                     {
                         S::id(&CompanyInspector::id),
                         S::text(QStringLiteral("name"), &CompanyInspector::name),
                         S::text(QStringLiteral("functie"), &CompanyInspector::functie),
                         S::text(QStringLiteral("handtekening"), &CompanyInspector::handtekening),
                     });
    return s;
}

} // namespace

CompanyInspector CompanyInspector::fromMap(const Row& row)
{
    return companyInspectorSchema().read(row);
}

Row CompanyInspector::toMap() const
{
    return companyInspectorSchema().write(*this);
}

} // namespace dovalek
