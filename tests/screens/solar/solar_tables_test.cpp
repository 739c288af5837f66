/*
 * Checks the two editable tables of child rows, an installation's bonding rows and an inverter's
 * strings, through the editors that hold them. Tests type, press and choose in real cells, then
 * compare three places: the cell on screen, the messages shown and the value in the database.
 * Saves run on a queue, so a test settles it before it reads what was stored. Two tests steer that
 * path: one makes the database refuse updates with a trigger, the other holds the queue while
 * actions pile up.
 */
#include "app/forms/record_page.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/solar/solar_installation_detail_view.h"
#include "app/screens/solar/solar_inverter_detail_view.h"
#include "app/screens/solar/solar_vereffening_table.h"
#include "app/ui/leave_question.h"
#include "app/ui/theme.h"
#include "tests/screens/solar/solar_support.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/editable_table_driver.h"
#include "tests/support/held_queue.h"
#include "tests/support/painted_texts.h"

#include "tests/runner/test_main.h"
#include "tests/support/find_child.h"
#include <QHeaderView>
#include <QPointer>
#include <QScopeGuard>
#include <set>

namespace solar_tables_test_unit {

using namespace dovalek;

namespace {

// The two tables of child rows: the bonding rows of an installation and the
// strings of an inverter, each with the column a test types into.
enum class SolarTable { Bonding, Strings };

// The key serves twice, as the column name in SQL and as the column key in the table's model, so
// the two must stay equal.
struct SolarTableCase {
    const char* table;
    const char* key;
};

// Rlow and Uoc are both columns that take a measured value, so one typed text such as "0,25" works
// for either table.
SolarTableCase solarTableCase(SolarTable kind)
{
    return kind == SolarTable::Bonding ? SolarTableCase{"solar_vereffeningsrijen", "rlow"}
                                       : SolarTableCase{"solar_string_measurements", "uoc"};
}

} // namespace

class SolarTablesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t insp_ = 0;
    // The stored installation that init makes; bonding rows and inverters of a test hang on it.
    std::int64_t installation_ = 0;

    DatabaseService& db() { return DatabaseService::instance(); }
    // Runs the statement straight on the database, past the service's own methods, which is how a
    // test can add and drop a trigger.
    void sql(const QString& statement)
    {
        DatabaseServiceTestAccess::transaction(db(), [&](SqlDatabase& d) { d.execute(statement); });
    }
    void settle() { test::settle(*f_); }

    // Collects the queued messages by dismissing each one until none is showing. Reading therefore
    // empties the queue: a call whose result is ignored clears older messages, and a second call
    // sees just the new ones.
    QStringList messages()
    {
        QStringList texts;
        SnackMessenger* messenger = f_->messenger();
        while (messenger->isShowing()) {
            texts << messenger->currentText();
            messenger->dismiss();
        }
        return texts;
    }

    // Numbers the rows 1 to count and puts the starting number in the description too. After
    // deletes and moves "rij 3" still tells which row it was, while volgnummer tells where it
    // stands. The rows are read back so that they carry their ids.
    std::vector<SolarVereffening> bondingRows(int count)
    {
        for (int i = 1; i <= count; ++i) {
            SolarVereffening v;
            v.solarInstallationId = installation_;
            v.volgnummer = i;
            v.omschrijving = QStringLiteral("rij %1").arg(i);
            db().insertSolarVereffening(v);
        }
        return db().getSolarVereffeningsrijen(installation_);
    }

    // The bonding rows as stored, in order; "gap" where a number is not the next.
    QStringList storedBondingOrder()
    {
        QStringList out;
        std::int64_t expected = 1;
        for (const SolarVereffening& v : db().getSolarVereffeningsrijen(installation_)) {
            // The expected number goes up with each row, also after a mismatch. Stored numbers 1,
            // 3, 4 give "rij 1", "gap", "rij 3", "gap", "rij 4", so a comparison with the plain
            // order fails.
            if (v.volgnummer != expected++)
                out << QStringLiteral("gap");
            out << v.omschrijving;
        }
        return out;
    }

    // Hands the page out through the reference and returns the editor in it. Rows must be stored
    // before the call, because the editor reads them while it loads.
    SolarInstallationDetailView* openInstallation(RecordPage*& page)
    {
        page = f_->open(SolarInstallationDetailView::makePage(installation_, insp_));
        auto* view = page->editorAs<SolarInstallationDetailView>();
        // A timeout only warns, as QVERIFY cannot be used in a function that returns a value; the
        // checks of the calling test then fail.
        if (!QTest::qWaitFor([view] { return view->isLoaded(); }, 10000))
            qWarning("the editor did not load");
        settle();
        return view;
    }

    // Opens the editor that holds the table with one row, and gives its view.
    EditableTableView* openWithOneRow(SolarTable kind, RecordPage*& page, RecordTableBase*& records)
    {
        if (kind == SolarTable::Bonding) {
            bondingRows(1);
            SolarInstallationDetailView* view = openInstallation(page);
            auto* table = test::child<SolarVereffeningTable>(view, QStringLiteral("SolarVereffeningTable"));
            records = table->records();
            return table->view();
        }
        // The strings need an inverter as parent, so one is stored first and its id given to the
        // row.
        SolarInverter inverter;
        inverter.solarInstallationId = installation_;
        const std::int64_t id = db().insertSolarInverter(inverter);
        SolarStringMeasurement row;
        row.solarInverterId = id;
        db().insertSolarStringMeasurement(row);
        page = f_->open(SolarInverterDetailView::makePage(id, insp_));
        auto* view = page->editorAs<SolarInverterDetailView>();
        if (!QTest::qWaitFor([view] { return view->isLoaded(); }, 10000))
            qWarning("the editor did not load");
        settle();
        records = view->stringRecords();
        return test::child<EditableTableView>(view, QStringLiteral("SolarStringsTable"));
    }

    // The query has no condition, so it fits tests with a single row in the table. NULL comes back
    // as the text "NULL", which keeps it apart from an empty text.
    QString storedCell(const SolarTableCase& c)
    {
        QString text;
        DatabaseServiceTestAccess::transaction(db(), [&](SqlDatabase& d) {
            // Table and column names cannot be bound as SQL parameters, so they are put into the
            // text; both come from the constants in solarTableCase.
            text = test::shown(
                d.scalar(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(c.key), QLatin1String(c.table))));
        });
        return text;
    }

private Q_SLOTS:
    // Order matters: the installation needs the inspection's id, and the plain page goes under the
    // editor so that closing has a page to return to, at depth 1.
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        insp_ = db().createInspection();
        SolarInstallation installation;
        installation.inspectionId = insp_;
        installation_ = db().insertSolarInstallation(installation);
        f_->open(new Page);
    }
    void cleanup() { f_.reset(); }

    // A cell in the error colour says why, in its tool tip and its open
    // editor's, in the program's language: Rlow and Uoc take measured values.
    void anUnreadCellSaysWhy_data()
    {
        // The enum travels through the data table as an int and is turned back into a SolarTable
        // in the test.
        QTest::addColumn<int>("kindNumber");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("reason");
        QTest::newRow("bonding Rlow, Dutch")
            << int(SolarTable::Bonding) << "nl"
            << QStringLiteral("Alleen een meetwaarde (bijv. 0,35 of >500), zonder eenheid");
        QTest::newRow("string Uoc, English")
            << int(SolarTable::Strings) << "en"
            << QStringLiteral("A measured value only (e.g. 0.35 or >500), without a unit");
    }
    void anUnreadCellSaysWhy()
    {
        QFETCH(int, kindNumber);
        QFETCH(QString, language);
        QFETCH(QString, reason);
        // The language is set before the editor opens, so its texts are made in that language from
        // the start.
        f_->root->setLocale(language);
        // Puts Dutch back on leaving the test, also when a failed check returns early, so the
        // language does not leak into later tests.
        const auto dutch = qScopeGuard([this] { f_->root->setLocale(QStringLiteral("nl")); });
        const auto kind = SolarTable(kindNumber);
        RecordPage* page = nullptr;
        RecordTableBase* records = nullptr;
        EditableTableView* view = openWithOneRow(kind, page, records);
        QVERIFY(view);
        const QString key = QLatin1String(solarTableCase(kind).key);
        // Returns the cell's editor while it is still open, so the reason can be read from both
        // the cell and the line edit. "abc" is no number and therefore no measured value.
        QLineEdit* line = test::typeInCell(view, 0, key, QStringLiteral("abc"));
        QVERIFY(line);
        const QModelIndex cell = view->tableModel()->index(0, view->tableModel()->columnOf(key));
        QCOMPARE(cell.data(Qt::ToolTipRole).toString(), reason);
        QCOMPARE(line->toolTip(), reason);
    }

    // A table's headings come in one size, in both languages: the headings'
    // own 12 px, or one smaller size for all of them when a word of one is
    // wider than its column. The bonding rows' group line ("Leiding") too.
    void headingsComeInOneSize_data()
    {
        QTest::addColumn<int>("kindNumber");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("texts"); // headings and group lines drawn
        QTest::newRow("bonding rows, Dutch") << int(SolarTable::Bonding) << "nl" << 6;
        QTest::newRow("bonding rows, English") << int(SolarTable::Bonding) << "en" << 6;
        QTest::newRow("string rows, Dutch") << int(SolarTable::Strings) << "nl" << 7;
        QTest::newRow("string rows, English") << int(SolarTable::Strings) << "en" << 7;
    }
    void headingsComeInOneSize()
    {
        QFETCH(int, kindNumber);
        QFETCH(QString, language);
        QFETCH(int, texts);
        f_->root->setLocale(language);
        const auto dutch = qScopeGuard([this] { f_->root->setLocale(QStringLiteral("nl")); });
        RecordPage* page = nullptr;
        RecordTableBase* records = nullptr;
        EditableTableView* view = openWithOneRow(SolarTable(kindNumber), page, records);
        QVERIFY(view);
        QHeaderView* headings = view->horizontalHeader();
        // An invisible header has not been laid out or painted as the user sees it, so the test
        // waits for it.
        QTRY_VERIFY(headings->isVisible());
        // A set keeps one entry per distinct size, so a size of 1 means that all the drawn texts
        // agree.
        std::set<int> sizes;
        QStringList drawn;
        for (const test::PaintedText& text : test::paintedTexts(headings->viewport())) {
            sizes.insert(text.font.pixelSize());
            drawn << text.text;
        }
        // Checked first: with nothing drawn the set would be empty and reading its first entry
        // below would be undefined. The drawn texts are joined to show what was found.
        QVERIFY2(drawn.size() >= texts, qPrintable(drawn.join(QLatin1Char('|'))));
        QCOMPARE(int(sizes.size()), 1);
        QVERIFY(*sizes.begin() <= 12 && *sizes.begin() >= 9);
    }

    // The row's table refuses updates: after the pause the failure shows, the
    // typed cell stays (also through a reload), Back asks, "Opslaan" keeps the
    // editor without "Opgeslagen". Lifted, "Opslaan" stores the cell and closes.
    void aRefusedRowKeepsItsCellAndTheEditor_data()
    {
        QTest::addColumn<int>("kindNumber");
        QTest::newRow("bonding rows") << int(SolarTable::Bonding);
        QTest::newRow("string rows") << int(SolarTable::Strings);
    }
    void aRefusedRowKeepsItsCellAndTheEditor()
    {
        QFETCH(int, kindNumber);
        const auto kind = SolarTable(kindNumber);
        const SolarTableCase c = solarTableCase(kind);
        RecordPage* opened = nullptr;
        RecordTableBase* records = nullptr;
        EditableTableView* grid = openWithOneRow(kind, opened, records);
        // Saving and closing may destroy the page, and a QPointer then turns null where a plain
        // pointer would dangle.
        QPointer<RecordPage> page(opened);
        QVERIFY(grid && records);
        const int column = test::tableColumn(grid, QLatin1String(c.key));
        // ABORT makes each UPDATE on this table fail, while inserts, deletes and other tables
        // still work. It is added after the row was stored and the editor loaded, so just the save
        // of the typed cell meets it.
        sql(QStringLiteral("CREATE TRIGGER refuse_rows BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'geweigerd'); END")
                .arg(QLatin1String(c.table)));
        // Drops messages from opening the editor, so the count of one below concerns the refused
        // save.
        messages();

        QVERIFY(test::typeInCell(grid, 0, QLatin1String(c.key), QStringLiteral("0,25")));
        // Typing alone must schedule a save; the next line waits for it to run by itself, without
        // a call to save.
        QVERIFY(page->hasPendingSave());
        QTRY_VERIFY_WITH_TIMEOUT(!page->hasPendingSave(), 5000);
        settle();
        QStringList shown = messages();
        // One message, not one per attempt or per layer, and it begins with the general text for a
        // failed save.
        QVERIFY2(shown.size() == 1 && shown.front().startsWith(AppLocalizations::of().formSaveFailed()),
                 qPrintable(shown.join(u'|')));
        QCOMPARE(grid->tableModel()->cell(0, column), QStringLiteral("0,25"));
        QCOMPARE(page->unsavedChanges(), Page::Unsaved::SaveFailed);
        // The refused row says so until it is stored.
        const QModelIndex refused = grid->tableModel()->index(0, column);
        QCOMPARE(refused.data(Qt::ForegroundRole).value<QColor>(), Theme::colors().error);
        QCOMPARE(refused.data(Qt::ToolTipRole).toString(), AppLocalizations::of().fieldNotStored());

        // The count runs on over the whole program, so the test compares with the value from
        // before. The answer must be set before back(), which asks the question.
        const int asked = LeaveQuestion::askedCount();
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Stay);
        f_->nav()->back();
        settle();
        QCOMPARE(LeaveQuestion::askedCount(), asked + 1);
        QCOMPARE(LeaveQuestion::lastAskedKind(), LeaveQuestion::Kind::SaveFailed);
        QCOMPARE(f_->nav()->top(), page.data());

        // Saving again while the trigger still stands must fail again, report it and leave the
        // page open. Neither of the two wordings for a successful save may appear.
        page->editor()->saveAndClose();
        settle();
        QCOMPARE(f_->nav()->top(), page.data());
        shown = messages();
        QVERIFY2(!shown.contains(AppLocalizations::of().saved())
                     && !shown.contains(AppLocalizations::of().solarSavedNl()),
                 qPrintable(shown.join(u'|')));
        QVERIFY2(!shown.isEmpty(), "the retried write failed without a word");

        // Back on top (a page above went): the reload keeps the typed cell.
        page->resumed();
        settle();
        QCOMPARE(grid->tableModel()->cell(0, column), QStringLiteral("0,25"));
        // An empty text is what the row held before the typing, so nothing of "0,25" reached the
        // database; a NULL would have read "NULL".
        QCOMPARE(storedCell(c), QString());

        // With the trigger gone the same call succeeds without retyping, which shows that the cell
        // was still waiting to be stored.
        sql(QStringLiteral("DROP TRIGGER refuse_rows"));
        page->editor()->saveAndClose();
        settle();
        // The closed page may be destroyed already or still be alive off the stack; both count as
        // closed.
        QVERIFY(!page || f_->nav()->top() != page.data());
        QCOMPARE(f_->nav()->depth(), 1);
        QCOMPARE(storedCell(c), QStringLiteral("0,25"));
        // The grid belongs to the page, so it is touched only while the page lives. The error
        // colour must be gone once the row is stored.
        if (page)
            QVERIFY(!grid->tableModel()->index(0, column).data(Qt::ForegroundRole).isValid());
    }

    // Actions on the bonding rows while the queue is busy with a slow job, so
    // the table still shows the old order when each is asked: the numbers are
    // taken in each write from what is stored then, 1..n without gap or twin.
    // An action is "delete N", "move N G" (row "rij N" to group G), "add" or
    // "type N text" (the Rlow of "rij N").
    void bondingNumbersStayConsecutiveOnABusyQueue_data()
    {
        // The expected lists follow from doing the actions one after the other. For "move 4 1",
        // "move 3 1": 1 2 3 4 becomes 4 1 2 3, then 3 4 1 2. For "move 1 4", "delete 3": 2 3 4 1,
        // then 2 4 1. An added row comes last with an empty description.
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("two deletes") << QStringList{"delete 2", "delete 3"} << QStringList{"rij 1", "rij 4"};
        QTest::newRow("a delete, then a move")
            << QStringList{"delete 1", "move 4 1"} << QStringList{"rij 4", "rij 2", "rij 3"};
        QTest::newRow("a move, then a delete")
            << QStringList{"move 1 4", "delete 3"} << QStringList{"rij 2", "rij 4", "rij 1"};
        QTest::newRow("two moves") << QStringList{"move 4 1", "move 3 1"}
                                   << QStringList{"rij 3", "rij 4", "rij 1", "rij 2"};
        QTest::newRow("a delete, then an add")
            << QStringList{"delete 2", "add"} << QStringList{"rij 1", "rij 3", "rij 4", ""};
        QTest::newRow("typed, then a delete")
            << QStringList{"type 3 0,5", "delete 2"} << QStringList{"rij 1", "rij 3", "rij 4"};
    }
    void bondingNumbersStayConsecutiveOnABusyQueue()
    {
        QFETCH(QStringList, actions);
        QFETCH(QStringList, expected);
        const auto rows = bondingRows(4);
        RecordPage* page = nullptr;
        SolarInstallationDetailView* view = openInstallation(page);
        auto* table = test::child<SolarVereffeningTable>(view, QStringLiteral("SolarVereffeningTable"));
        EditableTableView* grid = table->view();
        // Turns the number in "rij N" into the row's id: "3" is rows.at(2). The ids are fixed
        // before the actions, so they stay right however the rows are renumbered.
        const auto idOf = [&rows](const QString& n) { return *rows.at(std::size_t(n.toInt() - 1)).id; };
        QString typed;
        {
            // The queue is held for this block, so the actions wait behind each other and none
            // sees the result of the one before. The end of the block lets them go, which is why
            // settle() comes after it.
            test::HeldQueue held(*f_->root->queue(), f_->root.get());
            for (const QString& action : actions) {
                const QStringList words = action.split(u' ');
                if (words[0] == u"delete") {
                    // The row is looked up by id at the time of each press, not by its number, so
                    // it would also be found if the table had changed in between.
                    test::pressInCell(grid, table->rowOf(idOf(words[1])), QStringLiteral("DeleteVereffeningButton"));
                } else if (words[0] == u"move") {
                    QVERIFY(
                        test::chooseInCell(grid, table->rowOf(idOf(words[1])), QStringLiteral("volgnummer"), words[2]));
                } else if (words[0] == u"add") {
                    test::pressInHeadings(grid, QStringLiteral("DuplicateVereffeningButton"));
                } else {
                    typed = words[2];
                    QVERIFY(test::typeInCell(grid, table->rowOf(idOf(words[1])), QStringLiteral("rlow"), typed));
                }
            }
        }
        settle();
        QCOMPARE(storedBondingOrder(), expected);
        const int description = test::tableColumn(grid, "omschrijving");
        const int number = test::tableColumn(grid, "volgnummer");
        QStringList onScreen;
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            onScreen << table->model()->cell(row, description);
            // The screen must agree with the database: the numbers count up from 1 in the order
            // the rows are drawn.
            QCOMPARE(table->model()->cell(row, number), QString::number(row + 1));
        }
        QCOMPARE(onScreen, expected);
        // Typed into "rij 3", which becomes the second row once "rij 2" is deleted, hence index 1.
        // The typed value must have followed its row and not its old place.
        if (!typed.isEmpty())
            QCOMPARE(db().getSolarVereffeningsrijen(installation_).at(1).rlow, typed);
    }
};

DOVALEK_TEST_MAIN(SolarTablesTest)

} // namespace solar_tables_test_unit
#include "solar_tables_test.moc"
