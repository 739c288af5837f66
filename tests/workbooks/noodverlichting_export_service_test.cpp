/*
 * Checks that emergency-lighting fittings survive the trip from database to .xlsx and back, and
 * pins down how the import reads hand-made sheets. Each test starts on an empty database with one
 * new inspection, fills it through direct SQL or a small written workbook, runs the export
 * service, then reads the table back in position order. The cases cover a full round trip, cell
 * clean-up and defaults, placement after existing rows, and rollback when an insert fails halfway.
 */
#include "app/db/database_service.h"
#include "app/models/noodverlichting_installation.h"
#include "app/platform/xlsx_reader.h"
#include "app/workbooks/noodverlichting_export_service.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/sheet_notation.h"
#include "tests/support/temp_app_dirs.h"

#include "tests/runner/test_main.h"
#include <QRegularExpression>
#include <QTest>

namespace noodverlichting_export_service_test_unit {

using namespace dovalek;

// QtTest runs init and cleanup around each test function, and around each data row of importRules,
// so no case sees another's fittings.
class NoodverlichtingExportServiceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempAppDirs> dirs_;
    std::unique_ptr<DatabaseService> db_;
    // Belongs to the database currently in db_; freshDatabase replaces both together.
    std::int64_t inspection_ = 0;

    SqlDatabase& sql() { return DatabaseServiceTestAccess::database(*db_); }
    // The new service is built before the assignment destroys the old one, so both are briefly
    // open. A second call within a test therefore needs another file name, as with a.db and b.db.
    void freshDatabase(const QString& name)
    {
        db_ = std::make_unique<DatabaseService>(dirs_->appData() + u'/' + name);
        DatabaseServiceTestAccess::runAllGuards(*db_);
        inspection_ = db_->createInspection();
    }
    // Works on a copy, so the caller's object keeps its own inspectionId and still has no id. The
    // id column is dropped from the insert so that the database assigns it.
    void add(NoodverlichtingInstallation n)
    {
        n.inspectionId = inspection_;
        Row values = n.toMap();
        values.remove(u"id");
        sql().insert(QStringLiteral("noodverlichting_installations"), values);
    }
    // Reads the whole table without filtering on inspection, which is enough because each database
    // here holds one. Equal positions fall back to id, keeping the order stable.
    std::vector<NoodverlichtingInstallation> fittings()
    {
        std::vector<NoodverlichtingInstallation> list;
        for (const Row& r : sql().query(QStringLiteral("noodverlichting_installations"),
                                        {.orderBy = QStringLiteral("sort_order, id")}))
            list.push_back(NoodverlichtingInstallation::fromMap(r));
        return list;
    }
    // The path is fixed, so a second call in the same test would replace the first workbook.
    QString workbook(const QString& notation)
    {
        const QString path = dirs_->documents() + QStringLiteral("/nood.xlsx");
        test::writeWorkbook(path, {{QStringLiteral("Blad"), notation}});
        return path;
    }

private Q_SLOTS:
    void init()
    {
        dirs_ = std::make_unique<test::TempAppDirs>();
        freshDatabase(QStringLiteral("a.db"));
    }
    void cleanup()
    {
        // The database file lives under dirs_, so the service must be gone before the directories
        // are.
        db_.reset();
        dirs_.reset();
    }

    void roundTripIntoAFreshDatabase()
    {
        NoodverlichtingInstallation full;
        full.componentNr = 12;
        full.name = QStringLiteral("NV 1");
        full.nameCode = QStringLiteral("A1");
        full.merk = QStringLiteral("Merk");
        full.inspectieDatum = QStringLiteral("05-03-2024");
        full.inspectieInterval = QStringLiteral("1");
        full.status = QStringLiteral("R");
        full.opmerking = QStringLiteral("regel 1\nregel 2");
        full.photoAccuPath = QStringLiteral("/foto.jpg");
        add(full);
        NoodverlichtingInstallation bare;
        bare.name = QStringLiteral("NV 2");
        bare.sortOrder = 1;
        add(bare);
        // Has neither name nor name code: it is exported, but the import skips it.
        NoodverlichtingInstallation nameless;
        nameless.sortOrder = 2;
        add(nameless);

        const QString path = NoodverlichtingExportService(*db_).generateExcel(inspection_);
        QVERIFY(QRegularExpression(QStringLiteral("/exports/noodverlichting_\\d+\\.xlsx$")).match(path).hasMatch());
        const XlsxWorkbook book = XlsxReader::readFile(path);
        QCOMPARE(book.sheets.size(), std::size_t(1));
        const auto& rows = book.sheets.front().rows;
        QCOMPARE(book.sheets.front().name, QStringLiteral("Noodverlichting"));
        // One header row plus three fittings, the nameless one included.
        QCOMPARE(rows.size(), std::size_t(4));
        QCOMPARE(rows[0].size(), std::size_t(25));
        QCOMPARE(rows[1][0].kind(), XlsxCell::Kind::Integer);
        // Derived on export: inspection date 05-03-2024 plus an interval of 1 year.
        QCOMPARE(rows[1][21].toText(), QStringLiteral("05-03-2025"));
        // The stored code R is written out as a word; the import below has to turn it back into R
        // for the comparison with full to hold.
        QCOMPARE(rows[1][22].toText(), QStringLiteral("Rood"));
        QVERIFY(rows[2][0].isEmpty() && rows[2][6].isEmpty());
        QCOMPARE(rows[2][22].toText(), QStringLiteral("Groen"));

        freshDatabase(QStringLiteral("b.db"));
        QCOMPARE(NoodverlichtingExportService(*db_).importExcel(path, inspection_), 2);
        const auto imported = fittings();
        QCOMPARE(imported.size(), std::size_t(2));
        // add() filled in the inspection on its copies, so the expected objects get the new one
        // here.
        full.inspectionId = bare.inspectionId = inspection_;
        // The photo path does not come back through the workbook, so the expected fitting must
        // lack it.
        full.photoAccuPath.reset();
        NoodverlichtingInstallation a = imported[0];
        NoodverlichtingInstallation b = imported[1];
        a.id.reset();
        b.id.reset();
        QCOMPARE(a, full);
        QCOMPARE(b, bare);

        // Into the same inspection again: appended after the existing ones.
        QCOMPARE(NoodverlichtingExportService(*db_).importExcel(path, inspection_), 2);
        // The first import took positions 0 and 1, so the second takes 2 and 3.
        QCOMPARE(fittings().back().sortOrder, std::int64_t(3));
    }

    // Each cells string needs five fields, component|name code|type|date|status, because
    // importRules indexes up to c[4]. An empty type yields the default installation type, and an
    // empty or unknown status yields G.
    void importRules_data()
    {
        QTest::addColumn<QString>("cells");
        QTest::addColumn<QString>("expected"); // component|name code|type installatie|datum|status, or "-" for skipped
        QTest::newRow("12.6 rounds to 13, status trimmed") << "#12.6|X|| 05/03/2024 | Oranje "
                                                           << "13|X|Noodverlichtingsinstallatie|05-03-2024|O";
        QTest::newRow("12.5 and text 12") << "12.5|X|Eigen||ROOD"
                                          << "13|X|Eigen||R";
        // Halves round away from zero on both sides: 12.5 gives 13 and -2.5 gives -3.
        QTest::newRow("-2.5 away from zero") << "#-2.5|X|||r"
                                             << "-3|X|Noodverlichtingsinstallatie||R";
        QTest::newRow("text and non-finite numbers are no component number") << "abc|X|||x"
                                                                             << "|X|Noodverlichtingsinstallatie||G";
        QTest::newRow("infinity") << "Infinity|X|||"
                                  << "|X|Noodverlichtingsinstallatie||G";
        // The row does carry "klein" under "naam", but that header is not recognised, so it
        // doesn't save the row from being skipped.
        QTest::newRow("no name and no code: skipped") << "#1||Eigen|01/01/2020|Rood"
                                                      << "-";
    }
    void importRules()
    {
        QFETCH(QString, cells);
        QFETCH(QString, expected);
        const QString path = workbook(
            QStringLiteral("Status|Type installatie|Component nr|naam|Naam code|Inspectiedatum\n") + [&] {
                const QStringList c = cells.split(u'|');
                // Columns are deliberately in another order than the test data, so the import must
                // find them by header text. The first case becomes " Oranje ||#12.6|klein|X|
                // 05/03/2024 ".
                return QStringList{c[4], c[2], c[0], QStringLiteral("klein"), c[1], c[3]}.join(u'|');
            }());
        const int added = NoodverlichtingExportService(*db_).importExcel(path, inspection_);
        if (expected == QStringLiteral("-")) {
            QCOMPARE(added, 0);
            return;
        }
        // QCOMPARE returns on failure, which keeps front() below from running on an empty list.
        QCOMPARE(added, 1);
        const NoodverlichtingInstallation n = fittings().front();
        QCOMPARE(n.name, QString()); // "naam" is not the header "Naam"
        QCOMPARE(QStringList({n.componentNr ? QString::number(*n.componentNr) : QString(), n.nameCode,
                              n.typeInstallatie, n.inspectieDatum, n.status})
                     .join(u'|'),
                 expected);
        QCOMPARE(n.componentFunctie, QStringLiteral("Noodverlichting"));
    }

    void importLandsAfterTheHighestPositionAndStamps()
    {
        // Positions 0 and 5 after deletions: counting the fittings would give
        // the new ones 2 and 3, between the stored ones.
        for (const auto& [name, position] : {std::pair{"Eerste", 0}, std::pair{"Laatste", 5}}) {
            NoodverlichtingInstallation n;
            n.name = QString::fromLatin1(name);
            n.sortOrder = position;
            add(n);
        }
        // An old fixed stamp makes the change visible however quickly the import follows.
        sql().update(QStringLiteral("inspections"),
                     Row{{QStringLiteral("updated_at"), QStringLiteral("2000-01-01T00:00:00.000")}},
                     QStringLiteral("id = ?"), {inspection_});

        QCOMPARE(NoodverlichtingExportService(*db_).importExcel(workbook(QStringLiteral("Naam\nA\nB")), inspection_),
                 2);
        QStringList order;
        for (const NoodverlichtingInstallation& n : fittings())
            order << n.name + u'@' + QString::number(n.sortOrder);
        QCOMPARE(order.join(u','), QStringLiteral("Eerste@0,Laatste@5,A@6,B@7"));
        QVERIFY(db_->getInspection(inspection_)->updatedAt != QStringLiteral("2000-01-01T00:00:00.000"));
    }

    void failureMidwayStoresNothing()
    {
        // RAISE(ABORT) undoes just the failing insert, so "Een", stored before it, disappears only
        // if the import runs all rows in one transaction.
        sql().execute(
            QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON noodverlichting_installations WHEN NEW.name = 'FAIL' "
                           "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
        QVERIFY_THROWS_EXCEPTION(SqlException, NoodverlichtingExportService(*db_).importExcel(
                                                   workbook(QStringLiteral("Naam\nEen\nFAIL")), inspection_));
        QVERIFY(fittings().empty());
    }
};

DOVALEK_TEST_GUILESS_MAIN(NoodverlichtingExportServiceTest)

} // namespace noodverlichting_export_service_test_unit
#include "noodverlichting_export_service_test.moc"
