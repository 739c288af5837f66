/*
 * Checks values that records work out from their own fields: joined locations, duplicate matches,
 * colours, display names, measurement texts and the meaning of codes. Most tests are tables in
 * which a row gives the input and the expected outcome, and the slot builds a fresh record from
 * it. Much of the weight lies on the fallbacks, because empty, unknown or differently cased input
 * has its own defined result, which can differ between lookups for the same code. A few tests
 * change one record step by step, so there the order of the assignments matters.
 */
#include "app/models/checklist_item_entry.h"
#include "app/models/classification.h"
#include "app/models/defect.h"
#include "app/models/defect_annotation.h"
#include "app/models/measurement_instrument.h"
#include "app/models/measurement_reading.h"
#include "app/models/measurement_templates.h"
#include "app/models/noodverlichting_installation.h"
#include "app/models/rapport_constatering.h"
#include "app/models/solar_installation.h"
#include "app/models/solar_inverter.h"
#include "app/models/switchboard.h"
#include "app/models/tekening_pin.h"

#include "tests/runner/test_main.h"
#include <QTest>

namespace derived_values_test_unit {

using namespace dovalek;

// The slots share no members; each builds its own records, so they can run alone or in another
// order.
class DerivedValuesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A plain literal streamed into a row is stored as a QString read as UTF-8, which is why the
    // columns are QString and the texts may hold signs such as Ω.
    void locationFull_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("locationA");
        QTest::addColumn<QString>("locationB");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all three") << "Hal"
                                   << "Begane grond"
                                   << "Ruimte 1"
                                   << "Hal Begane grond Ruimte 1";
        // An empty level is left out together with its separator, so no double blank appears.
        QTest::newRow("middle empty") << "Hal"
                                      << ""
                                      << "Ruimte 1"
                                      << "Hal Ruimte 1";
        QTest::newRow("none") << ""
                              << ""
                              << ""
                              << "";
        // Only empty levels are skipped. One blank as the middle level stays and, with a separator
        // on both sides, makes three blanks in a row.
        QTest::newRow("blank middle is kept") << "Hal"
                                              << " "
                                              << "Ruimte 1"
                                              << "Hal   Ruimte 1";
        QTest::newRow("last only") << ""
                                   << ""
                                   << "Ruimte 1"
                                   << "Ruimte 1";
    }

    // Every record with a location joins its levels by the same rule.
    void locationFull()
    {
        QFETCH(QString, location);
        QFETCH(QString, locationA);
        QFETCH(QString, locationB);
        QFETCH(QString, expected);
        Defect d;
        d.location = location, d.locationA = locationA, d.locationB = locationB;
        Switchboard s;
        s.location = location, s.locationA = locationA, s.locationB = locationB;
        SolarInstallation i;
        i.location = location, i.locationA = locationA, i.locationB = locationB;
        SolarInverter v;
        v.location = location, v.locationA = locationA, v.locationB = locationB;
        NoodverlichtingInstallation n;
        n.location = location, n.locationA = locationA, n.locationB = locationB;
        // The same input goes through five record types, so a change to the joining rule in just
        // one of them fails here.
        QCOMPARE(d.locationFull(), expected);
        QCOMPARE(s.locationFull(), expected);
        QCOMPARE(i.locationFull(), expected);
        QCOMPARE(v.locationFull(), expected);
        QCOMPARE(n.locationFull(), expected);
    }

    void defectDuplicates_data()
    {
        QTest::addColumn<QString>("otherLocation");
        QTest::addColumn<QString>("otherNaamCode");
        QTest::addColumn<QString>("otherDescription");
        QTest::addColumn<bool>("matches");
        QTest::newRow("same") << "Hal"
                              << "V1"
                              << "Deksel ontbreekt" << true;
        // Blanks and tabs around a text and differences in case are ignored in all three fields.
        QTest::newRow("case and blanks") << "  HAL "
                                         << "v1\t"
                                         << " deksel ONTBREEKT" << true;
        // Apart from case and outer blanks the text has to be equal; punctuation counts.
        QTest::newRow("extra full stop") << "Hal"
                                         << "V1"
                                         << "Deksel ontbreekt." << false;
        // This row and the next change one field each, which shows that a single difference is
        // enough to prevent a match.
        QTest::newRow("other location") << "Hal B"
                                        << "V1"
                                        << "Deksel ontbreekt" << false;
        QTest::newRow("other code") << "Hal"
                                    << "V2"
                                    << "Deksel ontbreekt" << false;
    }

    void defectDuplicates()
    {
        QFETCH(QString, otherLocation);
        QFETCH(QString, otherNaamCode);
        QFETCH(QString, otherDescription);
        QFETCH(bool, matches);
        Defect a;
        a.location = QStringLiteral("Hal"), a.naamCode = QStringLiteral("V1"),
        a.description = QStringLiteral("Deksel ontbreekt");
        // Set on one side only, like the photo path on the other, so that a comparison that took
        // in either field would break the rows that should match.
        a.classification = QStringLiteral("Rd");
        Defect b;
        b.location = otherLocation, b.naamCode = otherNaamCode, b.description = otherDescription;
        b.photo1Path = QStringLiteral("/x.jpg"); // classification, photos and flags play no part
        QCOMPARE(a.matchesForDuplicate(b), matches);
    }

    // Switchboards are compared by name and location, solar installations by location and panel
    // sublocation.
    void switchboardAndSolarDuplicates()
    {
        Switchboard a;
        a.name = QStringLiteral("HVK"), a.location = QStringLiteral("Kelder");
        Switchboard b;
        b.name = QStringLiteral(" hvk "), b.location = QStringLiteral("KELDER ");
        QVERIFY(a.matchesForDuplicate(b));
        // Only the location changes; the name still matches apart from case and blanks.
        b.location = QStringLiteral("Zolder");
        QVERIFY(!a.matchesForDuplicate(b)); // names alone are not enough

        SolarInstallation p;
        p.location = QStringLiteral("Dak"), p.panelSublocation = QStringLiteral("Oost");
        SolarInstallation q;
        q.location = QStringLiteral(" dak"), q.panelSublocation = QStringLiteral("OOST ");
        QVERIFY(p.matchesForDuplicate(q));
        // The location still matches here, so the sublocation alone decides.
        q.panelSublocation = QStringLiteral("West");
        QVERIFY(!p.matchesForDuplicate(q));
    }

    void annotationGeometry()
    {
        // Width and height differ, so a mix-up of the two axes when scaling shows in the result.
        const QSizeF shown(1000, 500);
        DefectAnnotation rect;
        // Left is 0.1 x 1000 and top 0.2 x 500, both 100. Right is (0.1 + 0.3) x 1000 = 400 and
        // bottom (0.2 + 0.4) x 500 = 300.
        rect.x = 0.1, rect.y = 0.2, rect.width = 0.3, rect.height = 0.4;
        const QRectF r = rect.getDisplayRect(shown);
        QCOMPARE(r.left(), 100.0);
        QCOMPARE(r.top(), 100.0);
        QCOMPARE(r.right(), 400.0);
        QCOMPARE(r.bottom(), 300.0);

        DefectAnnotation arrow;
        arrow.shape = QStringLiteral("arrow");
        // The end is start plus offset: 0.8 - 0.5 = 0.3 and 0.2 + 0.3 = 0.5, shown at (300, 250).
        // The negative width has to survive, as it carries the direction.
        arrow.x = 0.8, arrow.y = 0.2, arrow.width = -0.5, arrow.height = 0.3;
        QCOMPARE(arrow.getStartOffset(shown), QPointF(800, 100));
        QCOMPARE(arrow.getEndOffset(shown), QPointF(300, 250));
    }

    // Colours are compared as 0xAARRGGBB numbers, the form rgba() returns. The u suffix matters: a
    // streamed value must have exactly the type of its column.
    void colors_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<uint>("annotation");
        QTest::addColumn<uint>("pin");
        QTest::addColumn<uint>("badge");
        QTest::addColumn<uint>("badgeText");
        QTest::newRow("Rd") << "Rd" << 0xFFE53935u << 0xFFE53935u << 0xFFEF5350u << 0xFFFFFFFFu;
        QTest::newRow("Or") << "Or" << 0xFFFF9800u << 0xFFFF9800u << 0xFFFF9800u << 0xFFFFFFFFu;
        // The one row with a badge text that is not white.
        QTest::newRow("Ge") << "Ge" << 0xFFFDD835u << 0xFFFDD835u << 0xFFFFEE58u << 0xFF5D4037u;
        QTest::newRow("Bl") << "Bl" << 0xFF1E88E5u << 0xFF1E88E5u << 0xFF42A5F5u << 0xFFFFFFFFu;
        QTest::newRow("Pa") << "Pa" << 0xFF8E24AAu << 0xFF8E24AAu << 0xFFAB47BCu << 0xFFFFFFFFu;
        // Annotations have no colour of their own for this code and use the same one as for Ge,
        // whereas pins and badges have a grey.
        QTest::newRow("Gr") << "Gr" << 0xFFFDD835u << 0xFF757575u << 0xFF9E9E9Eu << 0xFFFFFFFFu;
        // The badge fallback 0xFFBDBDBD differs from the grey for Gr, so an unknown code can be
        // told from a grey one there. For pins the two are equal.
        QTest::newRow("empty") << "" << 0xFFFDD835u << 0xFF757575u << 0xFFBDBDBDu << 0xFFFFFFFFu;
        // Codes are case-sensitive; a wrong case is treated like an unknown code.
        QTest::newRow("lower case") << "rd" << 0xFFFDD835u << 0xFF757575u << 0xFFBDBDBDu << 0xFFFFFFFFu;
    }

    void colors()
    {
        QFETCH(QString, code);
        QFETCH(uint, annotation);
        QFETCH(uint, pin);
        QFETCH(uint, badge);
        QFETCH(uint, badgeText);
        // One code goes through four separate lookups, each with its own table and fallback.
        QCOMPARE(DefectAnnotation::getColorForClassification(code).rgba(), annotation);
        QCOMPARE(TekeningPin::getColor(code).rgba(), pin);
        QCOMPARE(ClassificationColors::reportBadge().colorFor(code).rgba(), badge);
        QCOMPARE(ClassificationColors::reportBadgeText().colorFor(code).rgba(), badgeText);
    }

    // These codes form a set of their own: Er takes the place of Rd, and NO is added.
    void kwalificatieColors_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<uint>("color");
        QTest::newRow("Er") << "Er" << 0xFFF44336u;
        QTest::newRow("Or") << "Or" << 0xFFFF9800u;
        QTest::newRow("Ge") << "Ge" << 0xFFFFC107u;
        QTest::newRow("Bl") << "Bl" << 0xFF2196F3u;
        // The same colour as for an unknown code, as the two rows below show.
        QTest::newRow("NO") << "NO" << 0xFF9E9E9Eu;
        // A defect's code is not translated here; it simply counts as unknown.
        QTest::newRow("a defect's code") << "Rd" << 0xFF9E9E9Eu;
        QTest::newRow("lower case") << "er" << 0xFF9E9E9Eu;
    }

    void kwalificatieColors()
    {
        QFETCH(QString, code);
        QFETCH(uint, color);
        QCOMPARE(ClassificationColors::kwalificatie().colorFor(code).rgba(), color);
    }

    void pinValueText_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("metingType");
        QTest::addColumn<QString>("waarde");
        QTest::addColumn<QString>("eenheid");
        QTest::addColumn<QString>("expected");
        // The stored unit V is replaced by Ω, because the unit is fixed for this kind of
        // measurement.
        QTest::newRow("Zs ignores unit") << "meting"
                                         << "Zs"
                                         << "0,35"
                                         << "V"
                                         << "Zs: 0,35 Ω";
        // For this kind the stored unit is the one shown.
        QTest::newRow("Overig uses unit") << "meting"
                                          << "Overig"
                                          << "12"
                                          << "mA"
                                          << "Overig: 12 mA";
        // An empty value does not switch to the label. The blanks before and after it both stay,
        // hence the two in a row.
        QTest::newRow("empty value") << "meting"
                                     << "Zi"
                                     << ""
                                     << "Ω"
                                     << "Zi:  Ω";
        // The pair is shown as it is stored, with the bar between the two values.
        QTest::newRow("both values") << "meting"
                                     << "Zi+Zs"
                                     << "0,2|0,4"
                                     << "Ω"
                                     << "Zi+Zs: 0,2|0,4 Ω";
        // Without a kind of measurement the label is shown, even though a value and a unit are
        // present.
        QTest::newRow("no kind") << "meting"
                                 << ""
                                 << "12"
                                 << "Ω"
                                 << "Label";
        // The type decides first: the measurement fields are filled in but ignored.
        QTest::newRow("note") << "notitie"
                              << "Zs"
                              << "12"
                              << "Ω"
                              << "Label";
    }

    void pinValueText()
    {
        QFETCH(QString, type);
        QFETCH(QString, metingType);
        QFETCH(QString, waarde);
        QFETCH(QString, eenheid);
        QFETCH(QString, expected);
        TekeningPin pin;
        pin.type = type, pin.metingType = metingType, pin.metingWaarde = waarde, pin.metingEenheid = eenheid;
        // The same label in all rows, so that the fallback can be recognised in the expected text.
        pin.label = QStringLiteral("Label");
        QCOMPARE(pin.waardeTekst(), expected);
    }

    // Both records are changed step by step, and each check relies on the assignments before it.
    // Moving a line changes what the later checks cover.
    void displayNames()
    {
        SolarInverter v;
        v.id = 12;
        QCOMPARE(v.displayName(), QStringLiteral("Omvormer 12"));
        // Without an id the prefix remains, including its trailing blank.
        v.id.reset();
        QCOMPARE(v.displayName(), QStringLiteral("Omvormer "));
        // A type without a brand is not used; the name still falls back to the prefix.
        v.inverterType = QStringLiteral("T5");
        QCOMPARE(v.displayName(), QStringLiteral("Omvormer "));
        // The brand makes the type count as well, and together they replace the text built from
        // the id.
        v.inverterBrand = QStringLiteral("Merk");
        QCOMPARE(v.displayName(), QStringLiteral("Merk T5"));
        v.inverterType.clear();
        QCOMPARE(v.displayName(), QStringLiteral("Merk"));
        // A name of its own comes before the brand, which is still set at this point.
        v.inverterName = QStringLiteral("OV-1");
        QCOMPARE(v.displayName(), QStringLiteral("OV-1"));

        // With no field filled in, the display name is an en dash rather than an empty text.
        MeasurementInstrument m;
        QCOMPARE(m.displayName(), QStringLiteral("–"));
        // A serial number on its own stands without brackets; they appear once there is a model in
        // front of it.
        m.serienummer = QStringLiteral("SN9");
        QCOMPARE(m.displayName(), QStringLiteral("SN9"));
        m.model = QStringLiteral("MFT");
        QCOMPARE(m.displayName(), QStringLiteral("MFT (SN9)"));
        m.fabrikant = QStringLiteral("Meco");
        QCOMPARE(m.displayName(), QStringLiteral("Meco MFT (SN9)"));
        // The brackets disappear along with the serial number, leaving no trailing blank.
        m.serienummer.clear();
        QCOMPARE(m.displayName(), QStringLiteral("Meco MFT"));
    }

    void measurementTexts()
    {
        // The order is label, value, unit. The label is followed by a blank, while the unit is
        // joined straight to the value.
        const MeasurementValue riso{QStringLiteral("L1-N"), QStringLiteral("250"), QStringLiteral("MΩ")};
        QCOMPARE(riso.toString(), QStringLiteral("L1-N 250MΩ"));
        // The extra brackets around the value are needed because the macro would otherwise split
        // its arguments at the commas inside the braces.
        QCOMPARE((MeasurementValue{QString(), QStringLiteral("7"), QStringLiteral("V")}).toString(),
                 QStringLiteral("7V"));
        QCOMPARE(MeasurementValue{}.toString(), QString());

        // The second value is only a blank, so it is left out with its label and unit and without
        // a stray comma. The first has no unit and is still shown.
        MeasurementReading reading;
        reading.waarden = {{QStringLiteral("a"), QStringLiteral("12"), QString()},
                           {QStringLiteral("b"), QStringLiteral(" "), QStringLiteral("Ω")},
                           {QStringLiteral("c"), QStringLiteral("7"), QStringLiteral("Ω")}};
        QCOMPARE(reading.displayText(), QStringLiteral("a 12, c 7Ω"));
        reading.waarden.resize(0);
        QCOMPARE(reading.displayText(), QString());
    }

    // A type text is a template name, a blank and one of that template's variants, and it has to
    // match exactly.
    void templateParse_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name"); // empty when not recognised
        QTest::addColumn<QString>("variant");
        QTest::newRow("RCD") << "RCD 30 mA"
                             << "RCD"
                             << "30 mA";
        // The suffix belongs to the variant, so the text is not simply cut at the last blank.
        QTest::newRow("RCD selective") << "RCD 300 mA [S]"
                                       << "RCD"
                                       << "300 mA [S]";
        // The template name is known, but "30mA" is not a listed variant, and spelling is not
        // corrected.
        QTest::newRow("RCD no blank in variant") << "RCD 30mA"
                                                 << ""
                                                 << "";
        QTest::newRow("lower-case name") << "rcd 30 mA"
                                         << ""
                                         << "";
        // "Zi/Zs" is also the start of this text. The longer name has to be the one found, or "3
        // fase C63A" would be taken for a variant.
        QTest::newRow("three phase") << "Zi/Zs 3 fase C63A"
                                     << "Zi/Zs 3 fase"
                                     << "C63A";
        QTest::newRow("single phase") << "Zi/Zs C63A"
                                      << "Zi/Zs"
                                      << "C63A";
        // No match in either reading: the longer name lacks a variant, and "3 fase" is not a
        // variant of the shorter one.
        QTest::newRow("three phase alone") << "Zi/Zs 3 fase"
                                           << ""
                                           << "";
        QTest::newRow("unknown variant") << "Riso 1000 V"
                                         << ""
                                         << "";
        QTest::newRow("Riso") << "Riso 500 V"
                              << "Riso"
                              << "500 V";
        // The text is not trimmed, unlike the fields in the duplicate checks.
        QTest::newRow("trailing blank") << "Riso 500 V "
                                        << ""
                                        << "";
    }

    void templateParse()
    {
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(QString, variant);
        const auto match = MeasurementTemplates::parse(type);
        // An empty name in the row means that parse has to return nothing.
        QCOMPARE(match.has_value(), !name.isEmpty());
        if (match) {
            QCOMPARE(match->type->name, name);
            QCOMPARE(match->variant, variant);
            // Name and variant put together again must give the original text, so parsing and
            // building cannot drift apart.
            QCOMPARE(match->type->metingType(match->variant), type);
        }
    }

    void templatesContent()
    {
        // The checks go by position, so reordering the templates or their fields breaks them even
        // if the content stays the same.
        const auto& all = MeasurementTemplates::all();
        QCOMPARE(all.size(), std::size_t(4));
        QCOMPARE(all[0].fields.size(), std::size_t(5));
        QCOMPARE(all[0].fields[3].label, QStringLiteral("L1-PE"));
        QCOMPARE(all[0].fields[0].defaultUnit(), QStringLiteral("MΩ"));
        QCOMPARE(all[1].fields[0].units, std::vector<QString>{QStringLiteral("msec")});
        QCOMPARE(all[2].variants.size(), std::size_t(16));
        QCOMPARE(all[2].variants.front(), QStringLiteral("B16A"));
        QCOMPARE(all[2].variants.back(), QStringLiteral("C80A"));
        // Both templates must offer the same 16 variants in the same order.
        QCOMPARE(all[3].variants, all[2].variants);
        QCOMPARE(all[3].fields[1].label, QStringLiteral("Zs"));
        // A unit the field knows is kept. One it does not know, such as kΩ in the next check, is
        // replaced by the default Ω.
        QCOMPARE(all[3].fields[1].unitOrDefault(QStringLiteral("mΩ")), QStringLiteral("mΩ"));
        QCOMPARE(all[3].fields[1].unitOrDefault(QStringLiteral("kΩ")), QStringLiteral("Ω"));
    }

    // Each code leads to a label and to a defect classification, and the two code sets differ: Er
    // becomes Rd and NO becomes Pa.
    void qualifications_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("classification");
        QTest::newRow("Er") << "Er"
                            << "Ernstig"
                            << "Rd";
        QTest::newRow("Or") << "Or"
                            << "Serieus"
                            << "Or";
        QTest::newRow("Ge") << "Ge"
                            << "Gering"
                            << "Ge";
        QTest::newRow("Bl") << "Bl"
                            << "Opmerking"
                            << "Bl";
        QTest::newRow("NO") << "NO"
                            << "Nader onderzoek"
                            << "Pa";
        // An unknown code serves as its own label but is still classified, as Ge. The empty code
        // follows the same rule and gets an empty label.
        QTest::newRow("other") << "Xx"
                               << "Xx"
                               << "Ge";
        QTest::newRow("empty") << ""
                               << ""
                               << "Ge";
    }

    void qualifications()
    {
        QFETCH(QString, code);
        QFETCH(QString, label);
        QFETCH(QString, classification);
        QCOMPARE(Kwalificatie::label(code), label);
        QCOMPARE(Kwalificatie::classificationFor(code), classification);
    }

    // An unknown code is counted in the grey column of the report's count
    // table, but its pin keeps its own code in the legend.
    void classificationFallbacks_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("countedAt");
        QTest::addColumn<QString>("colourName");
        QTest::newRow("Rd") << "Rd" << 0 << 0 << "Rood";
        QTest::newRow("Pa") << "Pa" << 4 << 4 << "Paars";
        QTest::newRow("Gr") << "Gr" << 5 << 5 << "Grijs";
        // indexOf reports -1 for an unknown code, while indexOrOther gives 5, the position of Gr,
        // so the result can be used as a column directly.
        QTest::newRow("other") << "Xx" << -1 << 5 << "Xx";
        QTest::newRow("lower case") << "rd" << -1 << 5 << "rd";
        QTest::newRow("empty") << "" << -1 << 5 << "";
    }

    void classificationFallbacks()
    {
        QFETCH(QString, code);
        QFETCH(int, index);
        QFETCH(int, countedAt);
        QFETCH(QString, colourName);
        // Keeps the constant and the list of codes in step. The cast is there because size()
        // returns a signed qsizetype.
        QCOMPARE(Classification::codes().size(), qsizetype(Classification::kCount));
        QCOMPARE(Classification::indexOf(code), index);
        QCOMPARE(Classification::indexOrOther(code), std::size_t(countedAt));
        QCOMPARE(Classification::colourName(code), colourName);
    }

    void checklistLineIds()
    {
        // With no lines yet, numbering starts at 1.
        QCOMPARE(ChecklistItemEntry::nextId({}), std::int64_t(1));
        // The next id is the highest one plus one. With ids 3 and 1, the last id plus one would
        // give 2 and the count plus one would give 3, which is already taken.
        QCOMPARE(ChecklistItemEntry::nextId({{3, {}, {}}, {1, {}, {}}}), std::int64_t(4));
    }
};

DOVALEK_TEST_APPLESS_MAIN(DerivedValuesTest)

} // namespace derived_values_test_unit
#include "derived_values_test.moc"
