/*
 * Converts a measurement group to and from a database row through one shared schema. The schema
 * pairs column names with members, and both fromMap and toMap go through it, so reading and
 * writing keep to the same column list.
 */
#include "app/models/measurement_group.h"

#include "app/models/record_schema.h"

namespace dovalek {

namespace {

const RecordSchema<MeasurementGroup>& measurementGroupSchema()
{
    using S = RecordSchema<MeasurementGroup>;
    // Built on the first call and kept for later ones. A member missing from this list would be
    // neither read nor written; switchboardId is an optionalInt because a group of the inspection
    // itself has none.
    static const S s(QStringLiteral("MeasurementGroup"),
                     {
                         S::id(&MeasurementGroup::id),
                         S::requiredInt(QStringLiteral("inspection_id"), &MeasurementGroup::inspectionId),
                         S::optionalInt(QStringLiteral("switchboard_id"), &MeasurementGroup::switchboardId),
                         S::text(QStringLiteral("bron_bestand"), &MeasurementGroup::bronBestand),
                         S::text(QStringLiteral("label"), &MeasurementGroup::label),
                         S::text(QStringLiteral("groep_nummer"), &MeasurementGroup::groepNummer),
                         S::text(QStringLiteral("punt_nummer"), &MeasurementGroup::puntNummer),
                         S::text(QStringLiteral("omschrijving"), &MeasurementGroup::omschrijving),
                         S::counter(QStringLiteral("volgorde"), &MeasurementGroup::volgorde, 0),
                     });
    return s;
}

} // namespace

MeasurementGroup MeasurementGroup::fromMap(const Row& row)
{
    return measurementGroupSchema().read(row);
}

Row MeasurementGroup::toMap() const
{
    return measurementGroupSchema().write(*this);
}

} // namespace dovalek
