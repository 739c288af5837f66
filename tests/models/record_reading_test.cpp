/*
 * Passes short text rows through a record's fromMap and toMap and checks the columns that come
 * out, or that reading throws a TypeError for the right column. Qt Test runs reads_data() first to
 * fill the table and then calls reads() for each row of it. There the record name picks the codec,
 * rowFromText builds the stored row, and the expected text decides which of the two checks
 * applies. A column that the expected text does not mention goes unchecked.
 */
#include "app/utils/type_error.h"
#include "record_codecs.h"
#include "row_text.h"

#include "tests/runner/test_main.h"
#include <QTest>

namespace record_reading_test_unit {

using namespace dovalek;
using namespace dovalek::test;

// What each record makes of NULL, missing and odd values, seen through its toMap.
class RecordReadingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reads_data()
    {
        // QFETCH in reads() finds the columns by these names, and the values streamed into a row
        // must follow the order in which they are added.
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("stored");
        // "col=value; ..." that toMap must hold, "!col" for a key it must lack, or
        // "TypeError col" when reading must fail naming that column.
        QTest::addColumn<QString>("expected");

        // The texts are decoded as UTF-8 because some hold characters outside ASCII, such as the Ω
        // of the pin defaults.
        const auto add = [](const char* name, const char* record, const char* stored, const char* expected) {
            QTest::newRow(name) << QString::fromUtf8(record) << QString::fromUtf8(stored)
                                << QString::fromUtf8(expected);
        };
        // A NULL status falls back to draft, but the two timestamps have no fallback: NULL and a
        // missing column both make the read fail.
        add("inspection status NULL", "Inspection", "created_at=t:a; updated_at=t:b; status=null", "status=t:draft");
        add("inspection created_at NULL", "Inspection", "created_at=null; updated_at=t:b", "TypeError created_at");
        add("inspection updated_at missing", "Inspection", "created_at=t:a", "TypeError updated_at");

        // With the columns absent, title becomes empty text while the two paths stay NULL, so text
        // columns do not all treat a missing value alike.
        add("title page from ids only", "TitlePage", "id=i:1; inspection_id=i:2",
            "title=t:; photo_path=null; logo_titelpagina_path=null; title_x=d:0.5; title_h=d:0.1; photo_h=d:0.35; "
            "date_y=d:0.78; code_y=d:0.86; project_y=d:0.93; subtitle_h=d:0.07; logo_x=d:0.82; logo_w=d:0.3; "
            "address_name_y=d:0.72; show_scios_logo=i:1; date_color_white=i:0; code_color_white=i:0; "
            "project_color_white=i:0; layout_locked=i:1");
        add("title page flag 0", "TitlePage", "inspection_id=i:2; show_scios_logo=i:0", "show_scios_logo=i:0");
        // A flag of 2 reads as 0, although a missing value reads as 1 in the case from ids only.
        // The default thus applies to an absent value and not to an odd one.
        add("title page flag 2", "TitlePage", "inspection_id=i:2; show_scios_logo=i:2; layout_locked=i:2",
            "show_scios_logo=i:0; layout_locked=i:0");
        // Integers are accepted in real columns and come back as reals. The stored 0 for logo_w is
        // kept and not replaced by its default of 0.3, while the absent logo_h gets 0.12.
        add("title page integer layout", "TitlePage", "inspection_id=i:2; logo_w=i:0; title_x=i:1",
            "logo_w=d:0; title_x=d:1; logo_h=d:0.12");
        // Text is not parsed into a number, even when it looks like one.
        add("title page text layout", "TitlePage", "inspection_id=i:2; title_x=t:0.5", "TypeError title_x");
        add("title page real flag", "TitlePage", "inspection_id=i:2; layout_locked=d:1", "TypeError layout_locked");
        add("title page no parent", "TitlePage", "id=i:1", "TypeError inspection_id");

        add("general data empty texts", "GeneralData", "id=i:1; inspection_id=i:2",
            "client_company=t:; inspector_author=t:; inspectors=t:; measurement_instruments=t:");
        add("details without methods", "InspectionDetail", "inspection_id=i:2; inleiding=t:x",
            "inleiding=t:x; methode_visuele_inspectie=t:; methode_metingen=t:; methode_aanvullend_onderzoek=t:; methode_criteria=t:");
        add("assessment texts", "FinalAssessment", "inspection_id=i:2; handtekening1=null",
            "handtekening1=t:; naam2=t:");

        // has_annotations is accepted on reading but must not appear in the written row.
        add("defect defaults", "Defect", "inspection_id=i:3; classification=null; has_annotations=i:1",
            "classification=t:Ge; photo1_path=null; photo2_path=null; sort_order=i:0; defect_number=null; "
            "is_gemarkeerd=i:0; !has_annotations");
        // The fallback to Ge is for NULL; empty text is a value of its own and stays empty.
        add("defect empty classification", "Defect",
            "inspection_id=i:3; classification=t:; photo1_path=t:", "classification=t:; photo1_path=t:");
        add("defect flag 2", "Defect", "inspection_id=i:3; scope8=i:2; scope_eos=i:1", "scope8=i:0; scope_eos=i:1");
        add("defect no parent", "Defect", "inspection_id=null", "TypeError inspection_id");
        // The type check works both ways: an integer is refused in a text column, and text in an
        // integer column.
        add("defect number as text", "Defect", "inspection_id=i:3; description=i:7", "TypeError description");
        add("defect text number", "Defect", "inspection_id=i:3; defect_number=t:7", "TypeError defect_number");

        // The integer x comes back as a real, and the negative height is kept as it is, neither
        // clamped nor refused.
        add("annotation defaults", "DefectAnnotation",
            "defect_id=i:1; photo_number=i:2; x=i:0; y=d:0.5; width=d:0.1; height=d:-0.2",
            "x=d:0; height=d:-0.2; label=t:; color=t:Ge; order_number=i:1; shape=t:rect");
        add("annotation x NULL", "DefectAnnotation",
            "defect_id=i:1; photo_number=i:2; x=null; y=d:0; width=d:0; height=d:0", "TypeError x");
        add("annotation no photo number", "DefectAnnotation", "defect_id=i:1; x=d:0; y=d:0; width=d:0; height=d:0",
            "TypeError photo_number");

        // The token stays NULL, so it can be told apart from empty text, whereas the missing datum
        // becomes empty text.
        add("repair without token", "Herstel", "defect_id=i:4; herstel_token=null",
            "herstel_token=null; is_hersteld=i:0; datum=t:");

        // This path reads NULL as empty text, unlike the photo paths of Defect, which stay NULL.
        add("drawing path NULL", "Tekening", "inspection_id=i:1; bestand_pad=null", "bestand_pad=t:; bestand_type=t:");
        add("pin defaults", "TekeningPin",
            "tekening_id=i:1; x=d:0.5; y=d:0.5; kleur=null; type=null; meting_eenheid=null; volgnummer=null",
            "kleur=t:Gr; type=t:notitie; meting_eenheid=t:Ω; volgnummer=i:1; defect_id=null; meting_type=t:");
        add("pin y NULL", "TekeningPin", "tekening_id=i:1; x=d:0.5", "TypeError y");
        // The other counts are filled in so that g is the column the error has to name.
        add("sampling count NULL", "SteekproefItem",
            "inspection_id=i:1; omvang_partij=i:10; steekproef=i:3; g=null; f=i:1", "TypeError g");
        add("checklist without lines", "Checklist", "inspection_id=i:1; items_json=null",
            "items_json=t:[]; sort_order=i:0; name=t:");
        add("checklist empty text", "Checklist", "inspection_id=i:1; items_json=t:", "items_json=t:[]");
        // Missing keys get defaults, a null value becomes N.v.t. and the unknown key extra is
        // dropped. The expected text also fixes the order in which keys are written: id, label,
        // value.
        add("checklist line defaults", "Checklist",
            R"(inspection_id=i:1; items_json=t:[{"label":"a"},{"id":2,"value":null,"extra":[1]}])",
            R"(items_json=t:[{"id":0,"label":"a","value":"N.v.t."},{"id":2,"label":"","value":"N.v.t."}])");

        // The JSON defaults differ by column: an empty object, an empty array, and for
        // measurements_json an object with four entries already set to N.v.t.
        add("switchboard defaults", "Switchboard", "inspection_id=i:1",
            "system=t:TN-S; protection=t:B 40 A; protection_class=t:IP54; beschermingsklasse=t:; cable_type=null; "
            "short_circuit_current=null; electrical_measurements_json=t:{}; hoofdschakelaars_json=t:[]; "
            "include_checklist_in_pdf=i:1; is_gemarkeerd=i:0; sort_order=i:0; "
            R"(measurements_json=t:{"Impedantie foutstroomketen":"N.v.t.","Isolatieweerstand":"N.v.t.",)"
            R"("Aardlekbeveiliging":"N.v.t.","Thermografie":"N.v.t."})");
        add("switchboard empty system", "Switchboard",
            "inspection_id=i:1; system=t:; protection=t:", "system=t:; protection=t:");
        // The same stored 2 gives opposite results: include_checklist_in_pdf reads as 1 and
        // is_gemarkeerd as 0.
        add("switchboard flags", "Switchboard", "inspection_id=i:1; include_checklist_in_pdf=i:2; is_gemarkeerd=i:2",
            "include_checklist_in_pdf=i:1; is_gemarkeerd=i:0");
        add("switchboard checklist off", "Switchboard", "inspection_id=i:1; include_checklist_in_pdf=i:0",
            "include_checklist_in_pdf=i:0");
        // Values that are not text are turned into text, so 1 becomes "1" and null becomes "null".
        // The keys come back in their stored order, which is not alphabetical.
        add("switchboard stored checklist", "Switchboard",
            R"(inspection_id=i:1; visual_inspection_json=t:{"Verdeler toegankelijk":1,"Eigen":"Ja","n":null,"b":true})",
            R"(visual_inspection_json=t:{"Verdeler toegankelijk":"1","Eigen":"Ja","n":"null","b":"true"})");
        // Valid JSON of the wrong shape is refused, with the column itself named in the error.
        add("switchboard grid as array", "Switchboard", "inspection_id=i:1; electrical_measurements_json=t:[]",
            "TypeError electrical_measurements_json");
        add("switchboard switches as object", "Switchboard", "inspection_id=i:1; hoofdschakelaars_json=t:{}",
            "TypeError hoofdschakelaars_json");
        add("switchboard integer as text", "Switchboard", "inspection_id=i:1; cable_length=t:12",
            "TypeError cable_length");

        add("installation flag NULL", "SolarInstallation",
            "inspection_id=i:1; is_gemarkeerd=null; panel_count=null; roof_type=null",
            "is_gemarkeerd=i:0; panel_count=null; roof_type=null; construction_type=t:");
        // NULL reads as 1 here, so a stored 0 has to survive to keep the panel fields off.
        add("inverter show flags", "SolarInverter",
            "solar_installation_id=i:1; show_inverter_fields=null; show_panel_fields=i:0",
            "show_inverter_fields=i:1; show_panel_fields=i:0");
        add("inverter no parent", "SolarInverter", "show_panel_fields=i:0", "TypeError solar_installation_id");
        add("vereffening number NULL", "SolarVereffening", "solar_installation_id=i:1; volgnummer=null",
            "volgnummer=i:1");
        add("string no parent", "SolarStringMeasurement", "strang=t:1", "TypeError solar_inverter_id");

        // The two numbers differ: component_nr stays NULL, while the missing sort_order becomes 0.
        add("fitting defaults", "NoodverlichtingInstallation", "inspection_id=i:1; type_installatie=null; status=null",
            "type_installatie=t:Noodverlichtingsinstallatie; installatie_onderdeel=t:Noodverlichting; "
            "component_functie=t:Noodverlichting; status=t:G; component_nr=null; photo_accu_path=null; sort_order=i:0");
        add("fitting empty status", "NoodverlichtingInstallation",
            "inspection_id=i:1; status=t:; type_installatie=t:", "status=t:; type_installatie=t:");
        add("fitting component as text", "NoodverlichtingInstallation", "inspection_id=i:1; component_nr=t:4",
            "TypeError component_nr");
        add("fitting order as text", "NoodverlichtingInstallation", "inspection_id=i:1; sort_order=t:4",
            "TypeError sort_order");

        add("group defaults", "MeasurementGroup", "inspection_id=i:1",
            "switchboard_id=null; volgorde=i:0; bron_bestand=t:");
        add("reading without values", "MeasurementReading", "group_id=i:1; waarden_json=null",
            "waarden_json=t:[]; volgorde=i:0");
        add("reading missing unit", "MeasurementReading", R"(group_id=i:1; waarden_json=t:[{"l":"Zi","v":"0,3"}])",
            R"(waarden_json=t:[{"l":"Zi","v":"0,3","u":""}])");
        // The error names the key v inside the JSON and not the column waarden_json.
        add("reading value as number", "MeasurementReading", R"(group_id=i:1; waarden_json=t:[{"v":0.3}])",
            "TypeError v");
        add("reading no parent", "MeasurementReading", "punt_nummer=t:1", "TypeError group_id");

        add("company logos NULL", "CompanyDetails", "id=i:1; logo_path=null",
            "logo_path=null; logo_titelpagina_path=null; logo_scios_path=null; inspectors=t:; herstel_web_domain=t:");
        add("instrument without inspector", "MeasurementInstrument", "id=i:1", "inspector_id=null; fabrikant=t:");
        add("template texts NULL", "ReportTemplate", "id=i:1; inleiding=null",
            "type_rapport=t:; inleiding=t:; melding_gevaarlijke_situatie=t:");
        // With no id stored, the written row must have no id key at all.
        add("standard complete", "Standard", "category=t:system; value=t:TN-S; display_name=t:TN-S",
            "category=t:system; value=t:TN-S; display_name=t:TN-S; !id");
        // A NULL display_name makes the read fail, where many other text columns would read it as
        // empty text.
        add("standard display NULL", "Standard", "category=t:system; value=t:TN-S; display_name=null",
            "TypeError display_name");
        add("finding qualification NULL", "RapportConstatering", "kwalificatie=null", "kwalificatie=t:Ge");
        add("finding qualification empty", "RapportConstatering", "kwalificatie=t:", "kwalificatie=t:");
    }

    void reads()
    {
        QFETCH(QString, record);
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        const Codec& c = codecs().at(record);
        const Row row = rowFromText(stored);

        // The prefix is ten characters long with its space, so mid(10) below leaves the column:
        // "TypeError created_at" gives "created_at".
        if (expected.startsWith(u"TypeError ")) {
            try {
                c.readWrite(row);
                // Reached when nothing was thrown; without it a read that wrongly succeeds would
                // pass unnoticed.
                QFAIL("read did not fail");
            } catch (const TypeError& e) {
                QCOMPARE(e.column(), expected.mid(10));
                QVERIFY2(e.message().contains(e.record()) && e.message().contains(e.column()), qPrintable(e.message()));
            }
            return;
        }
        const Row written = c.readWrite(row);
        // Semicolons separate the parts, so no expected value, JSON included, may contain one.
        // Spaces around a part do not matter.
        for (const QString& part : expected.split(u';', Qt::SkipEmptyParts)) {
            const QString p = part.trimmed();
            if (p.startsWith(u'!')) {
                QVERIFY2(!written.contains(p.mid(1)), qPrintable(p));
                continue;
            }
            // The column is the text before the first equals sign and the value is all that
            // follows it, so a value may hold further equals signs. "title=t:" gives the column
            // title and the value "t:", which is empty text.
            const QString column = p.section(u'=', 0, 0);
            QVERIFY2(written.contains(column), qPrintable(column));
            QCOMPARE(describe(written.value(column)), p.section(u'=', 1));
        }
    }
};

DOVALEK_TEST_APPLESS_MAIN(RecordReadingTest)

} // namespace record_reading_test_unit
#include "record_reading_test.moc"
