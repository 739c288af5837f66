/*
 * Checks the JSON held in text columns: which shapes are accepted, which error a bad one raises,
 * and what is written back. The list tests run the same inputs through three item types, using
 * outcome to reduce a result or an exception to a short text. Other tests read whole records with
 * fromMap and write them with toMap, to check error names, key order and default answers. Text
 * that is not JSON gives a FormatError, and valid JSON of the wrong shape or type gives a
 * TypeError.
 */
#include "app/models/checklist.h"
#include "app/models/checklist_item_entry.h"
#include "app/models/hoofdschakelaar_entry.h"
#include "app/models/measurement_reading.h"
#include "app/models/measurement_value.h"
#include "app/models/switchboard.h"
#include "app/utils/format_error.h"
#include "app/utils/type_error.h"

#include <QTest>

#include "tests/runner/test_main.h"
#include <nlohmann/json.hpp>

namespace json_columns_test_unit {

using namespace dovalek;

namespace {

// "count N", "TypeError" or "FormatError" for reading a JSON list column.
template <class Item>
QString outcome(const std::optional<QString>& text)
{
    try {
        return QStringLiteral("count %1").arg(Item::listFromJson(text).size());
    } catch (const TypeError&) {
        return QStringLiteral("TypeError");
    } catch (const FormatError&) {
        return QStringLiteral("FormatError");
    }
}

} // namespace

class JsonColumnsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listShapes_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("text"); // "NULL" for a NULL column
        QTest::addColumn<QString>("expected");
        const auto add = [](const char* item, const char* text, const char* expected) {
            QTest::addRow("%s %s", item, text)
                << QString::fromUtf8(item) << QString::fromUtf8(text) << QString::fromUtf8(expected);
        };
        // These shapes have the same outcome for each of the three types. Empty objects count as
        // items, so "[{},{}]" gives 2: no key is required. "{}" parses but is not a list, hence
        // TypeError, while "[" does not parse at all.
        for (const char* item : {"line", "switch", "value"}) {
            add(item, "NULL", "count 0");
            add(item, "", "count 0");
            add(item, "[]", "count 0");
            add(item, "[{},{}]", "count 2");
            add(item, "{}", "TypeError");
            add(item, "[1]", "TypeError");
            add(item, "[[]]", "TypeError");
            add(item, "[", "FormatError");
            add(item, "nonsense", "FormatError");
        }
        // An id must be a JSON integer: a real, a quoted number and a boolean are all refused.
        add("line", R"([{"id":1.5}])", "TypeError");
        add("line", R"([{"id":"1"}])", "TypeError");
        add("line", R"([{"id":true}])", "TypeError");
        add("line", R"([{"label":{"a":1}}])", "TypeError");
        // A key the item does not know is skipped whatever it holds, so a nested value there does
        // no harm.
        add("line", R"([{"id":3,"other":{"a":[1]}}])", "count 1");
        // Even 2.0 is refused, because JSON written with a decimal point is parsed as a real.
        add("switch", R"([{"id":2.0}])", "TypeError");
        add("switch", R"([{"leiding_type":5}])", "TypeError");
        // A null under a known key is accepted, for numbers and texts alike, whereas a value of
        // the wrong type is not.
        add("switch", R"([{"id":null,"karakteristiek":null}])", "count 1");
        add("value", R"([{"l":1}])", "TypeError");
        add("value", R"([{"u":false}])", "TypeError");
    }

    void listShapes()
    {
        QFETCH(QString, item);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // A NULL column and an empty text are different inputs: the first becomes nullopt and the
        // second an optional holding "". Both must give an empty list.
        const std::optional<QString> column = text == u"NULL" ? std::nullopt : std::optional<QString>(text);
        // The item type is a template argument fixed at compile time, so the name from the table
        // has to be mapped to it by hand. An unlisted name would run as MeasurementValue.
        if (item == u"line")
            QCOMPARE(outcome<ChecklistItemEntry>(column), expected);
        else if (item == u"switch")
            QCOMPARE(outcome<HoofdschakelaarEntry>(column), expected);
        else
            QCOMPARE(outcome<MeasurementValue>(column), expected);
    }

    void failuresNameTheColumn()
    {
        // The JSON stops after its opening bracket, so the error must name the record and column
        // it came from, joined by a dot.
        const Row broken{{QStringLiteral("inspection_id"), std::int64_t(1)},
                         {QStringLiteral("items_json"), QStringLiteral("[")}};
        try {
            Checklist::fromMap(broken);
            QFAIL("no FormatError");
        } catch (const FormatError& e) {
            QCOMPARE(e.source(), QStringLiteral("Checklist.items_json"));
        }
        // This column holds valid JSON, but an object where a list is needed, so the failure is a
        // TypeError with record and column as separate values.
        const Row object{{QStringLiteral("inspection_id"), std::int64_t(1)},
                         {QStringLiteral("hoofdschakelaars_json"), QStringLiteral("{}")}};
        try {
            Switchboard::fromMap(object);
            QFAIL("no TypeError");
        } catch (const TypeError& e) {
            QCOMPARE(e.record(), QStringLiteral("Switchboard"));
            QCOMPARE(e.column(), QStringLiteral("hoofdschakelaars_json"));
            QVERIFY(e.message().contains(u"Switchboard.hoofdschakelaars_json"));
        }
    }

    // Compact, keys in item order, non-ASCII as itself, only what JSON requires escaped.
    void writesCompactUtf8()
    {
        // The label mixes characters that must stay as they are (ø, ≥, ²) with a quote and a line
        // break that need a backslash. The slash in "b/c" must not get one.
        const std::vector<ChecklistItemEntry> lines{
            {7, QStringLiteral("Kabel ø ≥ 2,5 mm² \"los\"\n"), QStringLiteral("Ja")},
            {8, QStringLiteral("b/c"), QStringLiteral("N.v.t.")},
        };
        QCOMPARE(ChecklistItemEntry::listToJson(lines),
                 QStringLiteral("[{\"id\":7,\"label\":\"Kabel ø ≥ 2,5 mm² \\\"los\\\"\\n\",\"value\":\"Ja\"},"
                                "{\"id\":8,\"label\":\"b/c\",\"value\":\"N.v.t.\"}]"));
        QCOMPARE(ChecklistItemEntry::listToJson({}), QStringLiteral("[]"));
        // An untouched entry still writes each of its keys, with 0 for the id and empty texts for
        // the rest, so nothing is left out for being empty.
        QCOMPARE(
            HoofdschakelaarEntry::listToJson({HoofdschakelaarEntry{}}),
            QStringLiteral(
                R"([{"id":0,"leiding_type":"","leiding_doorsnede":"","leiding_aders":"","leiding_lengte":"",)"
                R"("hoofdschakelaar":"","aantal_polen":"","karakteristiek":"","voorbeveiliging":"","kortsluitstroom":""}])"));
    }

    // The answers and the grid are shown and printed in stored order: sorting
    // their keys would reorder the report.
    void switchboardMapsKeepStoredOrder()
    {
        // The labels run against the alphabet, so a map that sorts its keys would fail here.
        const QString checklist = QStringLiteral(R"({"Zeta":"Ja","Beta":"Nee","Alpha":"N.v.t."})");
        const QString grid = QStringLiteral(R"({"zcir_unit":"mΩ","un_l1_n":"230","ik_l1":""})");
        const Row row{{QStringLiteral("inspection_id"), std::int64_t(1)},
                      {QStringLiteral("visual_inspection_json"), checklist},
                      {QStringLiteral("electrical_measurements_json"), grid}};
        const Switchboard s = Switchboard::fromMap(row);
        QCOMPARE(s.visualInspection.keys(),
                 (std::vector<QString>{QStringLiteral("Zeta"), QStringLiteral("Beta"), QStringLiteral("Alpha")}));
        QCOMPARE(s.electricalMeasurements.keys().front(), QStringLiteral("zcir_unit"));
        // Reading and writing without a change must give back the same text, character for
        // character.
        const Row written = s.toMap();
        QCOMPARE(std::get<QString>(written.value(u"visual_inspection_json")), checklist);
        QCOMPARE(std::get<QString>(written.value(u"electrical_measurements_json")), grid);

        // A key set again keeps its place; a new key goes to the end.
        Switchboard edited = s;
        // Setting an empty text does not remove the key: un_l1_n stays second with "", and the new
        // i_l1 follows ik_l1 at the end.
        edited.electricalMeasurements.set(QStringLiteral("un_l1_n"), QString());
        edited.electricalMeasurements.set(QStringLiteral("i_l1"), QStringLiteral("16"));
        QCOMPARE(std::get<QString>(edited.toMap().value(u"electrical_measurements_json")),
                 QStringLiteral(R"({"zcir_unit":"mΩ","un_l1_n":"","ik_l1":"","i_l1":"16"})"));
    }

    void emptyChecklistColumnGetsDefaultLabels()
    {
        // An empty text in this column does not mean an empty checklist: reading it fills in the
        // built-in labels, each of which counts as an answer when the record is written.
        const Switchboard s = Switchboard::fromMap(Row{{QStringLiteral("inspection_id"), std::int64_t(1)},
                                                       {QStringLiteral("visual_inspection_json"), QString()}});
        QCOMPARE(s.visualInspection.keys(), Switchboard::defaultVisualInspectionLabels());
        QCOMPARE(s.visualInspection.size(), std::size_t(13));
        QCOMPARE(s.visualInspection.value(u"Verdeler toegankelijk"), QStringLiteral("N.v.t."));
        // Written back it is a full object: the column is no longer empty.
        QVERIFY(std::get<QString>(s.toMap().value(u"visual_inspection_json"))
                    .startsWith(u"{\"Verdeler eenduidig herkenbaar\":\"N.v.t.\","));
        // A new switchboard starts the same way.
        QCOMPARE(Switchboard{}.measurements, Switchboard::defaultMeasurements());
    }

    void measurementValueJson()
    {
        // The input gives the unit before the label, has no "v" and holds an unknown "x". Writing
        // uses the fixed order l, v, u, adds "v" as an empty text and drops "x".
        const auto v = MeasurementValue::fromJson(nlohmann::ordered_json::parse(R"({"u":"MΩ","l":"L1-N","x":1})"));
        QCOMPARE(v.label, QStringLiteral("L1-N"));
        QCOMPARE(v.value, QString());
        QCOMPARE(v.unit, QStringLiteral("MΩ"));
        QCOMPARE(QString::fromStdString(v.toJson().dump()), QStringLiteral(R"({"l":"L1-N","v":"","u":"MΩ"})"));
    }
};

DOVALEK_TEST_APPLESS_MAIN(JsonColumnsTest)

} // namespace json_columns_test_unit
#include "json_columns_test.moc"
