// The group and reading dialogs: what each opens with and what saving it gives.
#include "app/l10n/app_localizations.h"
#include "app/screens/measurements/group_edit_dialog.h"
#include "app/screens/measurements/reading_edit_dialog.h"
#include "app/widgets/choice_field.h"
#include "app/widgets/text_field.h"

#include "tests/runner/test_main.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

// Opens the group and reading dialogs over a stored value or none, types into their fields or
// switches between template and free entry, and compares what each would save. Small helpers build
// the stored readings and press the save button, so most cases come down to one comparison of a
// whole result. The data-driven cases run once per row of their table. The two metatype
// declarations let those tables carry a reading and a result, and they stand outside the
// namespaces because Qt specialises its own template there.
Q_DECLARE_METATYPE(std::optional<dovalek::MeasurementReading>)
Q_DECLARE_METATYPE(dovalek::ReadingEditResult)

namespace measurement_dialogs_test_unit {

using namespace dovalek;

namespace {

using Values = std::vector<MeasurementValue>;

// Fills the value by position, so label, value and unit must keep the order of the struct's
// fields. The UTF-16 literals keep signs such as Ω and Ï whole whatever the compiler takes as the
// encoding of narrow strings.
MeasurementValue v(const char16_t* label, const char16_t* value, const char16_t* unit)
{
    return {QString::fromUtf16(label), QString::fromUtf16(value), QString::fromUtf16(unit)};
}

// The id, group and point are fixed. The point "3" is why the expected results of stored readings
// begin with "3"; only the type and the values differ between cases.
MeasurementReading stored(const QString& type, Values values)
{
    MeasurementReading r;
    r.id = 5;
    r.groupId = 2;
    r.puntNummer = QStringLiteral("3");
    r.metingType = type;
    r.waarden = std::move(values);
    return r;
}

// Has to equal the dialog's own wording for free entry, since chooseCategory is given the text and
// not an index.
const QString kFree = QStringLiteral("Handmatig (vrije invoer)");

// Two of the five values are filled and three are empty, so a round trip also shows that empty
// template fields are kept. Only the unit of L1-N can be changed, which lets a case bring in a
// unit such as kΩ in one place.
Values risoValues(const char16_t* firstUnit = u"MΩ")
{
    return {v(u"L1-N", u"250", firstUnit), v(u"L2-N", u"", u"MΩ"), v(u"L3-N", u"", u"MΩ"), v(u"L1-PE", u"1,5", u"Ω"),
            v(u"N-PE", u"", u"MΩ")};
}

// Presses "Opslaan" and gives what the dialog closed with.
ReadingEditResult saved(ReadingEditDialog& dialog)
{
    // The spy has to exist before the click, because accepted is emitted while click() runs.
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.findChild<QPushButton*>(QStringLiteral("SaveButton"))->click();
    // A dialog that stays open, or closes without an answer, gives a default result, which a
    // comparison with a filled expectation then reports.
    if (accepted.count() != 1 || !dialog.answer())
        return {};
    return *dialog.answer();
}

} // namespace

// The dialogs live on the stack of each test without a parent, so nothing typed in one test
// reaches the next.
class MeasurementDialogsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void groupDialogTrimsAndKeepsEmpty()
    {
        MeasurementGroup g;
        g.omschrijving = QStringLiteral("Keuken");
        g.groepNummer = QStringLiteral("3");
        g.puntNummer = QStringLiteral("2");
        GroupEditDialog edit(nullptr, g);
        // Read before anything is typed or saved, this shows that the three fields open with the
        // stored texts.
        QCOMPARE(edit.currentResult(),
                 (GroupEditResult{QStringLiteral("Keuken"), QStringLiteral("3"), QStringLiteral("2")}));
        auto* field = edit.findChild<TextField*>(QStringLiteral("OmschrijvingField"));
        field->setText(QStringLiteral("  Hal  "));
        edit.findChild<TextField*>(QStringLiteral("PuntField"))->setText(QString());
        QSignalSpy accepted(&edit, &QDialog::accepted);
        edit.saveButton()->click();
        QCOMPARE(accepted.count(), 1);
        // The spaces around "Hal" are gone, the untouched group number is still "3", and the
        // cleared point comes back empty instead of falling back to the stored "2".
        QCOMPARE(edit.answer(), (GroupEditResult{QStringLiteral("Hal"), QStringLiteral("3"), QString()}));

        // Without a group the dialog is in its adding form and all three fields start empty.
        GroupEditDialog added(nullptr, std::nullopt);
        QCOMPARE(added.currentResult(), GroupEditResult{});
        added.show();
        QCOMPARE(added.width(), 360);
    }

    // The description starts each typed sentence with a capital, in a new
    // group and after the stored text of an edited one.
    void groupDescriptionCapitalisesEachSentence_data()
    {
        // The rows below stream plain literals, which QTest turns into QString to suit these
        // columns.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("new group") << QString() << "kabel los. geen aarde"
                                   << "Kabel los. Geen aarde";
        // The typed part starts with the full stop, so the capital M depends on text typed after
        // the stored word, while the stored "keuken" must keep its small k.
        QTest::newRow("edited group") << "keuken"
                                      << ". meterkast"
                                      << "keuken. Meterkast";
    }
    void groupDescriptionCapitalisesEachSentence()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        std::optional<MeasurementGroup> group;
        // An empty stored text means a new group, so the dialog then gets no group at all rather
        // than one with an empty description.
        if (!stored.isEmpty()) {
            group.emplace();
            group->omschrijving = stored;
        }
        GroupEditDialog dialog(nullptr, group);
        auto* field = dialog.findChild<TextField*>(QStringLiteral("OmschrijvingField"));
        // Puts the cursor behind the stored text without selecting it; otherwise the keys could
        // land before "keuken" or replace it.
        field->lineEdit()->end(false);
        // Sends one key event per character, as a user would, where setText would put in the whole
        // text at once.
        QTest::keyClicks(field->lineEdit(), typed);
        QCOMPARE(field->text(), shown);
    }

    // The free row's three fields share the dialog's width with its remove
    // button; each shows its resting label whole, "Eenheid" too.
    void freeRowFieldsShowTheirLabelsWhole()
    {
        ReadingEditDialog dialog(nullptr, std::nullopt);
        dialog.show();
        // The widths measured below are only final once the window is laid out and exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (const char* name : {"FreeLabelField", "FreeValueField", "FreeUnitField"}) {
            auto* field = dialog.findChild<TextField*>(QLatin1String(name));
            // The label rests inside the field only while the field is empty, which a new
            // reading's single free row guarantees.
            QVERIFY(field && field->text().isEmpty());
            QFont resting = field->font();
            resting.setPixelSize(14);
            // Takes 2 px and 12 px on either side off the width: a field of 100 px leaves 74 px
            // for the label.
            const int room = field->width() - 2 - 2 * 12;
            QVERIFY2(room >= QFontMetrics(resting).horizontalAdvance(field->label()),
                     qPrintable(QStringLiteral("%1: %2 px for \"%3\"").arg(name).arg(room).arg(field->label())));
        }
        // The loop would pass with a shorter label too, so the full word is checked by itself.
        QCOMPARE(dialog.findChild<TextField*>(QStringLiteral("FreeUnitField"))->label(), QStringLiteral("Eenheid"));
    }

    // Opened and saved without a change.
    void readingUntouched_data()
    {
        // The middle two columns say how the dialog opens, the last one what saving gives without
        // any edit.
        QTest::addColumn<std::optional<MeasurementReading>>("reading");
        QTest::addColumn<bool>("templateMode");
        QTest::addColumn<int>("freeRows");
        QTest::addColumn<ReadingEditResult>("result");

        QTest::newRow("new: free, one empty row")
            << std::optional<MeasurementReading>() << false << 1 << ReadingEditResult{};
        QTest::newRow("Riso 250 V round trip")
            << std::optional(stored(QStringLiteral("Riso 250 V"), risoValues())) << true << 0
            << ReadingEditResult{QStringLiteral("3"), QStringLiteral("Riso 250 V"), risoValues()};
        // The type "Riso 1000 V" opens no template, unlike "Riso 250 V", so its value shows as a
        // free row and the type text is saved unchanged.
        QTest::newRow("Riso 1000 V: free")
            << std::optional(stored(QStringLiteral("Riso 1000 V"), {v(u"L1-N", u"900", u"MΩ")})) << false << 1
            << ReadingEditResult{QStringLiteral("3"), QStringLiteral("Riso 1000 V"), {v(u"L1-N", u"900", u"MΩ")}};
        // A unit other than the MΩ of the other rows must neither push the reading out of its
        // template nor be replaced on saving.
        QTest::newRow("unit kΩ kept") << std::optional(stored(QStringLiteral("Riso 250 V"), risoValues(u"kΩ"))) << true
                                      << 0
                                      << ReadingEditResult{QStringLiteral("3"), QStringLiteral("Riso 250 V"),
                                                           risoValues(u"kΩ")};
        // The template for this type has the fields Zi and Zs and no place for Ik. Opening it as a
        // template would lose that value, so both values become free rows.
        const Values extra{v(u"Zi", u"0,3", u"Ω"), v(u"Ik", u"760", u"A")};
        QTest::newRow("extra label: free with all values")
            << std::optional(stored(QStringLiteral("Zi/Zs B16A"), extra)) << false << 2
            << ReadingEditResult{QStringLiteral("3"), QStringLiteral("Zi/Zs B16A"), extra};
        // One template field cannot hold both 0,3 and 0,4, so a repeated label also leads to free
        // entry, with both values in their stored order.
        const Values twice{v(u"Zi", u"0,3", u"Ω"), v(u"Zi", u"0,4", u"Ω")};
        QTest::newRow("one field twice: free")
            << std::optional(stored(QStringLiteral("Zi/Zs B16A"), twice)) << false << 2
            << ReadingEditResult{QStringLiteral("3"), QStringLiteral("Zi/Zs B16A"), twice};
        // The empty row is only there to type in: it is counted on opening but adds no value to
        // the result.
        QTest::newRow("no values: free, one empty row")
            << std::optional(stored(QStringLiteral("Vrij"), {})) << false << 1
            << ReadingEditResult{QStringLiteral("3"), QStringLiteral("Vrij"), {}};
    }
    void readingUntouched()
    {
        QFETCH(std::optional<MeasurementReading>, reading);
        QFETCH(bool, templateMode);
        QFETCH(int, freeRows);
        QFETCH(ReadingEditResult, result);
        ReadingEditDialog dialog(nullptr, reading);
        QCOMPARE(dialog.isTemplateMode(), templateMode);
        QCOMPARE(dialog.freeRowCount(), freeRows);
        dialog.show();
        QCOMPARE(dialog.width(), 420);
        QCOMPARE(saved(dialog), result);
    }

    void storedUnitIsOfferedAndSelected()
    {
        ReadingEditDialog dialog(nullptr, stored(QStringLiteral("Riso 250 V"), risoValues(u"kΩ")));
        ChoiceField* unit = nullptr;
        // The unit fields of a template share one object name; the fieldLabel property tells which
        // measurement each belongs to.
        for (auto* field : dialog.findChildren<ChoiceField*>(QStringLiteral("TemplateUnitField"))) {
            if (field->property("fieldLabel").toString() == QStringLiteral("L1-N"))
                unit = field;
        }
        QVERIFY(unit);
        // The stored kΩ comes after the two units offered anyway, so the list grows instead of the
        // reading losing its unit.
        QCOMPARE(unit->items(), (QStringList{QStringLiteral("MΩ"), QStringLiteral("Ω"), QStringLiteral("kΩ")}));
        QCOMPARE(unit->shownValue(), QStringLiteral("kΩ"));
    }

    // Leaving a template for free entry carries the typed values over.
    void templateToFreeCarriesValues()
    {
        // Only Zi is stored, but the template also shows an empty Zs. Leaving it therefore gives
        // two free rows, and Zs keeps its unit Ω though it has no value.
        ReadingEditDialog dialog(nullptr, stored(QStringLiteral("Zi/Zs B16A"), {v(u"Zi", u"0,3", u"mΩ")}));
        QVERIFY(dialog.isTemplateMode());
        dialog.chooseCategory(kFree);
        QVERIFY(!dialog.isTemplateMode());
        QCOMPARE(dialog.freeRowCount(), 2);
        QCOMPARE(saved(dialog), (ReadingEditResult{QStringLiteral("3"),
                                                   QStringLiteral("Zi/Zs B16A"),
                                                   {v(u"Zi", u"0,3", u"mΩ"), v(u"Zs", u"", u"Ω")}}));
    }

    void choosingATemplateStartsEmpty()
    {
        ReadingEditDialog dialog(nullptr, std::nullopt);
        dialog.chooseCategory(QStringLiteral("RCD"));
        QVERIFY(dialog.isTemplateMode());
        QCOMPARE(dialog.variant(), QStringLiteral("30 mA"));
        // The same field serves every category and is relabelled on each choice, so this pointer
        // stays in use through the checks below.
        auto* variant = dialog.findChild<ChoiceField*>(QStringLiteral("VariantField"));
        QCOMPARE(variant->label(), QStringLiteral("Nominale lekstroom"));
        dialog.chooseCategory(QStringLiteral("Zi/Zs 3 fase"));
        QCOMPARE(variant->label(), QStringLiteral("Zekering"));
        // A variant picked under one category must not leak into the next: after the switch to
        // Riso the saved type is "Riso 250 V", without a trace of C20A.
        dialog.chooseVariant(QStringLiteral("C20A"));
        dialog.chooseCategory(QStringLiteral("Riso"));
        QCOMPARE(variant->label(), QStringLiteral("Spanning"));
        const ReadingEditResult result = saved(dialog);
        QCOMPARE(result.metingType, QStringLiteral("Riso 250 V"));
        // All five Riso fields are saved though nothing was typed, the first with its default unit
        // MΩ.
        QCOMPARE(result.values.size(), std::size_t(5));
        QCOMPARE(result.values.front(), v(u"L1-N", u"", u"MΩ"));
    }

    // An empty row goes; a value without its label reaches the write, which refuses it.
    void emptyFreeRowsAreDroppedAndAValueWithoutLabelIsKept()
    {
        ReadingEditDialog dialog(nullptr, std::nullopt);
        auto* remove = dialog.findChild<QToolButton*>(QStringLiteral("RemoveValueButton"));
        // The last remaining row cannot be removed; the button comes alive once there are more.
        QVERIFY(!remove->isEnabled());
        dialog.addRow();
        dialog.addRow();
        QVERIFY(remove->isEnabled());
        // Index i in both lists is taken to be the same row, in the order the rows were added.
        const auto labels = dialog.findChildren<TextField*>(QStringLiteral("FreeLabelField"));
        const auto values = dialog.findChildren<TextField*>(QStringLiteral("FreeValueField"));
        QCOMPARE(labels.size(), 3);
        // Row 0 has a blank label but the value 12 and stays, row 1 has only a label and stays
        // trimmed to "L1", and row 2 is empty on both sides and goes. Three rows give two values.
        labels[0]->setText(QStringLiteral("  "));
        values[0]->setText(QStringLiteral("12"));
        labels[1]->setText(QStringLiteral(" L1 "));
        labels[2]->setText(QString());
        dialog.findChild<TextField*>(QStringLiteral("FreeTypeField"))->setText(QStringLiteral(" Continuïteit "));
        QCOMPARE(
            saved(dialog),
            (ReadingEditResult{QString(), QStringLiteral("Continuïteit"), {v(u"", u"12", u""), v(u"L1", u"", u"")}}));
    }
};

// Stands inside the namespace to name the class directly, while the moc file is included after the
// closing brace because the generated code spells out the full namespace itself.
DOVALEK_TEST_MAIN(MeasurementDialogsTest)

} // namespace measurement_dialogs_test_unit
#include "measurement_dialogs_test.moc"
