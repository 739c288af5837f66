/*
 * Fills every listed column of a record with a telling value and checks that none is lost or
 * changed on the way through the record and back. The table in columnsByRecord() drives it all:
 * its names become the test rows, and kindsOf() and fullRow() turn its column lists into stored
 * rows, with JSON texts from jsonByColumn(). The three tests share that data and differ in what
 * they do to the full row: pass it through whole, drop one column at a time, or empty its id. A
 * column added to a record has to be added to the table as well, in the order toMap writes it.
 */
#include "app/utils/type_error.h"
#include "record_codecs.h"
#include "row_text.h"

#include <QTest>

#include "tests/runner/test_main.h"
#include <functional>
#include <map>

namespace record_round_trip_test_unit {

using namespace dovalek;
using namespace dovalek::test;

namespace {

// Each record's columns in declaration order, with the kind of value the fixture
// stores: i integer, t text, d real, b flag stored 1, z flag stored 0 (both
// differ from what NULL reads as), r a flag that is read but never written,
// j JSON (the text below).
const std::map<QString, const char*>& columnsByRecord()
{
    // Adjacent literals are joined as they stand, so a piece that is followed by another must end
    // in a space. Without it "title:t" and "subtitle:t" would become "title:tsubtitle:t", which
    // kindsOf() reads as title alone, and subtitle would drop out of the row. Choose z for a flag
    // that reads NULL as 1, such as show_scios_logo, and b for one that reads it as 0; otherwise
    // everyColumnIsRead cannot tell a stored flag from a missing one.
    static const std::map<QString, const char*> columns{
        {"Inspection", "id:i created_at:t updated_at:t status:t"},
        {"TitlePage",
         "id:i inspection_id:i title:t subtitle:t photo_path:t logo_titelpagina_path:t inspection_date:t "
         "inspection_date_end:t identification_code:t project_number:t "
         "title_x:d title_y:d title_w:d title_h:d photo_x:d photo_y:d photo_w:d photo_h:d "
         "date_x:d date_y:d date_w:d date_h:d code_x:d code_y:d code_w:d code_h:d "
         "project_x:d project_y:d project_w:d project_h:d subtitle_x:d subtitle_y:d subtitle_w:d subtitle_h:d "
         "logo_x:d logo_y:d logo_w:d logo_h:d address_name_x:d address_name_y:d address_name_w:d address_name_h:d "
         "show_scios_logo:z date_color_white:b code_color_white:b project_color_white:b layout_locked:z"},
        {"GeneralData",
         "id:i inspection_id:i client_company:t client_address:t client_postal_city:t client_contact:t "
         "client_phone:t client_email:t installation_responsible_name:t installation_responsible_phone:t "
         "inspection_address_name:t inspection_address_street:t inspection_address_postal_city:t "
         "inspection_address_contact:t inspection_address_phone:t inspection_address_email:t "
         "inspector_company:t inspector_address:t inspector_postal_city:t inspector_phone:t "
         "inspector_email:t inspector_contact:t inspector_final_responsible:t inspector_author:t "
         "inspectors:t measurement_instruments:t"},
        {"InspectionDetail", "id:i inspection_id:i scope_description:t not_inspected_parts:t not_inspected_reason:t "
                             "inspection_reason:t performed_according_to:t tested_against:t type_rapport:t inleiding:t "
                             "methode_visuele_inspectie:t methode_metingen:t methode_aanvullend_onderzoek:t "
                             "methode_criteria:t inleiding_toelichting:t herstel_verklaring:t aardingsstelsel:t "
                             "netaansluiting:t hoofdaansluiting:t gebouwfunctie:t bijzondere_installatie:t bouwjaar:t "
                             "oppervlakte:t gebouwhoogte:t"},
        {"FinalAssessment", "id:i inspection_id:i eindbeoordeling:t volgend_inspectie:t naam1:t functie1:t datum1:t "
                            "handtekening1:t naam2:t functie2:t datum2:t handtekening2:t"},
        {"Defect", "id:i inspection_id:i location:t location_a:t location_b:t installation_component:t naam_code:t "
                   "classification:t description:t photo1_path:t photo2_path:t has_annotations:r scope8:b scope10:b "
                   "scope12:b scope_eos:b toelichting:t melding_naam_klant:t melding_handtekening_klant:t "
                   "sort_order:i defect_number:i is_gemarkeerd:b"},
        {"DefectAnnotation",
         "id:i defect_id:i photo_number:i x:d y:d width:d height:d label:t color:t order_number:i shape:t"},
        {"Herstel",
         "id:i defect_id:i is_hersteld:b datum:t naam:t photo1_path:t photo2_path:t toelichting:t herstel_token:t"},
        {"Tekening", "id:i inspection_id:i naam:t bestand_pad:t bestand_type:t"},
        {"TekeningPin", "id:i tekening_id:i x:d y:d kleur:t type:t defect_id:i meting_type:t meting_waarde:t "
                        "meting_eenheid:t label:t volgnummer:i"},
        {"Bijlage", "id:i inspection_id:i naam:t bestand_pad:t"},
        {"SteekproefItem", "id:i inspection_id:i beschrijving:t omvang_partij:i steekproef:i g:i f:i"},
        {"Checklist", "id:i inspection_id:i name:t items_json:j sort_order:i"},
        {"ChecklistItemEntry", "id:i label:t value:t"},
        {"Switchboard", "id:i inspection_id:i name:t location:t location_a:t location_b:t installation_component:t "
                        "system:t short_circuit_current:i protection:t protection_class:t beschermingsklasse:t "
                        "cable_type:t cable_cross_section:i cable_length:i main_switch_current:i main_switch_poles:i "
                        "photo1_path:t photo2_path:t visual_inspection_json:j measurements_json:j "
                        "electrical_measurements_json:j hoofdschakelaars_json:j opmerking:t "
                        "include_checklist_in_pdf:z sort_order:i is_gemarkeerd:b"},
        {"HoofdschakelaarEntry",
         "id:i leiding_type:t leiding_doorsnede:t leiding_aders:t leiding_lengte:t "
         "hoofdschakelaar:t aantal_polen:t karakteristiek:t voorbeveiliging:t kortsluitstroom:t"},
        {"SolarInstallation", "id:i inspection_id:i location:t location_a:t location_b:t panel_sublocation:t "
                              "panel_count:i inverter_count:i watt_peak:i construction_type:t building_type:t "
                              "roof_type:t orientation:t tilt_angle:t frame:t cloud_cover:t temperature:t "
                              "layout_plan:t ballast_plan:t cable_plan:t construction_declaration:t "
                              "installation_data:t photo_roof1_path:t photo_roof2_path:t photo_inverter1_path:t "
                              "photo_inverter2_path:t is_gemarkeerd:b"},
        {"SolarInverter", "id:i solar_installation_id:i location:t location_a:t location_b:t inverter_name:t "
                          "inverter_brand:t inverter_type:t inverter_serial:t inverter_ip:t inverter_isolation_class:t "
                          "inverter_max_vdc:t inverter_max_idc:t inverter_isc_pv:t inverter_inom:t panel_brand:t "
                          "panel_type:t panel_short_circuit_current:t panel_open_circuit_voltage:t protection:t "
                          "cable:t photo_path:t type_plaatje_path:t show_inverter_fields:z show_panel_fields:z"},
        {"SolarStringMeasurement",
         "id:i solar_inverter_id:i strang:t panel_count:t irradiation:t cell_temp:t uoc:t isc:t riso:t"},
        {"SolarVereffening",
         "id:i solar_installation_id:i volgnummer:i omschrijving:t leiding_type:t leiding_mm2:t rlow:t"},
        {"NoodverlichtingInstallation",
         "id:i inspection_id:i component_nr:i name:t name_code:t location:t location_a:t "
         "location_b:t merk:t lichtbron:t accu_type:t type_noodverlichting:t "
         "type_steker:t hoogte:t functie:t montage:t chemie_van_de_accu:t "
         "type_installatie:t installatie_onderdeel:t component_functie:t "
         "jaar_van_aanleg:t inspectie_datum:t inspectie_interval:t photo_accu_path:t "
         "photo_stekker_aansluiting_path:t photo_afbeelding_path:t "
         "photo_type_plaatje_path:t photo_gebruikt_pictogram_path:t "
         "photo_afbeelding_detail_path:t status:t opmerking_optie:t opmerking:t sort_order:i"},
        {"MeasurementGroup", "id:i inspection_id:i switchboard_id:i bron_bestand:t label:t groep_nummer:t "
                             "punt_nummer:t omschrijving:t volgorde:i"},
        {"MeasurementReading", "id:i group_id:i punt_nummer:t meting_type:t waarden_json:j volgorde:i"},
        {"MeasurementInstrument", "id:i inspector_id:i fabrikant:t model:t serienummer:t kalibratie_datum:t "
                                  "herkalibratie_datum:t certificaatnummer:t kalibratie_frequentie:t "
                                  "registratienummer:t status:t"},
        {"CompanyDetails", "id:i company_name:t address:t postal_city:t phone:t email:t contact_person:t "
                           "final_responsible:t inspectors:t logo_path:t logo_titelpagina_path:t logo_scios_path:t "
                           "herstel_firebase_project_id:t herstel_firebase_storage_bucket:t herstel_web_domain:t"},
        {"CompanyInspector", "id:i name:t functie:t handtekening:t"},
        {"ReportTemplate", "id:i type_rapport:t rapporttitel:t subtitel:t inleiding:t tekst_rapport_verklaring:t "
                           "herstel_verklaring:t visuele_inspectie_titel:t visuele_inspectie:t "
                           "visuele_inspectie_toelichting:t metingen_titel:t metingen:t metingen_toelichting:t "
                           "aanvullend_onderzoek_titel:t aanvullend_onderzoek:t aanvullend_onderzoek_toelichting:t "
                           "lijst4_titel:t lijst4:t lijst4_toelichting:t vinklijst_afkeuringscriteria:t "
                           "inspectie_uitgevoerd_volgens:t elektrisch_materieel_getoetst:t inleiding_toelichting:t "
                           "volgend_inspectie:t eindbeoordeling_oke:t melding_gevaarlijke_situatie:t"},
        {"Standard", "id:i category:t value:t display_name:t"},
        {"RapportConstatering", "id:i groep:t beschrijving:t tekst:t kwalificatie:t norm:t toelichting:t"},
    };
    return columns;
}

// Stored JSON in the compact form the records write, keys in their own order.
const std::map<QString, QString>& jsonByColumn()
{
    // everyRecord compares these texts as written, so spacing and key order count. Items 4 and 2,
    // and the keys Zeta and Alpha, are out of sorted order on purpose of the check: a record that
    // sorted them would fail. measurements_json holds one key, so filling in the other default
    // entries would show as well.
    static const std::map<QString, QString> json{
        {"items_json", R"([{"id":4,"label":"Kabel ø ≥ 2,5 mm²","value":"Ja"},{"id":2,"label":"b","value":"Nee"}])"},
        {"visual_inspection_json", R"({"Zeta":"Ja","Alpha":"Nee","Verdeler toegankelijk":"N.v.t."})"},
        {"measurements_json", R"({"Thermografie":"Nee"})"},
        {"electrical_measurements_json", R"({"un_l1_n":"230","zcir_unit":"mΩ","ik_l1":""})"},
        {"hoofdschakelaars_json", R"([{"id":1,"leiding_type":"XMvK","leiding_doorsnede":"10","leiding_aders":"5",)"
                                  R"("leiding_lengte":"12","hoofdschakelaar":"63","aantal_polen":"4",)"
                                  R"("karakteristiek":"C","voorbeveiliging":"B 40 A","kortsluitstroom":"6000"}])"},
        {"waarden_json", R"([{"l":"L1-N","v":"250","u":"MΩ"},{"l":"","v":"","u":""}])"},
    };
    return json;
}

struct Kind {
    QString column;
    QChar kind;
};

// Keeps the order of the table, which noIdKeyWithoutId uses when it looks at the first column. An
// unknown record name makes at() throw.
std::vector<Kind> kindsOf(const QString& record)
{
    std::vector<Kind> kinds;
    // "id:i" splits into the column id and the kind i. Every part needs a colon and a letter,
    // since at(0) requires a character to be there.
    for (const QString& part : QString::fromUtf8(columnsByRecord().at(record)).split(u' ', Qt::SkipEmptyParts))
        kinds.push_back({part.section(u':', 0, 0), part.section(u':', 1, 1).at(0)});
    return kinds;
}

// The fully filled row of a record: every value distinct and unlike what NULL reads as.
Row fullRow(const QString& record)
{
    Row row;
    // Counts columns of every kind, not just the numeric ones, so a value follows from its
    // column's place in the list. For TekeningPin, id is 101, tekening_id is 102 and x, the third
    // column, is 0.001 + 3/64 = 0.047875.
    int n = 0;
    for (const Kind& k : kindsOf(record)) {
        ++n;
        // A letter without a case here would set nothing and leave its column out of the row.
        switch (k.kind.unicode()) {
        case 'i': row.set(k.column, std::int64_t(100 + n)); break;
        // The column name makes each text distinct, so two swapped columns show up, and the added
        // characters test text outside ASCII.
        case 't': row.set(k.column, k.column + QStringLiteral(" é ✓")); break;
        // Dividing by 64.0 keeps the fraction; with the integer 64, every place below 64 would
        // give 0 and the reals would all be equal.
        case 'd': row.set(k.column, 0.001 + n / 64.0); break;
        case 'b':
        case 'r': row.set(k.column, std::int64_t(1)); break;
        case 'z': row.set(k.column, std::int64_t(0)); break;
        // A column of kind j needs an entry in jsonByColumn(), or at() throws and the test cannot
        // build its row.
        case 'j': row.set(k.column, jsonByColumn().at(k.column)); break;
        }
    }
    return row;
}

} // namespace

class RecordRoundTripTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Gives one test row for each record in the table. The other two tests call this function for
    // their own data, so a new record joins all three at once, provided codecs() knows its name.
    void everyRecord_data()
    {
        QTest::addColumn<QString>("record");
        for (const auto& [name, columns] : columnsByRecord())
            QTest::newRow(qPrintable(name)) << name;
    }

    // The record keeps every column of a fully filled row: toMap gives the same
    // keys in declaration order with the same values, and reading that map
    // back gives the same record.
    void everyRecord()
    {
        QFETCH(QString, record);
        const Codec& c = codecs().at(record);
        const Row full = fullRow(record);

        // Two copies are adjusted in opposite ways for columns of kind r. For Defect, toMap leaves
        // out has_annotations, so expected loses it; written gets it back from the full row,
        // because otherwise the second read would miss the flag and the records would differ.
        Row expected = full;
        Row written = c.readWrite(full);
        for (const Kind& k : kindsOf(record)) {
            if (k.kind == u'r') {
                expected.remove(k.column);
                written.set(k.column, full.value(k.column)); // read-only columns come from the store
            }
        }
        // Taken afresh because written may by now hold columns that toMap did not give.
        const Row toMap = c.readWrite(full);
        // Comparing the descriptions makes a failure print both rows as text.
        QCOMPARE(describe(toMap), describe(expected));
        // Reads both rows again and compares the records, so a value that changes on its way out
        // and back is noticed here too.
        QVERIFY(c.sameRecord(full, written));
    }

    // Each column reaches the record: without it the record differs (or the
    // read fails for a required value).
    void everyColumnIsRead_data() { everyRecord_data(); }
    void everyColumnIsRead()
    {
        QFETCH(QString, record);
        const Codec& c = codecs().at(record);
        const Row full = fullRow(record);
        for (const QString& column : full.columns()) {
            // A new copy for each column, so that exactly one is missing at a time.
            Row less = full;
            less.remove(column);
            // Starts as true because a read that throws skips the assignment below and counts as a
            // difference. Inspection without created_at throws; without status it reads draft
            // instead of the filled text, and the comparison gives the difference.
            bool differs = true;
            try {
                differs = !c.sameRecord(full, less);
            } catch (const TypeError& e) {
                // The failure has to be about the removed column; an error naming another one does
                // not count as proof that this one is read.
                QCOMPARE(e.column(), column);
            }
            // Relies on fullRow() storing values unlike the defaults. If a stored value equalled
            // its default, the column would be reported here although it is read.
            QVERIFY2(differs, qPrintable(column));
        }
    }

    // Without an id the map has no id key at all, so an insert lets the database assign one.
    void noIdKeyWithoutId_data() { everyRecord_data(); }
    void noIdKeyWithoutId()
    {
        QFETCH(QString, record);
        const Codec& c = codecs().at(record);
        Row row = fullRow(record);
        // ChecklistItemEntry and HoofdschakelaarEntry also list an id first, but their names end
        // in Entry and they are skipped.
        if (kindsOf(record).front().column != u"id" || record.endsWith(u"Entry"))
            QSKIP("no row id");
        // The key stays in the row with an empty value, so row.size() below still counts it.
        row.set(QStringLiteral("id"), SqlValue{});
        const Row written = c.readWrite(row);
        QVERIFY(!written.contains(u"id"));
        // One key less for id, and one more for Defect, whose has_annotations is not written:
        // Inspection goes from 4 to 3 and Defect from 22 to 20. Another record with a column of
        // kind r would need its own deduction here.
        QCOMPARE(written.size(), row.size() - 1 - (record == u"Defect" ? 1 : 0));
    }
};

DOVALEK_TEST_APPLESS_MAIN(RecordRoundTripTest)

} // namespace record_round_trip_test_unit
#include "record_round_trip_test.moc"
