/*
 * Drives the form's input widgets as a user would, with key presses, clicks and the signals Qt
 * sends on a choice, and watches their own signals with spies. The rule running through the tests
 * is that a value set by code stays silent, while an action of the user is reported once with the
 * resulting value. Text fields, drop-downs, the autocomplete field, the location picker and the
 * location row are each tried on their own. Many tests show the widget first, because `isVisible`
 * stays false for a child whose window is not shown.
 */
#include "app/ui/theme.h"
#include "app/widgets/autocomplete_field.h"
#include "app/widgets/choice_field.h"
#include "app/widgets/choice_list.h"
#include "app/widgets/location_picker_dialog.h"
#include "app/widgets/location_row.h"
#include "app/widgets/text_field.h"

#include "tests/runner/test_main.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace form_controls_test_unit {

using namespace dovalek;

// Qt Test pairs a slot ending in `_data` with the test of the same name and runs that test once
// for each row. The widgets are local to a test, but the theme and the picker's prepared answer
// are set on the application and the class, so they can outlast it.
class FormControlsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One line and six lines use different editor widgets inside the field, and both have to
    // follow the same rule.
    void textFieldReportsUserEditsOnly_data()
    {
        QTest::addColumn<int>("maxLines");
        QTest::newRow("one line") << 1;
        QTest::newRow("six lines") << 6;
    }
    void textFieldReportsUserEditsOnly()
    {
        QFETCH(int, maxLines);
        TextField::Options options;
        options.maxLines = maxLines;
        TextField field(QStringLiteral("Naam"), options);
        QSignalSpy edited(&field, &TextField::edited);
        QSignalSpy cleared(&field, &TextField::cleared);
        field.show();
        // Filling and emptying from code must give no `edited`; a form that loads its values would
        // otherwise count as changed by the user.
        field.setText(QStringLiteral("van code"));
        field.setText(QString());
        QCOMPARE(edited.count(), 0);
        // The cast gives both branches a common type, as the two editors are unrelated classes
        // below `QWidget`.
        QWidget* editor = maxLines > 1 ? static_cast<QWidget*>(field.textEdit()) : field.lineEdit();
        editor->setFocus();
        QTest::keyClicks(editor, QStringLiteral("ab"));
        // One signal for each key, carrying the whole text so far and not just the new letter:
        // "a", then "ab".
        QCOMPARE(edited.count(), 2);
        QCOMPARE(edited.at(0).at(0).toString(), QStringLiteral("a"));
        QCOMPARE(edited.at(1).at(0).toString(), QStringLiteral("ab"));
        // Neither the typing nor the `setText(QString())` above counts as clearing; `cleared`
        // belongs to the button.
        QCOMPARE(cleared.count(), 0);
    }

    // A read-only field, as for a date: a click on it is reported as `tapped`, so its owner can
    // offer a choice, and the button is the user's way to empty it.
    void clearButtonEmptiesTheFieldAndSaysSo()
    {
        TextField::Options options;
        options.readOnly = true;
        options.clearable = true;
        TextField field(QStringLiteral("Datum"), options);
        QSignalSpy edited(&field, &TextField::edited);
        QSignalSpy cleared(&field, &TextField::cleared);
        QSignalSpy tapped(&field, &TextField::tapped);
        field.show();
        // With nothing to clear the button stays hidden. It appears with the first text, also when
        // that comes from code.
        QVERIFY(!field.clearButton()->isVisible());
        field.setText(QStringLiteral("05-03-2025"));
        QVERIFY(field.clearButton()->isVisible());
        QCOMPARE(field.clearButton()->toolTip(), QStringLiteral("Wissen"));
        QTest::mouseClick(field.lineEdit(), Qt::LeftButton);
        QCOMPARE(tapped.count(), 1);
        QCOMPARE(edited.count(), 0);

        // The click reports both an edit to the empty text and the clearing, once each. `tapped`
        // has to stay at 1, or clearing a date would also ask for a new one.
        field.clearButton()->click();
        QCOMPARE(field.text(), QString());
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.at(0).at(0).toString(), QString());
        QCOMPARE(cleared.count(), 1);
        QVERIFY(!field.clearButton()->isVisible());
        QCOMPARE(tapped.count(), 1);

        // Without the option the button stays hidden even when there is text. Turning it on later
        // takes effect at once, without a new text.
        TextField plain(QStringLiteral("Naam"));
        plain.setText(QStringLiteral("x"));
        plain.show();
        QVERIFY(!plain.clearButton()->isVisible());
        plain.setClearable(true);
        QVERIFY(plain.clearButton()->isVisible());
    }

    // Return adds a line in a field of several lines and moves to the next field in one of a
    // single line.
    void enterBreaksTheLineOrMovesOn()
    {
        QWidget form;
        auto* layout = new QVBoxLayout(&form);
        TextField::Options six;
        six.maxLines = 6;
        auto* multi = new TextField(QStringLiteral("Omschrijving"), six, &form);
        auto* single = new TextField(QStringLiteral("Naam"), &form);
        auto* next = new TextField(QStringLiteral("Functie"), &form);
        layout->addWidget(multi);
        layout->addWidget(single);
        layout->addWidget(next);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // A widget has the keyboard focus just while its window is active, so without this the
        // `hasFocus` check below could fail on a form that works.
        QApplication::setActiveWindow(&form);

        multi->textEdit()->setFocus();
        QTest::keyClicks(multi->textEdit(), QStringLiteral("a"));
        QTest::keyClick(multi->textEdit(), Qt::Key_Return);
        QTest::keyClicks(multi->textEdit(), QStringLiteral("b"));
        QCOMPARE(multi->text(), QStringLiteral("a\nb"));
        QVERIFY(multi->isMultiLine());

        single->lineEdit()->setFocus();
        QTest::keyClick(single->lineEdit(), Qt::Key_Return);
        // Waits for the focus to arrive, since it may move after the key event is handled. The
        // text is still empty then, so Return left nothing behind in the field.
        QTRY_VERIFY(next->lineEdit()->hasFocus());
        QCOMPARE(single->text(), QString());
    }

    // A list of more entries than Qt shows by default (ten) opens whole, in a
    // form field as in a plain drop-down that takes the program's list.
    void aChoiceListOpensWhole_data()
    {
        QTest::addColumn<bool>("field");
        QTest::newRow("form field") << true;
        QTest::newRow("plain drop-down") << false;
    }
    void aChoiceListOpensWhole()
    {
        QFETCH(bool, field);
        // Applied before the widgets are made, so the list is measured with the program's own
        // style.
        Theme::apply(*qApp);
        QWidget window;
        // High enough for 14 rows under the field. The stretch added below keeps the field at the
        // top, which leaves that room free.
        window.resize(400, 700);
        auto* layout = new QVBoxLayout(&window);
        QComboBox* combo = nullptr;
        if (field) {
            auto* choice = new ChoiceField(QStringLiteral("Rapport type"));
            layout->addWidget(choice);
            combo = choice->comboBox();
        } else {
            combo = new QComboBox;
            useChoiceList(combo);
            layout->addWidget(combo);
        }
        layout->addStretch(1);
        for (int i = 1; i <= 14; ++i)
            combo->addItem(QStringLiteral("Sjabloon %1").arg(i));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        QTRY_VERIFY(list->isVisible());
        // The object name shows that the program's own list opened and not Qt's standard one.
        QCOMPARE(list->objectName(), QStringLiteral("ChoiceList"));
        // A row counts when its whole rectangle lies within the visible part; one cut off at the
        // edge or reached by scrolling fails, and the message gives its number.
        for (int row = 0; row < combo->count(); ++row)
            QVERIFY2(list->viewport()->rect().contains(list->visualRect(list->model()->index(row, 0))),
                     qPrintable(QString::number(row)));
        combo->hidePopup();
    }

    // A field is never narrower than a short label; a long one counts only up
    // to the limit, so a field across a narrow column keeps inside its window.
    void aFieldKeepsItsShortLabelWhole()
    {
        // The first check makes sure that this label really is below the limit, so that the second
        // one tests the short case. The long label further down is guarded in the same way.
        TextField unit(QStringLiteral("Eenheid"));
        QVERIFY(unit.labelWidth() < OutlinedField::kLabelWidthLimit);
        QVERIFY(unit.minimumSizeHint().width() >= unit.labelWidth());
        ChoiceField statement(QStringLiteral("Verklaring constructiebureau m.b.t. dakconstructie"));
        QVERIFY(statement.labelWidth() > OutlinedField::kLabelWidthLimit);
        // Exactly the limit: the label's full width would force a narrow window wider, and
        // anything less would give up room that the label may use.
        QCOMPARE(statement.minimumSizeHint().width(), OutlinedField::kLabelWidthLimit);
    }

    // A stored value that is no longer among the items leaves the box without a selection, instead
    // of falling back to the first item, which would show a reason nobody chose.
    void dropdownShowsOnlyAValueAmongItsItems()
    {
        ChoiceField dropdown(QStringLiteral("Reden"));
        QSignalSpy chosen(&dropdown, &ChoiceField::chosen);
        dropdown.setItems({"Periodiek", "Oplevering"});
        dropdown.setValue(QStringLiteral("Verouderd"));
        QCOMPARE(dropdown.shownValue(), std::nullopt);
        QCOMPARE(dropdown.comboBox()->currentIndex(), -1);
        dropdown.setValue(QStringLiteral("Oplevering"));
        QCOMPARE(dropdown.shownValue(), std::optional<QString>(QStringLiteral("Oplevering")));
        // New items must not lose the shown value. "Oplevering" is in both lists and stays
        // selected.
        dropdown.setItems({"Periodiek", "Oplevering", "Wijziging"});
        QCOMPARE(dropdown.shownValue(), std::optional<QString>(QStringLiteral("Oplevering")));
        dropdown.setValue(std::nullopt);
        QCOMPARE(dropdown.shownValue(), std::nullopt);
        // Five calls from code so far, two for the items and three for the value, and none of them
        // may look like a choice by the user.
        QCOMPARE(chosen.count(), 0);
        // Still works after an unknown value: the user picks an item.
        dropdown.comboBox()->setCurrentIndex(0);
        // `setCurrentIndex` does not send `activated`, which Qt keeps for a choice by the user.
        // The test therefore sends it itself, after moving the index as a real choice would.
        Q_EMIT dropdown.comboBox()->activated(0);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toString(), QStringLiteral("Periodiek"));
        QCOMPARE(dropdown.shownValue(), std::optional<QString>(QStringLiteral("Periodiek")));
    }

    // Upper and lower case are treated alike, and an empty text offers the whole list in the order
    // given.
    void autocompleteSuggests_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty gives all in order") << "" << QStringList({"Meterkast", "Kelder"});
        QTest::newRow("one matches") << "kel" << QStringList({"Kelder"});
        QTest::newRow("capitals") << "METER" << QStringList({"Meterkast"});
        QTest::newRow("nothing") << "zolder" << QStringList();
    }
    void autocompleteSuggests()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        AutocompleteField field(QStringLiteral("Locatie"), {"Meterkast", "Kelder"});
        QSignalSpy edited(&field, &AutocompleteField::edited);
        field.show();
        field.setText(QStringLiteral("Zolder"));
        field.setText(QString());
        QCOMPARE(edited.count(), 0);
        field.lineEdit()->setFocus();
        QTest::keyClicks(field.lineEdit(), text);
        QCOMPARE(field.suggestions(), expected);
        // One signal for each typed letter: five for "METER" and none for the empty row. The two
        // calls to `setText` above add nothing.
        QCOMPARE(edited.count(), int(text.size()));
        // With no key typed there is no last signal to look at.
        if (!text.isEmpty())
            QCOMPARE(edited.last().at(0).toString(), text);
    }

    void choosingASuggestionFillsTheField()
    {
        AutocompleteField field(QStringLiteral("Locatie"), {"Meterkast", "Kelder"});
        QSignalSpy edited(&field, &AutocompleteField::edited);
        // Stands for picking an entry from the popup. The text is then filled in by code, yet it
        // counts as an edit, as the user made the choice.
        Q_EMIT field.completer()->activated(QStringLiteral("Kelder"));
        QCOMPARE(field.text(), QStringLiteral("Kelder"));
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.at(0).at(0).toString(), QStringLiteral("Kelder"));
    }

    // The search looks anywhere in the name, in either case: "OLD" finds "Zolder". Blanks are not
    // trimmed, so " kelder" finds nothing, and the message repeats the search as typed. A list
    // that was empty from the start has its own text.
    void locationPickerFilters_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("emptyText");
        const QStringList options = {"Meterkast", "Kelder", "Zolder"};
        QTest::newRow("no search") << options << "" << options << "";
        QTest::newRow("either case") << options << "OLD" << QStringList({"Zolder"}) << "";
        QTest::newRow("blanks as typed") << options << " kelder" << QStringList()
                                         << "Geen resultaten voor \" kelder\".";
        QTest::newRow("no match") << options << "garage" << QStringList() << "Geen resultaten voor \"garage\".";
        QTest::newRow("no options") << QStringList() << "" << QStringList() << "Geen opties beschikbaar.";
    }
    void locationPickerFilters()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        QFETCH(QString, emptyText);
        LocationPickerDialog dialog(options);
        dialog.show();
        dialog.searchField()->setText(search);
        QStringList shown;
        // Counts the entries in the list itself, so the ones that do not match have to be taken
        // out and not merely hidden.
        for (int i = 0; i < dialog.list()->count(); ++i)
            shown << dialog.list()->item(i)->text();
        QCOMPARE(shown, expected);
        // The text for an empty list shows exactly when no entry is left. Its wording is compared
        // just in that case, so the rows with results leave it blank.
        QCOMPARE(dialog.emptyLabel()->isVisible(), expected.isEmpty());
        if (expected.isEmpty())
            QCOMPARE(dialog.emptyLabel()->text(), emptyText);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Kies locatie"));
        QCOMPARE(dialog.searchField()->placeholderText(), QStringLiteral("Zoeken..."));
    }

    void locationPickerGivesTheTappedOptionOrNothing()
    {
        LocationPickerDialog dialog({"Meterkast", "Kelder"});
        dialog.show();
        dialog.searchField()->setText(QStringLiteral("kel"));
        // After the search "Kelder" is the first row, while it is second among the options. Taking
        // the choice from the original list by row number would give "Meterkast" here.
        QListWidgetItem* item = dialog.list()->item(0);
        // The click goes to the viewport, because the rectangle of an entry is measured there. A
        // single click is enough to accept the dialog.
        QTest::mouseClick(dialog.list()->viewport(), Qt::LeftButton, {}, dialog.list()->visualItemRect(item).center());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.choice(), std::optional<QString>(QStringLiteral("Kelder")));

        LocationPickerDialog closed({"Meterkast"});
        closed.show();
        // Escape closes the dialog without a choice, which the caller sees as `nullopt` and not as
        // an empty text.
        QTest::keyClick(&closed, Qt::Key_Escape);
        QCOMPARE(closed.choice(), std::nullopt);
    }

    // Lets other tests answer the picker without a window that waits for the user. The answer is
    // static and has to be set before `pick` is called; the options asked for are kept for
    // checking afterwards.
    void locationPickerHookAnswersWithoutShowing()
    {
        const QStringList options{"Meterkast", "Kelder"};
        LocationPickerDialog::setNextAnswer(QStringLiteral("Kelder"));
        QCOMPARE(LocationPickerDialog::pick(nullptr, options), std::optional<QString>(QStringLiteral("Kelder")));
        QCOMPARE(LocationPickerDialog::lastAskedOptions(), options);
        // An answer of `nullopt` is an answer too: it stands for closing the picker without
        // choosing.
        LocationPickerDialog::setNextAnswer(std::nullopt);
        QCOMPARE(LocationPickerDialog::pick(nullptr, {"Zolder"}), std::nullopt);
        QCOMPARE(LocationPickerDialog::lastAskedOptions(), QStringList{"Zolder"});
    }

    // Without picking enabled the row still works as a text field, and its button stays visible
    // but disabled.
    void locationRowWithoutPickStillTakesText()
    {
        LocationRow row(QStringLiteral("Locatie A"));
        QSignalSpy edited(&row, &LocationRow::edited);
        QSignalSpy pickRequested(&row, &LocationRow::pickRequested);
        row.show();
        QCOMPARE(row.pickButton()->toolTip(), QStringLiteral("Kies Locatie A"));
        QVERIFY(!row.pickButton()->isEnabled());
        row.setText(QStringLiteral("Kelder"));
        QCOMPARE(edited.count(), 0);
        // Empties the field so that "K" becomes the whole text. Clearing from code sends no
        // `edited`, which is why the count below is 1 and not 2.
        row.field()->lineEdit()->clear();
        QTest::keyClicks(row.field()->lineEdit(), QStringLiteral("K"));
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.at(0).at(0).toString(), QStringLiteral("K"));
        // `click` on a disabled button does nothing in Qt, so no request goes out.
        row.pickButton()->click();
        QCOMPARE(pickRequested.count(), 0);
        row.setPickEnabled(true);
        QVERIFY(row.pickButton()->isEnabled());
        row.pickButton()->click();
        QCOMPARE(pickRequested.count(), 1);
        // Asking to pick is no edit; the text changes when the owner fills in the answer.
        QCOMPARE(edited.count(), 1);
    }
};

DOVALEK_TEST_MAIN(FormControlsTest)

} // namespace form_controls_test_unit
#include "form_controls_test.moc"
