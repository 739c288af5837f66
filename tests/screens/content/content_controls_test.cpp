/*
 * Drives the multi-select dialog and field, the year wheel, the year field and the choice field
 * with ticks, clicks, keys and wheel events, and checks their values and signals. The tests build
 * their own widgets and need no database or page. Where a field opens a dialog, the test first
 * hands the dialog class its next answer through a static setter, then triggers the field and
 * reads what it did with that answer. The order matters: the answer has to be set before the field
 * asks.
 */
#include "app/screens/content/bouwjaar_field.h"
#include "app/screens/content/multi_select_dialog.h"
#include "app/screens/content/multi_select_field.h"
#include "app/screens/content/year_wheel_dialog.h"
#include "app/widgets/chip.h"
#include "app/widgets/choice_field.h"

#include "tests/runner/test_main.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

namespace content_controls_test_unit {

using namespace dovalek;

namespace {

// The first group has no title and the second has one, so both forms are covered. The option "D,
// E" holds a comma on purpose: code that joined the values with commas and split them again would
// return two values.
std::vector<OptionGroup> groups()
{
    return {{QString(), {QStringLiteral("A"), QStringLiteral("B")}},
            {QStringLiteral("KOP"), {QStringLiteral("C"), QStringLiteral("D, E")}}};
}

// Flips the state, so a second call on the same option unticks it. A failed QVERIFY leaves only
// this helper; the calling test runs on, though marked as failed.
void tick(MultiSelectDialog& dialog, const QString& option)
{
    QListWidgetItem* item = dialog.optionItem(option);
    QVERIFY(item);
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// The chips come in the order in which they are children of the area.
QStringList chipTexts(const MultiSelectField& field)
{
    QStringList texts;
    for (const Chip* chip : field.chipArea()->findChildren<Chip*>())
        texts << chip->text();
    return texts;
}

} // namespace

class ContentControlsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dialogCancelChangesNothingOkAppendsInTickOrder()
    {
        // "Oud" is in none of the groups; it stands for a stored value that the list no longer
        // offers.
        const QStringList start{QStringLiteral("B"), QStringLiteral("Oud")};
        {
            // The block destroys the cancelled dialog before the second one is built from the same
            // `start`.
            MultiSelectDialog dialog(
                nullptr, [] { return QStringLiteral("Keuze"); }, groups(), start);
            tick(dialog, QStringLiteral("D, E"));
            tick(dialog, QStringLiteral("A"));
            QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        MultiSelectDialog dialog(
            nullptr, [] { return QStringLiteral("Keuze"); }, groups(), start);
        QCOMPARE(dialog.optionItem(QStringLiteral("B"))->checkState(), Qt::Checked);
        // Step by step from [B, Oud]: ticking adds "D, E" and then A at the end, and unticking B
        // removes it, which leaves [Oud, "D, E", A]. The order is that of the ticks, not of the
        // list, where A comes first.
        tick(dialog, QStringLiteral("D, E"));
        tick(dialog, QStringLiteral("A"));
        tick(dialog, QStringLiteral("B")); // unticked: its first occurrence goes
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // A value that is no option stays and comes back.
        QCOMPARE(dialog.selected(), (QStringList{QStringLiteral("Oud"), QStringLiteral("D, E"), QStringLiteral("A")}));
    }

    void dialogHeadersCannotBeTicked()
    {
        MultiSelectDialog dialog(nullptr, [] { return QStringLiteral("Keuze"); }, groups(), {});
        const QList<QListWidgetItem*> headers = dialog.list()->findItems(QStringLiteral("KOP"), Qt::MatchExactly);
        QCOMPARE(headers.size(), 1);
        QVERIFY(!(headers.first()->flags() & Qt::ItemIsUserCheckable));
        QVERIFY(!(headers.first()->flags() & Qt::ItemIsSelectable));
        // A header is not found as an option, so the lookup by text cannot confuse the two.
        QVERIFY(!dialog.optionItem(QStringLiteral("KOP")));
        // Four options and the one header KOP; the untitled group adds no header row.
        QCOMPARE(dialog.list()->count(), 5);
    }

    // The whole row ticks its option, the box and the text alike, once a click.
    void aClickOnTheTextOrTheBoxTicksOnce()
    {
        MultiSelectDialog dialog(nullptr, [] { return QStringLiteral("Keuze"); }, groups(), {});
        dialog.resize(360, 480);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QListWidget* list = dialog.list();
        QListWidgetItem* item = dialog.optionItem(QStringLiteral("C"));
        const QRect row = list->visualItemRect(item);
        // 120 pixels from the left edge is meant to land beside the check box, on the rest of the
        // row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 120, row.center().y()));
        QCOMPARE(item->checkState(), Qt::Checked);
        // Apart in time, so that the second click is no double click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 120, row.center().y()));
        QCOMPARE(item->checkState(), Qt::Unchecked);
        // Asks the list's style where it puts the check box, as its place differs from style to
        // style and a fixed offset might miss it.
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.rect = row;
        // Without this feature the style reserves no room for a box and there would be nothing to
        // aim at.
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        // The view can tick a checkable item by itself when its box is clicked. If a handler for
        // the whole row ticked it as well, the two would cancel out and the item would stay
        // unchecked.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
        QCOMPARE(item->checkState(), Qt::Checked);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QCOMPARE(dialog.selected(), QStringList{QStringLiteral("C")});
    }

    void fieldShowsCountAndChipDeleteRemovesEveryCopy()
    {
        MultiSelectField field(QStringLiteral("Functies"), groups());
        QSignalSpy changed(&field, &MultiSelectField::changed);
        QCOMPARE(field.summary()->text(), QStringLiteral("Kies..."));
        QVERIFY(chipTexts(field).isEmpty());
        // A stands in the list twice and counts twice: three values, three chips. Setting them
        // from code emits no change.
        field.setValues({QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("A")});
        QCOMPARE(field.summary()->text(), QStringLiteral("3 geselecteerd"));
        QCOMPARE(chipTexts(field).size(), 3);
        QCOMPARE(changed.count(), 0);

        auto chips = field.chipArea()->findChildren<Chip*>();
        // The first chip is an A, and deleting it removes both copies, leaving [C] after a single
        // signal. The wait below allows the field to do this after the emit has returned, from the
        // event loop.
        Q_EMIT chips.first()->deleteRequested();
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toStringList(), QStringList{QStringLiteral("C")});
        QCOMPARE(field.values(), QStringList{QStringLiteral("C")});
        QCOMPARE(chipTexts(field), QStringList{QStringLiteral("C")});
    }

    void fieldAppliesTheDialogsAnswerOnly()
    {
        MultiSelectField field(QStringLiteral("Functies"), groups());
        field.setValues({QStringLiteral("A")});
        QSignalSpy changed(&field, &MultiSelectField::changed);
        // No value stands for a cancelled dialog: the field has to keep [A] and stay silent.
        MultiSelectDialog::setNextAnswer(std::nullopt);
        field.openDialog();
        QCOMPARE(MultiSelectDialog::lastAskedTitle(), QStringLiteral("Functies"));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(field.values(), QStringList{QStringLiteral("A")});
        MultiSelectDialog::setNextAnswer(QStringList{QStringLiteral("A"), QStringLiteral("B")});
        field.openDialog();
        // Still one in total, so the cancelled round added nothing.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(field.values(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    }

    void yearWheelStart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::newRow("empty") << "" << 2026;
        QTest::newRow("future year") << "2031" << 2026;
        QTest::newRow("before 1900") << "1850" << 1900;
        QTest::newRow("in range") << "1975" << 1975;
        QTest::newRow("letters") << "19a5" << 2026;
    }
    void yearWheelStart()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        // The last year is passed in, so the outcome does not depend on today's date. Text that is
        // empty or no number starts at 2026, 2031 is brought down to 2026 and 1850 up to 1900.
        QCOMPARE(YearWheelDialog::startYear(text, 2026), start);
    }

    void yearWheelMovesOneYearPerStep()
    {
        YearWheelDialog dialog(nullptr, 1980, 2026);
        QCOMPARE(dialog.year(), 1980);
        QWidget* wheel = dialog.wheel();
        QTest::keyClick(wheel, Qt::Key_Down);
        QCOMPARE(dialog.year(), 1981);
        // Down goes to a later year and Up to an earlier one: 1980, 1981, then back to 1980 and
        // 1979.
        QTest::keyClick(wheel, Qt::Key_Up);
        QTest::keyClick(wheel, Qt::Key_Up);
        QCOMPARE(dialog.year(), 1979);
        // Half a step does nothing yet; the second half completes one year.
        const QPointF at(wheel->width() / 2.0, wheel->height() / 2.0);
        // Sends only an angle delta, with the pixel delta left empty. One notch of a common wheel
        // is 120, so -60 is half a notch; the wheel has to keep that remainder until the next
        // event.
        auto wheelBy = [&](int delta) {
            QWheelEvent event(at, wheel->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(wheel, &event);
        };
        wheelBy(-60);
        QCOMPARE(dialog.year(), 1979);
        wheelBy(-60);
        QCOMPARE(dialog.year(), 1980);
        // Two notches in one event and the other way: 1980 goes back to 1978, so a large delta
        // must not count as one step.
        wheelBy(240);
        QCOMPARE(dialog.year(), 1978);
        // It never leaves 1900 ... the last year.
        dialog.setYear(1900);
        QTest::keyClick(wheel, Qt::Key_Up);
        QCOMPARE(dialog.year(), 1900);
        dialog.setYear(2026);
        QTest::keyClick(wheel, Qt::Key_Down);
        QCOMPARE(dialog.year(), 2026);
    }

    void bouwjaarTakesFourDigitsAndAPickedYear()
    {
        BouwjaarField field;
        QSignalSpy edited(&field, &TextField::edited);
        field.show();
        field.lineEdit()->setFocus();
        // Five digits are typed and the fifth is refused; it also emits nothing, hence four
        // signals and not five.
        QTest::keyClicks(field.lineEdit(), QStringLiteral("19875"));
        QCOMPARE(field.text(), QStringLiteral("1987"));
        QCOMPARE(edited.count(), 4);

        YearWheelDialog::setNextAnswer(std::nullopt);
        // The wheel is asked to start at the year already in the field. Cancelling leaves both the
        // text and the signal count as they were.
        field.pickYear();
        QCOMPARE(YearWheelDialog::lastAskedStart(), 1987);
        QCOMPARE(field.text(), QStringLiteral("1987"));
        QCOMPARE(edited.count(), 4);
        YearWheelDialog::setNextAnswer(1932);
        // Goes through the button this time, which proves that it leads to the same dialog. The
        // picked year arrives as one edit, so the count rises from 4 to 5.
        QTest::mouseClick(field.pickButton(), Qt::LeftButton);
        QCOMPARE(field.text(), QStringLiteral("1932"));
        QCOMPARE(edited.count(), 5);
        QCOMPARE(edited.last().at(0).toString(), QStringLiteral("1932"));
    }

    void choiceFieldClearCross()
    {
        ChoiceField field(QStringLiteral("Auteur"));
        field.setItems({QStringLiteral("Jan"), QStringLiteral("Piet")});
        // The cross does not exist until the field is made clearable, so callers must expect null
        // before that.
        QVERIFY(!field.clearButton());
        field.setClearable(true);
        // isVisible() is true only when the parents are shown too, so without this the later
        // checks for a visible cross could not pass.
        field.QWidget::show();
        QSignalSpy cleared(&field, &ChoiceField::cleared);
        QSignalSpy chosen(&field, &ChoiceField::chosen);
        QVERIFY(!field.clearButton()->isVisible());
        field.setValue(QStringLiteral("Piet"));
        QVERIFY(field.clearButton()->isVisible());
        QTest::mouseClick(field.clearButton(), Qt::LeftButton);
        QCOMPARE(cleared.count(), 1);
        // Clearing has its own signal and does not also report a choice.
        QCOMPARE(chosen.count(), 0);
        QCOMPARE(field.shownValue(), std::nullopt);
        QVERIFY(!field.clearButton()->isVisible());
        // A value that is no item shows nothing, so there is nothing to clear.
        field.setValue(QStringLiteral("Klaas"));
        QVERIFY(!field.clearButton()->isVisible());
    }
};

DOVALEK_TEST_MAIN(ContentControlsTest)

} // namespace content_controls_test_unit
#include "content_controls_test.moc"
