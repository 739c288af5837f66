// The pure rules of the drawings area: list rows, pin geometry and numbering,
// the pin list's texts, the pin the dialog builds and the selection by id.

#include "app/l10n/app_localizations.h"
#include "app/screens/drawings/file_items.h"
#include "app/screens/drawings/pin_config_dialog.h"
#include "app/screens/drawings/pin_rules.h"
#include "app/screens/drawings/tekening_document.h"

#include "tests/runner/test_main.h"
#include <QSignalSpy>
#include <QTest>

// QtTest stores column values as QVariant, so a type that Qt does not know has to be declared
// before addColumn and QFETCH can use it. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(dovalek::PinConfigDialog::Draft)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<std::int64_t>)

namespace drawing_rules_test_unit {

using namespace dovalek;

namespace {

// Gives a pin with only its identity, place and number set; the other fields keep their defaults.
// x and y are fractions of the drawing's size, not pixels: 0.25 on a drawing 400 wide is 100.
TekeningPin pinAt(std::int64_t id, double x, double y, std::int64_t number)
{
    TekeningPin pin;
    pin.id = id;
    pin.x = x;
    pin.y = y;
    pin.volgnummer = number;
    return pin;
}

// One Dutch text table for all the tests, built at the first call. The expected strings below are
// Dutch for that reason and do not depend on the app's current language.
const AppLocalizations& nl()
{
    static const AppLocalizations t(QStringLiteral("nl"));
    return t;
}

} // namespace

// Each test calls the rule functions directly with values built on the spot, without a shell,
// database or shared member, so the tests can run in any order. Most are tables: the _data method
// fills the rows and the method of the same name runs once for each row, fetching the columns by
// name and type.
class DrawingRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fileRows_data()
    {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("naam");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<int>("icon");
        QTest::newRow("upper-case PDF") << "/in/Plan.PDF"
                                        << "pdf"
                                        << "pdf"
                                        << "Plan"
                                        << "PDF" << int(IconKind::Document);
        // The extension and the type part ways here: the extension stays "png", as the file has
        // it, while the type and the subtitle group it with the JPEG images.
        QTest::newRow("PNG is a jpeg") << "/in/kelder.png"
                                       << "png"
                                       << "jpeg"
                                       << "kelder"
                                       << "JPEG" << int(IconKind::Image);
        // Only the part after the last dot is the extension, in lower case; the earlier ".v2"
        // stays in the name.
        QTest::newRow("two dots") << "/in/Begane grond.v2.JPG"
                                  << "jpg"
                                  << "jpeg"
                                  << "Begane grond.v2"
                                  << "JPEG" << int(IconKind::Image);
    }
    void fileRows()
    {
        QFETCH(QString, picked);
        QFETCH(QString, extension);
        QFETCH(QString, type);
        QFETCH(QString, naam);
        QFETCH(QString, subtitle);
        QFETCH(int, icon);
        QCOMPARE(pickedFileExtension(picked), extension);
        // The stored path is given the extension just derived, while the name has to come from the
        // picked path: the stored file is called "1", yet the expected name is "Plan".
        Tekening t = tekeningForFile(7, picked, QStringLiteral("/docs/tekeningen/1.") + extension);
        // Set by hand, as the drawing has not been through a database; the list row must carry
        // this id on.
        t.id = 3;
        QCOMPARE(t.inspectionId, std::int64_t(7));
        QCOMPARE(t.bestandType, type);
        QCOMPARE(t.naam, naam);
        const RegisterItem item = tekeningItem(t, nl());
        QCOMPARE(item.id, std::int64_t(3));
        QCOMPARE(item.title, naam);
        QCOMPARE(item.subtitle, subtitle);
        // The icon is an optional in the row, so it is dereferenced, and it is compared as an int
        // because the column holds one.
        QCOMPARE(int(*item.icon), icon);
    }

    void unnamedAndPageCounts_data()
    {
        QTest::addColumn<std::optional<int>>("pages");
        QTest::addColumn<QString>("subtitle");
        // An unknown count and a count of zero differ: without a value the subtitle is just "PDF",
        // while 0 is spelled out as "0 pagina's". Only 1 takes the singular.
        QTest::newRow("not counted") << std::optional<int>() << "PDF";
        QTest::newRow("none") << std::optional<int>(0) << "PDF · 0 pagina's";
        QTest::newRow("one") << std::optional<int>(1) << "PDF · 1 pagina";
        QTest::newRow("twelve") << std::optional<int>(12) << "PDF · 12 pagina's";
    }
    void unnamedAndPageCounts()
    {
        QFETCH(std::optional<int>, pages);
        QFETCH(QString, subtitle);
        Bijlage b;
        // Nothing but the id is set, so the title has to fall back to the placeholder for a
        // missing name.
        b.id = 4;
        const RegisterItem item = bijlageItem(b, pages, nl());
        QCOMPARE(item.title, QStringLiteral("(naamloos)"));
        QCOMPARE(item.subtitle, subtitle);
    }

    void hitTest_data()
    {
        QTest::addColumn<QPointF>("tap");
        QTest::addColumn<std::optional<std::int64_t>>("hit");
        // Pins 1 and 2 overlap around (100, 100) on a 400 × 200 drawing.
        QTest::newRow("exactly 18 away") << QPointF(118, 50) << std::optional<std::int64_t>(1);
        // On the 400 × 200 drawing pin 1 lies at (100, 50). A tap at x = 118 is exactly 18 away
        // and still hits, so the limit is inclusive; 18.01 misses.
        QTest::newRow("18.01 away") << QPointF(118.01, 50) << std::optional<std::int64_t>();
        // Pin 2 lies at (100, 100) and pin 3 at (108, 100), so this tap is 4 away from both.
        // Distance cannot decide, and the pin later in the list is taken.
        QTest::newRow("both in reach: the later wins") << QPointF(104, 100) << std::optional<std::int64_t>(3);
        QTest::newRow("nothing near") << QPointF(300, 180) << std::optional<std::int64_t>();
    }
    void hitTest()
    {
        QFETCH(QPointF, tap);
        QFETCH(std::optional<std::int64_t>, hit);
        const std::vector<TekeningPin> pins = {pinAt(1, 0.25, 0.25, 1), pinAt(2, 0.25, 0.5, 2), pinAt(3, 0.27, 0.5, 3)};
        // The tap and the reach are in the units of the size passed in, whereas the pins are
        // fractions; hitTest has to scale the pins by that size before measuring.
        QCOMPARE(pin_rules::hitTest(pins, tap, QSizeF(400, 200)), hit);
    }

    // A tap divided by the size gives the fraction stored in a pin, for example 100 / 400 = 0.25.
    // The result is held within 0 to 1, so that a tap just over the edge still lands on the
    // drawing.
    void tapFractionClamps()
    {
        const QSizeF size(400, 200);
        QCOMPARE(pin_rules::tapFraction(QPointF(0, 0), size), QPointF(0.0, 0.0));
        QCOMPARE(pin_rules::tapFraction(QPointF(400, 200), size), QPointF(1.0, 1.0));
        // Unclamped this would be (1.001, -0.001); each axis is limited on its own.
        QCOMPARE(pin_rules::tapFraction(QPointF(400.4, -0.2), size), QPointF(1.0, 0.0));
        QCOMPARE(pin_rules::tapFraction(QPointF(100, 50), size), QPointF(0.25, 0.25));
    }

    void nextNumber_data()
    {
        QTest::addColumn<QList<qint64>>("numbers");
        QTest::addColumn<qint64>("next");
        QTest::newRow("first pin") << QList<qint64>{} << qint64(1);
        // The next number is the highest one present plus one, so the gap at 2 is not filled and
        // pin 3 keeps its number without a clash.
        QTest::newRow("2 of 1..3 deleted") << QList<qint64>{1, 3} << qint64(4);
        // Deleting the highest pin frees its number: the rule looks only at the pins that are
        // left, so 3 is given out again.
        QTest::newRow("3 of 1..3 deleted") << QList<qint64>{1, 2} << qint64(3);
    }
    void nextNumber()
    {
        QFETCH(QList<qint64>, numbers);
        QFETCH(qint64, next);
        std::vector<TekeningPin> pins;
        for (qint64 n : numbers)
            pins.push_back(pinAt(n, 0.5, 0.5, n));
        QCOMPARE(pin_rules::nextVolgnummer(pins), std::int64_t(next));
    }

    void description_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("metingType");
        QTest::addColumn<QString>("waarde");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        // A combined measurement keeps both values in one string, split at "|": the first part is
        // Zi, the second Zs.
        QTest::newRow("Zi+Zs") << "meting"
                               << "Zi+Zs"
                               << "0.3|0.8"
                               << ""
                               << "Zi: 0.3 Ω / Zs: 0.8 Ω";
        // With no second part the Zs value is empty, which leaves two spaces before the unit in
        // the expected text.
        QTest::newRow("Zi+Zs without |") << "meting"
                                         << "Zi+Zs"
                                         << "0.3"
                                         << ""
                                         << "Zi: 0.3 Ω / Zs:  Ω";
        // Parts after the second are ignored, so the 3 does not show up.
        QTest::newRow("Zi+Zs more parts") << "meting"
                                          << "Zi+Zs"
                                          << "1|2|3"
                                          << ""
                                          << "Zi: 1 Ω / Zs: 2 Ω";
        // For a measurement the text comes from its kind and value; the label "x" is not used.
        QTest::newRow("Zs") << "meting"
                            << "Zs"
                            << "0.5"
                            << "x"
                            << "Zs: 0.5 Ω";
        QTest::newRow("meting without kind") << "meting"
                                             << ""
                                             << ""
                                             << ""
                                             << "(geen waarde)";
        QTest::newRow("finding without label") << "constatering"
                                               << ""
                                               << ""
                                               << ""
                                               << "(constatering gekoppeld)";
        QTest::newRow("note") << "notitie"
                              << ""
                              << ""
                              << "Kast"
                              << "Kast";
        QTest::newRow("note without label") << "notitie"
                                            << ""
                                            << ""
                                            << ""
                                            << "(geen label)";
    }
    void description()
    {
        QFETCH(QString, type);
        QFETCH(QString, metingType);
        QFETCH(QString, waarde);
        QFETCH(QString, label);
        QFETCH(QString, text);
        // The unit is not set here, so the Ω in the expected texts has to come from the pin's
        // default or from the rule itself.
        TekeningPin pin;
        pin.type = type;
        pin.metingType = metingType;
        pin.metingWaarde = waarde;
        pin.label = label;
        QCOMPARE(pin_rules::pinDescription(pin, nl()), text);
    }

    // The chooser's names follow the codes' order; any other code is grey.
    void colourNames_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("Rd") << "Rd"
                            << "Rood";
        QTest::newRow("Or") << "Or"
                            << "Oranje";
        QTest::newRow("Ge") << "Ge"
                            << "Geel";
        QTest::newRow("Bl") << "Bl"
                            << "Blauw";
        QTest::newRow("Pa") << "Pa"
                            << "Paars";
        QTest::newRow("Gr") << "Gr"
                            << "Grijs";
        // An unknown code falls back to the same word as "Gr", so the name alone does not tell the
        // two apart.
        QTest::newRow("other") << "Xx"
                               << "Grijs";
    }
    void colourNames()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QCOMPARE(pin_rules::colourName(code, nl()), name);
    }

    void buildPin_data()
    {
        using Draft = PinConfigDialog::Draft;
        QTest::addColumn<Draft>("draft");
        QTest::addColumn<QString>("metingType");
        QTest::addColumn<QString>("waarde");
        QTest::addColumn<QString>("eenheid");
        QTest::addColumn<std::optional<std::int64_t>>("defect");
        QTest::addColumn<QString>("label");
        // The base draft holds leftovers that buildPin must sort out: a link to defect 5 on a
        // measurement, the unit "V" beside the kind "Zi", and a label with spaces around it. The
        // rows below are copies that change only what their case needs. The values are given by
        // position, so a change in the order of Draft's fields must be followed here.
        const Draft base{
            QStringLiteral("Rd"), QStringLiteral("meting"),       5, QStringLiteral("Zi"), QString(), QString(),
            QStringLiteral("V"),  QStringLiteral("  naast deur ")};
        Draft both = base;
        both.metingType = QStringLiteral("Zi+Zs");
        // Both values are empty, yet the separator is still written. The stored text keeps its
        // two-part form, which initialDraft splits again.
        QTest::newRow("Zi en Zs empty") << both << "Zi+Zs"
                                        << "|"
                                        << "Ω" << std::optional<std::int64_t>() << "naast deur";
        // The value is trimmed but its decimal comma is kept: " 0,35 " becomes "0,35" and is not
        // turned into a number. The draft's "V" gives way to Ω because the kind is "Zi".
        Draft zi = base;
        zi.value = QStringLiteral(" 0,35 ");
        QTest::newRow("Zi ignores the unit") << zi << "Zi"
                                             << "0,35"
                                             << "Ω" << std::optional<std::int64_t>() << "naast deur";
        // For the kind "Overig" the unit typed by the user is kept, after trimming.
        Draft overig = base;
        overig.metingType = QStringLiteral("Overig");
        overig.value = QStringLiteral("230");
        overig.unit = QStringLiteral(" V ");
        QTest::newRow("Overig keeps the unit") << overig << "Overig"
                                               << "230"
                                               << "V" << std::optional<std::int64_t>() << "naast deur";
        // Copied from the row with a value, so the draft still holds "Zi" and "0,35". Both must be
        // dropped once the type is no longer a measurement, and the unit goes back to Ω.
        Draft note = zi;
        note.type = QStringLiteral("notitie");
        QTest::newRow("meting becomes a note") << note << ""
                                               << ""
                                               << "Ω" << std::optional<std::int64_t>() << "naast deur";
        Draft linkedNote = note;
        linkedNote.defectId = 5;
        QTest::newRow("a note keeps no link") << linkedNote << ""
                                              << ""
                                              << "Ω" << std::optional<std::int64_t>() << "naast deur";
        // The defect id in the base draft survives only for this type; the measurement and note
        // rows expect it to be gone.
        Draft finding = base;
        finding.type = QStringLiteral("constatering");
        QTest::newRow("finding keeps its link") << finding << ""
                                                << ""
                                                << "Ω" << std::optional<std::int64_t>(5) << "naast deur";
        // The row above already holds its own copy of the draft, so clearing the link here affects
        // only the next row.
        finding.defectId.reset();
        QTest::newRow("finding without link") << finding << ""
                                              << ""
                                              << "Ω" << std::optional<std::int64_t>() << "naast deur";
    }
    void buildPin()
    {
        using Draft = PinConfigDialog::Draft;
        QFETCH(Draft, draft);
        QFETCH(QString, metingType);
        QFETCH(QString, waarde);
        QFETCH(QString, eenheid);
        QFETCH(std::optional<std::int64_t>, defect);
        QFETCH(QString, label);
        PinConfigDialog::Input input;
        input.tekeningId = 9;
        // When a pin is edited, its id, position and number come from the existing pin, while the
        // drawing id comes from the input and the colour from the draft. The checks below rely on
        // these values being distinct: 11 and 4 on the pin, 9 on the input.
        input.existing = pinAt(11, 0.2, 0.7, 4);
        input.x = 0.9; // an existing pin never moves
        const TekeningPin pin = PinConfigDialog::buildPin(input, draft);
        QCOMPARE(pin.id, std::optional<std::int64_t>(11));
        QCOMPARE(pin.tekeningId, std::int64_t(9));
        QCOMPARE(pin.x, 0.2);
        QCOMPARE(pin.y, 0.7);
        QCOMPARE(pin.volgnummer, std::int64_t(4));
        QCOMPARE(pin.kleur, QStringLiteral("Rd"));
        QCOMPARE(pin.metingType, metingType);
        QCOMPARE(pin.metingWaarde, waarde);
        QCOMPARE(pin.metingEenheid, eenheid);
        QCOMPARE(pin.defectId, defect);
        QCOMPARE(pin.label, label);
    }

    // initialDraft is the way back from a stored pin to the dialog's fields. The joined value
    // "0.2|0.9" is split into the value and zs fields, the reverse of the joining that buildPin
    // does for "Zi+Zs".
    void initialDraftOfAnExistingPin()
    {
        PinConfigDialog::Input input;
        TekeningPin zizs = pinAt(1, 0.5, 0.5, 1);
        zizs.type = QStringLiteral("meting");
        zizs.metingType = QStringLiteral("Zi+Zs");
        zizs.metingWaarde = QStringLiteral("0.2|0.9");
        // An empty stored unit must not reach the dialog as an empty field; the draft is expected
        // to show Ω instead.
        zizs.metingEenheid.clear();
        input.existing = zizs;
        PinConfigDialog::Draft d = PinConfigDialog::initialDraft(input);
        QCOMPARE(d.value, QStringLiteral("0.2"));
        QCOMPARE(d.zs, QStringLiteral("0.9"));
        QCOMPARE(d.unit, QStringLiteral("Ω"));
        // A measurement without a kind opens on "Zi".
        input.existing->metingType.clear();
        QCOMPARE(PinConfigDialog::initialDraft(input).metingType, QStringLiteral("Zi"));
        // A new pin starts as a note in the given colour.
        PinConfigDialog::Input fresh;
        fresh.kleur = QStringLiteral("Bl");
        d = PinConfigDialog::initialDraft(fresh);
        QCOMPARE(d.type, QStringLiteral("notitie"));
        QCOMPARE(d.kleur, QStringLiteral("Bl"));
    }

    void defectTextIsCutAfter55()
    {
        Defect d;
        // Exactly 55 characters is the longest text shown whole. At 56 the first 55 are kept and
        // "…" is added, so a cut text is 56 characters long.
        d.description = QString(55, QLatin1Char('a'));
        QCOMPARE(PinConfigDialog::defectText(d), d.description);
        d.description = QString(56, QLatin1Char('a'));
        QCOMPARE(PinConfigDialog::defectText(d), QString(55, QLatin1Char('a')) + QStringLiteral("…"));
        // Characters as the user counts them: an emoji is one, and never cut in half.
        const QString plug = QStringLiteral("\U0001F50C");
        // The plug takes two UTF-16 units, so this text has a QString size of 56 but only 55
        // visible characters, and it stays whole. A limit based on size() would cut it.
        d.description = QString(54, QLatin1Char('a')) + plug;
        QCOMPARE(PinConfigDialog::defectText(d), d.description);
        d.description += plug;
        // Now there are 56 visible characters in 58 units. The cut comes after the first plug,
        // keeping 54 letters and one whole emoji.
        QCOMPARE(PinConfigDialog::defectText(d), QString(54, QLatin1Char('a')) + plug + QStringLiteral("…"));
        // With no description the defect's location stands in, so the entry does not come out
        // blank.
        d.description.clear();
        d.location = QStringLiteral("Meterkast");
        QCOMPARE(PinConfigDialog::defectText(d), QStringLiteral("Meterkast"));
    }

    // The document remembers the selected pin by id, not by its place in the list. Replacing the
    // pins therefore keeps the selection as long as the id is still there, and the signal is sent
    // only when the selected id changes.
    void selectionFollowsTheId()
    {
        TekeningDocument doc(Tekening{});
        doc.setPins({pinAt(1, 0.1, 0.1, 1), pinAt(2, 0.2, 0.2, 2), pinAt(3, 0.3, 0.3, 3)});
        // The spy is attached after the first setPins, so its count starts with the selection made
        // below.
        QSignalSpy selection(&doc, &TekeningDocument::selectionChanged);
        doc.select(3);
        QCOMPARE(selection.count(), 1);
        // Another pin deleted: the selected one stays selected though its position moved.
        doc.setPins({pinAt(1, 0.1, 0.1, 1), pinAt(3, 0.3, 0.3, 3)});
        QCOMPARE(doc.selectedId(), std::optional<std::int64_t>(3));
        // Pin 3 moved from the third place to the second, but its id did not change, so no second
        // signal is expected.
        QCOMPARE(selection.count(), 1);
        // The selected pin deleted: nothing is selected.
        doc.setPins({pinAt(1, 0.1, 0.1, 1)});
        QCOMPARE(doc.selectedId(), std::optional<std::int64_t>());
        QCOMPARE(selection.count(), 2);
        // The first toggle selects pin 1 and the second clears it again. Each is a real change,
        // which brings the count from 2 to 4.
        doc.toggle(1);
        doc.toggle(1);
        QCOMPARE(doc.selectedId(), std::optional<std::int64_t>());
        QCOMPARE(selection.count(), 4);
    }
};

// The test class with Q_OBJECT is defined in this .cpp, so the generated .moc has to be included
// after it, at the end and outside the namespace.
DOVALEK_TEST_MAIN(DrawingRulesTest)

} // namespace drawing_rules_test_unit
#include "drawing_rules_test.moc"
