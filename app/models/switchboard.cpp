/*
 * Converts a switchboard to and from its row, supplies the default checklists and decides whether
 * two switchboards are duplicates. fromMap and toMap share one schema, in which plain columns map
 * straight to a member and four JSON columns pass through a reader and a writer. The checklist
 * readers fall back on the default label lists, which also fill the maps a new switchboard starts
 * with. matchesForDuplicate builds on locationFull.
 */
#include "app/models/switchboard.h"

#include "app/models/json_codec.h"
#include "app/models/location_text.h"
#include "app/models/record_schema.h"

namespace dovalek {

namespace {

// Returns a fresh map with the labels set in the order of the vector; an empty vector gives an
// empty map.
OrderedStringMap answered(const std::vector<QString>& labels)
{
    OrderedStringMap map;
    for (const QString& label : labels)
        map.set(label, QStringLiteral("N.v.t."));
    return map;
}

// A checklist column: NULL or "" gives every default label unanswered; a stored
// object is taken as it is, without merging in missing labels.
OrderedStringMap checklistFromJson(const std::optional<QString>& text, const std::vector<QString>& labels,
                                   const QString& record, const QString& column)
{
    // Only missing or zero-length text selects the defaults. A stored "{}" is two characters long,
    // so it goes to the parser and does not bring the labels back.
    if (!text || text->isEmpty())
        return answered(labels);
    return JsonCodec::mapFromJson(*text, record, column);
}

// A reader in the schema takes text, record and column but no labels, so this wrapper fixes the
// label list; measurementsFromJson does the same for the other checklist.
OrderedStringMap visualInspectionFromJson(const std::optional<QString>& text, const QString& record,
                                          const QString& column)
{
    return checklistFromJson(text, Switchboard::defaultVisualInspectionLabels(), record, column);
}

OrderedStringMap measurementsFromJson(const std::optional<QString>& text, const QString& record, const QString& column)
{
    return checklistFromJson(text, Switchboard::defaultMeasurementLabels(), record, column);
}

// The grid has no default labels, so a missing or empty column gives an empty map, where a
// checklist would be filled with "N.v.t.".
OrderedStringMap gridFromJson(const std::optional<QString>& text, const QString& record, const QString& column)
{
    if (!text || text->isEmpty())
        return {};
    return JsonCodec::mapFromJson(*text, record, column);
}

// The third arguments "TN-S", "B 40 A" and "IP54" and the 0 of sort_order repeat member
// initialisers in the header, so a new default has to be entered in both places.
// include_checklist_in_pdf, which starts true there, is bound with flagUnlessZero; is_gemarkeerd,
// which starts false, is bound with flag.
const RecordSchema<Switchboard>& switchboardSchema()
{
    using S = RecordSchema<Switchboard>;
    static const S s(
        QStringLiteral("Switchboard"),
        {
            S::id(&Switchboard::id),
            S::requiredInt(QStringLiteral("inspection_id"), &Switchboard::inspectionId),
            S::text(QStringLiteral("name"), &Switchboard::name),
            S::text(QStringLiteral("location"), &Switchboard::location),
            S::text(QStringLiteral("location_a"), &Switchboard::locationA),
            S::text(QStringLiteral("location_b"), &Switchboard::locationB),
            S::text(QStringLiteral("installation_component"), &Switchboard::installationComponent),
            S::text(QStringLiteral("system"), &Switchboard::system, QStringLiteral("TN-S")),
            S::optionalInt(QStringLiteral("short_circuit_current"), &Switchboard::shortCircuitCurrent),
            S::text(QStringLiteral("protection"), &Switchboard::protection, QStringLiteral("B 40 A")),
            S::text(QStringLiteral("protection_class"), &Switchboard::protectionClass, QStringLiteral("IP54")),
            S::text(QStringLiteral("beschermingsklasse"), &Switchboard::beschermingsklasse),
            S::optionalText(QStringLiteral("cable_type"), &Switchboard::cableType),
            S::optionalInt(QStringLiteral("cable_cross_section"), &Switchboard::cableCrossSection),
            S::optionalInt(QStringLiteral("cable_length"), &Switchboard::cableLength),
            S::optionalInt(QStringLiteral("main_switch_current"), &Switchboard::mainSwitchCurrent),
            S::optionalInt(QStringLiteral("main_switch_poles"), &Switchboard::mainSwitchPoles),
            S::optionalText(QStringLiteral("photo1_path"), &Switchboard::photo1Path),
            S::optionalText(QStringLiteral("photo2_path"), &Switchboard::photo2Path),
            S::json<OrderedStringMap>(QStringLiteral("visual_inspection_json"), &Switchboard::visualInspection,
                                      &visualInspectionFromJson, &JsonCodec::mapToJson),
            S::json<OrderedStringMap>(QStringLiteral("measurements_json"), &Switchboard::measurements,
                                      &measurementsFromJson, &JsonCodec::mapToJson),
            S::json<OrderedStringMap>(QStringLiteral("electrical_measurements_json"),
                                      &Switchboard::electricalMeasurements, &gridFromJson, &JsonCodec::mapToJson),
            S::json<std::vector<HoofdschakelaarEntry>>(
                QStringLiteral("hoofdschakelaars_json"), &Switchboard::hoofdschakelaars,
                &HoofdschakelaarEntry::listFromJson, &HoofdschakelaarEntry::listToJson),
            S::text(QStringLiteral("opmerking"), &Switchboard::opmerking),
            S::flagUnlessZero(QStringLiteral("include_checklist_in_pdf"), &Switchboard::includeChecklistInPdf),
            S::counter(QStringLiteral("sort_order"), &Switchboard::sortOrder, 0),
            S::flag(QStringLiteral("is_gemarkeerd"), &Switchboard::isGemarkeerd),
        });
    return s;
}

} // namespace

Switchboard Switchboard::fromMap(const Row& row)
{
    return switchboardSchema().read(row);
}

Row Switchboard::toMap() const
{
    return switchboardSchema().write(*this);
}

QString Switchboard::locationFull() const
{
    return LocationText::full(location, locationA, locationB);
}

// The ids play no part. Because the joined location is compared, location "Hal 1" with level A
// "Kast" equals a single level "Hal 1 Kast". Two switchboards that both lack a name and a location
// also match.
bool Switchboard::matchesForDuplicate(const Switchboard& other) const
{
    return LocationText::normalized(name) == LocationText::normalized(other.name)
           && LocationText::normalized(locationFull()) == LocationText::normalized(other.locationFull());
}

// These texts are the keys of the stored JSON object as well as the labels. Renaming one affects
// new switchboards and rows with an empty column, while stored checklists keep the old key. As a
// function-local static the list is built on first use, so it is ready even for a Switchboard
// created during static initialisation elsewhere.
const std::vector<QString>& Switchboard::defaultVisualInspectionLabels()
{
    static const std::vector<QString> labels{
        QStringLiteral("Verdeler eenduidig herkenbaar"),
        QStringLiteral("Installatieschema actueel"),
        QStringLiteral("Codering; aansluitklemmen, bedrading"),
        QStringLiteral("Verdeler aanraakveilig"),
        QStringLiteral("Overeenstemming met de omgeving"),
        QStringLiteral("Aansluitingen zijn correct uitgevoerd"),
        QStringLiteral("Veilige scheiding van stroomketens"),
        QStringLiteral("Vrij van stof, vuil en water"),
        QStringLiteral("Verdeler toegankelijk"),
        QStringLiteral("Beveiligingstoestellen aanwezig zijn"),
        QStringLiteral("Beveiligingstoestellen juist gekozen zijn"),
        QStringLiteral("Schakelaars/scheiders aanwezig zijn"),
        QStringLiteral("Schakelaars/scheiders juist gekozen zijn"),
    };
    return labels;
}

const std::vector<QString>& Switchboard::defaultMeasurementLabels()
{
    static const std::vector<QString> labels{
        QStringLiteral("Impedantie foutstroomketen"),
        QStringLiteral("Isolatieweerstand"),
        QStringLiteral("Aardlekbeveiliging"),
        QStringLiteral("Thermografie"),
    };
    return labels;
}

// Returned by value, so a switchboard that takes this as its member initialiser owns its map, and
// editing it leaves other switchboards alone.
OrderedStringMap Switchboard::defaultVisualInspection()
{
    return answered(defaultVisualInspectionLabels());
}

OrderedStringMap Switchboard::defaultMeasurements()
{
    return answered(defaultMeasurementLabels());
}

} // namespace dovalek
