/*
 * Moves the general data of an inspection between a row and a GeneralData, with one list of column
 * and member pairs serving both directions. fromMap hands the row to the schema's read and toMap
 * hands the record to its write; neither handles a column by itself. The schema needs no setup
 * call, because the first conversion creates it.
 */
#include "app/models/general_data.h"

#include "app/models/record_schema.h"

namespace dovalek {

namespace {

// The reference stays valid until static objects are destroyed at program exit. C++ constructs a
// function-local static once, even when several threads make the first call together.
const RecordSchema<GeneralData>& generalDataSchema()
{
    using S = RecordSchema<GeneralData>;
    // A new field needs both a member in the struct and a pair here; without the pair the code
    // still compiles and operator== still compares the member, but the schema does not know it.
    // clientCompany, clientPostalCity, inspectorCompany, inspectionAddressStreet and
    // inspectionAddressPostalCity are also read by fillInleidingPlaceholders, so pairing them with
    // another column changes the introductions too.
    static const S s(
        QStringLiteral("GeneralData"),
        {
            S::id(&GeneralData::id),
            S::requiredInt(QStringLiteral("inspection_id"), &GeneralData::inspectionId),
            S::text(QStringLiteral("client_company"), &GeneralData::clientCompany),
            S::text(QStringLiteral("client_address"), &GeneralData::clientAddress),
            S::text(QStringLiteral("client_postal_city"), &GeneralData::clientPostalCity),
            S::text(QStringLiteral("client_contact"), &GeneralData::clientContact),
            S::text(QStringLiteral("client_phone"), &GeneralData::clientPhone),
            S::text(QStringLiteral("client_email"), &GeneralData::clientEmail),
            S::text(QStringLiteral("installation_responsible_name"), &GeneralData::installationResponsibleName),
            S::text(QStringLiteral("installation_responsible_phone"), &GeneralData::installationResponsiblePhone),
            S::text(QStringLiteral("inspection_address_name"), &GeneralData::inspectionAddressName),
            S::text(QStringLiteral("inspection_address_street"), &GeneralData::inspectionAddressStreet),
            S::text(QStringLiteral("inspection_address_postal_city"), &GeneralData::inspectionAddressPostalCity),
            S::text(QStringLiteral("inspection_address_contact"), &GeneralData::inspectionAddressContact),
            S::text(QStringLiteral("inspection_address_phone"), &GeneralData::inspectionAddressPhone),
            S::text(QStringLiteral("inspection_address_email"), &GeneralData::inspectionAddressEmail),
            S::text(QStringLiteral("inspector_company"), &GeneralData::inspectorCompany),
            S::text(QStringLiteral("inspector_address"), &GeneralData::inspectorAddress),
            S::text(QStringLiteral("inspector_postal_city"), &GeneralData::inspectorPostalCity),
            S::text(QStringLiteral("inspector_phone"), &GeneralData::inspectorPhone),
            S::text(QStringLiteral("inspector_email"), &GeneralData::inspectorEmail),
            S::text(QStringLiteral("inspector_contact"), &GeneralData::inspectorContact),
            S::text(QStringLiteral("inspector_final_responsible"), &GeneralData::inspectorFinalResponsible),
            S::text(QStringLiteral("inspector_author"), &GeneralData::inspectorAuthor),
            S::text(QStringLiteral("inspectors"), &GeneralData::inspectors),
            S::text(QStringLiteral("measurement_instruments"), &GeneralData::measurementInstruments),
        });
    return s;
}

} // namespace

GeneralData GeneralData::fromMap(const Row& row)
{
    return generalDataSchema().read(row);
}

Row GeneralData::toMap() const
{
    return generalDataSchema().write(*this);
}

} // namespace dovalek
