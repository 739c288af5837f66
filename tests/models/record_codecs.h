/*
 * Turns the fromMap, toMap and equality of the record classes into pairs of closures, stored in
 * one map under the class name. A test row then needs just a QString: codecs().at(name) gives the
 * pair, and the closures take and return plain rows. No record outlives a call, since each closure
 * builds its own from the rows it is given.
 */
#pragma once

#include "app/models/bijlage.h"
#include "app/models/checklist.h"
#include "app/models/checklist_item_entry.h"
#include "app/models/company_details.h"
#include "app/models/company_inspector.h"
#include "app/models/defect.h"
#include "app/models/defect_annotation.h"
#include "app/models/final_assessment.h"
#include "app/models/general_data.h"
#include "app/models/herstel.h"
#include "app/models/hoofdschakelaar_entry.h"
#include "app/models/inspection.h"
#include "app/models/inspection_detail.h"
#include "app/models/measurement_group.h"
#include "app/models/measurement_instrument.h"
#include "app/models/measurement_reading.h"
#include "app/models/noodverlichting_installation.h"
#include "app/models/rapport_constatering.h"
#include "app/models/report_template.h"
#include "app/models/row.h"
#include "app/models/solar_installation.h"
#include "app/models/solar_inverter.h"
#include "app/models/solar_string_measurement.h"
#include "app/models/solar_vereffening.h"
#include "app/models/standard.h"
#include "app/models/steekproef_item.h"
#include "app/models/switchboard.h"
#include "app/models/tekening.h"
#include "app/models/tekening_pin.h"
#include "app/models/title_page.h"

#include <QString>

#include <functional>
#include <map>

// Every table record behind one interface, so that the tables of the record
// tests can name a record by its class name.
namespace dovalek::test {

struct Codec {
    // toMap(fromMap(row))
    std::function<Row(const Row&)> readWrite;
    // fromMap(a) equals fromMap(b)
    std::function<bool(const Row&, const Row&)> sameRecord;
};

// R needs a fromMap callable on the class itself, a toMap and an operator==; a class lacking one
// fails to compile at its entry in codecs(). Exceptions thrown while reading pass through the
// std::function to the caller, which the TypeError cases depend on.
template <class R>
inline Codec codec()
{
    // The braces fill Codec by position, so readWrite has to come first.
    return {[](const Row& row) { return R::fromMap(row).toMap(); },
            [](const Row& a, const Row& b) { return R::fromMap(a) == R::fromMap(b); }};
}

// Inspection has no toMap; its fields are written out here so that its reading
// rules fit the same tables.
inline Codec inspectionCodec()
{
    const auto write = [](const Inspection& r) {
        Row row;
        // An unset id leaves the key out instead of storing NULL, as noIdKeyWithoutId expects of
        // the records it checks.
        if (r.id)
            row.set(QStringLiteral("id"), *r.id);
        // The calls follow the column order that the round trip test lists for Inspection.
        row.set(QStringLiteral("created_at"), r.createdAt);
        row.set(QStringLiteral("updated_at"), r.updatedAt);
        row.set(QStringLiteral("status"), r.status);
        return row;
    };
    // Captured by value because write is a local that is gone once the Codec has been returned.
    return {[write](const Row& row) { return write(Inspection::fromMap(row)); },
            [](const Row& a, const Row& b) { return Inspection::fromMap(a) == Inspection::fromMap(b); }};
}

inline const std::map<QString, Codec>& codecs()
{
    // Built on the first call and then kept for the whole run, so references to its entries stay
    // valid. Looking up a name that is not listed here with at() throws std::out_of_range.
    static const std::map<QString, Codec> all{
        {"Inspection", inspectionCodec()},
        {"TitlePage", codec<TitlePage>()},
        {"GeneralData", codec<GeneralData>()},
        {"InspectionDetail", codec<InspectionDetail>()},
        {"FinalAssessment", codec<FinalAssessment>()},
        {"Defect", codec<Defect>()},
        {"DefectAnnotation", codec<DefectAnnotation>()},
        {"Herstel", codec<Herstel>()},
        {"Tekening", codec<Tekening>()},
        {"TekeningPin", codec<TekeningPin>()},
        {"Bijlage", codec<Bijlage>()},
        {"SteekproefItem", codec<SteekproefItem>()},
        {"Checklist", codec<Checklist>()},
        {"ChecklistItemEntry", codec<ChecklistItemEntry>()},
        {"Switchboard", codec<Switchboard>()},
        {"HoofdschakelaarEntry", codec<HoofdschakelaarEntry>()},
        {"SolarInstallation", codec<SolarInstallation>()},
        {"SolarInverter", codec<SolarInverter>()},
        {"SolarStringMeasurement", codec<SolarStringMeasurement>()},
        {"SolarVereffening", codec<SolarVereffening>()},
        {"NoodverlichtingInstallation", codec<NoodverlichtingInstallation>()},
        {"MeasurementGroup", codec<MeasurementGroup>()},
        {"MeasurementReading", codec<MeasurementReading>()},
        {"MeasurementInstrument", codec<MeasurementInstrument>()},
        {"CompanyDetails", codec<CompanyDetails>()},
        {"CompanyInspector", codec<CompanyInspector>()},
        {"ReportTemplate", codec<ReportTemplate>()},
        {"Standard", codec<Standard>()},
        {"RapportConstatering", codec<RapportConstatering>()},
    };
    return all;
}

} // namespace dovalek::test
