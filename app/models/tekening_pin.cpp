/*
 * Converts a drawing pin to and from its row and derives its colour and its text. fromMap and
 * toMap share one schema. getColor looks a code up in the pin colours and needs no pin object,
 * while waardeTekst chooses between the label and a composed measurement.
 */
#include "app/models/tekening_pin.h"

#include "app/models/classification.h"
#include "app/models/record_schema.h"

namespace dovalek {

namespace {

const RecordSchema<TekeningPin>& tekeningPinSchema()
{
    using S = RecordSchema<TekeningPin>;
    static const S s(QStringLiteral("TekeningPin"),
                     {
                         S::id(&TekeningPin::id),
                         S::requiredInt(QStringLiteral("tekening_id"), &TekeningPin::tekeningId),
                         S::number(QStringLiteral("x"), &TekeningPin::x),
                         S::number(QStringLiteral("y"), &TekeningPin::y),
                         S::text(QStringLiteral("kleur"), &TekeningPin::kleur, Classification::other()),
                         S::text(QStringLiteral("type"), &TekeningPin::type, QStringLiteral("notitie")),
                         S::optionalInt(QStringLiteral("defect_id"), &TekeningPin::defectId),
                         S::text(QStringLiteral("meting_type"), &TekeningPin::metingType),
                         S::text(QStringLiteral("meting_waarde"), &TekeningPin::metingWaarde),
                         S::text(QStringLiteral("meting_eenheid"), &TekeningPin::metingEenheid, QStringLiteral("Ω")),
                         S::text(QStringLiteral("label"), &TekeningPin::label),
                         S::counter(QStringLiteral("volgnummer"), &TekeningPin::volgnummer, 1),
                     });
    return s;
}

} // namespace

TekeningPin TekeningPin::fromMap(const Row& row)
{
    return tekeningPinSchema().read(row);
}

Row TekeningPin::toMap() const
{
    return tekeningPinSchema().write(*this);
}

QColor TekeningPin::getColor(QStringView code)
{
    return ClassificationColors::pin().colorFor(code);
}

// A measurement pin without a kind falls back to its label, like the other pin types. Kind "Zi"
// with value "0.45" gives "Zi: 0.45 Ω".
QString TekeningPin::waardeTekst() const
{
    if (type != u"meting" || metingType.isEmpty())
        return label;
    // The stored unit counts only for "Overig": value "12" with unit "V" gives "Overig: 12 V". For
    // other kinds metingEenheid is ignored, even when filled.
    const QString unit = metingType == u"Overig" ? metingEenheid : QStringLiteral("Ω");
    return metingType + QStringLiteral(": ") + metingWaarde + u' ' + unit;
}

} // namespace dovalek
