/*
 * Runs the database service against a SQLite file in a fresh temporary folder for each test. The
 * tests use its public methods where they can, and the access helper for raw SQL, single schema
 * guards and transactions. Reopening puts a second service on the same file to play the part of a
 * new process: the rows stay, but the guards may run again. Guards create or extend tables on
 * demand, so a test that writes to a guarded table has to run the guard first.
 */
#include "app/db/database_service.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/temp_app_dirs.h"

#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include "tests/runner/test_main.h"
#include <thread>

namespace database_service_test_unit {

using namespace dovalek;

namespace {

// std::get throws std::bad_variant_access unless the scalar is held as a 64-bit integer, so only
// queries such as COUNT(*) fit here.
std::int64_t count(SqlDatabase& db, const QString& sql, const SqlArgs& args = {})
{
    return std::get<std::int64_t>(db.scalar(sql, args));
}

// The column must be held as text: a value of another type throws instead of turning into an empty
// string. A comparison with QString() therefore also checks the type.
QString str(const Row& row, QStringView column)
{
    return std::get<QString>(row.value(column));
}

} // namespace

class DatabaseServiceTest : public QObject {
    Q_OBJECT

private:
    // Declared before service_, because members are destroyed in reverse order and the service
    // must let go of its file before the folder goes.
    std::unique_ptr<test::TempAppDirs> dirs_;
    std::unique_ptr<DatabaseService> service_;

    // Looked up through the current service on each call. Don't keep the reference across
    // reopen(), which destroys the service it came from.
    SqlDatabase& db() { return DatabaseServiceTestAccess::database(*service_); }
    // The new service is built while the old one still exists, since the path is read from it. The
    // assignment then destroys the old one, so both are briefly present on the same file.
    void reopen() { service_ = std::make_unique<DatabaseService>(service_->path()); }

private slots:
    // Qt Test calls this before each test function and again for each data row, so no rows carry
    // over from one case to the next.
    void init()
    {
        dirs_ = std::make_unique<test::TempAppDirs>();
        service_ = std::make_unique<DatabaseService>(dirs_->appData() + QStringLiteral("/databases/inspections.db"));
    }
    void cleanup()
    {
        // The order matters: both the local service and the shared instance go before the folder
        // that holds their files.
        service_.reset();
        DatabaseService::resetInstance();
        dirs_.reset();
    }

    void theInstanceLivesInTheDatabasesFolder()
    {
        DatabaseService::resetInstance();
        DatabaseService& a = DatabaseService::instance();
        QCOMPARE(&DatabaseService::instance(), &a);
        QCOMPARE(a.path(), dirs_->appData() + QStringLiteral("/databases/inspections.db"));
        // The file is looked for only after a write, so the check holds whether the service opens
        // it at construction or at first use.
        a.createInspection();
        QVERIFY(QFileInfo::exists(a.path()));

        // The reference a must not be used from here on, as the reset replaces the instance behind
        // it.
        const QString other = dirs_->appData() + QStringLiteral("/other.db");
        DatabaseService::resetInstance(other);
        QCOMPARE(DatabaseService::instance().path(), other);
        // The inspection created above sits in the default file, so an empty list shows that the
        // new path is really in use.
        QVERIFY(DatabaseService::instance().getInspections().empty());
    }

    void timestampsAreLocalIsoWithMilliseconds()
    {
        // The fraction has three or six digits: 19:05:33.123 and 19:05:33.123456 match,
        // 19:05:33.1234 does not.
        static const QRegularExpression form(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(\d{3})?$)"));
        // The fraction differs from call to call, so a format that drops zeros would fail only now
        // and then. Repeating the call makes that more likely to show.
        for (int i = 0; i < 20; ++i) {
            const QString t = DatabaseService::currentTimestamp();
            QVERIFY2(form.match(t).hasMatch(), qPrintable(t));
        }
        // The first 23 characters end at the milliseconds: 10 for the date, 1 for the T, 8 for the
        // time and 4 for the point with three digits. Without an offset the text is read as local
        // time, so a UTC stamp would be off by the zone's offset.
        const QDateTime parsed = QDateTime::fromString(DatabaseService::currentTimestamp().left(23), Qt::ISODateWithMs);
        QVERIFY(qAbs(parsed.msecsTo(QDateTime::currentDateTime())) < 5000);
    }

    void aNewInspectionIsADraft()
    {
        const std::int64_t id = service_->createInspection();
        const auto inspection = service_->getInspection(id);
        QVERIFY(inspection);
        QCOMPARE(inspection->id, id);
        QCOMPARE(inspection->status, QStringLiteral("draft"));
        // Equality requires one clock reading for both columns; two readings could differ by a
        // fraction.
        QCOMPARE(inspection->createdAt, inspection->updatedAt);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM inspections WHERE sync_status = 'pending'")), 1);
        // No other row is made.
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM title_pages")), 0);
    }

    void stampsAndStatusChangeOnlyUpdatedAt()
    {
        const std::int64_t id = service_->createInspection();
        const Inspection before = *service_->getInspection(id);
        // Stamps may be no finer than a millisecond, so without the pause the strict comparison
        // below could see two equal values.
        QThread::msleep(3);
        DatabaseServiceTestAccess::stampInspection(*service_, id);
        const Inspection stamped = *service_->getInspection(id);
        QCOMPARE(stamped.createdAt, before.createdAt);
        QCOMPARE(stamped.status, before.status);
        // Comparing strings works as comparing times here, because the fields have fixed widths
        // and run from year to fraction.
        QVERIFY(stamped.updatedAt > before.updatedAt);

        QString last = stamped.updatedAt;
        // The second round sets a status the row already has. It must still move updatedAt
        // forward.
        for (int i = 0; i < 2; ++i) {
            QThread::msleep(3);
            service_->updateInspectionStatus(id, QStringLiteral("exported"));
            const Inspection now = *service_->getInspection(id);
            QCOMPARE(now.status, QStringLiteral("exported"));
            QVERIFY(now.updatedAt > last);
            last = now.updatedAt;
        }
    }

    void inspectionsAreListedNewestFirst()
    {
        // The rows go in unsorted. Two of them share a prefix: as text, 33.123 sorts below
        // 33.123456, so the longer one comes first in descending order.
        for (const char* created : {"2026-12-14T19:05:33.123", "2026-12-14T19:05:33.123456", "2025-01-01T00:00:00.000",
                                    "2026-12-15T08:00:00.000"}) {
            // Inserted directly because createInspection() takes no creation time.
            db().insert(QStringLiteral("inspections"), Row{{"created_at", QString::fromLatin1(created)},
                                                           {"updated_at", QString::fromLatin1(created)}});
        }
        QStringList order;
        for (const Inspection& i : service_->getInspections())
            order << i.createdAt;
        QCOMPARE(order, QStringList({"2026-12-15T08:00:00.000", "2026-12-14T19:05:33.123456", "2026-12-14T19:05:33.123",
                                     "2025-01-01T00:00:00.000"}));
    }

    void unknownIdsChangeNothing()
    {
        QVERIFY(!service_->getInspection(42));
        // With no row 42, neither call may throw or create a row.
        service_->updateInspectionStatus(42, QStringLiteral("completed"));
        service_->deleteInspection(42);
        QVERIFY(service_->getInspections().empty());
    }

    void deleteRemovesTheInspectionWithAllItsRows()
    {
        // Some tables exist only after their guard has run. Without this call the inserts below
        // would fail on them.
        DatabaseServiceTestAccess::runAllGuards(*service_);
        const std::int64_t gone = service_->createInspection();
        const std::int64_t kept = service_->createInspection();
        SqlDatabase& d = db();
        // One row in every table below each inspection, children included.
        auto fill = [&](std::int64_t inspection) {
            // Only the link to the inspection is set; the other columns are left to the table's
            // defaults.
            const Row own{{"inspection_id", inspection}};
            for (const char* t : {"title_pages", "general_data", "inspection_details", "final_assessment", "checklists",
                                  "bijlagen", "nen_objectgegevens"})
                d.insert(QString::fromLatin1(t), own);
            d.insert(QStringLiteral("steekproef_items"), Row{{"inspection_id", inspection},
                                                             {"omvang_partij", std::int64_t{1}},
                                                             {"steekproef", std::int64_t{1}},
                                                             {"g", std::int64_t{1}},
                                                             {"f", std::int64_t{0}}});
            // insert() returns the new row's id, which links the children. Those rows carry no
            // inspection_id, so a deletion can reach them only through their parent.
            const auto defect = d.insert(QStringLiteral("defects"), own);
            d.insert(QStringLiteral("defect_annotations"), Row{{"defect_id", defect}});
            d.insert(QStringLiteral("herstel"), Row{{"defect_id", defect}});
            const auto board = d.insert(QStringLiteral("switchboards"), own);
            const auto group = d.insert(QStringLiteral("measurement_groups"),
                                        Row{{"inspection_id", inspection}, {"switchboard_id", board}});
            d.insert(QStringLiteral("measurement_readings"), Row{{"group_id", group}});
            const auto solar = d.insert(QStringLiteral("solar_installations"), own);
            const auto inverter = d.insert(QStringLiteral("solar_inverters"), Row{{"solar_installation_id", solar}});
            // The deepest chain: measurement to inverter to solar installation to inspection.
            // Removing only direct children would leave this row behind.
            d.insert(QStringLiteral("solar_string_measurements"), Row{{"solar_inverter_id", inverter}});
            d.insert(QStringLiteral("solar_vereffeningsrijen"), Row{{"solar_installation_id", solar}});
            const auto fitting = d.insert(QStringLiteral("noodverlichting_installations"), own);
            d.insert(QStringLiteral("noodverlichting_defecten"), Row{{"noodverlichting_installation_id", fitting}});
            const auto drawing = d.insert(QStringLiteral("tekeningen"), own);
            d.insert(QStringLiteral("tekening_pins"), Row{{"tekening_id", drawing}});
            const auto part = d.insert(QStringLiteral("nen_bouwdelen"), own);
            const auto gebrek = d.insert(QStringLiteral("nen_gebreken"),
                                         Row{{"inspection_id", inspection}, {"bouwdeel_id", part}});
            d.insert(QStringLiteral("nen_gebrek_fotos"),
                     Row{{"gebrek_id", gebrek}, {"foto_path", QStringLiteral("x.jpg")}});
        };
        d.transaction([&] {
            fill(gone);
            fill(kept);
        });

        service_->deleteInspection(gone);
        QVERIFY(!service_->getInspection(gone));
        QVERIFY(service_->getInspection(kept));
        // Tables whose rows don't belong to a single inspection, plus inspections itself, which is
        // checked by id above, and SQLite's own sqlite_sequence.
        const QStringList shared = {"inspections",
                                    "standards",
                                    "report_templates",
                                    "nen_elementcodes",
                                    "nen_gebrekenlijst",
                                    "nen2767_seed_meta",
                                    "title_page_defaults",
                                    "company_details",
                                    "company_inspectors",
                                    "measurement_instruments",
                                    "rapport_constateringen",
                                    "sqlite_sequence"};
        // Names come from the schema, so a table added later fails this test until it is filled
        // above or listed as shared.
        for (const Row& t : d.rawQuery(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
            const QString table = str(t, u"name");
            if (shared.contains(table))
                continue;
            // Each table started with two rows, one per inspection. A count of 2 means the
            // deletion missed the table, 0 means it took the kept inspection's row too. The name
            // is joined into the SQL because SQLite can't bind identifiers as parameters.
            QVERIFY2(count(d, QStringLiteral("SELECT COUNT(*) FROM ") + table) == 1, qPrintable(table));
        }
    }

    void deleteRemovesOnlyFilesThatNoRowNeeds()
    {
        DatabaseServiceTestAccess::runAllGuards(*service_);
        // Creates the parent folders, since QFile doesn't, and returns the path so that the row
        // holds exactly the same string.
        auto makeFile = [](const QString& path) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write("jpg");
            return path;
        };
        const QString docs = dirs_->documents();
        const QString own = makeFile(docs + QStringLiteral("/photos/0/1.jpg"));
        const QString shared = makeFile(docs + QStringLiteral("/photos/0/2.jpg"));
        const QString drawing = makeFile(docs + QStringLiteral("/tekeningen/plan.pdf"));
        // Lies outside the documents folder. A row of the deleted inspection will name it, yet it
        // must survive.
        const QString elsewhere = makeFile(dirs_->appData() + QStringLiteral("/mine.jpg"));

        const std::int64_t gone = service_->createInspection();
        const std::int64_t copy = service_->createInspection();
        const auto defect = db().insert(QStringLiteral("defects"),
                                        Row{{"inspection_id", gone}, {"photo1_path", own}, {"photo2_path", shared}});
        db().insert(QStringLiteral("herstel"), Row{{"defect_id", defect}, {"photo1_path", elsewhere}});
        db().insert(QStringLiteral("tekeningen"), Row{{"inspection_id", gone}, {"bestand_pad", drawing}});
        // The duplicate refers to the same file.
        db().insert(QStringLiteral("solar_installations"), Row{{"inspection_id", copy}, {"photo_roof1_path", shared}});

        // Two files are named only by this inspection and go. The shared one is also named by the
        // copy, in a different table and column, so the search for other users can't stop at
        // defects.
        service_->deleteInspection(gone);
        QVERIFY(!QFileInfo::exists(own));
        QVERIFY(!QFileInfo::exists(drawing));
        QVERIFY(QFileInfo::exists(shared));
        QVERIFY(QFileInfo::exists(elsewhere));

        // With the copy gone no row names the shared file any more, so now it must be removed.
        service_->deleteInspection(copy);
        QVERIFY(!QFileInfo::exists(shared));
    }

    void deleteWorksBeforeTheGuardedTablesExist()
    {
        // No guard has been called here, so a table such as final_assessment may not exist yet.
        // Deletion must not fail on that.
        const std::int64_t id = service_->createInspection();
        db().insert(QStringLiteral("title_pages"), Row{{"inspection_id", id}});
        service_->deleteInspection(id);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM title_pages")), 0);
    }

    void legacyInspectorsMoveOnce_data()
    {
        QTest::addColumn<QString>("legacy");
        QTest::addColumn<QStringList>("names");
        // Commas, semicolons and line breaks all separate names. The second A is dropped and C
        // loses its surrounding blanks.
        QTest::newRow("separators and repeats") << QStringLiteral("A,B;A\n C ") << QStringList{"A", "B", "C"};
        // Leading, trailing and repeated separators give no empty names, while blanks inside a
        // name stay.
        QTest::newRow("runs of separators")
            << QStringLiteral(";;Jan de Vries,,\n\nPiet;") << QStringList{"Jan de Vries", "Piet"};
        QTest::newRow("case matters") << QStringLiteral("a, A") << QStringList{"a", "A"};
        QTest::newRow("blanks only") << QStringLiteral("  \n ") << QStringList{};
    }

    void legacyInspectorsMoveOnce()
    {
        QFETCH(QString, legacy);
        QFETCH(QStringList, names);
        // The company table exists from an earlier process, with the old list.
        DatabaseServiceTestAccess::ensureCompanySchema(*service_);
        // Leaves an empty inspector table beside a filled old list, the state in which the move
        // has work to do.
        db().execute(QStringLiteral("DELETE FROM company_inspectors"));
        db().insert(QStringLiteral("company_details"),
                    Row{{"company_name", QStringLiteral("Bedrijf")}, {"inspectors", legacy}});
        // The guard has already run on this service, so only a new one will look at the old list.
        reopen();
        DatabaseServiceTestAccess::ensureCompanySchema(*service_);

        QStringList actual;
        // Ordering by id checks that the names were inserted in the order of the old list.
        for (const Row& r : db().query(QStringLiteral("company_inspectors"), {.orderBy = QStringLiteral("id")})) {
            actual << str(r, u"name");
            QCOMPARE(str(r, u"handtekening"), QString());
            QCOMPARE(str(r, u"functie"), QString());
        }
        QCOMPARE(actual, names);

        // Deleted inspectors stay deleted: the old list went with the move.
        db().execute(QStringLiteral("DELETE FROM company_inspectors"));
        // If the old text were still there, this run would find an empty table and bring the names
        // back.
        reopen();
        DatabaseServiceTestAccess::ensureCompanySchema(*service_);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM company_inspectors")), 0);
        // For the row with blanks only, the test leaves open whether the old text is cleared.
        if (!names.isEmpty())
            QCOMPARE(str(db().query(QStringLiteral("company_details")).front(), u"inspectors"), QString());
    }

    void aFailedGuardRunsAgainAtTheNextUse()
    {
        // Takes away the table the guard works on, which makes it fail with an SQL error.
        db().execute(QStringLiteral("ALTER TABLE solar_installations RENAME TO solar_installations_old"));
        QVERIFY_THROWS_EXCEPTION(SqlException, DatabaseServiceTestAccess::ensureSolarInstallationSchema(*service_));
        db().execute(QStringLiteral("ALTER TABLE solar_installations_old RENAME TO solar_installations"));
        // Called on the same service without reopening, so it has an effect only if the failed run
        // was not recorded as done.
        DatabaseServiceTestAccess::ensureSolarInstallationSchema(*service_);
        QCOMPARE(db().columnNames(QStringLiteral("solar_installations")).back(), QStringLiteral("is_gemarkeerd"));
    }

    void aGuardRolledBackWithItsCallerRunsAgain()
    {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 DatabaseServiceTestAccess::transaction(*service_, [&](SqlDatabase&) {
                                     DatabaseServiceTestAccess::ensureFinalAssessmentSchema(*service_);
                                     // On failure QVERIFY returns from the lambda only. The
                                     // exception is then never thrown, and the enclosing check
                                     // reports that as well.
                                     QVERIFY(db().tableExists(QStringLiteral("final_assessment")));
                                     throw std::runtime_error("rolled back");
                                 }));
        // SQLite rolls back table creation along with the rest of the transaction.
        QVERIFY(!db().tableExists(QStringLiteral("final_assessment")));
        // The record that the guard ran must be undone too. Otherwise this call would return early
        // and the table would stay missing.
        DatabaseServiceTestAccess::ensureFinalAssessmentSchema(*service_);
        QVERIFY(db().tableExists(QStringLiteral("final_assessment")));
    }

    void guardsRunOncePerProcess()
    {
        DatabaseServiceTestAccess::ensureReportTemplatesSchema(*service_);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM report_templates")), 10);
        // An emptied table shows whether the guard runs again: it stays at 0 on the same service
        // and goes back to 10 after reopening.
        db().execute(QStringLiteral("DELETE FROM report_templates"));
        DatabaseServiceTestAccess::ensureReportTemplatesSchema(*service_);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM report_templates")), 0);
        reopen();
        DatabaseServiceTestAccess::ensureReportTemplatesSchema(*service_);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM report_templates")), 10);

        // One remaining template is left alone.
        db().execute(QStringLiteral("DELETE FROM report_templates WHERE id <> (SELECT MIN(id) FROM report_templates)"));
        // The new service does run the guard, but seeding needs an empty table. One row is not
        // topped up to ten.
        reopen();
        DatabaseServiceTestAccess::ensureReportTemplatesSchema(*service_);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM report_templates")), 1);
    }

    void callsFromManyThreadsAreSerialised()
    {
        constexpr int kThreads = 4;
        constexpr int kEach = 10;
        std::vector<std::thread> threads;
        // Sized before the threads start, and each thread appends only to its own list, so the
        // test itself needs no lock.
        std::vector<std::vector<std::int64_t>> ids(kThreads);
        for (int t = 0; t < kThreads; ++t) {
            // t is captured by value because the loop goes on changing it; the rest outlives the
            // threads through the join below.
            threads.emplace_back([&, t] {
                for (int i = 0; i < kEach; ++i) {
                    // An exception leaving a thread function ends the whole process, so a failing
                    // call here shows up as a crash and not as a failed check.
                    ids[t].push_back(service_->createInspection());
                    service_->updateInspectionStatus(ids[t].back(), QStringLiteral("completed"));
                }
            });
        }
        for (auto& th : threads)
            th.join();
        QSet<std::int64_t> all;
        for (const auto& list : ids)
            for (auto id : list)
                all.insert(id);
        // 4 threads with 10 calls give 40 ids. An id handed out twice would make the set smaller,
        // and a lost row would make the list below shorter.
        QCOMPARE(all.size(), kThreads * kEach);
        QCOMPARE(int(service_->getInspections().size()), kThreads * kEach);
    }
};

DOVALEK_TEST_GUILESS_MAIN(DatabaseServiceTest)

} // namespace database_service_test_unit
#include "database_service_test.moc"
