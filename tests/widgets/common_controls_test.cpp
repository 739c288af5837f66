/*
 * Drives the form widgets with synthetic mouse clicks and key presses, then checks their state,
 * the signals they emit and the geometry they end up with. Slots ending in _data fill a table, and
 * Qt Test runs the slot of the same name once per row. The folding test leans on two helpers that
 * compare the height a block got with the height it asks for. The date picker tests cover the
 * dialog itself as well as its static entry point, which can be given an answer in advance. The
 * widgets are real and shown, because visibility and layout mean little before that.
 */
#include "app/forms/form_column.h"
#include "app/ui/language_scope.h"
#include "app/widgets/chip.h"
#include "app/widgets/date_picker_dialog.h"
#include "app/widgets/flow_layout.h"
#include "app/widgets/section_card.h"
#include "app/widgets/segmented_selector.h"
#include "app/widgets/toggle_switch.h"

#include <QCalendarWidget>

#include "tests/runner/test_main.h"
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>

namespace common_controls_test_unit {

using namespace dovalek;

namespace {

// The height a block of a column asks for at its present width.
int wishedHeight(const QWidget* block)
{
    // A block with wrapped text needs more height as it gets narrower, so its plain size hint
    // would be the wrong measure; the hint serves only blocks whose height does not depend on
    // width.
    return block->hasHeightForWidth() ? block->heightForWidth(block->width()) : block->sizeHint().height();
}

// The shown blocks of a form's column that did not get the height they ask
// for, as "name: got/wished".
QStringList misfits(const FormColumn& form)
{
    QStringList out;
    // The search must stay at direct children: findChildren() is recursive by default and would
    // also measure labels and grids inside a block, which the column does not lay out itself.
    for (QWidget* block : form.columnWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Hidden blocks take no room in a layout and are skipped. Before the form is shown no
        // child counts as visible, so the result is empty then and proves nothing.
        if (block->isVisible() && block->height() != wishedHeight(block))
            out << QStringLiteral("%1: %2/%3").arg(block->objectName()).arg(block->height()).arg(wishedHeight(block));
    }
    return out;
}

} // namespace

class CommonControlsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void chipsToggleAndAskToBeDeleted()
    {
        QWidget box;
        auto* flow = new FlowLayout(&box);
        auto* filter = new Chip(Chip::Kind::Filter, QStringLiteral("J. de Vries"));
        auto* input = new Chip(Chip::Kind::Input, QStringLiteral("Woonfunctie"));
        auto* yes = new Chip(Chip::Kind::Choice, QStringLiteral("Ja"));
        auto* no = new Chip(Chip::Kind::Choice, QStringLiteral("Nee"));
        for (Chip* chip : {filter, input, yes, no})
            flow->addWidget(chip);
        // The size is set before showing, so the chips are laid out in one known box and the click
        // positions below rest on real geometry.
        box.resize(600, 100);
        box.show();
        QTest::mouseClick(filter, Qt::LeftButton);
        QVERIFY(filter->isChecked());
        QTest::mouseClick(yes, Qt::LeftButton);
        // No button group is set up here, so this click alone has to clear the other Choice chip.
        QTest::mouseClick(no, Qt::LeftButton);
        QVERIFY(!yes->isChecked() && no->isChecked());
        // A spy records only what is emitted after it is made, so it has to stand before the
        // click.
        QSignalSpy deleted(input, &Chip::deleteRequested);
        // Aims 18 pixels in from the right edge at mid height: on a chip 120 wide that is x = 102.
        // A click at the centre, the default, would not test the delete spot.
        QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(input->width() - 18, input->height() / 2));
        QCOMPARE(deleted.count(), 1);
        // A narrow box wraps the chips onto more lines.
        QVERIFY(flow->heightForWidth(120) > flow->heightForWidth(600));
    }

    void cardFoldsAndSelectorKeepsOneChoice()
    {
        SectionCard card(QStringLiteral("Gebouwgegevens"));
        auto* inner = new QLabel(QStringLiteral("x"));
        card.contentLayout()->addWidget(inner);
        // Without this the label would be invisible anyway, and the check after folding would pass
        // for the wrong reason.
        card.show();
        QSignalSpy folded(&card, &SectionCard::expandedChanged);
        card.setExpanded(false);
        QVERIFY(!inner->isVisible());
        QCOMPARE(folded.count(), 1);

        SegmentedSelector selector;
        selector.addSegment(QStringLiteral("Rechthoek"));
        selector.addSegment(QStringLiteral("Pijl"));
        // Made after the segments are added, so that the first one becoming current without a
        // click is not counted.
        QSignalSpy changed(&selector, &SegmentedSelector::currentChanged);
        selector.show();
        QCOMPARE(selector.currentIndex(), 0);
        selector.segment(1)->click();
        QCOMPARE(selector.currentIndex(), 1);
        selector.segment(1)->click();
        QCOMPARE(selector.currentIndex(), 1);
        // Two signals are expected although the index moves just once, from 0 to 1: the click on
        // the segment that is already current is reported too.
        QCOMPARE(changed.count(), 2);
    }

    void aCardThatFoldsResizesItsColumnAtOnce_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("open");
        // The grid is made by the card's listener as it opens, as editors do.
        QTest::addColumn<bool>("filledOnOpening");
        // Two widths with three rows each give six runs. No closed row fills the grid by listener,
        // because that listener acts on any change and would add the grid while the card closes.
        for (const int width : {1280, 600}) {
            QTest::addRow("opened at %d", width) << width << true << false;
            QTest::addRow("filled as opened at %d", width) << width << true << true;
            QTest::addRow("closed at %d", width) << width << false << false;
        }
    }
    void aCardThatFoldsResizesItsColumnAtOnce()
    {
        QFETCH(int, width);
        QFETCH(bool, open);
        QFETCH(bool, filledOnOpening);
        // A form taller than its window with the card open: a wrapped intro,
        // the card with a grid inside, and a heading block under it.
        FormColumn form;
        auto* intro = form.addField(new QLabel(QStringLiteral("Visuele inspectie en metingen als geheel wel of niet in "
                                                              "het rapport opnemen, per verdeler en per groep.")));
        intro->setObjectName(QStringLiteral("Intro"));
        intro->setWordWrap(true);
        auto* card = form.addField(new SectionCard(QStringLiteral("Elektrische metingen")));
        card->setObjectName(QStringLiteral("Card"));
        // The card starts in the opposite state, so that the one click below ends in the state the
        // row names. This comes before the listener is connected; otherwise the change made here
        // could already add a grid.
        card->setExpanded(!open);
        auto addGrid = [card] {
            auto* grid = new QWidget;
            grid->setObjectName(QStringLiteral("Grid"));
            // With 260 of the window's 300 pixels taken by the grid, the remaining blocks cannot
            // fit once the card is open.
            grid->setFixedHeight(260);
            card->contentLayout()->addWidget(grid);
        };
        if (filledOnOpening)
            connect(card, &SectionCard::expandedChanged, card, addGrid);
        else
            addGrid();
        auto* below = form.addField(new QWidget);
        below->setObjectName(QStringLiteral("Below"));
        // The layout passes the wrapped heading's dependence on width up to this plain widget, so
        // the block is measured through heightForWidth().
        auto* belowLayout = new QVBoxLayout(below);
        auto* heading = new QLabel(QStringLiteral("Metingen en beproevingen"));
        heading->setWordWrap(true);
        belowLayout->addWidget(heading);
        belowLayout->addWidget(new QPushButton(QStringLiteral("Ja")));
        for (int i = 0; i < 4; ++i) {
            auto* more = form.addField(new QPushButton(QStringLiteral("Vraag %1").arg(i)));
            more->setObjectName(QStringLiteral("Question%1").arg(i));
        }
        // The stretch absorbs spare height when the column is shorter than the window; without it
        // the blocks could be given more than they ask for and be listed as misfits.
        form.addStretch();
        form.resize(width, 300);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The first layout may take several rounds of the event loop, so this check retries. After
        // the click the checks are immediate ones, which is the point of the test.
        QTRY_COMPARE(misfits(form).join(u", "), QString());

        QSignalSpy folded(card, &SectionCard::expandedChanged);
        QTest::mouseClick(card->findChild<QLabel*>(QStringLiteral("CardTitle")), Qt::LeftButton);
        QCOMPARE(folded.count(), 1);
        QCOMPARE(card->isExpanded(), open);
        if (open) {
            auto* grid = card->findChild<QWidget*>(QStringLiteral("Grid"));
            // In the rows filled on opening, the grid exists only since the click just made.
            QVERIFY(grid && grid->isVisible());
            QVERIFY(card->height() > grid->height());
        }
        // No pass of the event loop in between: the next frame is already
        // right, and the layout requests still posted keep it so.
        QWidget* content = form.widget();
        for (int pass = 0; pass < 3; ++pass) {
            QCOMPARE(misfits(form).join(u", "), QString());
            // The content fills the viewport at least and grows beyond it when needed: with a
            // viewport of 300, a wish of 520 gives 520 and a wish of 220 gives 300.
            QCOMPARE(content->height(), std::max(form.viewport()->height(), content->heightForWidth(content->width())));
            QCoreApplication::processEvents();
        }
    }

    void datePickerOpensWithinItsRange_data()
    {
        QTest::addColumn<QDate>("initial");
        QTest::addColumn<QDate>("expected");
        const QDate today = QDate::currentDate();
        // A null date stands for today. The clamp keeps the row valid whatever the clock says: in
        // May 2031 the expected day is 1 January 2030.
        QTest::newRow("today") << QDate() << std::clamp(today, QDate(2020, 1, 1), QDate(2030, 1, 1));
        QTest::newRow("before the first") << QDate(2019, 12, 31) << QDate(2020, 1, 1);
        QTest::newRow("after the last") << QDate(2030, 1, 2) << QDate(2030, 1, 1);
        QTest::newRow("inside") << QDate(2024, 2, 29) << QDate(2024, 2, 29);
    }

    void datePickerOpensWithinItsRange()
    {
        QFETCH(QDate, initial);
        QFETCH(QDate, expected);
        DatePickerDialog dialog(nullptr, initial, QDate(2020, 1, 1), QDate(2030, 1, 1));
        QCOMPARE(dialog.date(), expected);
        QCOMPARE(dialog.calendar()->minimumDate(), QDate(2020, 1, 1));
        QCOMPARE(dialog.calendar()->maximumDate(), QDate(2030, 1, 1));
        DatePickerDialog::setNextAnswer(QDate(2025, 3, 5));
        QCOMPARE(DatePickerDialog::pick(nullptr, initial, QDate(2020, 1, 1), QDate(2030, 1, 1)),
                 std::optional<QDate>(QDate(2025, 3, 5)));
        // The day recorded for the caller is the clamped one: asking with 31 December 2019 is
        // remembered as 1 January 2020, even though a preset answer was returned.
        QCOMPARE(DatePickerDialog::lastAskedInitial(), expected);
    }

    void datePickerChoosesTheSelectedDay()
    {
        DatePickerDialog dialog(nullptr, QDate(2024, 2, 10), QDate(2000, 1, 1), QDate(2100, 1, 1));
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.show();
        dialog.calendar()->setSelectedDate(QDate(2024, 2, 29));
        dialog.findChild<QPushButton*>(QStringLiteral("DatePickerConfirm"))->click();
        QCOMPARE(finished.count(), 1);
        // result() is an int and QCOMPARE wants both sides of one type, hence the cast.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.date(), QDate(2024, 2, 29));
    }

    // The day the calendar marks is the day OK gives, also after the language
    // (and with it the first day of the week) is set, and an arrow key moves
    // from that day.
    void datePickerMarksTheDayItGives_data()
    {
        QTest::addColumn<bool>("dutch");
        QTest::newRow("nl") << true;
        QTest::newRow("en") << false;
    }
    void datePickerMarksTheDayItGives()
    {
        QFETCH(bool, dutch);
        LanguageScope::apply(dutch ? QStringLiteral("nl") : QStringLiteral("en"));
        // A day in mid-month appears once in the grid, while early and late days can show up again
        // for a neighbouring month. The 17th is a Thursday, so the 18th is the next cell to the
        // right whether weeks start on Sunday or Monday.
        const QDate day(2026, 12, 17);
        DatePickerDialog dialog(nullptr, day, QDate(2000, 1, 1), QDate(2100, 1, 1));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* view = dialog.calendar()->findChild<QTableView*>();
        QVERIFY(view);
        const QModelIndexList marked = view->selectionModel()->selectedIndexes();
        QCOMPARE(marked.size(), 1);
        QCOMPARE(marked.front().data().toInt(), day.day());
        // Selection and current cell are separate in a Qt view, and arrow keys start from the
        // current cell, so both must be on the day.
        QCOMPARE(view->currentIndex().data().toInt(), day.day());
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(dialog.date(), day.addDays(1));
        // value(0) yields an invalid index when nothing is selected, which reads as 0 and fails
        // the comparison instead of crashing.
        QCOMPARE(view->selectionModel()->selectedIndexes().value(0).data().toInt(), day.addDays(1).day());
        // Puts Dutch back, so the tests that follow the English row do not run in English.
        LanguageScope::apply(QStringLiteral("nl"));
    }

    void toggleSwitchTogglesOnAClickAnywhereOnIt()
    {
        ToggleSwitch toggle(QStringLiteral("Opnemen in PDF-rapport"));
        QSignalSpy toggled(&toggle, &QCheckBox::toggled);
        toggle.resize(toggle.sizeHint());
        toggle.show();
        // Three pixels from the right edge, at the far end from where a left-to-right check box
        // draws its indicator.
        QTest::mouseClick(&toggle, Qt::LeftButton, {}, QPoint(toggle.width() - 3, toggle.height() / 2));
        QCOMPARE(toggled.count(), 1);
        QVERIFY(toggle.isChecked());
        QTest::keyClick(&toggle, Qt::Key_Space);
        QCOMPARE(toggled.count(), 2);
        QVERIFY(!toggle.isChecked());
    }
};

DOVALEK_TEST_MAIN(CommonControlsTest)

} // namespace common_controls_test_unit
#include "common_controls_test.moc"
