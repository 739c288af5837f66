/*
 * Exercises the switchboard editor, its main switch cards and its measurement grid, mostly by
 * typing and clicking as a user does and then reading the board back from the database. In the
 * page tests insert() files a board under the inspection made by init(), open() shows its editor
 * and waits for the load, and leave() pops the page and lets the queue finish. Edits reach the
 * database through that queue, so a row is read only once it has settled. Other tests need no page
 * and work directly on a card, a grid or the main switch rules.
 */
#include "app/forms/form_column.h"
#include "app/forms/record_page.h"
#include "app/l10n/app_language.h"
#include "app/platform/photo_service.h"
#include "app/screens/switchboards/checklist_header.h"
#include "app/screens/switchboards/electrical_measurements_table.h"
#include "app/screens/switchboards/hoofdschakelaar_card.h"
#include "app/screens/switchboards/hoofdschakelaar_rules.h"
#include "app/screens/switchboards/switchboard_detail_view.h"
#include "app/screens/switchboards/switchboards_list_page.h"
#include "app/ui/db_queue.h"
#include "app/ui/master_detail_layout.h"
#include "app/widgets/checklist_item.h"
#include "app/widgets/choice_field.h"
#include "app/widgets/location_row.h"
#include "app/widgets/section_card.h"
#include "app/widgets/text_field.h"
#include "tests/screens/shell_test_support.h"

#include "tests/runner/test_main.h"
#include "tests/support/editable_table_driver.h"
#include "tests/support/find_child.h"
#include "tests/support/queue_settled.h"
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>

namespace switchboard_editor_test_unit {

using namespace dovalek;

namespace {

using Entries = std::vector<HoofdschakelaarEntry>;
using Ids = std::vector<std::int64_t>;

// A stored value as text: "NULL", a number or the text itself.
QString stored(const SqlValue& value)
{
    // Null is asked for first, because the last line can only deliver text. An empty text comes
    // out as "" and so stays distinct from "NULL", a difference
    // theOlderColumnsFollowTheFirstSwitch relies on.
    if (isNull(value))
        return QStringLiteral("NULL");
    if (const auto* n = std::get_if<std::int64_t>(&value))
        return QString::number(*n);
    if (const auto* d = std::get_if<double>(&value))
        return QString::number(*d);
    // Only text may be left here: std::get throws when the variant holds something else.
    return std::get<QString>(value);
}

// Builds a main switch with just an id and, if given, a cross-section and a short-circuit text;
// the other fields keep their defaults.
HoofdschakelaarEntry entry(std::int64_t id, const QString& doorsnede = {}, const QString& kortsluit = {})
{
    HoofdschakelaarEntry e;
    e.id = id;
    e.leidingDoorsnede = doorsnede;
    e.kortsluitstroom = kortsluit;
    return e;
}

// Picks an option by its shown text, as a user would. A missing option marks the test as failed,
// but QVERIFY2 returns from this helper only, so the calling test still runs on.
void choose(ChoiceField* field, const QString& value)
{
    QComboBox* combo = field->comboBox();
    const int index = combo->findText(value);
    QVERIFY2(index >= 0, qPrintable(value));
    combo->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated, which Qt reserves for a user's choice, so it is
    // sent here for the field to notice.
    Q_EMIT combo->activated(index);
}

// The shown blocks of the editor's column that did not get the height they
// ask for at their width, as "name: got/wished".
QStringList misfits(SwitchboardDetailView* view)
{
    QStringList out;
    // Only direct children count as blocks; a widget nested inside one of them is not measured on
    // its own.
    const auto blocks = test::child<FormColumn>(view, QStringLiteral("FormColumn"))
                            ->columnWidget()
                            ->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* block : blocks) {
        // A block whose height depends on its width, such as one with wrapping content, is asked
        // at the width it has now; the others are held to their size hint.
        const int wished = block->hasHeightForWidth() ? block->heightForWidth(block->width())
                                                      : block->sizeHint().height();
        // Hidden blocks are left out, since the layout gives them no space and their height says
        // nothing.
        if (block->isVisible() && block->height() != wished)
            out << QStringLiteral("%1: %2/%3").arg(block->objectName()).arg(block->height()).arg(wished);
    }
    return out;
}

} // namespace

class SwitchboardEditorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    // The inspection that init() creates anew for each test and data row; insert() and open() both
    // use it.
    std::int64_t insp_ = 0;

    DatabaseService& db() { return DatabaseService::instance(); }
    // Takes the board by value, so setting the inspection changes a copy and the caller's board
    // stays as it was. Returns the new row's id.
    std::int64_t insert(Switchboard s)
    {
        s.inspectionId = insp_;
        return db().insertSwitchboard(s);
    }
    // Opens the board on a page of its own and returns the view once it has loaded. A load that
    // takes over ten seconds only gives a warning, because QVERIFY cannot be used in a function
    // that returns a value; the test then goes on with an unloaded view.
    SwitchboardDetailView* open(std::int64_t id)
    {
        auto* page = f_->open(SwitchboardDetailView::makePage(id, insp_));
        SwitchboardDetailView* view = page->editorAs<SwitchboardDetailView>();
        if (!QTest::qWaitFor([view] { return view->isLoaded(); }, 10000))
            qWarning("the editor did not load");
        // Controls made by the load show after queued events: let them, so clicks land.
        settle();
        return view;
    }
    void settle() { test::settleQueue(*f_->root->queue()); }
    // Leaving is what makes the editor do its last save, and settling lets that write finish
    // before the row is read. The tests do not touch the old view after this; they open the board
    // again when they need one.
    void leave()
    {
        f_->nav()->pop();
        settle();
    }
    // The board must exist, as the result of the lookup is dereferenced without a check.
    Row row(std::int64_t id) { return db().getSwitchboard(id)->toMap(); }

private Q_SLOTS:
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        insp_ = db().createInspection();
        f_->open(new Page); // the register below
    }
    void cleanup() { f_.reset(); }

    // A main switch's field never cuts its label: the card puts four, two or
    // one field a line, whichever leaves each its label whole.
    void mainSwitchLabelsShowWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("perLine");
        QTest::newRow("very wide") << 1200 << 4;
        QTest::newRow("editor at 1280") << 688 << 2;
        QTest::newRow("pane at 800 × 600") << 330 << 1;
    }
    void mainSwitchLabelsShowWhole()
    {
        QFETCH(int, width);
        QFETCH(int, perLine);
        // The card stands alone here, so its width is exactly the one from the row and not what a
        // page would leave it.
        HoofdschakelaarCard card(0, HoofdschakelaarEntry{}, HoofdschakelaarCard::Options{});
        card.resize(width, 300);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QCoreApplication::sendPostedEvents(); // the layout it requested
        int onFirstLine = 0;
        for (const char* name : HoofdschakelaarCard::fieldNames()) {
            ChoiceField* field = card.field(QString::fromLatin1(name));
            QVERIFY2(
                field->width() >= field->labelWidth(),
                qPrintable(
                    QStringLiteral("%1: %2 < %3").arg(field->label()).arg(field->width()).arg(field->labelWidth())));
            // Counts the fields level with leiding_type, itself included. At a width of 688 two
            // fields share that line, so the sum is 2.
            onFirstLine += field->y() == card.field(QStringLiteral("leiding_type"))->y() ? 1 : 0;
        }
        QCOMPARE(onFirstLine, perLine);
    }

    // The first column is the object name of the control and the third the database column it must
    // end up in. The expected value is written the way stored() prints it, so the number 630
    // appears as text and an empty column as "NULL".
    void boundFieldsStoreTheirColumn_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("input"); // typed text, or the option chosen
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("expected");
        QTest::newRow("name") << "name"
                              << "HVK 1"
                              << "name"
                              << "HVK 1";
        QTest::newRow("location") << "location"
                                  << "Kelder"
                                  << "location"
                                  << "Kelder";
        QTest::newRow("location A") << "location_a"
                                    << "Gang"
                                    << "location_a"
                                    << "Gang";
        QTest::newRow("location B") << "location_b"
                                    << "Kast"
                                    << "location_b"
                                    << "Kast";
        QTest::newRow("remark") << "opmerking"
                                << "Vocht"
                                << "opmerking"
                                << "Vocht";
        QTest::newRow("short circuit") << "short_circuit_current"
                                       << "630"
                                       << "short_circuit_current"
                                       << "630";
        // The board starts with 500, so "NULL" shows that emptying the field clears the column and
        // does not leave the old number standing.
        QTest::newRow("emptied short circuit") << "short_circuit_current"
                                               << ""
                                               << "short_circuit_current"
                                               << "NULL";
        QTest::newRow("component") << "installation_component"
                                   << "Machine"
                                   << "installation_component"
                                   << "Machine";
        QTest::newRow("system") << "system"
                                << "TT"
                                << "system"
                                << "TT";
        QTest::newRow("klasse") << "beschermingsklasse"
                                << "I/II"
                                << "beschermingsklasse"
                                << "I/II";
        QTest::newRow("enclosure") << "protection_class"
                                   << "IP44"
                                   << "protection_class"
                                   << "IP44";
    }
    void boundFieldsStoreTheirColumn()
    {
        QFETCH(QString, field);
        QFETCH(QString, input);
        QFETCH(QString, column);
        QFETCH(QString, expected);
        Switchboard s;
        s.shortCircuitCurrent = 500;
        const std::int64_t id = insert(s);
        SwitchboardDetailView* view = open(id);
        // The same object name can belong to one of three kinds of control: a choice field, a
        // plain text field or a location row, whose inner text field is the one typed into. They
        // are tried in that order.
        if (auto* choice = view->findChild<ChoiceField*>(field)) {
            choose(choice, input);
        } else {
            TextField* text = view->findChild<TextField*>(field);
            if (!text) {
                auto* locationRow = view->findChild<LocationRow*>(field);
                QVERIFY(locationRow);
                text = locationRow->field();
            }
            QVERIFY(text);
            // The two editors are different classes, so one side is cast to QWidget* to give the
            // expression a single type.
            QWidget* editor = text->isMultiLine() ? static_cast<QWidget*>(text->textEdit()) : text->lineEdit();
            editor->setFocus();
            // The old text is selected and deleted with keys before typing. Without this, "630"
            // would be added to the 500 already there, and the row with empty input would change
            // nothing.
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_Backspace);
            QTest::keyClicks(editor, input);
        }
        leave();
        QCOMPARE(stored(row(id).value(column)), expected);
    }

    // The editor writes only what it changed: a column another page wrote
    // meanwhile survives an edit here and the last save on leaving.
    void aColumnChangedBehindThePageSurvives()
    {
        const std::int64_t id = insert(Switchboard{});
        SwitchboardDetailView* view = open(id);
        const Switchboard before = *db().getSwitchboard(id);
        Switchboard elsewhere = before;
        elsewhere.opmerking = QStringLiteral("Van elders");
        elsewhere.system = QStringLiteral("TN-C");
        // Writes the difference between the two copies, which is opmerking and system. The open
        // editor loaded its board before this, so if it saved the whole row it would put the old
        // values back.
        db().saveChanges(before, elsewhere);
        QTest::keyClicks(view->findChild<TextField*>(QStringLiteral("name"))->lineEdit(), QStringLiteral("HVK"));
        view->saveAndClose();
        settle();
        const Switchboard after = *db().getSwitchboard(id);
        QCOMPARE(after.name, QStringLiteral("HVK"));
        QCOMPARE(after.opmerking, QStringLiteral("Van elders"));
        QCOMPARE(after.system, QStringLiteral("TN-C"));
        QCOMPARE(f_->nav()->depth(), 1); // "Opslaan" closes the page
    }

    // Four edits in different parts of the editor follow each other without settling the queue, so
    // a later one can come while an earlier write is still on its way. None may overwrite another.
    void editsInQuickSuccessionAreAllStored()
    {
        const std::int64_t id = insert(Switchboard{});
        SwitchboardDetailView* view = open(id);
        choose(view->findChild<ChoiceField*>(QStringLiteral("system")), QStringLiteral("TT"));
        ChecklistItem* first = view->visualItem(0);
        // The click goes to the middle of the second answer's area, which is "Nee" as the check
        // below shows.
        QTest::mouseClick(first, Qt::LeftButton, {}, first->answerRect(1).center());
        // The measurements card is closed when the editor opens, and its cells have to be on
        // screen before one can be typed into.
        test::child<SectionCard>(view, QStringLiteral("ElectricalMeasurementsCard"))->setExpanded(true);
        auto* grid = test::child<ElectricalMeasurementsTable>(view, QStringLiteral("ElectricalMeasurementsTable"));
        const QModelIndex cell = grid->indexOf(QStringLiteral("zcir_l1_n"));
        QVERIFY(cell.isValid());
        // The key zcir_l1_n is split here: its row comes from the index, its column is named by
        // the rest, l1_n.
        QVERIFY(test::typeInCell(grid->view(), cell.row(), QStringLiteral("l1_n"), QStringLiteral("0,35")));
        QTest::keyClicks(view->findChild<TextField*>(QStringLiteral("name"))->lineEdit(), QStringLiteral("X"));
        leave();
        const Switchboard after = *db().getSwitchboard(id);
        QCOMPARE(after.system, QStringLiteral("TT"));
        QCOMPARE(after.visualInspection.value(Switchboard::defaultVisualInspectionLabels()[0]), QStringLiteral("Nee"));
        // The second item was not clicked and must still have its default answer.
        QCOMPARE(after.visualInspection.value(Switchboard::defaultVisualInspectionLabels()[1]),
                 QStringLiteral("N.v.t."));
        QCOMPARE(after.electricalMeasurements.value(u"zcir_l1_n"), QStringLiteral("0,35"));
        QCOMPARE(after.name, QStringLiteral("X"));
        // No unit was chosen, so none is stored.
        QVERIFY(!after.electricalMeasurements.contains(u"zcir_unit"));
        // The grid shows Ω and kA when no unit is stored, but showing them must not write them to
        // the board.
        QVERIFY(!after.electricalMeasurements.contains(u"ik_unit"));
    }

    // One press of the heading's first button must answer the whole measurement list with "Ja".
    // The visual inspection list is compared as a whole with its defaults, so a single answer that
    // strayed into it would be noticed.
    void setAllAnswersStayDutchAndTouchOneList()
    {
        const std::int64_t id = insert(Switchboard{});
        SwitchboardDetailView* view = open(id);
        auto* header = test::child<ChecklistHeader>(view, QStringLiteral("MeasurementChecklistHeader"));
        QTest::mouseClick(header->button(0), Qt::LeftButton);
        leave();
        const Switchboard after = *db().getSwitchboard(id);
        for (const QString& label : Switchboard::defaultMeasurementLabels())
            QCOMPARE(after.measurements.value(label), QStringLiteral("Ja"));
        QCOMPARE(after.visualInspection, Switchboard::defaultVisualInspection());
    }

    // A board without a list of main switches gets one card made from its older columns, if they
    // hold anything. The length of ratings is also the number of cards expected: a list with one
    // empty text means one card without a rating, an empty list means no cards.
    void mainSwitchesAtOpening_data()
    {
        QTest::addColumn<Entries>("list");
        QTest::addColumn<qint64>("current"); // main_switch_current, 0 for none
        QTest::addColumn<QString>("protection");
        QTest::addColumn<QStringList>("ratings"); // what the cards show
        QTest::addColumn<QString>("firstProtection");
        QTest::addColumn<qint64>("next");
        QTest::newRow("new board") << Entries{} << qint64(0) << "B 40 A" << QStringList{""} << "B 40 A" << qint64(2);
        QTest::newRow("older board with 63 A") << Entries{} << qint64(63) << "" << QStringList{"63"} << "" << qint64(2);
        QTest::newRow("nothing to show") << Entries{} << qint64(0) << "" << QStringList{} << "" << qint64(1);
        // The next id is one more than the highest in use, not than the last or the count: ids 1,
        // 4 and 2 give 5, where the last would give 3 and the count 4. A board with its own list
        // does not take over the older protection either, so the first card's stays empty.
        QTest::newRow("ids 1, 4, 2") << Entries{entry(1), entry(4), entry(2)} << qint64(0) << "B 40 A"
                                     << QStringList{"", "", ""} << "" << qint64(5);
    }
    void mainSwitchesAtOpening()
    {
        QFETCH(Entries, list);
        QFETCH(qint64, current);
        QFETCH(QString, protection);
        QFETCH(QStringList, ratings);
        QFETCH(QString, firstProtection);
        QFETCH(qint64, next);
        Switchboard s;
        s.hoofdschakelaars = list;
        s.protection = protection;
        // Zero in the table means no current at all, so the column is left null and does not
        // become 0.
        if (current)
            s.mainSwitchCurrent = current;
        const std::int64_t id = insert(s);
        SwitchboardDetailView* view = open(id);
        const std::vector<HoofdschakelaarCard*> cards = view->mainSwitchCards();
        QCOMPARE(int(cards.size()), int(ratings.size()));
        for (std::size_t i = 0; i < cards.size(); ++i) {
            // Titles go by position and not by id: the switches 1, 4 and 2 are headed 1, 2 and 3.
            QCOMPARE(cards[i]->title(), QStringLiteral("Hoofdschakelaar %1").arg(i + 1));
            QCOMPARE(cards[i]->entry().hoofdschakelaar, ratings[int(i)]);
        }
        if (!cards.empty())
            QCOMPARE(cards[0]->entry().voorbeveiliging, firstProtection);
        // The cast is there because QCOMPARE wants both sides of the same type, and std::int64_t
        // and qint64 can be different types on some platforms.
        QCOMPARE(qint64(view->nextMainSwitchId()), next);
        view->addMainSwitch();
        leave();
        const Switchboard after = *db().getSwitchboard(id);
        QCOMPARE(after.hoofdschakelaars.size(), std::size_t(ratings.size() + 1));
        // The new switch comes last in the stored list and carries the id announced before it was
        // added.
        QCOMPARE(qint64(after.hoofdschakelaars.back().id), next);
        if (list.empty() && !ratings.isEmpty())
            QCOMPARE(after.hoofdschakelaars.front().id, std::int64_t(1)); // the converted switch, stored
    }

    // The first switch alone decides what goes into the older single-switch columns. A text that
    // is no whole number cannot go into a numeric column and leaves it null.
    void theOlderColumnsFollowTheFirstSwitch_data()
    {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<QString>("cableType");
        QTest::addColumn<QString>("crossSection");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("protection");
        HoofdschakelaarEntry full = entry(3, QStringLiteral("16"));
        full.leidingType = QStringLiteral("NYY");
        // The blanks around the number test the trimming: " 63 " has to arrive as 63.
        full.hoofdschakelaar = QStringLiteral(" 63 ");
        full.voorbeveiliging = QStringLiteral("C 40 A");
        // The second switch has cross-section 25, so a stored 16 shows that only the first is
        // used.
        QTest::newRow("whole numbers") << Entries{full, entry(4, QStringLiteral("25"))} << "NYY"
                                       << "16"
                                       << "63"
                                       << "C 40 A";
        // Neither "2,5" nor "40A" is a whole number, so both columns must become null and not 2 or
        // 40. The empty cable type becomes null as well, while the protection is kept as an empty
        // text.
        HoofdschakelaarEntry decimal = entry(1, QStringLiteral("2,5"));
        decimal.hoofdschakelaar = QStringLiteral("40A");
        QTest::newRow("not whole numbers, empty type") << Entries{decimal} << "NULL"
                                                       << "NULL"
                                                       << "NULL"
                                                       << "";
        QTest::newRow("no switch left") << Entries{} << "NULL"
                                        << "NULL"
                                        << "NULL"
                                        << "";
    }
    void theOlderColumnsFollowTheFirstSwitch()
    {
        QFETCH(Entries, entries);
        QFETCH(QString, cableType);
        QFETCH(QString, crossSection);
        QFETCH(QString, current);
        QFETCH(QString, protection);
        Switchboard s;
        // The older columns are all filled beforehand, so a null afterwards means that store()
        // cleared them and not that they were never set.
        s.cableType = QStringLiteral("VVG");
        s.cableCrossSection = 10;
        s.cableLength = 25;
        s.mainSwitchCurrent = 80;
        s.mainSwitchPoles = 4;
        HoofdschakelaarRules::store(s, entries);
        const Row r = s.toMap();
        QCOMPARE(stored(r.value(u"cable_type")), cableType);
        QCOMPARE(stored(r.value(u"cable_cross_section")), crossSection);
        QCOMPARE(stored(r.value(u"main_switch_current")), current);
        // None of the entries has a length, so the old 25 must go; the four poles go with it in
        // every row.
        QCOMPARE(stored(r.value(u"cable_length")), QStringLiteral("NULL"));
        QCOMPARE(stored(r.value(u"main_switch_poles")), QStringLiteral("NULL"));
        QCOMPARE(s.protection, protection);
        // What is stored this way opens as the same list.
        QCOMPARE(HoofdschakelaarRules::atLoad(s).entries.size(), entries.size());
    }

    // A removal renumbers the titles; every card keeps its own entry, and
    // the short-circuit text carried over from an older record stays.
    void removingASwitchKeepsEachCardsEntry()
    {
        Switchboard s;
        // The cross-sections 6, 10 and 16 tell the three switches apart, and only the second has a
        // short-circuit text.
        s.hoofdschakelaars = {entry(1, QStringLiteral("6")), entry(2, QStringLiteral("10"), QStringLiteral("7")),
                              entry(3, QStringLiteral("16"))};
        const std::int64_t id = insert(s);
        SwitchboardDetailView* view = open(id);
        QTest::mouseClick(view->mainSwitchCards()[0]->removeButton(), Qt::LeftButton);
        // The list of cards is fetched again, because the one from before the click still counted
        // the removed card.
        std::vector<HoofdschakelaarCard*> cards = view->mainSwitchCards();
        QCOMPARE(cards.size(), std::size_t(2));
        QCOMPARE(cards[0]->title(), QStringLiteral("Hoofdschakelaar 1"));
        QCOMPARE(cards[1]->title(), QStringLiteral("Hoofdschakelaar 2"));
        QCOMPARE(cards[0]->entryId(), std::int64_t(2));
        // Both choices are made after the removal, when the cards' positions no longer match the
        // original list. A card that still wrote by its old position would change the wrong switch
        // or none.
        choose(cards[0]->field(QStringLiteral("leiding_lengte")), QStringLiteral("50"));
        choose(cards[1]->field(QStringLiteral("karakteristiek")), QStringLiteral("C"));
        leave();
        const Switchboard after = *db().getSwitchboard(id);
        QCOMPARE(after.hoofdschakelaars.size(), std::size_t(2));
        QCOMPARE(after.hoofdschakelaars[0].id, std::int64_t(2));
        QCOMPARE(after.hoofdschakelaars[0].leidingLengte, QStringLiteral("50"));
        QCOMPARE(after.hoofdschakelaars[0].leidingDoorsnede, QStringLiteral("10"));
        QCOMPARE(after.hoofdschakelaars[0].kortsluitstroom, QStringLiteral("7"));
        QCOMPARE(after.hoofdschakelaars[1].id, std::int64_t(3));
        QCOMPARE(after.hoofdschakelaars[1].karakteristiek, QStringLiteral("C"));
        // Switch 2 is now the first, so the older columns follow it: its own cross-section 10
        // replaces the 6 of the removed switch, and the length is the 50 just chosen.
        QCOMPARE(after.cableCrossSection, std::optional<std::int64_t>(10));
        QCOMPARE(after.cableLength, std::optional<std::int64_t>(50));
    }

    void allSwitchesRemovedStayRemoved()
    {
        const std::int64_t id = insert(Switchboard{});
        SwitchboardDetailView* view = open(id);
        QCOMPARE(view->mainSwitchCards().size(), std::size_t(1));
        QTest::mouseClick(view->mainSwitchCards()[0]->removeButton(), Qt::LeftButton);
        leave();
        // The protection has to be emptied along with the list. If it stayed, the next opening
        // would take the board for an older record and make a switch from it again.
        QCOMPARE(db().getSwitchboard(id)->protection, QString());
        view = open(id);
        QVERIFY(view->mainSwitchCards().empty());
    }

    void photoRemovalDeletesOnlyAnUnsharedFile_data()
    {
        QTest::addColumn<bool>("shared");
        QTest::newRow("shared with a duplicate stays") << true;
        QTest::newRow("unshared goes") << false;
    }
    // Removes a photo through the editor and looks at both the row and the disk. The board's
    // column is cleared in either case; the file may go only when no other record uses it.
    void photoRemovalDeletesOnlyAnUnsharedFile()
    {
        QFETCH(bool, shared);
        const QString path = PhotoService::instance().photosDir(insp_) + QStringLiteral("/board.jpg");
        {
            // The inner block closes the file before the editor gets to it, since an open handle
            // can keep a file from being deleted on Windows.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("jpeg");
        }
        Switchboard s;
        s.photo1Path = path;
        const std::int64_t id = insert(s);
        // The duplicate's board refers to the same photo path, which gives the file a second user.
        if (shared)
            db().duplicateInspection(insp_, QStringLiteral(" (kopie)"));
        SwitchboardDetailView* view = open(id);
        // Set up before removePhoto(), which asks for confirmation and would otherwise find no
        // answer waiting.
        test::answerNextQuestion(view, true);
        view->removePhoto(1);
        settle();
        QCOMPARE(stored(row(id).value(u"photo1_path")), QStringLiteral("NULL"));
        // The file must still be there exactly when it is shared, so one comparison serves both
        // rows.
        QCOMPARE(QFile::exists(path), shared);
    }

    // Compares the list of keys with the cells the grid really offers for editing, then checks the
    // units and the signals sent while typing.
    void theGridHasItsThirtyEightCellsAndUnitsOnceChosen()
    {
        const QStringList keys = ElectricalMeasurementsTable::cellKeys();
        QCOMPARE(keys.size(), 38);
        QVERIFY(keys.contains(QStringLiteral("i_l1")));
        QVERIFY(!keys.contains(QStringLiteral("i_l1_l2")));
        QVERIFY(keys.contains(QStringLiteral("riso_n_pe")));
        QVERIFY(!keys.contains(QStringLiteral("riso_l1")));
        OrderedStringMap values;
        // The grid has no cell for riso_l1. A value stored under such a key must not make one
        // appear, which indexOf() is asked about below.
        values.set(QStringLiteral("riso_l1"), QStringLiteral("kept"));
        ElectricalMeasurementsTable table(values);
        EditableTableModel* model = table.model();
        int editable = 0;
        for (int r = 0; r < model->rowCount(); ++r) {
            // Columns 0 and 1 hold the row's heading and its unit, so the value cells start at 2.
            for (int c = 2; c < model->columnCount(); ++c)
                editable += (model->flags(model->index(r, c)) & Qt::ItemIsEditable) ? 1 : 0;
        }
        QCOMPARE(editable, 38);
        // The count alone could hide a key without a cell, so each key is looked up as well.
        for (const QString& key : keys)
            QVERIFY2(table.indexOf(key).isValid(), qPrintable(key));
        QVERIFY(!table.indexOf(QStringLiteral("riso_l1")).isValid());
        // No unit was passed in, so these are the ones the grid shows by default.
        QCOMPARE(table.text(QStringLiteral("zcir_unit")), QStringLiteral("Ω"));
        QCOMPARE(table.text(QStringLiteral("ik_unit")), QStringLiteral("kA"));
        table.resize(700, 400);
        table.show();
        QSignalSpy changed(&table, &ElectricalMeasurementsTable::changed);
        const QModelIndex zcir = table.indexOf(QStringLiteral("zcir_l1_n"));
        QVERIFY(test::typeInCell(table.view(), zcir.row(), QStringLiteral("l1_n"), QStringLiteral("0,3")));
        QVERIFY(test::chooseInCell(table.view(), table.indexOf(QStringLiteral("zcir_unit")).row(),
                                   QStringLiteral("unit"), QStringLiteral("mΩ")));
        // Every key stroke reports the whole text so far: "0", "0," and "0,3" make three signals,
        // and the chosen unit makes the fourth.
        QCOMPARE(changed.count(), 4);
        QCOMPARE(changed.at(0), (QVariantList{QStringLiteral("zcir_l1_n"), QStringLiteral("0")}));
        QCOMPARE(changed.at(1), (QVariantList{QStringLiteral("zcir_l1_n"), QStringLiteral("0,")}));
        QCOMPARE(changed.at(2), (QVariantList{QStringLiteral("zcir_l1_n"), QStringLiteral("0,3")}));
        QCOMPARE(changed.at(3), (QVariantList{QStringLiteral("zcir_unit"), QStringLiteral("mΩ")}));
        QCOMPARE(table.text(QStringLiteral("zcir_unit")), QStringLiteral("mΩ"));
    }

    // A grid cell in the error colour says why, where the user looks: in its
    // tool tip and its open editor's, in the program's language.
    void anUnreadGridCellSaysWhy_data()
    {
        // An empty reason means the text is accepted: the cell then has neither the error colour
        // nor a tool tip.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        QTest::newRow("Zcir, letters, Dutch")
            << "nl"
            << "zcir_l1_n"
            << "abc" << QStringLiteral("Alleen een meetwaarde (bijv. 0,35 of >500), zonder eenheid");
        QTest::newRow("Zcir, letters, English")
            << "en"
            << "zcir_l1_n"
            << "abc" << QStringLiteral("A measured value only (e.g. 0.35 or >500), without a unit");
        QTest::newRow("Un with its unit")
            << "nl"
            << "un_l1_n"
            << "230 V" << QStringLiteral("Alleen een meetwaarde (bijv. 0,35 of >500), zonder eenheid");
        QTest::newRow("Riso beyond the range reads") << "nl"
                                                     << "riso_l1_pe"
                                                     << ">500" << QString();
    }
    void anUnreadGridCellSaysWhy()
    {
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, reason);
        AppLanguage::instance().setCode(language);
        // The language belongs to the whole program, not to the table. The guard sets it back to
        // Dutch even when a failed check leaves the test early, so the English row cannot affect
        // later tests.
        const auto dutch = qScopeGuard([] { AppLanguage::instance().setCode(QStringLiteral("nl")); });
        ElectricalMeasurementsTable table({});
        table.resize(700, 400);
        table.show();
        const QModelIndex cell = table.indexOf(key);
        QVERIFY(cell.isValid());
        // Everything after the first underscore names the column: zcir_l1_n gives l1_n, and
        // riso_l1_pe gives l1_pe.
        const QString column = key.section(QLatin1Char('_'), 1);
        QLineEdit* line = test::typeInCell(table.view(), cell.row(), column, text);
        QVERIFY(line);
        // A text that cannot be read is still kept as typed, not emptied or corrected.
        QCOMPARE(table.text(key), text);
        QCOMPARE(cell.data(Qt::ForegroundRole).isValid(), !reason.isEmpty());
        QCOMPARE(cell.data(Qt::ToolTipRole).toString(), reason);
        // The open editor lies over the cell and hides the cell's own tool tip, so it has to carry
        // the same reason.
        QCOMPARE(line->toolTip(), reason);
    }

    void theGridScrollsSidewaysInANarrowPane()
    {
        // The register's editor pane is 380 wide: every column stays reachable.
        ElectricalMeasurementsTable table({});
        table.resize(380, 400);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        EditableTableView* grid = table.view();
        // The full width is made up of the heading, the unit and eleven value columns, whatever
        // the width of the pane.
        QCOMPARE(grid->contentWidth(), ElectricalMeasurementsTable::labelWidth + ElectricalMeasurementsTable::unitWidth
                                           + 11 * ElectricalMeasurementsTable::cellWidth);
        QVERIFY(grid->horizontalScrollBar()->maximum() > 0);
        // At a height of 400 all rows fit, so scrolling is needed in one direction only.
        QCOMPARE(grid->verticalScrollBar()->maximum(), 0);
        // The last column, scrolled to, is edited like any other.
        const QModelIndex last = table.indexOf(QStringLiteral("riso_n_pe"));
        grid->scrollTo(last);
        QVERIFY(grid->viewport()->rect().contains(grid->visualRect(last)));
        // No value column lies half under the row headings and units.
        const int frozen = ElectricalMeasurementsTable::labelWidth + ElectricalMeasurementsTable::unitWidth;
        const int offset = grid->horizontalScrollBar()->value();
        QCOMPARE(offset % ElectricalMeasurementsTable::cellWidth, 0);
        // The offset is a whole number of cells, so the first value column in view starts right
        // where the frozen part ends. Scrolled by three cells, for example, that is column 2 + 3 =
        // 5.
        QCOMPARE(grid->columnViewportPosition(2 + offset / ElectricalMeasurementsTable::cellWidth), frozen);
        QSignalSpy changed(&table, &ElectricalMeasurementsTable::changed);
        QVERIFY(test::typeInCell(grid, last.row(), QStringLiteral("n_pe"), QStringLiteral(">500")));
        // Typing ">500" sends a signal for each of its four characters; the last one has the
        // finished text.
        QCOMPARE(changed.last(), (QVariantList{QStringLiteral("riso_n_pe"), QStringLiteral(">500")}));
    }

    void openingTheGridKeepsEveryBlockAtItsHeight_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("pane beside the register") << 1280;
        QTest::newRow("page of its own") << 600;
    }
    void openingTheGridKeepsEveryBlockAtItsHeight()
    {
        QFETCH(int, width);
        // The window gets its width before anything is opened, because the width decides whether
        // the editor is shown beside the register or as its own page.
        f_->root->resize(width, 800);
        const std::int64_t id = insert(Switchboard{});
        SwitchboardDetailView* view = nullptr;
        // From wideWidth on the register holds the editor in its pane, so the view comes from the
        // list's layout and is awaited here in the way open() does it.
        if (width >= MasterDetailLayout::wideWidth) {
            auto* list = f_->open(new SwitchboardsListPage(insp_));
            list->openRecord(id);
            view = qobject_cast<SwitchboardDetailView*>(list->layoutView()->editor());
            QVERIFY(view);
            QVERIFY(QTest::qWaitFor([view] { return view->isLoaded(); }, 10000));
            settle();
        } else {
            view = open(id);
        }
        SectionCard* grid = test::child<SectionCard>(view, QStringLiteral("ElectricalMeasurementsCard"));
        QVERIFY(!grid->isExpanded());
        // Settled after the load, whatever the number of layout passes it took.
        QTRY_COMPARE(misfits(view).join(u", "), QString());

        // Counts the toggles, so a click that missed the title or counted twice is noticed before
        // the heights are compared.
        QSignalSpy opened(grid, &SectionCard::expandedChanged);
        QTest::mouseClick(grid->findChild<QLabel*>(QStringLiteral("CardTitle")), Qt::LeftButton);
        QCOMPARE(opened.count(), 1);
        auto* table = test::child<ElectricalMeasurementsTable>(view, QStringLiteral("ElectricalMeasurementsTable"));
        QVERIFY(table->isVisible());
        // The card must have grown around the whole table; a card that kept its closed height
        // would cut it off.
        QVERIFY(grid->height() > table->height());
        // The checklist headings above and the cards below keep their height
        // in the very next frame, and after the layout requests still posted.
        auto* heading = view->findChild<QWidget*>(QStringLiteral("MeasurementChecklistHeader"));
        // The heights are compared before the events are handled, so the first pass sees the
        // layout as the click left it and the later two see what posted layout requests made of
        // it.
        for (int pass = 0; pass < 3; ++pass) {
            QCOMPARE(misfits(view).join(u", "), QString());
            // The heading is measured on its own as well, since a block can have the right height
            // while something inside it is squeezed.
            QCOMPARE(heading->height(), heading->heightForWidth(heading->width()));
            QCoreApplication::processEvents();
        }

        QTest::mouseClick(grid->findChild<QLabel*>(QStringLiteral("CardTitle")), Qt::LeftButton);
        QCOMPARE(opened.count(), 2);
        // Closing must give the space back just as promptly, without leaving another block
        // stretched.
        for (int pass = 0; pass < 3; ++pass) {
            QCOMPARE(misfits(view).join(u", "), QString());
            QCoreApplication::processEvents();
        }
    }

    void theChecklistSwitchIsOneSettingForAllBoards()
    {
        const std::int64_t a = insert(Switchboard{});
        SwitchboardDetailView* view = open(a);
        QVERIFY(view->checklistsShown());
        QTest::mouseClick(test::child<QToolButton>(view, QStringLiteral("ChecklistVisibilityButton")), Qt::LeftButton);
        QVERIFY(!view->checklistsShown());
        // The choice is kept in the settings and not with the board, which is how it reaches the
        // second board below.
        QCOMPARE(f_->settings().values.value(SwitchboardDetailView::showChecklistKey), QVariant(false));
        leave();
        view = open(insert(Switchboard{}));
        QVERIFY(!view->checklistsShown());
        // isHidden() is true only for a widget that was itself hidden. A check with isVisible()
        // would also pass when just a parent was not shown.
        QVERIFY(test::child<QWidget>(view, QStringLiteral("SwitchboardChecklists"))->isHidden());
    }

    // The defect takes over the board's name, location and component. The name is typed right
    // before the press and not yet settled, so the defect can only have it if the pending edit is
    // used as well.
    void createDefectSavesFirstAndOpensTheDefect()
    {
        Switchboard s;
        s.location = QStringLiteral("Hal");
        s.installationComponent = QStringLiteral("Regelkast");
        const std::int64_t id = insert(s);
        SwitchboardDetailView* view = open(id);
        QTest::keyClicks(view->findChild<TextField*>(QStringLiteral("name"))->lineEdit(), QStringLiteral("RK-2"));
        QTest::mouseClick(test::child<QPushButton>(view, QStringLiteral("SwitchboardDefectButton")), Qt::LeftButton);
        settle();
        const std::vector<Defect> defects = db().getDefects(insp_);
        QCOMPARE(defects.size(), std::size_t(1));
        QCOMPARE(defects[0].naamCode, QStringLiteral("RK-2"));
        QCOMPARE(defects[0].location, QStringLiteral("Hal"));
        QCOMPARE(defects[0].installationComponent, QStringLiteral("Regelkast"));
        // The board has no classification to hand on; "Ge" is what a defect made this way starts
        // with.
        QCOMPARE(defects[0].classification, QStringLiteral("Ge"));
        QCOMPARE(db().getSwitchboard(id)->name, QStringLiteral("RK-2"));
        // The defect lies on top of the board's editor, which stays open: the page from init(),
        // the editor and the defect make three.
        QCOMPARE(f_->nav()->depth(), 3);
    }

    void aMissingBoardClosesThePage()
    {
        // The page is opened directly, since open() would wait for a load and there is no board
        // with this id.
        auto* page = f_->open(SwitchboardDetailView::makePage(999, insp_));
        QPointer<RecordPage> guard(page);
        // A depth of 1 means that the editor closed by itself and only the page from init() is
        // left.
        QVERIFY(QTest::qWaitFor([&] { return f_->nav()->depth() == 1; }, 5000));
    }
};

DOVALEK_TEST_MAIN(SwitchboardEditorTest)

} // namespace switchboard_editor_test_unit
#include "switchboard_editor_test.moc"
