/*
 * Checks that the company workbook carries company fields, inspectors, instruments and title page
 * layout out of one database and into another. A test stores its starting rows with insert(), lets
 * the service write a workbook or builds one from cell notation, imports it, and compares the
 * returned counts as well as the rows read back with all(). The service and the helpers work on
 * the one database in db_, which is replaced before each test, so data rows don't see each other's
 * records. The data-driven tests fix the matching rules, the reading of the web domain and the
 * layout bounds; the last test fixes that a failed import leaves nothing behind.
 */
#include "app/db/database_service.h"
#include "app/platform/xlsx_reader.h"
#include "app/workbooks/company_details_export_service.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/sheet_notation.h"
#include "tests/support/temp_app_dirs.h"

#include "tests/runner/test_main.h"
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace company_details_export_service_test_unit {

using namespace dovalek;

} // namespace company_details_export_service_test_unit
// The macro specialises a Qt template in the global namespace, so the unit's namespace is closed
// around it and opened again. Without it importRules could not carry the result type in a test
// data column.
Q_DECLARE_METATYPE(company_details_export_service_test_unit::CompanyDetailsImportResult)
namespace company_details_export_service_test_unit {

class CompanyDetailsExportServiceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempAppDirs> dirs_;
    // Declared after dirs_, so that it is destroyed first: its file lives inside those
    // directories.
    std::unique_ptr<DatabaseService> db_;

    // Reaches the service's own database, past its public interface. The reference belongs to the
    // current db_ and must not be kept across freshDatabase().
    SqlDatabase& sql() { return DatabaseServiceTestAccess::database(*db_); }
    // Replaces the service by one on another file in the same directory. The new service is built
    // before the old one goes, so a second database within one test needs a name of its own.
    void freshDatabase(const QString& name)
    {
        db_ = std::make_unique<DatabaseService>(dirs_->appData() + u'/' + name);
        DatabaseServiceTestAccess::runAllGuards(*db_);
    }
    // Reads a whole table into records. With the default order by id the front is the oldest row,
    // which the tests use to find the row they stored first.
    template <typename Record>
    std::vector<Record> all(const QString& table, const QString& order = QStringLiteral("id"))
    {
        std::vector<Record> list;
        for (const Row& r : sql().query(table, {.orderBy = order}))
            list.push_back(Record::fromMap(r));
        return list;
    }
    // Drops the record's id so that the database hands out a new one. The returned id is what
    // links an instrument to its inspector.
    template <typename Record>
    std::int64_t insert(const QString& table, const Record& record)
    {
        Row values = record.toMap();
        values.remove(u"id");
        return sql().insert(table, values);
    }
    // Gives the first stored company row, or nothing for an empty table. Tests dereference it only
    // after storing or importing a company; failureMidwayStoresNothing relies on the empty answer.
    std::optional<CompanyDetails> company()
    {
        const auto list = all<CompanyDetails>(QStringLiteral("company_details"));
        return list.empty() ? std::nullopt : std::optional(list.front());
    }
    // Each pair is a sheet name and its cells: a line per row, "|" between cells, "#" before a
    // number. The path is fixed, so a second call in one test overwrites the first workbook.
    QString workbook(const std::vector<std::pair<QString, QString>>& sheets)
    {
        const QString path = dirs_->documents() + QStringLiteral("/bedrijf.xlsx");
        test::writeWorkbook(path, sheets);
        return path;
    }
    // The content is no image, but the file has to exist: a logo path that leads nowhere is not
    // taken over by an import, as the first row of importRules shows. It calls qFatal because a
    // helper that returns a value can't use QVERIFY.
    QString logo()
    {
        const QString path = dirs_->documents() + QStringLiteral("/logo.png");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write logo");
        f.write("png");
        return path;
    }

private Q_SLOTS:
    // Qt Test runs this before every test function and again for each data row.
    void init()
    {
        dirs_ = std::make_unique<test::TempAppDirs>();
        freshDatabase(QStringLiteral("a.db"));
    }
    // The database goes before the directories that hold its file.
    void cleanup()
    {
        db_.reset();
        dirs_.reset();
    }

    // One exported workbook is imported twice: into the database it came from, where records are
    // matched, and into an empty one, where they are all new.
    void roundTripIntoAFreshDatabase()
    {
        CompanyDetails details;
        details.companyName = QStringLiteral("Keur BV");
        details.phone = QStringLiteral("010");
        details.logoPath = logo();
        details.herstelWebDomain = QStringLiteral("herstel.example");
        insert(QStringLiteral("company_details"), details);
        const std::int64_t anna = insert(
            QStringLiteral("company_inspectors"),
            CompanyInspector{{}, QStringLiteral("Anna"), QStringLiteral("Inspecteur"), QStringLiteral("iVBOR")});
        insert(QStringLiteral("company_inspectors"),
               CompanyInspector{{}, QStringLiteral("Bram"), QStringLiteral("Leerling"), {}});
        MeasurementInstrument meter;
        meter.inspectorId = anna;
        meter.fabrikant = QStringLiteral("Fluke");
        meter.serienummer = QStringLiteral("SN1");
        meter.status = QStringLiteral("Actief");
        insert(QStringLiteral("measurement_instruments"), meter);
        // Without a serial number an import has nothing to match this instrument on. It is there
        // to show that such a row is added anew each time.
        MeasurementInstrument noSerial;
        noSerial.model = QStringLiteral("Tester");
        insert(QStringLiteral("measurement_instruments"), noSerial);
        // Only two fields differ from the defaults, so the checks at the end can tell carried
        // values from untouched ones.
        TitlePage layout;
        layout.titleX = 0.4;
        layout.logoH = 0.25;

        // The records are read back instead of passed as built above, because they need their ids:
        // the export finds the inspector of an instrument through them.
        const QString path = CompanyDetailsExportService::generateExcel(
            *company(), all<CompanyInspector>(QStringLiteral("company_inspectors")),
            all<MeasurementInstrument>(QStringLiteral("measurement_instruments")), layout);
        QVERIFY(QRegularExpression(QStringLiteral("/exports/bedrijfsgegevens_\\d+\\.xlsx$")).match(path).hasMatch());
        const XlsxWorkbook book = XlsxReader::readFile(path);
        QStringList names;
        for (const auto& s : book.sheets)
            names << s.name;
        QCOMPARE(names.join(u','), QStringLiteral("Bedrijfsgegevens,Inspecteurs,Meetinstrumenten,Titelpagina layout"));
        QCOMPARE(book.sheets[0].rowCount(), 13);
        // Row 0 is the header, so this is the first instrument. The sheet holds the inspector's
        // name and not the id, which would mean nothing in another database.
        QCOMPARE(book.sheets[2].rows[1][9].toText(), QStringLiteral("Anna"));
        QCOMPARE(book.sheets[3].rows[8][0].toText(), QStringLiteral("Logo (SCIOS)"));
        // Layout positions must be number cells, not text.
        QCOMPARE(book.sheets[3].rows[1][1].kind(), XlsxCell::Kind::Number);

        const auto before = all<MeasurementInstrument>(QStringLiteral("measurement_instruments"));
        // The result reads: company updated, inspectors added and updated, instruments added and
        // updated, layout updated. Both inspectors match by name and SN1 by serial; the instrument
        // without a serial is added a second time, hence 1 and 1.
        QCOMPARE(CompanyDetailsExportService(*db_).importExcel(path),
                 (CompanyDetailsImportResult{true, 0, 2, 1, 1, true}));
        // Updating Anna by name must not cost her the stored signature.
        QCOMPARE(all<CompanyInspector>(QStringLiteral("company_inspectors"))[0].handtekening, QStringLiteral("iVBOR"));

        // Another file gives empty tables, so links can only be restored from the names in the
        // workbook.
        freshDatabase(QStringLiteral("b.db"));
        QCOMPARE(CompanyDetailsExportService(*db_).importExcel(path),
                 (CompanyDetailsImportResult{true, 2, 0, 2, 0, true}));
        CompanyDetails back = *company();
        // The id comes from the new database; it is levelled so that the comparison covers the
        // other fields.
        back.id = details.id;
        QCOMPARE(back, details);
        const auto inspectors = all<CompanyInspector>(QStringLiteral("company_inspectors"));
        QCOMPARE(inspectors.size(), std::size_t(2));
        QCOMPARE(inspectors[1].functie, QStringLiteral("Leerling"));
        const auto instruments = all<MeasurementInstrument>(QStringLiteral("measurement_instruments"),
                                                            QStringLiteral("id"));
        // The link points at Anna's id in this database, looked up by the name in the instrument's
        // row.
        QCOMPARE(instruments[0].inspectorId, inspectors[0].id);
        QCOMPARE(instruments[0].status, QStringLiteral("Actief"));
        const Row defaults = sql().query(QStringLiteral("title_page_defaults")).front();
        QCOMPARE(std::get<double>(defaults.value(u"title_x")), 0.4);
        QCOMPARE(std::get<double>(defaults.value(u"logo_h")), 0.25);
        // This value was not set above, so it has to arrive as the default.
        QCOMPARE(std::get<double>(defaults.value(u"photo_w")), 0.6);
        Q_UNUSED(before);
    }

    // A null QString() leaves the sheet out of the workbook. Every row starts from the same stored
    // data: phone 06, logo /oud.png, inspector Anna, and instrument SN1 linked to her.
    void importRules_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("inspectors");
        QTest::addColumn<QString>("instruments");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<CompanyDetailsImportResult>("result");
        QTest::addColumn<QString>("expected"); // phone|logo|Anna's function|SN1 status,inspector|title_x,logo_x
        // Inspectors: ANNA updates Anna, the nameless row is skipped, "nieuw" is added and "Nieuw"
        // then updates it, so 1 added and 2 updated. Instruments: sn1 updates SN1, the empty row
        // is skipped, SN2 is added although its inspector is unknown. The empty phone cell clears
        // the phone, while the missing logo file leaves /oud.png.
        QTest::newRow("names in other case, missing logo, emptied phone")
            << "Telefoon|\nLogo pad|/nergens.png\n\nVeld"
            << "NAAM|Functie\nANNA|Baas\n|leeg\nnieuw|x\nNieuw|y"
            << "Serienummer|Status|Inspecteur\nsn1|Uit|nieuw\n||\nSN2||niemand" << QString()
            << CompanyDetailsImportResult{true, 1, 2, 1, 1, false} << "|/oud.png|Baas|Uit,nieuw|0.5,0.82";
        // BEN must find the Ben added one row earlier, and sn9 the SN9, so each pair counts as 1
        // added and 1 updated. A lookup filled only once from the database would add both twice.
        QTest::newRow("a later row matches what an earlier row added")
            << QString() << "Naam|Functie\nBen|a\nBEN|b"
            << "Serienummer|Status\nSN9|Uit\nsn9|Aan" << QString()
            << CompanyDetailsImportResult{false, 1, 1, 1, 1, false} << "06|/oud.png|Inspecteur|Actief,Anna|0.5,0.82";
        // Anna counts as updated though no column changes her: an absent column differs from an
        // empty cell, which clears the field as the phone above shows.
        QTest::newRow("missing columns keep stored fields; unknown inspector keeps the link")
            << QString() << "Naam\nAnna"
            << "Serienummer|Inspecteur\nSN1|niemand" << QString()
            << CompanyDetailsImportResult{false, 0, 1, 0, 1, false} << "06|/oud.png|Inspecteur|Actief,Anna|0.5,0.82";
        // Only the logo row counts: "0,8" is read as 0.8. Titel lacks its height, so title_x stays
        // 0.5; Voet is no known element and NaN is no position.
        QTest::newRow("layout: comma decimals, trimmed headers, incomplete and unknown rows skipped")
            << QString() << QString() << QString()
            << " Element | X |y|Breedte|Hoogte\nLogo (SCIOS)|0,8|#0.1|#0.2|#0.3\nTitel|#0.1|#0.1|#0.1|\nVoet|#1|#1|#1|#1\nfoto|NaN|#1|#1|#1"
            << CompanyDetailsImportResult{false, 0, 0, 0, 0, true} << "06|/oud.png|Inspecteur|Actief,Anna|0.5,0.8";
        // The second rows hold what was stored at the start, so the expected state looks
        // untouched, but both passes count: 2 updated. If the first row stood, it would read Baas
        // and Uit.
        QTest::newRow("a name or serial twice: the later row stands")
            << QString() << "Naam|Functie\nAnna|Baas\nanna|Inspecteur"
            << "Serienummer|Status\nSN1|Uit\nsn1|Actief" << QString()
            << CompanyDetailsImportResult{false, 0, 2, 0, 2, false} << "06|/oud.png|Inspecteur|Actief,Anna|0.5,0.82";
        // Titel has no more than an X, so the result stays at its defaults with the layout not
        // updated.
        QTest::newRow("layout with no usable row")
            << QString() << QString() << QString() << "Element|X\nTitel|#1" << CompanyDetailsImportResult{}
            << "06|/oud.png|Inspecteur|Actief,Anna|0.5,0.82";
    }
    void importRules()
    {
        QFETCH(QString, company);
        QFETCH(QString, inspectors);
        QFETCH(QString, instruments);
        QFETCH(QString, layout);
        QFETCH(CompanyDetailsImportResult, result);
        QFETCH(QString, expected);

        CompanyDetails details;
        details.phone = QStringLiteral("06");
        details.logoPath = QStringLiteral("/oud.png");
        insert(QStringLiteral("company_details"), details);
        const std::int64_t anna = insert(
            QStringLiteral("company_inspectors"),
            CompanyInspector{{}, QStringLiteral("Anna"), QStringLiteral("Inspecteur"), {}});
        MeasurementInstrument meter;
        meter.inspectorId = anna;
        meter.serienummer = QStringLiteral("SN1");
        meter.status = QStringLiteral("Actief");
        insert(QStringLiteral("measurement_instruments"), meter);

        // A sheet with an unknown name comes first in every case, so the import must find its
        // sheets by name and not by position.
        std::vector<std::pair<QString, QString>> sheets{{QStringLiteral("Anders"), QStringLiteral("x")}};
        if (!company.isNull())
            sheets.emplace_back(QStringLiteral("Bedrijfsgegevens"), company);
        if (!inspectors.isNull())
            sheets.emplace_back(QStringLiteral("Inspecteurs"), inspectors);
        if (!instruments.isNull())
            sheets.emplace_back(QStringLiteral("Meetinstrumenten"), instruments);
        if (!layout.isNull())
            sheets.emplace_back(QStringLiteral("Titelpagina layout"), layout);
        QCOMPARE(CompanyDetailsExportService(*db_).importExcel(workbook(sheets)), result);

        // The fetched column named company hides the method, hence the this->.
        const CompanyDetails stored = *this->company();
        const CompanyInspector first = all<CompanyInspector>(QStringLiteral("company_inspectors")).front();
        // The lowest id is the seeded SN1, also when the import added instruments.
        const MeasurementInstrument sn1 = all<MeasurementInstrument>(QStringLiteral("measurement_instruments")).front();
        QString owner;
        for (const auto& i : all<CompanyInspector>(QStringLiteral("company_inspectors")))
            if (i.id == sn1.inspectorId)
                owner = i.name;
        // The table has no row as long as no layout was stored; the text then stands for the
        // default positions.
        const auto defaults = sql().query(QStringLiteral("title_page_defaults"));
        const QString layoutText = defaults.empty()
                                       ? QStringLiteral("0.5,0.82")
                                       : QString::number(std::get<double>(defaults.front().value(u"title_x"))) + u','
                                             + QString::number(std::get<double>(defaults.front().value(u"logo_x")));
        QCOMPARE(QStringList({stored.phone, stored.logoPath.value_or(QString()), first.functie,
                              sn1.status + u',' + owner, layoutText})
                     .join(u'|'),
                 expected);
    }

    // The imported web-form domain is read as a typed one: the host it names,
    // or the stored value when it names none.
    void importedWebDomainIsReadAsAHost_data()
    {
        // The address loses its spaces, scheme, path and query and is put in lower case; a port is
        // kept. A text with spaces names no host and leaves the stored value, whereas an empty
        // cell clears it.
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("stored");
        QTest::newRow("an address") << " https://Herstel.Web.App/herstel?x=1 "
                                    << "herstel.web.app";
        QTest::newRow("a host and port") << "herstel.example.nl:8443"
                                         << "herstel.example.nl:8443";
        QTest::newRow("no host") << "herstel web app"
                                 << "oud.web.app";
        QTest::newRow("emptied") << ""
                                 << "";
    }
    void importedWebDomainIsReadAsAHost()
    {
        QFETCH(QString, cell);
        QFETCH(QString, stored);
        CompanyDetails details;
        details.herstelWebDomain = QStringLiteral("oud.web.app");
        insert(QStringLiteral("company_details"), details);
        // The sheet has no header row: a field is found by the name in its first cell.
        CompanyDetailsExportService(*db_).importExcel(
            workbook({{QStringLiteral("Bedrijfsgegevens"), QStringLiteral("Hosting-domein webformulier|") + cell}}));
        QCOMPARE(company()->herstelWebDomain, stored);
    }

    // Typed positions are kept to sizes 0.02..1 and centres 0..1; an imported
    // layout obeys the same bounds, each checked at its first value outside.
    void importedLayoutIsClamped_data()
    {
        QTest::addColumn<QString>("cells"); // X|Y|Breedte|Hoogte of "Titel"
        QTest::addColumn<QString>("stored"); // title_x,title_y,title_w,title_h
        // Values on a bound pass unchanged. Just outside, -0.01 becomes 0, 1.01 becomes 1 and a
        // height of 0.019 becomes 0.02. A 50 is not taken as a percentage but cut to 1.
        QTest::newRow("at the bounds") << "#0|#1|#1|#0.02"
                                       << "0,1,1,0.02";
        QTest::newRow("just outside") << "#-0.01|#1.01|#1.01|#0.019"
                                      << "0,1,1,0.02";
        QTest::newRow("percent meant") << "#50|#10|#80|#10"
                                       << "1,1,1,1";
    }
    void importedLayoutIsClamped()
    {
        QFETCH(QString, cells);
        QFETCH(QString, stored);
        const QString sheet = QStringLiteral("Element|X|Y|Breedte|Hoogte\nTitel|") + cells;
        // A layout that had to be cut to its bounds still counts as updated.
        QVERIFY(CompanyDetailsExportService(*db_)
                    .importExcel(workbook({{QStringLiteral("Titelpagina layout"), sheet}}))
                    .layoutUpdated);
        const Row row = sql().query(QStringLiteral("title_page_defaults")).front();
        QStringList values;
        for (const char* column : {"title_x", "title_y", "title_w", "title_h"})
            values << QString::number(std::get<double>(row.value(QString::fromLatin1(column))));
        QCOMPARE(values.join(u','), stored);
    }

    void failureMidwayStoresNothing()
    {
        insert(QStringLiteral("company_inspectors"),
               CompanyInspector{{}, QStringLiteral("Anna"), QStringLiteral("Inspecteur"), {}});
        // RAISE(ABORT) undoes just the failing statement in SQLite. Whatever the import wrote
        // before it disappears only if the import rolls back its whole transaction, which is what
        // the checks below look at.
        sql().execute(
            QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON measurement_instruments WHEN NEW.serienummer = 'FAIL' "
                           "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
        QVERIFY_THROWS_EXCEPTION(
            SqlException, CompanyDetailsExportService(*db_).importExcel(workbook(
                              {{QStringLiteral("Bedrijfsgegevens"), QStringLiteral("Naam bedrijf|Nieuw")},
                               {QStringLiteral("Inspecteurs"), QStringLiteral("Naam|Functie\nAnna|Baas\nBram|x")},
                               {QStringLiteral("Meetinstrumenten"), QStringLiteral("Serienummer\nFAIL")}})));
        QVERIFY(!company());
        const auto inspectors = all<CompanyInspector>(QStringLiteral("company_inspectors"));
        QCOMPARE(inspectors.size(), std::size_t(1));
        QCOMPARE(inspectors.front().functie, QStringLiteral("Inspecteur"));
    }
};

DOVALEK_TEST_GUILESS_MAIN(CompanyDetailsExportServiceTest)

} // namespace company_details_export_service_test_unit
#include "company_details_export_service_test.moc"
