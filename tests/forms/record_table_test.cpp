/*
 * Types into the cells of a table of string measurements and checks what reaches the database,
 * when, and what the user is told. A test types through the view, lets the table save after its
 * pause or at once with saveNow, waits for the queue to settle, and then compares cell, stored
 * row, failures and message. The SQL helpers go to the database directly, past the table, to
 * refuse or count its writes or to take its row away.
 */
#include "app/forms/record_table.h"

#include "app/db/database_service.h"
#include "app/forms/edit_core.h"
#include "app/forms/editable_table.h"
#include "app/models/solar_installation.h"
#include "app/models/solar_inverter.h"
#include "app/models/solar_string_measurement.h"
#include "app/ui/db_queue.h"
#include "app/ui/snack_messenger.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/editable_table_driver.h"
#include "tests/support/held_queue.h"
#include "tests/support/temp_app_dirs.h"

#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>

#include "tests/runner/test_main.h"
#include "tests/support/queue_settled.h"
#include <memory>

namespace record_table_test_unit {

using namespace dovalek;

namespace {

void recordTableSql(const QString& sql)
{
    DatabaseServiceTestAccess::transaction(DatabaseService::instance(), [&](SqlDatabase& db) { db.execute(sql); });
}

// The query must yield an integer, as std::get throws on another type. The start value of -1 is
// one that COUNT(*) cannot give, so it cannot pass for an empty table.
qint64 recordTableCount(const QString& sql)
{
    qint64 n = -1;
    DatabaseServiceTestAccess::transaction(DatabaseService::instance(),
                                           [&](SqlDatabase& db) { n = std::get<std::int64_t>(db.scalar(sql)); });
    return n;
}

const QString kRefuseStringUpdates = QStringLiteral(
    "CREATE TRIGGER refuse_strings BEFORE UPDATE ON solar_string_measurements BEGIN SELECT RAISE(ABORT, 'geweigerd'); END");

} // namespace

// A table of string rows as an editor holds one: a model with a view, the
// editor's core for the failure policy, two bound text columns.
class RecordTableTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempAppDirs> dirs_;
    // The raw pointers below are made on this window or on widgets in it and are not deleted here,
    // so they must not be used once it is reset.
    std::unique_ptr<QWidget> window_;
    DbQueue* queue_ = nullptr;
    SnackMessenger* messenger_ = nullptr;
    EditCore* core_ = nullptr;
    EditableTableView* view_ = nullptr;
    RecordTable<SolarStringMeasurement>* table_ = nullptr;
    std::int64_t inverter_ = 0;
    std::int64_t row_ = 0;

    DatabaseService& db() { return DatabaseService::instance(); }
    // Reads the database afresh, so it shows what was written and not what the table holds. It
    // needs a row to be there: at(0) throws on an empty list.
    SolarStringMeasurement stored() { return db().getSolarStringMeasurements(inverter_).at(0); }
    void settle() { test::settleQueue(*queue_); }
    QString cell(const QString& key) const { return view_->tableModel()->cell(0, test::tableColumn(view_, key)); }

private Q_SLOTS:
    void init()
    {
        dirs_ = std::make_unique<test::TempAppDirs>();
        DatabaseService::resetInstance();
        // Parents go in before children, as each record carries the id of the one above it:
        // inspection, installation, inverter, string.
        SolarInstallation installation;
        installation.inspectionId = db().createInspection();
        SolarInverter inverter;
        inverter.solarInstallationId = db().insertSolarInstallation(installation);
        inverter_ = db().insertSolarInverter(inverter);
        SolarStringMeasurement row;
        row.solarInverterId = inverter_;
        row.strang = QStringLiteral("S1");
        row_ = db().insertSolarStringMeasurement(row);

        window_ = std::make_unique<QWidget>();
        queue_ = new DbQueue(window_.get());
        messenger_ = new SnackMessenger(window_.get());
        auto* layout = new QVBoxLayout(window_.get());
        auto* editor = new QWidget(window_.get());
        layout->addWidget(editor);
        core_ = new EditCore(editor);
        using Kind = TableColumn::Kind;
        auto* model = new EditableTableModel({TableColumn::of(QStringLiteral("strang"), {}, Kind::Text, 80),
                                              TableColumn::of(QStringLiteral("uoc"), {}, Kind::Decimal, 80)},
                                             editor);
        view_ = new EditableTableView(model, editor);
        RecordTable<SolarStringMeasurement>::Storage storage;
        // The id is copied into the closure, and each closure asks for the service when it is
        // called, so none holds on to an instance from before a reset.
        storage.read = [id = inverter_] { return DatabaseService::instance().getSolarStringMeasurements(id); };
        storage.insert = [](const SolarStringMeasurement& s) {
            return DatabaseService::instance().insertSolarStringMeasurement(s);
        };
        storage.remove = [](std::int64_t id) { DatabaseService::instance().deleteSolarStringMeasurement(id); };
        table_ = new RecordTable<SolarStringMeasurement>(model, std::move(storage), core_, view_);
        table_->text(QStringLiteral("strang"), &SolarStringMeasurement::strang);
        // Bound as text though the column is decimal, so the typed characters are what is stored:
        // a leading zero stays, and so does the comma of "612,5".
        table_->text(QStringLiteral("uoc"), &SolarStringMeasurement::uoc);
        table_->setDebounceMs(200);
        table_->refresh(db().getSolarStringMeasurements(inverter_));
        window_->resize(400, 300);
        window_->show();
    }
    void cleanup()
    {
        // The window goes first, so that its widgets start no new work. The pool then runs dry
        // before the service is reset and the directories are removed.
        window_.reset();
        test::poolSettled();
        DatabaseService::resetInstance();
        dirs_.reset();
    }

    // Ten keys are one write, after the pause; until it is stored the table
    // says that a save is pending.
    void tenKeystrokesAreOneWrite()
    {
        // The trigger below adds a row here for each string row updated, so the number of rows is
        // the number of writes: ten separate saves would leave 10.
        recordTableSql(QStringLiteral("CREATE TABLE string_writes (n INTEGER)"));
        recordTableSql(QStringLiteral("CREATE TRIGGER count_string_writes AFTER UPDATE ON solar_string_measurements "
                                      "BEGIN INSERT INTO string_writes VALUES (1); END"));
        QVERIFY(test::typeInCell(view_, 0, QStringLiteral("uoc"), QStringLiteral("0123456789")));
        QVERIFY(table_->hasPendingSave());
        // Settling the queue first shows that no write was waiting in it; the zero is then the
        // pause at work, not a slow job.
        settle();
        QCOMPARE(recordTableCount(QStringLiteral("SELECT COUNT(*) FROM string_writes")), 0);

        QTRY_VERIFY_WITH_TIMEOUT(!table_->hasPendingSave(), 5000);
        settle();
        QCOMPARE(recordTableCount(QStringLiteral("SELECT COUNT(*) FROM string_writes")), 1);
        QCOMPARE(stored().uoc, QStringLiteral("0123456789"));
        QCOMPARE(stored().strang, QStringLiteral("S1"));
    }

    // A refused write keeps the typed cell, through a reload too, and counts
    // as the editor's failed write; a cell typed meanwhile and the refused one
    // are stored together once the refusal is lifted.
    void aRefusedWriteKeepsTheCellUntilARetryStoresIt()
    {
        recordTableSql(kRefuseStringUpdates);
        QSignalSpy failed(table_, &RecordTableBase::saveFailed);
        QVERIFY(test::typeInCell(view_, 0, QStringLiteral("uoc"), QStringLiteral("612,5")));
        table_->saveNow();
        settle();
        QCOMPARE(failed.count(), 1);
        QVERIFY(table_->lastSaveFailed());
        QVERIFY(!table_->hasPendingSave());
        QCOMPARE(core_->writeFailures(), 1);
        QVERIFY2(messenger_->currentText().startsWith(QLatin1String("Opslaan mislukt: ")),
                 qPrintable(messenger_->currentText()));
        QVERIFY2(messenger_->currentText().contains(QLatin1String("geweigerd")), qPrintable(messenger_->currentText()));
        QCOMPARE(cell(QStringLiteral("uoc")), QStringLiteral("612,5"));

        // The rows read here still hold the old uoc, as the write was refused. The refresh must
        // lay the unsaved text over them, in the cell and in the record.
        table_->refresh(db().getSolarStringMeasurements(inverter_));
        QCOMPARE(cell(QStringLiteral("uoc")), QStringLiteral("612,5"));
        QCOMPARE(table_->record(0).uoc, QStringLiteral("612,5"));
        QVERIFY(table_->lastSaveFailed());

        QVERIFY(test::typeInCell(view_, 0, QStringLiteral("strang"), QStringLiteral("S2")));
        recordTableSql(QStringLiteral("DROP TRIGGER refuse_strings"));
        // This one save has to carry both columns; sending just the cell typed last would leave
        // uoc as it was.
        table_->saveNow();
        settle();
        QVERIFY(!table_->lastSaveFailed());
        QCOMPARE(stored().uoc, QStringLiteral("612,5"));
        QCOMPARE(stored().strang, QStringLiteral("S2"));
        QCOMPARE(core_->writeFailures(), 1);
    }

    // "Verwerpen" while the write waits behind a slow job: it writes nothing,
    // and the cell shows what is stored.
    void aDiscardedCellIsNotStoredByItsQueuedWrite()
    {
        QVERIFY(test::typeInCell(view_, 0, QStringLiteral("strang"), QStringLiteral("Weg")));
        {
            // Holds the queue until the end of the block, so the write from saveNow is queued but
            // has not run when the discard comes. That is why settle() comes after the block.
            test::HeldQueue held(*queue_, window_.get());
            table_->saveNow();
            QVERIFY(table_->hasPendingSave());
            table_->discardUnsaved();
            QCOMPARE(cell(QStringLiteral("strang")), QStringLiteral("S1"));
        }
        settle();
        QVERIFY(!table_->hasPendingSave());
        QVERIFY(!table_->lastSaveFailed());
        QCOMPARE(stored().strang, QStringLiteral("S1"));
        QCOMPARE(cell(QStringLiteral("strang")), QStringLiteral("S1"));
    }

    // A row deleted behind the table: its write stores nothing anywhere, the
    // row goes from the table, and the user is told.
    void aRowDeletedBehindTheTableGoesWithAMessage()
    {
        QSignalSpy changed(table_, &RecordTableBase::rowsChanged);
        // The table still shows the row, so its cell can be typed in. An UPDATE that matches no
        // row is no error in SQL, so the loss has to be noticed by other means than a failed
        // statement.
        recordTableSql(QStringLiteral("DELETE FROM solar_string_measurements WHERE id = %1").arg(row_));
        QVERIFY(test::typeInCell(view_, 0, QStringLiteral("uoc"), QStringLiteral("1")));
        table_->saveNow();
        settle();
        QCOMPARE(table_->rowCount(), 0);
        QCOMPARE(view_->tableModel()->rowCount(), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(core_->writeFailures(), 1);
        QCOMPARE(messenger_->currentText(), QStringLiteral("Opslaan mislukt: ") + AppLocalizations::of().recordGone());
        QCOMPARE(recordTableCount(QStringLiteral("SELECT COUNT(*) FROM solar_string_measurements")), 0);
    }
};

DOVALEK_TEST_MAIN(RecordTableTest)

} // namespace record_table_test_unit
#include "record_table_test.moc"
