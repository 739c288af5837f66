/*
 * Stores a measurement point in one row, its values folded into a JSON text column, and builds a
 * one-line text from them. The schema hands that column to the list functions of MeasurementValue,
 * so the JSON form is settled there and not here.
 */
#include "app/models/measurement_reading.h"

#include "app/models/record_schema.h"

#include <QStringList>

namespace dovalek {

namespace {

const RecordSchema<MeasurementReading>& measurementReadingSchema()
{
    using S = RecordSchema<MeasurementReading>;
    static const S s(
        QStringLiteral("MeasurementReading"),
        {
            S::id(&MeasurementReading::id),
            S::requiredInt(QStringLiteral("group_id"), &MeasurementReading::groupId),
            S::text(QStringLiteral("punt_nummer"), &MeasurementReading::puntNummer),
            S::text(QStringLiteral("meting_type"), &MeasurementReading::metingType),
            S::json<std::vector<MeasurementValue>>(QStringLiteral("waarden_json"), &MeasurementReading::waarden,
                                                   &MeasurementValue::listFromJson, &MeasurementValue::listToJson),
            S::counter(QStringLiteral("volgorde"), &MeasurementReading::volgorde, 0),
        });
    return s;
}

} // namespace

MeasurementReading MeasurementReading::fromMap(const Row& row)
{
    return measurementReadingSchema().read(row);
}

Row MeasurementReading::toMap() const
{
    return measurementReadingSchema().write(*this);
}

QString MeasurementReading::displayText() const
{
    QStringList parts;
    for (const MeasurementValue& v : waarden) {
        // A value of blanks counts as empty, so a field left open does not show its bare label and
        // unit. "Zi" with "0.4" and "Ω", then "Zs" without a value, give "Zi 0.4Ω".
        if (!v.value.trimmed().isEmpty())
            parts.append(v.toString());
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace dovalek
