// 3. The solar installation, the emergency lighting and a checklist.

#include "tests/acceptance/road/road.h"
#include "tests/acceptance/road/steps.h"

#include "app/db/database_service.h"
#include "app/forms/editable_table.h"
#include "app/models/option_lists.h"
#include "app/screens/assessment/checklist_detail_page.h"
#include "app/screens/assessment/checklist_line_delegate.h"
#include "app/screens/assessment/checklists_list_page.h"
#include "app/screens/lighting/noodverlichting_detail_view.h"
#include "app/screens/lighting/noodverlichting_list_page.h"
#include "app/screens/shell/inspection_menu_page.h"
#include "app/screens/solar/solar_installation_detail_view.h"
#include "app/screens/solar/solar_installations_list_page.h"
#include "app/screens/solar/solar_inverter_detail_view.h"
#include "app/screens/solar/solar_vereffening_table.h"
#include "app/ui/choice_list_dialog.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/register_model.h"
#include "app/ui/register_view.h"
#include "app/ui/text_value_dialog.h"
#include "app/widgets/autocomplete_field.h"
#include "app/widgets/checklist_item.h"
#include "app/widgets/choice_field.h"
#include "app/widgets/color_circle_picker.h"
#include "app/widgets/date_picker_dialog.h"
#include "app/widgets/location_row.h"
#include "app/widgets/photo_slot.h"
#include "app/widgets/text_field.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <array>

namespace dovalek::road {

namespace {

// Types into the input of `parent` named after its column, whatever kind of input it is.
void typeIntoInstallationField(QWidget* parent, const QString& column, const QString& text)
{
    // Tries the input kinds in turn. TextField goes to Road::typeInto() as it is, while
    // LocationRow and AutocompleteField hand over the input they wrap. A widget of another kind
    // fails the test with the column's name, so no text is lost silently.
    QWidget* found = Road::child(parent, column);
    // A failed QVERIFY2 returns from this helper only, and the caller runs on. That is why the
    // road steps ask QTest::currentTestFailed() after a group of these calls.
    QVERIFY2(found, qPrintable(column));
    if (auto* field = qobject_cast<TextField*>(found))
        Road::typeInto(field, text);
    else if (auto* row = qobject_cast<LocationRow*>(found))
        Road::typeInto(row->field(), text);
    else if (auto* autocomplete = qobject_cast<AutocompleteField*>(found))
        Road::typeInto(autocomplete->lineEdit(), text);
    else if (auto* line = qobject_cast<QLineEdit*>(found))
        Road::typeInto(line, text);
    else
        QFAIL(qPrintable(column + QStringLiteral(" is no text input")));
}

// Steps the closed combo box of a choice down, as the arrow keys do.
void chooseInstallationOption(QWidget* parent, const QString& column, int steps)
{
    QWidget* found = Road::child(parent, column);
    QVERIFY2(found, qPrintable(column));
    // The name may sit on the combo box itself or on a widget around it. In the second case the
    // first combo box inside is taken.
    auto* combo = qobject_cast<QComboBox*>(found);
    if (!combo)
        combo = found->findChild<QComboBox*>();
    QVERIFY2(combo, qPrintable(column));
    // The count is relative: each key press moves one entry on from where the combo box stands, so
    // the result depends on its starting entry and on the order of the options.
    combo->setFocus();
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
}

// The editor the register's pane shows for a record not among `known`, once it has loaded.
template <class View, class Id>
View* waitForNewInstallationEditor(QWidget* list, const std::vector<std::int64_t>& known, Id id)
{
    // Stays null when the wait runs out, so callers have to verify the result before they use it.
    View* editor = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            // Looks through all views of this type below the list, since the editor of an earlier
            // record may still be there. With known ids 3 and 4, a visible editor for 4 is passed
            // over and one for 5 is taken.
            for (View* view : list->findChildren<View*>()) {
                const std::int64_t record = (view->*id)();
                // `id` is a pointer to a member function, which lets one template serve editors
                // whose id getters have different names. An id of 0 or less does not count as a
                // record, so the 0 that callers put in `known` for a missing id does no harm.
                if (view->isVisible() && view->isLoaded() && record > 0
                    && std::find(known.begin(), known.end(), record) == known.end()) {
                    editor = view;
                    return true;
                }
            }
            return false;
        },
        kWait);
    // The warning only tells which list was being watched. The failure itself comes from the
    // caller's QVERIFY on the null pointer.
    if (!shown)
        qWarning("no new editor in the pane of %s", qPrintable(list->objectName()));
    else
        Road::waitUntilLoaded(editor);
    return editor;
}

// The pane's editor of one record, once it is shown and loaded (the pane may build it anew after a page above).
template <class View, class Id>
View* installationEditorInPane(QWidget* list, std::int64_t record, Id id)
{
    // Unlike the wait for a new editor, this one looks for a record whose id is already known.
    // Callers must replace their old pointer with the result, because the editor behind it may
    // have been destroyed in the meantime.
    View* editor = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            for (View* view : list->findChildren<View*>()) {
                if (view->isVisible() && view->isLoaded() && (view->*id)() == record) {
                    editor = view;
                    return true;
                }
            }
            return false;
        },
        kWait);
    // As above, a timeout gives a warning and a null pointer, and it is the caller that turns this
    // into a failure.
    if (!shown)
        qWarning("the pane of %s does not show record %lld", qPrintable(list->objectName()), qlonglong(record));
    return editor;
}

// Asks the nearest scroll area above the widget to show it, then stops, even if that area has no
// room to scroll. Without a scroll area above it, the call does nothing.
void scrollInstallationFieldIntoView(QWidget* widget)
{
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            scroll->ensureWidgetVisible(widget);
            return;
        }
    }
}

// Scrolls the page so that the widget stands at the top of what shows.
void scrollInstallationFieldToTop(QWidget* widget)
{
    // The position and the scroll range read below come from the current geometry, so layout work
    // still waiting in the event queue would make both of them stale.
    QCoreApplication::processEvents(); // the layout settles first
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        auto* scroll = qobject_cast<QScrollArea*>(up);
        // mapTo() needs the scrolled content to be an ancestor of the widget. The check also skips
        // scroll areas that have no content widget.
        if (scroll && scroll->widget() && scroll->widget()->isAncestorOf(widget)) {
            // Leaves 16 pixels free above the widget: one at y 500 scrolls to 484. The scroll bar
            // limits the value to its range, so a widget at y 10 gives 0 instead of -6, and one
            // near the end of the page stays lower than the top.
            scroll->verticalScrollBar()->setValue(widget->mapTo(scroll->widget(), QPoint(0, 0)).y() - 16);
            // A maximum of 0 means that this area shows its whole content and cannot move, so the
            // search goes on to a scroll area further out.
            if (scroll->verticalScrollBar()->maximum() > 0)
                return;
        }
    }
}

// A person's next click, never taken for the second half of a double click.
void pauseBeforeNextInstallationClick()
{
    // With a double click interval of 400 ms this waits 450 ms. qWait() keeps handling events, so
    // work started by the previous click goes on meanwhile.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
}

// A click on the photo slot's box; the desktop's picker answers with `path`.
void pickInstallationPhoto(QWidget* editor, const QString& column, const QString& path)
{
    // The answer has to be ready before the click, because the click is what makes the editor ask
    // for a photo.
    road().answers().nextPhoto = path;
    QWidget* slot = Road::child(editor, column);
    QVERIFY2(slot, qPrintable(column));
    QWidget* box = Road::child(slot, QStringLiteral("PhotoBox"));
    QVERIFY(box);
    Road::click(box);
}

// What the road types for one inverter.
struct InverterTyped {
    // Also the key by which solarInstallation() finds the stored inverter again, so the typed
    // inverters need different names.
    QString name;
    QString brand;
    QString type;
    QString ip;
    QString protection;
    // The order must match SolarInverterDetailView::stringColumns, as entry n is typed into column
    // n. The comparison with the stored measurements uses the same order, and entry 4, the Uoc, is
    // the one expected in the PDF.
    std::vector<QStringList> strings; // per string: strang, panels, irradiation, cell temp, Uoc, Isc, Riso
};

// One inverter added from the installation's editor, filled with its strings on its own page, saved.
void addInverterFromInstallation(SolarInstallationDetailView* installation, const InverterTyped& typed)
{
    // The click puts a page on top of the list, and the pane may build its editor anew afterwards.
    // `installation` is therefore not used again after this click.
    auto* add = Road::child<QPushButton>(installation, QStringLiteral("AddInverterButton"));
    QVERIFY(add);
    Road::click(add);
    Page* page = road().waitForPage(QStringLiteral("SolarInverterDetailPage"));
    QVERIFY(page);
    auto* view = page->findChild<SolarInverterDetailView*>();
    QVERIFY(view);
    // Nothing is typed until the view reports that it has loaded, so values still on their way
    // cannot replace the typed text.
    QTRY_VERIFY_WITH_TIMEOUT(view->isLoaded(), kWait);

    typeIntoInstallationField(view, QStringLiteral("inverter_name"), typed.name);
    typeIntoInstallationField(view, QStringLiteral("inverter_brand"), typed.brand);
    typeIntoInstallationField(view, QStringLiteral("inverter_type"), typed.type);
    typeIntoInstallationField(view, QStringLiteral("inverter_ip"), typed.ip);
    typeIntoInstallationField(view, QStringLiteral("protection"), typed.protection);

    auto* addString = Road::child<QPushButton>(view, QStringLiteral("AddStringButton"));
    QVERIFY(addString);
    EditableTableView* strings = Road::child<EditableTableView>(view, QStringLiteral("SolarStringsTable"));
    QVERIFY(strings);
    // Adds one row per string and fills it before the next is added. The row counts assume that a
    // new inverter starts with an empty table.
    for (std::size_t s = 0; s < typed.strings.size(); ++s) {
        pauseBeforeNextInstallationClick();
        Road::click(addString);
        // For the second string, s is 1: the wait is for two rows, and then row 1 is edited.
        // Opening the editor earlier could ask for a row that is not there yet.
        QTRY_COMPARE_WITH_TIMEOUT(strings->model()->rowCount(), int(s + 1), kWait);
        for (int col = 0; col < SolarInverterDetailView::stringColumns.size(); ++col) {
            QWidget* cell = strings->openEditor(int(s), col);
            // A cell that opens no editor fails here under its column name, before the null
            // pointer reaches typeInto().
            QVERIFY2(cell, qPrintable(SolarInverterDetailView::stringColumns.at(col)));
            Road::typeInto(cell, typed.strings[s].at(col));
        }
    }
    // Only the first inverter has two strings, so the picture is taken once and not overwritten by
    // the second. The check on the test's state is needed because failures inside
    // typeIntoInstallationField() do not end this function.
    if (!QTest::currentTestFailed() && typed.strings.size() == 2)
        road().shot(QStringLiteral("03g-inverter"));

    auto* save = Road::child<QPushButton>(view, QStringLiteral("SolarInverterSaveButton"));
    QVERIFY(save);
    QVERIFY(road().clickSave(save));
    // `page` may already be deleted at this point. It is only compared as an address and never
    // dereferenced.
    QTRY_VERIFY_WITH_TIMEOUT(road().top() != page, kWait);
    Road::waitUntilLoaded(road().top());
}

} // namespace

// Adds one solar installation through the screens, with two inverters and two bonding rows, then
// reads it all back from the database. It has to start on the inspection menu and returns there at
// the end. On the way it hands road().expect() the texts that belong in the PDF.
void solarInstallation()
{
    QVERIFY(qobject_cast<InspectionMenuPage*>(road().top()));
    QVERIFY(road().openMenuCard(QStringLiteral("Zonnestroom-installaties")));
    auto* list = road().waitForTop<SolarInstallationsListPage>();
    QVERIFY(list);
    DatabaseService& db = DatabaseService::instance();
    const std::int64_t inspection = road().inspectionId();
    // Collected before the add button is pressed. Read any later, the list could already hold the
    // new record, and the wait for an unknown id would run out.
    std::vector<std::int64_t> known;
    for (const SolarInstallation& s : db.getSolarInstallations(inspection))
        known.push_back(s.id.value_or(0));

    QTest::mouseClick(list->floatingButton(), Qt::LeftButton);
    auto* editor = waitForNewInstallationEditor<SolarInstallationDetailView>(
        list, known, &SolarInstallationDetailView::installationId);
    QVERIFY(editor);
    // Kept apart from the editor, because the editor pointer is replaced after each inverter while
    // the id stays the same. The id also leads to the stored rows at the end.
    const std::int64_t id = editor->installationId();

    typeIntoInstallationField(editor, QStringLiteral("location"), QStringLiteral("Dak hal Zuid"));
    typeIntoInstallationField(editor, QStringLiteral("panel_sublocation"), QStringLiteral("Oostvleugel boven kantine"));
    typeIntoInstallationField(editor, QStringLiteral("panel_count"), QStringLiteral("36"));
    typeIntoInstallationField(editor, QStringLiteral("inverter_count"), QStringLiteral("2"));
    typeIntoInstallationField(editor, QStringLiteral("watt_peak"), QStringLiteral("14220"));
    typeIntoInstallationField(editor, QStringLiteral("construction_type"), QStringLiteral("2019"));
    // The numbers of steps depend on the order of the options. If that order changes, the
    // comparisons with the stored buildingType, roofType and layoutPlan below fail.
    chooseInstallationOption(editor, QStringLiteral("building_type"), 3); // Industriegebouw
    chooseInstallationOption(editor, QStringLiteral("roof_type"), 1); // Plat dak
    chooseInstallationOption(editor, QStringLiteral("layout_plan"), 2); // Nee
    // The helpers above end only themselves when they fail, so this stops the step before it goes
    // on with a half filled form.
    if (QTest::currentTestFailed())
        return;
    const QString step = QStringLiteral("solar");
    road().expect(QStringLiteral("Dak hal Zuid"), TileAction::Pdf, step);
    road().expect(QStringLiteral("Oostvleugel boven kantine"), TileAction::Pdf, step);
    // The field takes the bare number, while the document is expected to print it with its unit.
    road().expect(QStringLiteral("14220 Wp"), TileAction::Pdf, step);
    road().expect(QStringLiteral("Industriegebouw"), TileAction::Pdf, step);

    // The inverters, each on its own page; back in the pane, the editor shows them as cards.
    const InverterTyped first{QStringLiteral("Omvormer Oost"),
                              QStringLiteral("Heliotra"),
                              QStringLiteral("HX-8000TL"),
                              QStringLiteral("IP65"),
                              QStringLiteral("C20 4p"),
                              {{QStringLiteral("S1"), QStringLiteral("18"), QStringLiteral("812"), QStringLiteral("31"),
                                QStringLiteral("687,4"), QStringLiteral("10,62"), QStringLiteral(">550")},
                               {QStringLiteral("S2"), QStringLiteral("18"), QStringLiteral("809"), QStringLiteral("31"),
                                QStringLiteral("683,9"), QStringLiteral("10,58"), QStringLiteral(">550")}}};
    // Has a single string, so both a table with several rows and one with a single row are
    // covered. Its Riso is a plain number where the first inverter has ">550"; both are compared
    // as text, exactly as typed.
    const InverterTyped second{
        QStringLiteral("Omvormer West"),
        QStringLiteral("Heliotra"),
        QStringLiteral("HX-6000TL"),
        QStringLiteral("IP66"),
        QStringLiteral("C16 4p"),
        {{QStringLiteral("W1"), QStringLiteral("16"), QStringLiteral("640"), QStringLiteral("28"),
          QStringLiteral("598,1"), QStringLiteral("9,87"), QStringLiteral("412")}}};
    // The order matters for `editor`: each round passes in the pointer that the round before it
    // fetched.
    for (const InverterTyped* typed : {&first, &second}) {
        addInverterFromInstallation(editor, *typed);
        if (QTest::currentTestFailed())
            return;
        // Saving must lead back to the very same list page, not to another one of its kind, since
        // `list` is used for the next search.
        QVERIFY(road().top() == list);
        // Fetches the editor again, because the pane may have replaced it while the inverter's
        // page was on top.
        editor = installationEditorInPane<SolarInstallationDetailView>(list, id,
                                                                       &SolarInstallationDetailView::installationId);
        QVERIFY(editor);
        road().expect(typed->name, TileAction::Pdf, step);
        road().expect(typed->type, TileAction::Pdf, step);
        road().expect(typed->ip, TileAction::Pdf, step);
        road().expect(typed->protection, TileAction::Pdf, step);
        for (const QStringList& s : typed->strings)
            road().expect(s.at(4), TileAction::Pdf, step);
    }
    // Counts the cards by object name once both inverters are saved. The wait allows for cards
    // that appear a little after the editor itself.
    QTRY_COMPARE_WITH_TIMEOUT(editor->findChildren<QWidget*>(QStringLiteral("SolarInverterCard")).size(), 2, kWait);

    // Two bonding rows: a description picked from the list, a conductor and a measured Rlow.
    auto* vereffening = Road::child<SolarVereffeningTable>(editor, QStringLiteral("SolarVereffeningTable"));
    QVERIFY(vereffening);
    // Positions in option_lists::vereffeningDescriptions(), counted from 0. The same numbers
    // answer the dialog and later look up the text that should be stored.
    const std::array<int, 2> descriptions = {4, 5}; // Van HAR naar omvormer, Van HAR naar dakrail
    const std::array<QString, 2> rlows = {QStringLiteral("0,08"), QStringLiteral("0,21")};
    EditableTableView* bonding = vereffening->view();
    EditableTableModel* shownRows = vereffening->model();
    // Finds the column by its key, so the test does not depend on the order of the columns. The
    // row must exist before this is called.
    const auto cellEditor = [bonding, shownRows](int row, const QString& key) {
        return bonding->openEditor(row, shownRows->columnOf(key));
    };
    for (std::size_t r = 0; r < descriptions.size(); ++r) {
        // The add button stands in the headings.
        QHeaderView* headings = bonding->horizontalHeader();
        // The button is a column of the model with a key of its own, so its place is looked up
        // like that of a data column.
        const int addColumn = shownRows->columnOf(QStringLiteral("DuplicateVereffeningButton"));
        pauseBeforeNextInstallationClick();
        // Aims at the middle of the heading: a section that starts at x 600 and is 40 wide is
        // clicked at x 620. The position is taken within the viewport, so sideways scrolling is
        // already accounted for.
        QTest::mouseClick(headings->viewport(), Qt::LeftButton, {},
                          QPoint(headings->sectionViewportPosition(addColumn) + headings->sectionSize(addColumn) / 2,
                                 headings->height() / 2));
        // A new installation has no bonding rows, so the count after each click is r + 1. The new
        // row is then row r, which the code below edits.
        QTRY_COMPARE_WITH_TIMEOUT(vereffening->rows().size(), r + 1, kWait);
        const int row = int(r);
        // Set before the click that opens the dialog, so that the answer is waiting when the
        // dialog asks.
        ChoiceListDialog::setNextAnswer(descriptions[r]);
        const int pick = shownRows->columnOf(QStringLiteral("PickDescriptionButton"));
        // A cell scrolled out of sight has a rectangle outside the viewport, and a click at its
        // centre would miss it.
        bonding->scrollTo(shownRows->index(row, pick));
        pauseBeforeNextInstallationClick();
        QTest::mouseClick(bonding->viewport(), Qt::LeftButton, {},
                          bonding->visualRect(shownRows->index(row, pick)).center());
        // The key presses are one more than the position of the option. For the cross section, row
        // 0 takes two steps to reach position 1 and row 1 takes three to reach position 2, which
        // matches the 1 + r used when the stored rows are compared.
        for (const auto& [key, steps] : {std::pair{QStringLiteral("leiding_type"), 1}, // Cu
                                         std::pair{QStringLiteral("leiding_mm2"), 2 + int(r)}}) { // 6, 10
            // The cast gives null both for a cell without an editor and for an editor of another
            // kind, so one check covers the two cases.
            auto* combo = qobject_cast<QComboBox*>(cellEditor(row, key));
            QVERIFY2(combo, qPrintable(key));
            for (int i = 0; i < steps; ++i)
                QTest::keyClick(combo, Qt::Key_Down);
        }
        QWidget* rlow = cellEditor(row, QStringLiteral("rlow"));
        QVERIFY(rlow);
        Road::typeInto(rlow, rlows[r]);
        // Checked in every round, since a failed typeInto() would otherwise let the next row be
        // added on top of a faulty one.
        if (QTest::currentTestFailed())
            return;
    }
    scrollInstallationFieldToTop(vereffening);
    // The rows show in full: the table scrolls only sideways.
    const QRect lastRow = bonding->visualRect(shownRows->index(shownRows->rowCount() - 1, 0));
    // QRect::bottom() is the last pixel inside the rectangle, hence the + 1: a row at y 60 that is
    // 30 high has its bottom at 89 and needs a viewport of 90.
    QVERIFY(bonding->viewport()->height() >= lastRow.bottom() + 1);
    road().shot(QStringLiteral("03f-solar"));

    auto* save = Road::child<QPushButton>(editor, QStringLiteral("SolarInstallationSaveButton"));
    QVERIFY(save);
    QVERIFY(road().clickSave(save));
    const QPointer<SolarInstallationDetailView> closing(editor);
    QTRY_VERIFY_WITH_TIMEOUT(!closing || !closing->isVisible(), kWait);

    // Reads the record from the database and not from the editor, so the comparisons show what was
    // really saved.
    const auto stored = db.getSolarInstallation(id);
    QVERIFY(stored);
    QCOMPARE(stored->location, QStringLiteral("Dak hal Zuid"));
    QCOMPARE(stored->panelSublocation, QStringLiteral("Oostvleugel boven kantine"));
    // The counts were typed as text and come back as optional integers, while constructionType
    // stays text although it was typed as a number.
    QCOMPARE(stored->panelCount, std::optional<std::int64_t>(36));
    QCOMPARE(stored->inverterCount, std::optional<std::int64_t>(2));
    QCOMPARE(stored->wattPeak, std::optional<std::int64_t>(14220));
    QCOMPARE(stored->constructionType, QStringLiteral("2019"));
    QCOMPARE(stored->buildingType, std::optional<QString>(QStringLiteral("Industriegebouw")));
    QCOMPARE(stored->roofType, std::optional<QString>(QStringLiteral("Plat dak")));
    QCOMPARE(stored->layoutPlan, std::optional<QString>(QStringLiteral("Nee")));

    const std::vector<SolarInverter> inverters = db.getSolarInverters(id);
    QCOMPARE(inverters.size(), std::size_t(2));
    for (const InverterTyped* typed : {&first, &second}) {
        // Matched by name, so the order in which the database returns the inverters does not
        // matter.
        const auto it = std::find_if(inverters.begin(), inverters.end(),
                                     [&](const SolarInverter& i) { return i.inverterName == typed->name; });
        QVERIFY2(it != inverters.end(), qPrintable(typed->name));
        // The location was never typed on the inverter's page. It has to come from the
        // installation.
        QCOMPARE(it->location, QStringLiteral("Dak hal Zuid"));
        QCOMPARE(it->inverterBrand, typed->brand);
        QCOMPARE(it->inverterType, typed->type);
        QCOMPARE(it->inverterIp, typed->ip);
        QCOMPARE(it->protection, typed->protection);
        const std::vector<SolarStringMeasurement> strings = db.getSolarStringMeasurements(it->id.value_or(0));
        // Comes before the loop, because the loop uses the index of a stored string to read the
        // typed ones. Unlike the inverters, the strings must come back in the order in which they
        // were typed.
        QCOMPARE(strings.size(), typed->strings.size());
        for (std::size_t s = 0; s < strings.size(); ++s) {
            const SolarStringMeasurement& m = strings[s];
            QCOMPARE(QStringList({m.strang, m.panelCount, m.irradiation, m.cellTemp, m.uoc, m.isc, m.riso}),
                     typed->strings[s]);
        }
    }

    const std::vector<SolarVereffening> rows = db.getSolarVereffeningsrijen(id);
    QCOMPARE(rows.size(), std::size_t(2));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The stored numbers start at 1: the first row has 1, the second 2. The rows must also be
        // returned in that order, because descriptions and rlows are read by the same index.
        QCOMPARE(rows[r].volgnummer, std::int64_t(r) + 1);
        QCOMPARE(rows[r].omschrijving, option_lists::vereffeningDescriptions().at(descriptions[r]));
        QCOMPARE(rows[r].leidingType, QStringLiteral("Cu"));
        QCOMPARE(rows[r].leidingMm2, option_lists::vereffeningCrossSections().at(1 + qsizetype(r)));
        QCOMPARE(rows[r].rlow, rlows[r]);
    }
    // Leaves the road on the menu, where the other steps of this file expect to begin.
    QVERIFY(road().backToMenu());
}

// Adds five fittings one by one through the list's button, each saved before the next, and then
// compares them with the database. Like the solar step it begins and ends on the inspection menu.
// It allows for fittings that the inspection already has.
void emergencyLightingFittings()
{
    QVERIFY(qobject_cast<InspectionMenuPage*>(road().top()));
    QVERIFY(road().openMenuCard(QStringLiteral("Noodverlichting")));
    auto* list = road().waitForTop<NoodverlichtingListPage>();
    QVERIFY(list);
    DatabaseService& db = DatabaseService::instance();
    const std::int64_t inspection = road().inspectionId();
    std::vector<std::int64_t> known;
    for (const NoodverlichtingInstallation& f : db.getNoodverlichtingInstallations(inspection))
        known.push_back(f.id.value_or(0));
    // Has to be read before the loop, because `known` grows with each fitting added. At the end
    // the inspection must hold this number plus five.
    const std::size_t before = known.size();

    struct Fitting {
        QString code;
        QString name;
        QString location;
        QString merk;
        // "G" is never clicked below but is still expected in the database, so it has to be the
        // status that a new fitting starts with.
        QString status;
    };
    // The position gives the component number: fitting 0 gets 101, fitting 4 gets 105, in step
    // with the NV codes. The fitting at position 1 is the one that also gets a date, a remark and
    // a photo.
    const std::array<Fitting, 5> fittings = {{
        {QStringLiteral("NV-101"), QStringLiteral("Vluchtdeur hal Noord"), QStringLiteral("Hal Noord"),
         QStringLiteral("Lumexa"), QStringLiteral("G")},
        {QStringLiteral("NV-102"), QStringLiteral("Trappenhuis west"), QStringLiteral("Trappenhuis"),
         QStringLiteral("Lumexa"), QStringLiteral("O")},
        {QStringLiteral("NV-103"), QStringLiteral("Kantine nooduitgang"), QStringLiteral("Kantine"),
         QStringLiteral("Brightwell"), QStringLiteral("G")},
        {QStringLiteral("NV-104"), QStringLiteral("Magazijn gang 4"), QStringLiteral("Magazijn"),
         QStringLiteral("Brightwell"), QStringLiteral("R")},
        {QStringLiteral("NV-105"), QStringLiteral("Kelder meterkast"), QStringLiteral("Kelder"),
         QStringLiteral("Lumexa"), QStringLiteral("G")},
    }};
    const QString remark = QStringLiteral("Accu houdt 40 minuten in plaats van 60 minuten");
    const QString step = QStringLiteral("emergency lighting");
    // Runs parallel to `fittings`, so that each stored record can be fetched by its own id in the
    // end.
    std::vector<std::int64_t> ids;
    for (std::size_t i = 0; i < fittings.size(); ++i) {
        const Fitting& typed = fittings[i];
        pauseBeforeNextInstallationClick();
        QTest::mouseClick(list->floatingButton(), Qt::LeftButton);
        auto* editor = waitForNewInstallationEditor<NoodverlichtingDetailView>(list, known,
                                                                               &NoodverlichtingDetailView::fittingId);
        QVERIFY(editor);
        const std::int64_t id = editor->fittingId();
        // Added at once, so that the next round does not take this editor for the new one if it is
        // still visible.
        known.push_back(id);
        ids.push_back(id);

        typeIntoInstallationField(editor, QStringLiteral("component_nr"), QString::number(101 + int(i)));
        typeIntoInstallationField(editor, QStringLiteral("name"), typed.name);
        typeIntoInstallationField(editor, QStringLiteral("name_code"), typed.code);
        typeIntoInstallationField(editor, QStringLiteral("location"), typed.location);
        typeIntoInstallationField(editor, QStringLiteral("merk"), typed.merk);
        typeIntoInstallationField(editor, QStringLiteral("lichtbron"), QStringLiteral("LED"));
        typeIntoInstallationField(editor, QStringLiteral("montage"), QStringLiteral("Opbouw"));
        typeIntoInstallationField(editor, QStringLiteral("chemie_van_de_accu"), QStringLiteral("NiMH"));
        // The interval in years is already filled in when the second fitting gets its inspection
        // date, and the expected reinspection date is worked out from it.
        typeIntoInstallationField(editor, QStringLiteral("inspectie_interval"), QStringLiteral("3"));
        if (typed.status != u"G") {
            auto* status = Road::child<ColorCirclePicker>(editor, QStringLiteral("status"));
            QVERIFY(status);
            // The status is picked by a click at a position inside the picker, so the picker is
            // brought into view first.
            scrollInstallationFieldIntoView(status);
            QTest::mouseClick(status, Qt::LeftButton, Qt::NoModifier, status->centreOf(typed.status));
            QCOMPARE(status->current(), typed.status);
        }
        // The checks after the loop use the same index: for the other four fittings, the remark
        // and the inspection date must be empty and the photo missing.
        if (i == 1) {
            // The inspection date from the picker; the reinspection date follows the interval.
            DatePickerDialog::setNextAnswer(QDate(2026, 3, 12));
            auto* date = Road::child<TextField>(editor, QStringLiteral("inspectie_datum"));
            QVERIFY(date);
            // The click goes to the input inside the field. It opens the date picker, which
            // returns the answer set above.
            Road::click(date->lineEdit());
            auto* again = Road::child<TextField>(editor, QStringLiteral("herinspectie_datum"));
            QVERIFY(again);
            // 12 March 2026 plus the interval of 3 years gives 12-03-2029. The field is only read
            // here, never typed into.
            QTRY_COMPARE_WITH_TIMEOUT(again->text(), QStringLiteral("12-03-2029"), kWait);
            typeIntoInstallationField(editor, QStringLiteral("opmerking"), remark);
            pickInstallationPhoto(editor, QStringLiteral("photo_afbeelding_path"),
                                  road().writePhoto(QStringLiteral("IMG_0301.jpg"), QSize(1600, 1200)));
            // The save button has not been pressed yet, so the photo's path must reach the
            // database by itself. The record is checked first, as the path can only be read when
            // there is one.
            QTRY_VERIFY_WITH_TIMEOUT(db.getNoodverlichtingInstallation(id)
                                         && db.getNoodverlichtingInstallation(id)->photoAfbeeldingPath,
                                     kWait);
            scrollInstallationFieldIntoView(editor->photo(2));
            // The path being stored does not mean that the picture is on screen. Waiting for it
            // keeps the screenshot from showing an unfinished slot.
            QTRY_COMPARE_WITH_TIMEOUT(editor->photo(2)->display(), PhotoSlot::Display::Photo, kWait);
            road().shot(QStringLiteral("03h-lighting"));
        }
        if (QTest::currentTestFailed())
            return;
        // Taken before the save, while the editor surely exists. A QPointer becomes null when its
        // object is deleted, so the wait below accepts both an editor that is gone and one that is
        // only hidden.
        const QPointer<NoodverlichtingDetailView> closing(editor);
        auto* save = Road::child<QPushButton>(editor, QStringLiteral("LightingSaveButton"));
        QVERIFY(save);
        QVERIFY(road().clickSave(save));
        QTRY_VERIFY_WITH_TIMEOUT(!closing || !closing->isVisible(), kWait);

        // These four texts are expected in both lighting documents, for each of the five fittings.
        for (TileAction document : {TileAction::PdfNoodverlichting, TileAction::PdfNoodverlichtingIntern}) {
            road().expect(typed.code, document, step);
            road().expect(typed.name, document, step);
            road().expect(typed.location, document, step);
            road().expect(typed.merk, document, step);
        }
    }
    // Registered once after the loop, because these texts are shared by all fittings or belong to
    // the second one alone. They are expected only in the internal document.
    road().expect(QStringLiteral("NiMH"), TileAction::PdfNoodverlichtingIntern, step);
    // Only "3" was typed, so the document has to add the unit.
    road().expect(QStringLiteral("3 jaar"), TileAction::PdfNoodverlichtingIntern, step);
    road().expect(QStringLiteral("12-03-2026"), TileAction::PdfNoodverlichtingIntern, step);
    road().expect(QStringLiteral("12-03-2029"), TileAction::PdfNoodverlichtingIntern, step);
    road().expect(remark, TileAction::PdfNoodverlichtingIntern, step);

    const std::vector<NoodverlichtingInstallation> stored = db.getNoodverlichtingInstallations(inspection);
    QCOMPARE(stored.size(), before + fittings.size());
    for (std::size_t i = 0; i < fittings.size(); ++i) {
        // Fetched by id, so the order in which the inspection's fittings are listed plays no part.
        const auto f = db.getNoodverlichtingInstallation(ids[i]);
        QVERIFY(f);
        QCOMPARE(f->componentNr, std::optional<std::int64_t>(101 + std::int64_t(i)));
        QCOMPARE(f->nameCode, fittings[i].code);
        QCOMPARE(f->name, fittings[i].name);
        QCOMPARE(f->location, fittings[i].location);
        QCOMPARE(f->merk, fittings[i].merk);
        QCOMPARE(f->lichtbron, QStringLiteral("LED"));
        QCOMPARE(f->montage, QStringLiteral("Opbouw"));
        QCOMPARE(f->chemieVanDeAccu, QStringLiteral("NiMH"));
        QCOMPARE(f->inspectieInterval, QStringLiteral("3"));
        QCOMPARE(f->status, fittings[i].status);
        // A null QString equals an empty one, so either passes for the fittings that got no
        // remark.
        QCOMPARE(f->opmerking, i == 1 ? remark : QString());
        QCOMPARE(f->inspectieDatum, i == 1 ? QStringLiteral("12-03-2026") : QString());
        QCOMPARE(f->photoAfbeeldingPath.has_value(), i == 1);
    }
    const auto withPhoto = db.getNoodverlichtingInstallation(ids[1]);
    // The path can be dereferenced, since the loop has just checked that this fitting has one.
    // Only the existence of the stored file is tested, not that it is the picked file itself.
    QVERIFY(QFile::exists(*withPhoto->photoAfbeeldingPath));
    QVERIFY(road().backToMenu());
}

// Creates a checklist, adds four lines and answers each of them with a click. No save button is
// pressed: the step waits until the database holds the answers by itself. It begins and ends on
// the inspection menu.
void checklistAnswered()
{
    QVERIFY(qobject_cast<InspectionMenuPage*>(road().top()));
    QVERIFY(road().openMenuCard(QStringLiteral("Checklijsten")));
    auto* lists = road().waitForTop<ChecklistsListPage>();
    QVERIFY(lists);
    const QString name = QStringLiteral("Rondgang brandveiligheid");
    // The dialog takes its answer from here when the button is clicked, so the name must be set
    // first. The same holds for each line's text below.
    TextValueDialog::setNextAnswer(name);
    QTest::mouseClick(lists->floatingButton(), Qt::LeftButton);
    auto* page = road().waitForTop<ChecklistDetailPage>();
    QVERIFY(page);
    QCOMPARE(page->nameField()->text(), name);

    // A line's text is all it carries: a "Nee" says in its own words what is wrong.
    struct Line {
        QString label;
        // Used twice as an index: for the rectangle to click in ChecklistItem::geometry() and for
        // the expected value in ChecklistItem::answers(). The two must keep the same order.
        int answer; // 0 "Ja", 1 "Nee", 2 "N.v.t."
    };
    const std::array<Line, 4> lines = {{
        {QStringLiteral("Blusmiddelen gekeurd en bereikbaar"), 0},
        {QStringLiteral("Vluchtwegaanduiding zichtbaar: pictogram trappenhuis ontbreekt"), 1},
        {QStringLiteral("Brandmeldcentrale zonder storing"), 0},
        {QStringLiteral("Nooduitgang vrij: pallets voor deur magazijn"), 1},
    }};
    for (const Line& line : lines) {
        TextValueDialog::setNextAnswer(line.label);
        QTest::mouseClick(page->floatingButton(), Qt::LeftButton);
        // Separates this click from the next one on the same button, and gives the page time to
        // handle the new line.
        pauseBeforeNextInstallationClick();
    }
    QListView* view = page->view()->listView();
    // The rows must all be there before they are clicked, as the next loop takes the place of each
    // from its model index.
    QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(), int(lines.size()), kWait);
    for (int row = 0; row < int(lines.size()); ++row) {
        // Read anew for each row, in case an earlier answer moved the rows. Nothing scrolls here,
        // so all four have to fit in the viewport.
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        // Works out where the answer stands from the row's rectangle. For row 1 the answer is 1,
        // so the click lands in the middle of the second one, "Nee".
        const QRect answer =
            ChecklistItem::geometry(page->lineDelegate()->lineRect(rect)).answers.at(std::size_t(lines[row].answer));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, answer.center());
        pauseBeforeNextInstallationClick();
    }
    road().shot(QStringLiteral("03i-checklist"));

    // Returns the first checklist of this inspection with the typed name, or nothing while there
    // is none. It queries the database on each call, which makes it usable for polling.
    const auto stored = [&]() -> std::optional<Checklist> {
        for (Checklist& c : DatabaseService::instance().getChecklists(road().inspectionId()))
            if (c.name == name)
                return c;
        return std::nullopt;
    };
    const auto answered = [&] {
        const auto c = stored();
        // Also protects the loop, which reads the stored items by the index of the typed lines.
        if (!c || c->items.size() != lines.size())
            return false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Label and answer must match line by line, so lines stored in another order count as
            // wrong too.
            if (c->items[i].label != lines[i].label
                || c->items[i].value != ChecklistItem::answers().at(lines[i].answer))
                return false;
        }
        return true;
    };
    // Polls until the last answer has arrived, so leaving the page comes only after everything is
    // stored.
    QTRY_VERIFY_WITH_TIMEOUT(answered(), kWait);
    QVERIFY(road().goBack());
    QVERIFY(road().top() == lists);
    // The list page has its own copy of the checklists, which may be renewed only some time after
    // the return. That is why this is polled as well.
    const auto listed = [&] {
        return std::any_of(lists->checklists().begin(), lists->checklists().end(),
                           [&](const Checklist& c) { return c.name == name && c.items.size() == lines.size(); });
    };
    QTRY_VERIFY_WITH_TIMEOUT(listed(), kWait);
    QVERIFY(road().backToMenu());
    // Asked once more after both pages are left, to show that closing them did not change the
    // stored answers.
    QVERIFY(answered());
}

} // namespace dovalek::road
