// 3. Switchboards: main switches, the measurement grid, measurement groups
// with readings, and instrument files.

#include "tests/acceptance/road/road.h"
#include "tests/acceptance/road/steps.h"

#include "app/db/database_service.h"
#include "app/forms/editable_table.h"
#include "app/models/measurement_group.h"
#include "app/models/measurement_reading.h"
#include "app/screens/measurements/group_edit_dialog.h"
#include "app/screens/measurements/measurement_list_model.h"
#include "app/screens/measurements/measurement_list_view.h"
#include "app/screens/measurements/meetgegevens_page.h"
#include "app/screens/measurements/reading_edit_dialog.h"
#include "app/screens/measurements/switchboard_measurements_section.h"
#include "app/screens/shell/inspection_menu_page.h"
#include "app/screens/switchboards/electrical_measurements_table.h"
#include "app/screens/switchboards/hoofdschakelaar_card.h"
#include "app/screens/switchboards/switchboard_detail_view.h"
#include "app/screens/switchboards/switchboards_list_page.h"
#include "app/ui/card_delegate.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/load_state_view.h"
#include "app/ui/record_list_view.h"
#include "app/widgets/choice_field.h"
#include "app/widgets/section_card.h"
#include "app/widgets/text_field.h"
#include "tests/support/sheet_notation.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <map>

namespace dovalek::road {

namespace {

const QString kBoardStep = QStringLiteral("switchboards");
const QString kImportStep = QStringLiteral("instrument files");

// What the road chose on one main-switch card, field name to shown text.
using ChosenSwitch = std::map<QString, QString>;

// The editor of the board the register has just made, once it shows beside the list.
SwitchboardDetailView* newBoardEditor(SwitchboardsListPage* list, const std::vector<Switchboard>& before)
{
    // The editor is found by exclusion: its board's id does not occur in `before`. That list must
    // therefore be read before the click that makes the board. Visibility is tested too, because
    // an editor of an earlier board may still exist as a child of the list.
    SwitchboardDetailView* editor = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            for (SwitchboardDetailView* view : list->findChildren<SwitchboardDetailView*>()) {
                const bool isNew = std::none_of(before.begin(), before.end(),
                                                [&](const Switchboard& b) { return b.id == view->switchboardId(); });
                if (view->isVisible() && view->isLoaded() && isNew) {
                    editor = view;
                    return true;
                }
            }
            return false;
        },
        kWait);
    // A timeout leaves the result null, which the caller has to test; the wait for loading is made
    // only on an editor that was found.
    if (!shown)
        qWarning("no editor for the new switchboard");
    else
        Road::waitUntilLoaded(editor);
    return editor;
}

// Picks the item `steps` below the first of a drop-down with the keyboard, as a person does; the shown text.
QString chooseByKeys(ChoiceField* field, int steps)
{
    // Home puts the choice on the first item whatever was selected before, so the result depends
    // on `steps` alone; 0 keeps the first item.
    QComboBox* combo = field->comboBox();
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    // What the field shows is returned, not a position in the list, so the later comparison is
    // with the text a user saw. No value gives an empty string.
    return field->shownValue().value_or(QString());
}

// Fills the eight drop-downs of one card; the steps differ per card so that
// each stored value tells which card it came from.
ChosenSwitch fillMainSwitch(HoofdschakelaarCard* card, int offset)
{
    ChosenSwitch chosen;
    // The names come from the card itself. Each must also be a key in sameSwitch, since the two
    // maps are compared whole.
    for (const char* name : HoofdschakelaarCard::fieldNames()) {
        ChoiceField* field = card->field(QString::fromLatin1(name));
        if (!field) {
            qWarning() << "no" << name << "on" << card->title();
            continue;
        }
        // The number of fields filled so far adds 0 or 1 in turn, so neighbouring fields differ.
        // With offset 3 the fields get 3, 4, 3, 4 steps, cut off at the last item: a list of four
        // items stops at 3.
        const int steps = std::min<int>(offset + int(chosen.size()) % 2, int(field->items().size()) - 1);
        chosen[QString::fromLatin1(name)] = chooseByKeys(field, steps);
    }
    return chosen;
}

bool sameSwitch(const HoofdschakelaarEntry& stored, const ChosenSwitch& chosen)
{
    // Two maps are equal only when both keys and values agree. A field missing from the card thus
    // fails just as a wrong value does, and the warning prints both sides to show which it was.
    const std::map<QString, QString> got = {
        {QStringLiteral("leiding_type"), stored.leidingType},
        {QStringLiteral("leiding_doorsnede"), stored.leidingDoorsnede},
        {QStringLiteral("leiding_aders"), stored.leidingAders},
        {QStringLiteral("leiding_lengte"), stored.leidingLengte},
        {QStringLiteral("hoofdschakelaar"), stored.hoofdschakelaar},
        {QStringLiteral("aantal_polen"), stored.aantalPolen},
        {QStringLiteral("karakteristiek"), stored.karakteristiek},
        {QStringLiteral("voorbeveiliging"), stored.voorbeveiliging},
    };
    if (got != chosen)
        qWarning() << "stored main switch" << got << "chosen" << chosen;
    return got == chosen;
}

// Scrolls the editor so that the widget shows, for the screenshot.
void showInTheEditor(QWidget* widget)
{
    // Climbs to the nearest scroll area around the widget. The measurement grid is passed over,
    // because scrolling inside it would not move the editor. Without a scroll area nothing
    // happens, which harms no check as this serves the screenshots.
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(up); scroll && !qobject_cast<ElectricalMeasurementsTable*>(up)) {
            scroll->ensureWidgetVisible(widget, 0, 0);
            return;
        }
    }
}

// Opens a folded card of the editor by a click on its title.
void unfold(SectionCard* card)
{
    auto* title = Road::child<QLabel>(card, QStringLiteral("CardTitle"));
    QVERIFY(title);
    Road::click(title);
    // Callers look up the contents of the card right after this, so they have to wait until it is
    // open.
    QTRY_VERIFY_WITH_TIMEOUT(card->isExpanded(), kWait);
}

// The centre of a row of the measurement tree; a group's head is clicked left
// of its chevron and menu.
QPoint rowPoint(QTreeView* tree, const QModelIndex& index, bool groupHead)
{
    // visualRect gives viewport coordinates and depends on the scroll position, so the point is to
    // be used at once and on the viewport. For a group head starting at 0 and 600 wide, x is 60
    // instead of the centre at 299.
    const QRect rect = tree->visualRect(index);
    return groupHead ? QPoint(rect.left() + 60, rect.center().y()) : rect.center();
}

// Adds a reading to the group through its "add" row, the dialog answered.
void addReadingThroughTheRow(SwitchboardMeasurementsSection* section, std::int64_t groupId,
                             const ReadingEditResult& answer)
{
    // The model finds the row, the view gives its place on screen, and the database tells whether
    // the reading was stored. The group has to be open on entry, since its rows can be clicked
    // only then.
    MeasurementListView* view = section->listView();
    MeasurementListModel* model = view->model();
    const auto readingsNow = [&] { return DatabaseService::instance().getMeasurementReadings(groupId).size(); };
    const std::size_t before = readingsNow();
    const QModelIndex group = model->groupIndex(groupId);
    QVERIFY(group.isValid());
    QVERIFY(view->isGroupOpen(groupId));
    // The "add" row is the last child of the group: with two readings there are three rows and it
    // has index 2. Its kind is checked before the click, so a change in the order of rows cannot
    // open something else.
    const QModelIndex addRow = model->index(model->rowCount(group) - 1, 0, group);
    QCOMPARE(model->kind(addRow), MeasurementListModel::RowKind::AddReading);
    ReadingEditDialog::setNextAnswer(answer);
    // Made just before the click, so that it counts the reload caused by this reading and no
    // earlier one.
    QSignalSpy loaded(section, &SwitchboardMeasurementsSection::loaded);
    QTest::mouseClick(view->tree()->viewport(), Qt::LeftButton, {}, rowPoint(view->tree(), addRow, false));
    // Stored, then the section reads the list again.
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, kWait);
    // Asked from the database and not from the view, so a row that is merely drawn does not count
    // as stored.
    QCOMPARE(readingsNow(), before + 1);
    Road::waitUntilLoaded(section);
}

// Two groups made through the section's button, the first with two readings, the second with one.
void measurementGroupsOfTheBoard(SwitchboardDetailView* editor)
{
    // Groups and readings are stored while the editor is still open, under the id the board
    // already has; the checks here read them back before the board's own save button is used.
    const std::int64_t board = editor->switchboardId();
    unfold(Road::child<SectionCard>(editor, QStringLiteral("MeasurementDataCard")));
    if (QTest::currentTestFailed())
        return;
    auto* section = Road::child<SwitchboardMeasurementsSection>(editor,
                                                                QStringLiteral("SwitchboardMeasurementsSection"));
    QVERIFY(section);
    // The first load must be over before the spies below are set up. If it ended later, it would
    // be counted as the reload that follows a new group.
    QTRY_VERIFY_WITH_TIMEOUT(section->states()->state() != LoadStateView::State::Loading, kWait);
    MeasurementListView* view = section->listView();

    // Group and point numbers differ within an entry and between the entries (1 and 4, 2 and 7),
    // so swapped fields or swapped groups show up in the comparison.
    const std::vector<GroupEditResult> groups = {
        {QStringLiteral("Groep 1 verlichting werkplaats"), QStringLiteral("1"), QStringLiteral("4")},
        {QStringLiteral("Groep 2 wandcontactdozen kantoor"), QStringLiteral("2"), QStringLiteral("7")},
    };
    for (const GroupEditResult& group : groups) {
        GroupEditDialog::setNextAnswer(group);
        // A new spy for each group, so the count starts at 0 again and 1 means this group's
        // reload.
        QSignalSpy loaded(section, &SwitchboardMeasurementsSection::loaded);
        Road::click(section->addGroupButton());
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, kWait);
        Road::waitUntilLoaded(section);
    }
    const auto stored = DatabaseService::instance().getMeasurementGroupsForSwitchboard(board);
    QCOMPARE(stored.size(), std::size_t(2));
    // Compared by position: the groups must come back in the order in which they were made. The
    // loop over the readings below relies on that same order.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        QCOMPARE(stored[i].omschrijving, groups[i].omschrijving);
        QCOMPARE(stored[i].groepNummer, groups[i].groepNummer);
        QCOMPARE(stored[i].puntNummer, groups[i].puntNummer);
        QCOMPARE(stored[i].switchboardId, std::optional<std::int64_t>(board));
        QCOMPARE(stored[i].inspectionId, road().inspectionId());
    }

    // The outer list runs parallel to `groups`: entry 0 holds the readings of group 1. The RCD
    // reading has two values, t and IΔn, which covers several values within one reading.
    const std::vector<std::vector<ReadingEditResult>> readings = {
        {{QStringLiteral("1"),
          QStringLiteral("Riso"),
          {{QStringLiteral("L1-PE"), QStringLiteral("512"), QStringLiteral("MΩ")}}},
         {QStringLiteral("2"),
          QStringLiteral("Zs"),
          {{QStringLiteral("L1-PE"), QStringLiteral("0,38"), QStringLiteral("Ω")}}}},
        {{QStringLiteral("1"),
          QStringLiteral("RCD"),
          {{QStringLiteral("t"), QStringLiteral("18,5"), QStringLiteral("ms")},
           {QStringLiteral("IΔn"), QStringLiteral("30"), QStringLiteral("mA")}}}},
    };
    for (std::size_t g = 0; g < stored.size(); ++g) {
        const std::int64_t id = *stored[g].id;
        // The head of the card opens it; its "add" row then shows.
        QVERIFY(!view->isGroupOpen(id));
        QTest::mouseClick(view->tree()->viewport(), Qt::LeftButton, {},
                          rowPoint(view->tree(), view->model()->groupIndex(id), true));
        QTRY_VERIFY_WITH_TIMEOUT(view->isGroupOpen(id), kWait);
        // The rows must have settled before the "add" row is looked up and clicked by its
        // position.
        Road::waitUntilLoaded(view);
        for (const ReadingEditResult& reading : readings[g]) {
            addReadingThroughTheRow(section, id, reading);
            // The failed check has ended the helper only; going on would add the next reading to a
            // list that is already wrong.
            if (QTest::currentTestFailed())
                return;
        }
        const auto got = DatabaseService::instance().getMeasurementReadings(id);
        // Equal sizes come first, because the loop uses the index of the stored readings in the
        // expected list as well.
        QCOMPARE(got.size(), readings[g].size());
        for (std::size_t r = 0; r < got.size(); ++r) {
            QCOMPARE(got[r].puntNummer, readings[g][r].puntNummer);
            QCOMPARE(got[r].metingType, readings[g][r].metingType);
            QCOMPARE(got[r].waarden, readings[g][r].values);
        }
    }
}

// The grid of the first board: a few cells of every row and a unit chosen.
std::map<QString, QString> fillGrid(SwitchboardDetailView* editor)
{
    // The keys name the cells and the values are plain text. "0,42" with its comma and ">500" with
    // its sign must come back exactly as typed, which a conversion to a number would not give.
    std::map<QString, QString> typed = {
        {QStringLiteral("un_l1_n"), QStringLiteral("231")},     {QStringLiteral("un_l1_l2"), QStringLiteral("400")},
        {QStringLiteral("zcir_l1_pe"), QStringLiteral("0,42")}, {QStringLiteral("ik_l1_n"), QStringLiteral("1,9")},
        {QStringLiteral("i_l1"), QStringLiteral("12")},         {QStringLiteral("riso_n_pe"), QStringLiteral(">500")},
    };
    unfold(Road::child<SectionCard>(editor, QStringLiteral("ElectricalMeasurementsCard")));
    auto* table = Road::child<ElectricalMeasurementsTable>(editor, QStringLiteral("ElectricalMeasurementsTable"));
    if (!table) {
        qWarning("the grid did not open");
        return {};
    }
    for (const auto& [key, text] : typed) {
        const QModelIndex at = table->indexOf(key);
        // The cell is scrolled into view before its editor is opened, so that typing goes to an
        // editor that is on screen.
        table->view()->scrollTo(at);
        // An unknown key gives an invalid index, for which no editor is asked; it ends in the same
        // warning as an editor that does not open.
        QWidget* cell = at.isValid() ? table->view()->openEditor(at.row(), at.column()) : nullptr;
        if (!cell) {
            qWarning() << "no grid cell" << key;
            // An empty map stands for failure, and the caller tests for it. That works because a
            // completed run returns at least the values typed here.
            return {};
        }
        Road::typeInto(cell, text);
    }
    // The Zcir unit from Ω to mΩ, with the keyboard.
    const QModelIndex unit = table->indexOf(QStringLiteral("zcir_unit"));
    table->view()->scrollTo(unit);
    // The unit cell is edited with a drop-down where the others take text; the cast tells whether
    // that is what opened.
    auto* unitChoice = qobject_cast<QComboBox*>(table->view()->openEditor(unit.row(), unit.column()));
    if (!unitChoice) {
        qWarning("no unit choice");
        return {};
    }
    QTest::keyClick(unitChoice, Qt::Key_Down);
    // Read back from the table rather than assumed, so that the stored value is compared with what
    // was shown. That the key really moved the choice to mΩ is checked separately at the end of
    // the step.
    typed[QStringLiteral("zcir_unit")] = table->text(QStringLiteral("zcir_unit"));
    return typed;
}

void saveBoard(SwitchboardDetailView* editor)
{
    // Closing the pane may delete the editor. The QPointer then turns null, where the raw pointer
    // would dangle while the wait is still asking for its visibility.
    QPointer<SwitchboardDetailView> open(editor);
    QVERIFY(road().clickSave(Road::child<QPushButton>(editor, QStringLiteral("SwitchboardSaveButton"))));
    // "Opslaan" closes the pane once the record is written.
    QTRY_VERIFY_WITH_TIMEOUT(!open || !open->isVisible(), kWait);
}

// What one board should hold once stored. The boards run parallel to the list of ids, so both must
// be reordered in the same way.
struct Board {
    QString name;
    // In the order of the cards on the page; the comparison with the stored switches goes by that
    // position.
    std::vector<ChosenSwitch> switches;
};

// The instrument sheets: a label row, the header, groups with readings, the
// legacy ohm sign of the instrument software in the .xls.
const QString kHalSheet = QStringLiteral("Verdeler HV-01 meting\n"
                                         "L|P\n"
                                         "#3|#1|Buitenverlichting parkeerterrein\n"
                                         "|#1|Riso|L1-PE|#623|MΩ|N-PE|#587|MΩ\n"
                                         "|#2|Zs|L1-PE|#0.47|Ω\n"
                                         "#4|#1|Krachtgroep compressor\n"
                                         "|#1|RCD|t|#21.4|ms\n");
// The numbers of the group row, 5 and 2, are expected back as group and point number. The units Mê
// and ê are expected back as MΩ and Ω.
const QString kKantineSheet = QStringLiteral("Kantine K-03 meting\n"
                                             "L|P\n"
                                             "#5|#2|Keukenapparatuur kantine\n"
                                             "|#1|Riso 500 V|L1-N|#318|Mê|L1-PE|#0.64|ê\n");

// Imports the file through the page's import button, the file dialog answered; the groups it made.
std::vector<MeasurementGroup> importThroughThePage(MeetgegevensPage* page, const QString& path)
{
    // The bare file name, since that is what a group's bronBestand is compared with. Two files of
    // the same name in different folders could not be told apart here.
    const QString fileName = QFileInfo(path).fileName();
    road().answers().nextOpenFile = path;
    QSignalSpy finished(page, &MeetgegevensPage::importFinished);
    // The page offers the import in two places, depending on whether it shows its empty state; the
    // one in use has to be clicked.
    if (page->showsEmptyState())
        Road::click(page->emptyImportButton());
    else
        Road::click(page->importAction());
    // A timeout gives a warning and not a stop. The groups found by then are still returned, and
    // the caller's check on their number decides.
    if (!QTest::qWaitFor([&] { return finished.count() == 1; }, kWait))
        qWarning() << "the import of" << fileName << "did not finish";
    Road::waitUntilLoaded(page);
    std::vector<MeasurementGroup> made;
    // Filtered by source file, because the inspection can also hold groups made by hand and those
    // of an earlier import.
    for (const MeasurementGroup& g : DatabaseService::instance().getMeasurementGroups(road().inspectionId())) {
        if (g.bronBestand == fileName)
            made.push_back(g);
    }
    return made;
}

// Puts all readings of a group into one line, such as "1;RCD[t=21.4 ms]". Values are separated by
// semicolons and readings by a space, so one comparison covers the texts, the units and the order
// of both.
QString describeReadings(std::int64_t groupId)
{
    QStringList out;
    for (const MeasurementReading& r : DatabaseService::instance().getMeasurementReadings(groupId)) {
        QStringList values;
        for (const MeasurementValue& v : r.waarden)
            values << v.label + u'=' + v.value + u' ' + v.unit;
        out << r.puntNummer + u';' + r.metingType + u'[' + values.join(u';') + u']';
    }
    return out.join(u' ');
}

} // namespace

// Starts and ends on the inspection menu. Three boards are made and saved one after the other, one
// is dragged to another place, and only then is everything compared with the database. `boards`
// and `ids` stay parallel throughout.
void switchboardsWithMainSwitchesAndMeasurements()
{
    QVERIFY(qobject_cast<InspectionMenuPage*>(road().top()));
    DatabaseService& db = DatabaseService::instance();
    const std::int64_t inspection = road().inspectionId();
    // Boards that were there before are left alone. Their number is the offset for every row and
    // position used below.
    const std::vector<Switchboard> existing = db.getSwitchboards(inspection);

    QVERIFY(road().openMenuCard(QStringLiteral("Schakel- en verdeelinrichtingen")));
    auto* list = road().waitForTop<SwitchboardsListPage>();
    QVERIFY(list);

    std::vector<Board> boards = {
        {QStringLiteral("Hoofdverdeler HV-01"), {}},
        {QStringLiteral("Onderverdeler OV-02 hal noord"), {}},
        {QStringLiteral("Verdeler kantine K-03"), {}},
    };
    std::vector<std::int64_t> ids;
    std::map<QString, QString> grid;
    for (std::size_t b = 0; b < boards.size(); ++b) {
        Board& board = boards[b];
        // Read again on each turn: against the list from the start of the step, a board made in an
        // earlier turn would count as new as well.
        const std::vector<Switchboard> before = db.getSwitchboards(inspection);
        QTest::mouseClick(list->floatingButton(), Qt::LeftButton);
        // Wide window: the new board opens in the pane beside the list.
        SwitchboardDetailView* editor = newBoardEditor(list, before);
        QVERIFY(editor);
        ids.push_back(editor->switchboardId());

        auto* name = Road::child<TextField>(editor, QStringLiteral("name"));
        QVERIFY(name);
        Road::typeInto(name, board.name);

        // A new board starts with one main switch; the second board gets a second one.
        QTRY_COMPARE_WITH_TIMEOUT(editor->mainSwitchCards().size(), std::size_t(1), kWait);
        if (b == 1) {
            Road::click(Road::child<QToolButton>(editor, QStringLiteral("AddMainSwitchButton")));
            QTRY_COMPARE_WITH_TIMEOUT(editor->mainSwitchCards().size(), std::size_t(2), kWait);
        }
        // Fetched after the extra card has been added, so that the second board's list holds both.
        const auto cards = editor->mainSwitchCards();
        // The offset is b + 2c + 1: 1 for the first board, 2 and 4 for the two cards of the
        // second, 3 for the third. No two cards share one, although a short list may still cut
        // them off at the same last item.
        for (std::size_t c = 0; c < cards.size(); ++c)
            board.switches.push_back(fillMainSwitch(cards[c], int(b + 2 * c) + 1));
        if (b == 1) {
            // The last card is the main switch added by the button, which may lie below the
            // visible part of the editor.
            showInTheEditor(cards.back());
            road().shot(QStringLiteral("03b-board-editor"));
        }

        // Only the first board gets a grid and groups. The other two stay empty on purpose, so
        // that data landing on the wrong board is noticed at the end.
        if (b == 0) {
            grid = fillGrid(editor);
            QVERIFY(!grid.empty());
            road().shot(QStringLiteral("03c-grid"));
            measurementGroupsOfTheBoard(editor);
            if (QTest::currentTestFailed())
                return;
            showInTheEditor(
                Road::child<SwitchboardMeasurementsSection>(editor, QStringLiteral("SwitchboardMeasurementsSection")));
            road().shot(QStringLiteral("03d-measurements"));
        }
        saveBoard(editor);
        if (QTest::currentTestFailed())
            return;

        // Expected once the board has been saved, so a board that could not be stored adds no
        // expectation.
        road().expect(board.name, TileAction::Pdf, kBoardStep);
        road().expect(board.name, TileAction::PdfSchakelv, kBoardStep);
    }
    QTRY_COMPARE_WITH_TIMEOUT(list->switchboards().size(), existing.size() + boards.size(), kWait);
    Road::waitUntilLoaded(list);
    // The ids of the new boards in stored order, read afresh on each call so that it can be
    // polled. The boards from before are skipped by their number, which supposes that they come
    // first. An absent id appears as 0 and makes the comparison fail.
    const auto madeOrder = [&] {
        std::vector<std::int64_t> order;
        for (const Switchboard& b : db.getSwitchboards(inspection))
            order.push_back(b.id.value_or(0));
        return std::vector<std::int64_t>(order.begin() + qsizetype(existing.size()), order.end());
    };
    // Before the drag the order is that of making; without this check the reordering below would
    // prove little.
    QCOMPARE(madeOrder(), ids);

    // The canteen board dragged by its handle above the main board.
    {
        QListView* rows = list->list()->listView();
        const int first = int(existing.size());
        // The third new board is the one to move and the first new one is the target. With one
        // board already there, row 3 is dragged to row 1.
        const QRect from = rows->visualRect(rows->model()->index(first + 2, 0));
        const QRect to = rows->visualRect(rows->model()->index(first, 0));
        QVERIFY(from.isValid() && to.isValid());
        const QPoint handle = list->list()->delegate()->handleRect(from).center();
        // An empty default rectangle has its centre at (0, 0), which isNull detects; a drag from
        // there would not start on the handle.
        QVERIFY(!handle.isNull());
        QSignalSpy reordered(list->list(), &RegisterView::reordered);
        // Dropped four pixels below the top edge of the target row, so that the board lands above
        // it and not after it. The x stays the same, which keeps the movement vertical.
        Road::drag(rows->viewport(), handle, QPoint(handle.x(), to.top() + 4), 12);
        QCOMPARE(reordered.count(), 1);
    }
    // Makes the third element the first: ids 11, 12, 13 become 13, 11, 12. Both lists turn alike,
    // so from here on index 0 is the canteen, 1 the main board and 2 the sub-board.
    std::rotate(ids.begin(), ids.begin() + 2, ids.end());
    std::rotate(boards.begin(), boards.begin() + 2, boards.end());
    // Polled, since the new order may reach the database after the drag has ended.
    QTRY_COMPARE_WITH_TIMEOUT(madeOrder(), ids, kWait);
    road().shot(QStringLiteral("03a-switchboards"));

    // Stored as typed and chosen, in the order dragged, after any board already there.
    const std::vector<Switchboard> stored = db.getSwitchboards(inspection);
    QCOMPARE(stored.size(), existing.size() + boards.size());
    for (std::size_t b = 0; b < boards.size(); ++b) {
        const Switchboard& board = stored[existing.size() + b];
        QCOMPARE(board.id, std::optional<std::int64_t>(ids[b]));
        QCOMPARE(board.name, boards[b].name);
        // Checked before the loop, which uses the same index for the stored and the chosen
        // switches.
        QCOMPARE(board.hoofdschakelaars.size(), boards[b].switches.size());
        for (std::size_t s = 0; s < board.hoofdschakelaars.size(); ++s)
            QVERIFY2(sameSwitch(board.hoofdschakelaars[s], boards[b].switches[s]), qPrintable(board.name));
        // The older single-switch columns follow the first main switch.
        QCOMPARE(board.protection, boards[b].switches.front().at(QStringLiteral("voorbeveiliging")));
        // Strictly greater, since equal numbers would leave the order of two boards undecided. The
        // first new board has no predecessor among the boards made here.
        if (b > 0)
            QVERIFY(board.sortOrder > stored[existing.size() + b - 1].sortOrder);
    }
    // The main board is second after the drag; its name is checked so that the grid is not
    // compared with another board's.
    const Switchboard& main = stored[existing.size() + 1];
    QCOMPARE(main.name, QStringLiteral("Hoofdverdeler HV-01"));
    for (const auto& [key, text] : grid)
        QCOMPARE(main.electricalMeasurements.value(key), text);
    // The loop above shows just that the stored unit equals the shown one. This shows that the key
    // press changed it, as an untouched Ω would have passed there too.
    QCOMPARE(grid.at(QStringLiteral("zcir_unit")), QStringLiteral("mΩ"));
    // The canteen and the sub-board, for which nothing was measured: neither grid values nor
    // groups may have ended up there.
    for (const Switchboard& other : {stored[existing.size()], stored[existing.size() + 2]}) {
        QVERIFY(other.electricalMeasurements.empty());
        QVERIFY(db.getMeasurementGroupsForSwitchboard(*other.id).empty());
    }

    // Both reports print the second main switch of the sub-board under a heading of its own.
    const ChosenSwitch& second = boards[2].switches[1];
    road().expect(QStringLiteral("Hoofdschakelaar 2"), TileAction::Pdf, kBoardStep);
    road().expect(second.at(QStringLiteral("voorbeveiliging")), TileAction::PdfSchakelv, kBoardStep);

    QVERIFY(road().backToMenu());
}

// Imports an .xlsx and then an .xls through the same page. The order matters: the second file's
// group must be placed after those of the first.
void instrumentFilesImported()
{
    QVERIFY(qobject_cast<InspectionMenuPage*>(road().top()));
    const QString xlsx = road().fixtures() + QStringLiteral("/meting-hal.xlsx");
    test::writeWorkbook(xlsx, {{QStringLiteral("Blad1"), kHalSheet}});
    const QString xls = road().fixtures() + QStringLiteral("/meting-kantine.xls");
    {
        // The block closes the file before the import opens it, so that all bytes have been
        // written out by then.
        QFile file(xls);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray bytes = test::xlsFromRows(QStringLiteral("Blad1"), test::sheetFromNotation(kKantineSheet));
        // write returns the number of bytes taken, or -1 on failure, so this catches a file that
        // was written in part.
        QCOMPARE(file.write(bytes), bytes.size());
    }

    QVERIFY(road().openMenuCard(QStringLiteral("Meetgegevens")));
    auto* page = road().waitForTop<MeetgegevensPage>();
    QVERIFY(page);

    const std::vector<MeasurementGroup> hal = importThroughThePage(page, xlsx);
    QCOMPARE(hal.size(), std::size_t(2));
    // The label is expected to be the sheet's first line, the same for the whole file; the group
    // rows give the number and the description.
    QCOMPARE(hal[0].label, QStringLiteral("Verdeler HV-01 meting"));
    QCOMPARE(hal[0].groepNummer, QStringLiteral("3"));
    QCOMPARE(hal[0].omschrijving, QStringLiteral("Buitenverlichting parkeerterrein"));
    // An imported group belongs to the inspection without being tied to a board, unlike the groups
    // made in a board's editor.
    QVERIFY(!hal[0].switchboardId);
    // Decimals keep the point of the file, as in 0.47, whereas the readings typed by hand keep
    // their comma.
    QCOMPARE(describeReadings(*hal[0].id), QStringLiteral("1;Riso[L1-PE=623 MΩ;N-PE=587 MΩ] 2;Zs[L1-PE=0.47 Ω]"));
    QCOMPARE(hal[1].omschrijving, QStringLiteral("Krachtgroep compressor"));
    QCOMPARE(describeReadings(*hal[1].id), QStringLiteral("1;RCD[t=21.4 ms]"));
    QTRY_VERIFY_WITH_TIMEOUT(!page->showsEmptyState(), kWait);

    const std::vector<MeasurementGroup> kantine = importThroughThePage(page, xls);
    QCOMPARE(kantine.size(), std::size_t(1));
    QCOMPARE(kantine[0].label, QStringLiteral("Kantine K-03 meting"));
    QCOMPARE(kantine[0].groepNummer, QStringLiteral("5"));
    QCOMPARE(kantine[0].puntNummer, QStringLiteral("2"));
    QCOMPARE(kantine[0].omschrijving, QStringLiteral("Keukenapparatuur kantine"));
    // The instrument's legacy ohm sign arrives as the ohm sign.
    QCOMPARE(describeReadings(*kantine[0].id), QStringLiteral("1;Riso 500 V[L1-N=318 MΩ;L1-PE=0.64 Ω]"));
    // Listed after the first file's groups.
    QVERIFY(kantine[0].volgorde > hal[1].volgorde);
    // The two files bring 2 + 1 = 3 groups. "At least" leaves room for groups the inspection
    // already had, such as those made on a board.
    QTRY_COMPARE_WITH_TIMEOUT(page->listView()->model()->rowCount() >= 3, true, kWait);
    road().shot(QStringLiteral("03e-instrument-import"));

    QVERIFY(road().backToMenu());
}

} // namespace dovalek::road
