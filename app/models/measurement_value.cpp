/*
 * Turns labelled measurement values into JSON and back, one at a time or as a whole list, and
 * formats one for display. A single schema with the keys "l", "v" and "u" serves both directions.
 */
#include "app/models/measurement_value.h"

#include "app/models/record_schema.h"

namespace dovalek {

namespace {

const RecordSchema<MeasurementValue>& measurementValueSchema()
{
    using S = RecordSchema<MeasurementValue>;
    // The keys are part of the stored data: after a rename, older lists would lack the new key and
    // the member would come back empty.
    static const S s(QStringLiteral("MeasurementValue"), {
                                                             S::text(QStringLiteral("l"), &MeasurementValue::label),
                                                             S::text(QStringLiteral("v"), &MeasurementValue::value),
                                                             S::text(QStringLiteral("u"), &MeasurementValue::unit),
                                                         });
    return s;
}

} // namespace

MeasurementValue MeasurementValue::fromJson(const nlohmann::ordered_json& object)
{
    return measurementValueSchema().readObject(object);
}

nlohmann::ordered_json MeasurementValue::toJson() const
{
    return JsonCodec::rowToObject(measurementValueSchema().write(*this));
}

std::vector<MeasurementValue> MeasurementValue::listFromJson(const std::optional<QString>& text, const QString& record,
                                                             const QString& column)
{
    return measurementValueSchema().readList(text, record, column);
}

QString MeasurementValue::listToJson(const std::vector<MeasurementValue>& values)
{
    return measurementValueSchema().writeList(values);
}

QString MeasurementValue::toString() const
{
    // Label "Zi", value "0.4" and unit "Ω" give "Zi 0.4Ω"; with an empty label the trim removes
    // the leading blank.
    return (label + u' ' + value + unit).trimmed();
}

} // namespace dovalek
