/*
 * Maps a measuring instrument to and from a database row and builds the name shown for it. fromMap
 * and toMap share one schema, so a column is described in a single place for both directions.
 * displayName works from the members alone and changes none of them.
 */
#include "app/models/measurement_instrument.h"

#include "app/models/record_schema.h"

#include <QStringList>

namespace dovalek {

namespace {

const RecordSchema<MeasurementInstrument>& measurementInstrumentSchema()
{
    using S = RecordSchema<MeasurementInstrument>;
    // Initialised once, on first use. The calibration dates are plain text columns like the
    // others, so no date format is enforced by this list.
    static const S s(QStringLiteral("MeasurementInstrument"),
                     {
                         S::id(&MeasurementInstrument::id),
                         S::optionalInt(QStringLiteral("inspector_id"), &MeasurementInstrument::inspectorId),
                         S::text(QStringLiteral("fabrikant"), &MeasurementInstrument::fabrikant),
                         S::text(QStringLiteral("model"), &MeasurementInstrument::model),
                         S::text(QStringLiteral("serienummer"), &MeasurementInstrument::serienummer),
                         S::text(QStringLiteral("kalibratie_datum"), &MeasurementInstrument::kalibratieDatum),
                         S::text(QStringLiteral("herkalibratie_datum"), &MeasurementInstrument::herkalibratieDatum),
                         S::text(QStringLiteral("certificaatnummer"), &MeasurementInstrument::certificaatnummer),
                         S::text(QStringLiteral("kalibratie_frequentie"), &MeasurementInstrument::kalibratieFrequentie),
                         S::text(QStringLiteral("registratienummer"), &MeasurementInstrument::registratienummer),
                         S::text(QStringLiteral("status"), &MeasurementInstrument::status),
                     });
    return s;
}

} // namespace

MeasurementInstrument MeasurementInstrument::fromMap(const Row& row)
{
    return measurementInstrumentSchema().read(row);
}

Row MeasurementInstrument::toMap() const
{
    return measurementInstrumentSchema().write(*this);
}

QString MeasurementInstrument::displayName() const
{
    QStringList parts;
    // Empty parts are left out before joining, so a missing manufacturer or model leaves no stray
    // blank.
    if (!fabrikant.isEmpty())
        parts.append(fabrikant);
    if (!model.isEmpty())
        parts.append(model);
    const QString name = parts.join(u' ');
    // Manufacturer "M", model "X1" and serial number "77" give "M X1 (77)"; without the serial
    // number the brackets go too and "M X1" remains.
    if (!name.isEmpty())
        return serienummer.isEmpty() ? name : name + QStringLiteral(" (") + serienummer + u')';
    // Neither manufacturer nor model is filled in here, so the serial number stands without
    // brackets.
    return serienummer.isEmpty() ? QStringLiteral("–") : serienummer;
}

} // namespace dovalek
