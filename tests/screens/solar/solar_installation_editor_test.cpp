/*
 * Drives the solar installation editor through its real widgets and then reads the database to see
 * what was stored. A test inserts rows through the database service or raw SQL, opens the editor
 * page on them, types, chooses or presses, and lets the queued work finish before it compares.
 * Covered are the bound fields, the roof photo, the table of vereffening rows with its numbering,
 * and the inverter cards. The tests share one shell fixture and one inspection id, both renewed
 * for each test, so no test builds on rows another left in these members.
 */
#include "app/forms/record_page.h"
#include "app/screens/solar/solar_installation_detail_view.h"
#include "app/screens/solar/solar_vereffening_table.h"
#include "app/ui/choice_list_dialog.h"
#include "app/ui/leave_question.h"
#include "app/ui/theme.h"
#include "app/widgets/choice_field.h"
#include "app/widgets/photo_slot.h"
#include "app/widgets/text_field.h"
#include "tests/screens/record_editor_support.h"
#include "tests/screens/solar/solar_support.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/editable_table_driver.h"

#include "tests/runner/test_main.h"
#include "tests/support/find_child.h"
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace solar_installation_editor_test_unit {

using namespace dovalek;

// Qt Test calls init() and cleanup() around each test function and each data row, so a data-driven
// test starts every row with a new fixture and a new inspection.
class SolarInstallationEditorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    // The inspection that init() created; insert() and openEditor() fall back on it, so neither
    // may run before init().
    std::int64_t insp_ = 0;

    DatabaseService& db() { return DatabaseService::instance(); }
    // Raw SQL goes past the service's own methods. The tests use it to plant values, to change
    // columns behind an open page and to read counters.
    SqlDatabase& sql() { return DatabaseServiceTestAccess::database(db()); }
    // Inserts an installation with nothing set but its inspection and returns the new id. An
    // inspection of 0 means "the current one", so 0 can't be passed as a real id.
    std::int64_t insert(std::int64_t inspection = 0)
    {
        SolarInstallation si;
        si.inspectionId = inspection ? inspection : insp_;
        return db().insertSolarInstallation(si);
    }
    // Opens the page inside the fixture's shell and hands back the editor within it. The page
    // belongs to the shell, so the pointer is good only until leave() pops that page.
    SolarInstallationDetailView* openEditor(std::int64_t id)
    {
        return test::openLoadedEditor<SolarInstallationDetailView>(*f_,
                                                                   SolarInstallationDetailView::makePage(id, insp_));
    }
    // Popping the page makes the editor finish its pending edits, and settling waits for the
    // queued work. Reading the database before the settle could still show the old values.
    void leave()
    {
        f_->nav()->pop();
        test::settle(*f_);
    }
    // Reads one column back as text, with "NULL" for a null column, so that null and an empty
    // string stay distinguishable in the comparisons. The row must exist, because the result is
    // dereferenced unchecked.
    QString stored(std::int64_t id, const QString& column)
    {
        return test::shown(db().getSolarInstallation(id)->toMap().value(column));
    }
    // Stores count rows numbered 1..count with the descriptions "rij 1", "rij 2" and so on, then
    // reads them back so the caller has their ids. With a count of 0 the loop is skipped and
    // nothing is inserted.
    std::vector<SolarVereffening> vereffening(std::int64_t installation, int count)
    {
        for (int i = 1; i <= count; ++i) {
            SolarVereffening v;
            v.solarInstallationId = installation;
            v.volgnummer = i;
            v.omschrijving = QStringLiteral("rij %1").arg(i);
            db().insertSolarVereffening(v);
        }
        return db().getSolarVereffeningsrijen(installation);
    }
    // Lists the descriptions in the order the service returns them and puts "gap" before a row
    // whose number isn't the expected one. Numbers 1, 3 give "rij 1", "gap", "rij 3", so one
    // comparison checks both order and numbering.
    QStringList descriptionsInOrder(std::int64_t installation)
    {
        QStringList out;
        std::int64_t expected = 1;
        for (const SolarVereffening& v : db().getSolarVereffeningsrijen(installation)) {
            if (v.volgnummer != expected++)
                out << QStringLiteral("gap");
            out << v.omschrijving;
        }
        return out;
    }

private Q_SLOTS:
    // The helper fills f_ as well as returning the id, so both members are set together.
    void init() { insp_ = test::openOnANewInspection(f_); }
    // Tears the shell down, with any page still open on it, before the next test builds its own.
    void cleanup() { f_.reset(); }

    // Each row names a column, its stored value, the text typed over it and the value expected
    // after leaving. "NULL" in the before column means the inserted row is left untouched.
    void boundFieldsStoreWhatWasTyped_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a count") << "panel_count"
                                 << "NULL"
                                 << "24"
                                 << "24";
        // Clearing a number field stores null, not 0 and not an empty string.
        QTest::newRow("an emptied count") << "panel_count"
                                          << "24"
                                          << ""
                                          << "NULL";
        // Typed key by key: a text that stops being a whole number leaves the
        // stored count, never its first digits.
        QTest::newRow("no whole number") << "panel_count"
                                         << "24"
                                         << "2x"
                                         << "24";
        // A decimal comma doesn't make a whole number either: "1,5" is neither rounded nor cut to
        // 1, and the stored 2 stays.
        QTest::newRow("a decimal count") << "inverter_count"
                                         << "2"
                                         << "1,5"
                                         << "2";
        QTest::newRow("hexadecimal") << "watt_peak"
                                     << "5400"
                                     << "0x1F"
                                     << "5400";
        // A leading zero doesn't switch to octal: "010" is read as 10, not 8.
        QTest::newRow("base 10") << "watt_peak"
                                 << "5400"
                                 << "010"
                                 << "10";
        // The typed number is 2^63, one more than a signed 64-bit integer can hold. It has to
        // count as unreadable rather than wrap round or be clamped.
        QTest::newRow("beyond 64 bits") << "watt_peak"
                                        << "5400"
                                        << "9223372036854775808"
                                        << "5400";
        QTest::newRow("inverters") << "inverter_count"
                                   << "NULL"
                                   << "3"
                                   << "3";
        QTest::newRow("an emptied watt peak") << "watt_peak"
                                              << "5400"
                                              << ""
                                              << "NULL";
        // The trailing blank is part of the expectation: text fields store what was typed without
        // trimming it.
        QTest::newRow("location") << "location"
                                  << ""
                                  << "Dak "
                                  << "Dak ";
        // An emptied text column becomes an empty string, unlike the number columns above, which
        // become null.
        QTest::newRow("an emptied location") << "location_a"
                                             << "Hal"
                                             << ""
                                             << "";
        QTest::newRow("sub-location") << "panel_sublocation"
                                      << ""
                                      << "Noord"
                                      << "Noord";
        QTest::newRow("year") << "construction_type"
                              << ""
                              << "2019"
                              << "2019";
        // The tilt is kept as the typed text, comma included, and isn't turned into a number;
        // emptied, it still becomes null.
        QTest::newRow("tilt as typed") << "tilt_angle"
                                       << "NULL"
                                       << "35,5"
                                       << "35,5";
        QTest::newRow("an emptied tilt") << "tilt_angle"
                                         << "30"
                                         << ""
                                         << "NULL";
    }
    void boundFieldsStoreWhatWasTyped()
    {
        QFETCH(QString, column);
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        const auto id = insert();
        // The column name is put into the statement text because a placeholder can stand only for
        // a value. The value itself is bound.
        if (before != u"NULL")
            sql().execute(QStringLiteral("UPDATE solar_installations SET %1 = ? WHERE id = ?").arg(column),
                          {before, id});
        SolarInstallationDetailView* view = openEditor(id);
        auto* field = view->findChild<QWidget*>(column);
        QVERIFY(field);
        // The named widget may be the line edit itself or a composite field with a line edit
        // inside; both are brought down to the line edit that takes the keys.
        auto* line = qobject_cast<QLineEdit*>(field) ? qobject_cast<QLineEdit*>(field) : field->findChild<QLineEdit*>();
        QVERIFY(line);
        line->setFocus();
        // With everything selected, the first key replaces the old text. Without it "2x" would be
        // typed into or after "24" and test something else.
        line->selectAll();
        if (typed.isEmpty())
            QTest::keyClick(line, Qt::Key_Backspace);
        else
            QTest::keyClicks(line, typed);
        // A text that does not read asks before it is dropped.
        const auto* text = qobject_cast<TextField*>(field);
        const bool unread = text && text->isInvalid();
        // The counter runs on across tests, so only its growth during this test is compared: by
        // one when the text was unreadable, by none otherwise.
        const int asked = LeaveQuestion::askedCount();
        if (unread)
            LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Discard);
        // The answer has to be set before this call, since popping the page is what raises the
        // question.
        leave();
        QCOMPARE(LeaveQuestion::askedCount(), asked + (unread ? 1 : 0));
        QCOMPARE(stored(id, column), expected);
    }

    // The editor writes only what it changed: a column written elsewhere
    // after it loaded keeps its value; opening and leaving writes nothing.
    void aColumnChangedBehindThePageSurvives()
    {
        // The editor is opened before the raw updates, so what it loaded is out of date by the
        // time it's left.
        const auto id = insert();
        SolarInstallationDetailView* view = openEditor(id);
        sql().execute(QStringLiteral("UPDATE solar_installations SET roof_type = 'Plat dak', is_gemarkeerd = 1"));
        // A date far in the past serves as a marker: if leaving an untouched page stamped the
        // inspection, this value would be gone.
        sql().execute(QStringLiteral("UPDATE inspections SET updated_at = '2001-01-01T00:00:00'"));
        leave();
        QCOMPARE(stored(id, QStringLiteral("roof_type")), QStringLiteral("Plat dak"));
        QCOMPARE(test::shown(sql().scalar(QStringLiteral("SELECT updated_at FROM inspections WHERE id = ?"), {insp_})),
                 QStringLiteral("2001-01-01T00:00:00"));

        // The second round does make an edit, in another column. Only location may change, while
        // the two columns set from outside must come through the editor's write.
        view = openEditor(id);
        test::retype(view->findChild<QWidget*>(QStringLiteral("location")), QStringLiteral("Schuur"));
        leave();
        QCOMPARE(stored(id, QStringLiteral("location")), QStringLiteral("Schuur"));
        QCOMPARE(stored(id, QStringLiteral("roof_type")), QStringLiteral("Plat dak"));
        QCOMPARE(stored(id, QStringLiteral("is_gemarkeerd")), QStringLiteral("1"));
    }

    void aChoiceAKeystrokeAndAPhotoInQuickSuccessionAreAllStored()
    {
        const auto id = insert();
        SolarInstallationDetailView* view = openEditor(id);
        auto* roof = view->findChild<ChoiceField*>(QStringLiteral("roof_type"));
        QVERIFY(roof);
        // QComboBox doesn't emit activated when the index is set from code, only when a user picks
        // an entry, so the signal is emitted by hand to look like a real choice.
        roof->comboBox()->setCurrentIndex(1);
        Q_EMIT roof->comboBox()->activated(1);
        test::retype(view->findChild<QWidget*>(QStringLiteral("panel_count")), QStringLiteral("12"));
        const QString photo = test::photoFile(*f_, QStringLiteral("dak.png"));
        // Nothing settles between the choice, the typing and the photo, so three writes to the
        // same row are pending together. A write that carried an older copy of the whole row would
        // undo one of the others.
        view->storePhoto(1, photo);
        leave();
        QCOMPARE(stored(id, QStringLiteral("roof_type")), QStringLiteral("Hellend dak"));
        QCOMPARE(stored(id, QStringLiteral("panel_count")), QStringLiteral("12"));
        QCOMPARE(stored(id, QStringLiteral("photo_roof1_path")), photo);
    }

    // A duplicated inspection shares the photo file: removing it on one side
    // keeps the file, removing it on both deletes it.
    void aSharedRoofPhotoGoesWithItsLastUser()
    {
        const QString photo = test::photoFile(*f_, QStringLiteral("gedeeld.png"));
        const auto id = insert();
        // The path is planted before the inspection is duplicated, so the copy takes over the same
        // path and two rows refer to one file.
        sql().execute(QStringLiteral("UPDATE solar_installations SET photo_roof1_path = ?"), {photo});
        const auto copyInspection = db().duplicateInspection(insp_, QStringLiteral(" (kopie)"));
        const auto copy = *db().getSolarInstallations(copyInspection).front().id;
        QCOMPARE(stored(copy, QStringLiteral("photo_roof1_path")), photo);

        // The answer to the confirmation must be ready before removePhoto() asks. Each removal
        // needs its own.
        test::answerNextQuestion(f_->root.get(), true);
        openEditor(id)->removePhoto(1);
        leave();
        QCOMPARE(stored(id, QStringLiteral("photo_roof1_path")), QStringLiteral("NULL"));
        // One row has let go of the photo, but the copy's row still holds the path, so the file
        // has to be there.
        QVERIFY(QFileInfo::exists(photo));

        test::answerNextQuestion(f_->root.get(), true);
        openEditor(copy)->removePhoto(1);
        leave();
        QVERIFY(!QFileInfo::exists(photo));
    }

    // from and group count from 1, like the stored numbers. Moving 3 to 1 of 3 pushes "rij 1" and
    // "rij 2" down; moving 2 to 3 of 4 only swaps the middle two.
    void choosingAGroupMovesTheRow_data()
    {
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("group");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("3 to 1 of 3") << 3 << 3 << 1 << QStringList{"rij 3", "rij 1", "rij 2"};
        QTest::newRow("1 to 3 of 3") << 3 << 1 << 3 << QStringList{"rij 2", "rij 3", "rij 1"};
        QTest::newRow("2 to 3 of 4") << 4 << 2 << 3 << QStringList{"rij 1", "rij 3", "rij 2", "rij 4"};
        QTest::newRow("its own group") << 3 << 2 << 2 << QStringList{"rij 1", "rij 2", "rij 3"};
    }
    void choosingAGroupMovesTheRow()
    {
        QFETCH(int, rowCount);
        QFETCH(int, from);
        QFETCH(int, group);
        QFETCH(QStringList, expected);
        const auto id = insert();
        const auto rows = vereffening(id, rowCount);
        SolarInstallationDetailView* view = openEditor(id);
        auto* table = test::child<SolarVereffeningTable>(view, QStringLiteral("SolarVereffeningTable"));
        // from is 1-based and the vector 0-based, hence the minus one. The row is followed by its
        // id from here on, because its position changes.
        const std::int64_t moved = *rows[std::size_t(from - 1)].id;
        // SQLite's total_changes() counts the rows changed over the connection since it was
        // opened. It's read after the editor has loaded, so only what the move itself writes can
        // raise it.
        const QString changesBefore = test::shown(sql().scalar(QStringLiteral("SELECT total_changes()")));
        QSignalSpy reordered(table->records(), &RecordTableBase::rowsChanged);
        // A model reset would mean the table was reloaded as a whole. The move is expected to be
        // announced once through rowsChanged and to cause no reset.
        QSignalSpy reset(table->model(), &QAbstractItemModel::modelReset);
        auto* box = qobject_cast<QComboBox*>(
            table->view()->openEditor(table->rowOf(moved), test::tableColumn(table->view(), "volgnummer")));
        QVERIFY(box);
        // The list offers one group for each row, so a row can't be sent beyond the end.
        QCOMPARE(box->count(), rowCount);
        QVERIFY(test::chooseInCell(table->view(), table->rowOf(moved), QStringLiteral("volgnummer"),
                                   QString::number(group)));
        test::settle(*f_);
        QCOMPARE(descriptionsInOrder(id), expected);
        QCOMPARE(reordered.count(), group == from ? 0 : 1);
        QCOMPARE(reset.count(), 0);
        // The table shows the stored order, numbered 1..n.
        QStringList onScreen;
        const int description = test::tableColumn(table->view(), "omschrijving");
        const int number = test::tableColumn(table->view(), "volgnummer");
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            onScreen << table->model()->cell(row, description);
            QCOMPARE(table->model()->cell(row, number), QString::number(row + 1));
        }
        QCOMPARE(onScreen, expected);
        // Its own group writes nothing at all.
        const bool untouched = test::shown(sql().scalar(QStringLiteral("SELECT total_changes()"))) == changesBefore;
        // The equality works both ways: choosing the row's own group must leave the counter alone,
        // and a real move must raise it.
        QCOMPARE(untouched, group == from);
    }

    void vereffeningRowsKeepTheirNumbersAndFields()
    {
        const auto id = insert();
        const auto rows = vereffening(id, 4);
        SolarInstallationDetailView* view = openEditor(id);
        auto* table = test::child<SolarVereffeningTable>(view, QStringLiteral("SolarVereffeningTable"));

        EditableTableView* grid = table->view();
        // Deleting row 2 of 4 renumbers the rest 1..3.
        test::pressInCell(grid, table->rowOf(*rows[1].id), QStringLiteral("DeleteVereffeningButton"));
        test::settle(*f_);
        QCOMPARE(descriptionsInOrder(id), (QStringList{"rij 1", "rij 3", "rij 4"}));
        QCOMPARE(table->model()->rowCount(), 3);
        // Index 2 is the last of the three remaining rows. Its cell went from 4 to 3, so the shown
        // numbers follow the renumbering too.
        QCOMPARE(table->model()->cell(2, test::tableColumn(grid, "volgnummer")), QStringLiteral("3"));

        // Rlow, then the type of the same row: both stay.
        QVERIFY(test::typeInCell(grid, 0, QStringLiteral("rlow"), QStringLiteral("0,12")));
        QVERIFY(test::chooseInCell(grid, 0, QStringLiteral("leiding_type"), QStringLiteral("Cu/Al")));
        // A phrase from the list replaces the description.
        ChoiceListDialog::setNextAnswer(6);
        // The answer is set before the press because the button opens the list at once. Answer 6
        // is expected to yield "Tussen omvormers", so a change to the list's order can affect this
        // test.
        test::pressInCell(grid, 0, QStringLiteral("PickDescriptionButton"));
        test::settle(*f_);
        const SolarVereffening firstStored = db().getSolarVereffeningsrijen(id).front();
        QCOMPARE(firstStored.rlow, QStringLiteral("0,12"));
        QCOMPARE(firstStored.leidingType, QStringLiteral("Cu/Al"));
        QCOMPARE(firstStored.omschrijving, QStringLiteral("Tussen omvormers"));
        QCOMPARE(table->model()->cell(0, test::tableColumn(grid, "omschrijving")), QStringLiteral("Tussen omvormers"));

        // A duplicate carries the typed Rlow and goes to the end as n + 1.
        QVERIFY(test::typeInCell(grid, table->rowOf(*rows[2].id), QStringLiteral("rlow"), QStringLiteral("0,3")));
        // The duplicate is pressed without settling after the typing, so the copy must include a
        // text that may not have reached the database yet.
        test::pressInCell(grid, table->rowOf(*rows[2].id), QStringLiteral("DuplicateVereffeningButton"));
        test::settle(*f_);
        // This local list hides the stored() helper for the rest of the function.
        const auto stored = db().getSolarVereffeningsrijen(id);
        QCOMPARE(stored.size(), 4u);
        QCOMPARE(stored.back().volgnummer, std::int64_t(4));
        QCOMPARE(stored.back().omschrijving, QStringLiteral("rij 3"));
        QCOMPARE(stored.back().rlow, QStringLiteral("0,3"));
        QCOMPARE(table->rows().size(), 4u);
        // rowOf() counts from 0, so 3 is the last of four rows, in line with the stored number 4.
        QCOMPARE(table->rowOf(*stored.back().id), 3);

        // A new row is appended as n + 1 with empty fields.
        test::pressInHeadings(grid, QStringLiteral("DuplicateVereffeningButton"));
        test::settle(*f_);
        // The button in the headings has the same name as the one in the rows, but adds an empty
        // row instead of copying one: Rlow is empty here, not "0,3".
        QCOMPARE(db().getSolarVereffeningsrijen(id).back().volgnummer, std::int64_t(5));
        QCOMPARE(db().getSolarVereffeningsrijen(id).back().rlow, QString());
    }

    // With one stored row, three quick adds must end as 2, 3 and 4. If each took the stored count
    // plus one, all three would claim number 2.
    void addsPressedBeforeTheFirstIsStoredGetNumbersOfTheirOwn()
    {
        const auto id = insert();
        vereffening(id, 1);
        SolarInstallationDetailView* view = openEditor(id);
        auto* table = test::child<SolarVereffeningTable>(view, QStringLiteral("SolarVereffeningTable"));
        // Three presses (an add, a duplicate, an add) before the queue answered the first.
        table->addRow();
        // Copies the row that was stored before the editor opened; it's the one row sure to have
        // an id while the first add is still waiting.
        table->duplicateRow(*table->rows().front().id);
        table->addRow();
        test::settle(*f_);
        std::vector<std::int64_t> numbers;
        for (const SolarVereffening& v : db().getSolarVereffeningsrijen(id))
            numbers.push_back(v.volgnummer);
        QCOMPARE(numbers, (std::vector<std::int64_t>{1, 2, 3, 4}));
        QCOMPARE(table->model()->rowCount(), 4);
        for (int row = 0; row < 4; ++row)
            QCOMPARE(table->model()->cell(row, test::tableColumn(table->view(), "volgnummer")),
                     QString::number(row + 1));
    }

    // The two numbers are the rows stored before the editor opens and the rows added while it's
    // visible. The cases cover both ways the table's height has to grow.
    void everyVereffeningRowShowsInFull_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("added");
        QTest::newRow("stored rows, read while the editor shows") << 3 << 0;
        QTest::newRow("the first row, added on the shown table") << 0 << 1;
        QTest::newRow("a row added under stored ones") << 2 << 1;
    }
    void everyVereffeningRowShowsInFull()
    {
        QFETCH(int, stored);
        QFETCH(int, added);
        const auto id = insert();
        vereffening(id, stored);
        SolarInstallationDetailView* view = openEditor(id);
        // The page has to be on screen already, because the test is about a table that grows while
        // shown.
        QVERIFY(view->isVisible());
        auto* table = test::child<SolarVereffeningTable>(view, QStringLiteral("SolarVereffeningTable"));
        for (int i = 0; i < added; ++i) {
            test::pressInHeadings(table->view(), QStringLiteral("DuplicateVereffeningButton"));
            test::settle(*f_);
        }
        QCOMPARE(table->rows().size(), std::size_t(stored + added));
        // The table scrolls only sideways: its height holds the last row.
        EditableTableView* grid = table->view();
        QVERIFY(grid->isVisible());
        // visualRect() is relative to the viewport, and QRect::bottom() is top + height - 1. A
        // last row at 60 with a height of 30 has bottom 89 and needs a viewport of at least 90,
        // hence the + 1.
        const QRect last = grid->visualRect(grid->model()->index(int(table->rows().size()) - 1, 0));
        QVERIFY2(grid->viewport()->height() >= last.bottom() + 1,
                 qPrintable(QStringLiteral("%1 < %2").arg(grid->viewport()->height()).arg(last.bottom() + 1)));
        // A maximum of 0 means there's nothing to scroll vertically, which backs up the height
        // check from the other side.
        QCOMPARE(grid->verticalScrollBar()->maximum(), 0);
        QCOMPARE(view->findChild<QWidget*>(QStringLiteral("SolarVereffeningEmpty"))->isVisible(), stored + added == 0);
    }

    void addingAnInverterTakesOnlyTheTypedLocation()
    {
        const auto id = insert();
        // Both sub-locations are filled so the test can tell that the new inverter doesn't take
        // them over along with the location.
        sql().execute(QStringLiteral("UPDATE solar_installations SET location_a = 'Hal', location_b = 'Vak 2'"));
        SolarInstallationDetailView* view = openEditor(id);
        test::retype(view->findChild<QWidget*>(QStringLiteral("location")), QStringLiteral("Dak oost"));
        // Clicked straight after typing, without settling: the inverter must get "Dak oost" even
        // if the installation's own write is still pending.
        view->findChild<QPushButton*>(QStringLiteral("AddInverterButton"))->click();
        test::settle(*f_);
        const auto inverters = db().getSolarInverters(id);
        QCOMPARE(inverters.size(), 1u);
        QCOMPARE(inverters.front().location, QStringLiteral("Dak oost"));
        QCOMPARE(inverters.front().locationA, QString());
        QVERIFY(inverters.front().showInverterFields && inverters.front().showPanelFields);
        QCOMPARE(f_->nav()->top()->objectName(), QStringLiteral("SolarInverterDetailPage"));
        // Back on the editor, the card of the new inverter is there.
        QSignalSpy shownAgain(view, &SolarInstallationDetailView::invertersShown);
        // The spy exists before the pop, so a signal sent during the pop isn't missed. The count
        // afterwards shows that the cards were rebuilt just once.
        f_->nav()->pop();
        QVERIFY(shownAgain.wait(5000));
        QCOMPARE(shownAgain.count(), 1);
        QCOMPARE(view->findChildren<QWidget*>(QStringLiteral("SolarInverterCard")).size(), qsizetype(1));
    }

    // An inverter's card ends in a chevron, the copy button and a red delete
    // button, in that order.
    void inverterCardsEndInAChevronACopyAndARedDelete()
    {
        const auto id = insert();
        SolarInverter inverter;
        inverter.solarInstallationId = id;
        inverter.inverterName = QStringLiteral("OV-1");
        db().insertSolarInverter(inverter);
        SolarInstallationDetailView* view = openEditor(id);
        // The cards may arrive after the editor counts as loaded, so this check keeps trying
        // instead of looking once.
        QTRY_COMPARE(view->findChildren<QWidget*>(QStringLiteral("SolarInverterCard")).size(), qsizetype(1));
        auto* card = view->findChild<QWidget*>(QStringLiteral("SolarInverterCard"));
        test::settle(*f_);
        auto* chevron = card->findChild<QLabel*>(QStringLiteral("CardRowChevron"));
        auto* copy = card->findChild<QToolButton*>(QStringLiteral("CopyInverterButton"));
        auto* remove = card->findChild<QToolButton*>(QStringLiteral("DeleteInverterButton"));
        QVERIFY(chevron && copy && remove);
        // The three widgets may have different parents, so their positions are mapped to the card
        // before the x values are compared.
        const auto x = [card](QWidget* w) { return w->mapTo(card, QPoint(0, 0)).x(); };
        QVERIFY(x(chevron) < x(copy));
        QVERIFY(x(copy) < x(remove));
        QCOMPARE(copy->toolTip(), QStringLiteral("Omvormer kopiëren"));
        // The colour of the icon's solid strokes.
        const auto ink = [](const QIcon& icon) {
            const QImage image = icon.pixmap(QSize(22, 22), 2.0).toImage();
            for (int py = 0; py < image.height(); ++py)
                for (int px = 0; px < image.width(); ++px)
                    if (image.pixelColor(px, py).alpha() == 255)
                        return image.pixelColor(px, py).rgb();
            return QRgb(0);
        };
        QCOMPARE(ink(remove->icon()), Theme::colors().danger.rgb());
        QVERIFY(ink(copy->icon()) != Theme::colors().danger.rgb());
    }

    void aMissingInstallationClosesItsPage()
    {
        // Opens the page directly instead of through openEditor(), which waits for an editor to
        // load. No installation has id 9999 here, so the page has to take itself off the stack.
        auto* page = f_->open(SolarInstallationDetailView::makePage(9999, insp_));
        QTRY_VERIFY(f_->nav()->top() != page);
    }
};

DOVALEK_TEST_MAIN(SolarInstallationEditorTest)

} // namespace solar_installation_editor_test_unit
#include "solar_installation_editor_test.moc"
