/*
 * Makes reports through PdfExportService from a filled database in temporary folders, mostly the
 * findings reports for defects and for switchboards. It judges them by what came out: file name
 * and folder, inspection status, the list of omissions, and the text, page count and QR codes read
 * back from the PDF. A new database and a folder for the fixture's files are set up before each
 * case. Checks that need the poppler tools skip without them, whereas the QR test reads its pages
 * through PdfRenderer.
 */
#include "app/db/database_service.h"
#include "app/platform/pdf_renderer.h"
#include "app/reports/pdf_export_service.h"
#include "app/utils/format_error.h"
#include "tests/reports/qr_scan.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/report_fixture.h"
#include "tests/support/temp_app_dirs.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "tests/runner/test_main.h"
#include <map>

namespace pdf_export_findings_test_unit {

using namespace dovalek;

namespace {

using Generate = GeneratedReport (PdfExportService::*)(std::int64_t) const;

// Changes only the domain: the stored company details are read first, or default ones when none
// are saved, so that saving does not blank the other fields.
void setDomain(DatabaseService& db, const QString& domain)
{
    CompanyDetails company = db.getCompanyDetails().value_or(CompanyDetails());
    company.herstelWebDomain = domain;
    db.saveCompanyDetails(company);
}

} // namespace

} // namespace pdf_export_findings_test_unit
// The macro must stand outside every namespace, hence the closing just above and the reopening
// just below.
Q_DECLARE_METATYPE(pdf_export_findings_test_unit::Generate)
namespace pdf_export_findings_test_unit {

class PdfExportFindingsTest : public QObject {
    Q_OBJECT

private slots:
    // renderPages() in the QR test goes through PdfRenderer::instance(), so a renderer must be
    // installed before that test runs; once for the whole class is enough.
    void initTestCase() { PdfRenderer::install(std::make_unique<QtPdfRenderer>()); }

    void init()
    {
        // The order matters: the database path lies under dirs_->appData(), so the folders come
        // before resetInstance().
        dirs_ = std::make_unique<test::TempAppDirs>();
        DatabaseService::resetInstance(QDir(dirs_->appData()).filePath(QStringLiteral("inspections.db")));
        files_ = dirs_->documents() + QStringLiteral("/fixture");
        QVERIFY(QDir().mkpath(files_));
    }
    void cleanup()
    {
        // The singleton is reset before the folders that hold its database file are given up.
        DatabaseService::resetInstance();
        dirs_.reset();
    }

    void reportsAreWrittenAndMarkedExported_data()
    {
        QTest::addColumn<Generate>("generate");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("inOrder");
        // The expected number of pages; 0 means that the row does not check it.
        QTest::addColumn<int>("pages");
        // Three photo defects: the overview page, then pages of two and one.
        QTest::newRow("findings") << Generate(&PdfExportService::generateConstateriungPdf)
                                  << QStringLiteral("%1_constatering_")
                                  << QStringList{"Constateringen", "Constatering(en)", "Gebrek 1", "Gebrek 3"} << 3;
        // The strings are looked for in this order, so both boards must come before the findings.
        QTest::newRow("switchboard findings")
            << Generate(&PdfExportService::generateSwitchboardsConstateriungPdf)
            << QStringLiteral("%1_schakelv_constatering_")
            << QStringList{"Verdeler: HV-01", "Visuele inspectie", "Metingen en beproevingen",
                           "Verdeler: HV-02", "Constateringen",    "Constatering(en)",
                           "Gebrek 3"}
            << 0;
    }
    void reportsAreWrittenAndMarkedExported()
    {
        QFETCH(Generate, generate);
        QFETCH(QString, prefix);
        QFETCH(QStringList, inOrder);
        QFETCH(int, pages);
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t id = test::ReportFixture().fill(db, files_);
        setDomain(db, QStringLiteral("herstel.example.nl"));
        const GeneratedReport report = (PdfExportService(db).*generate)(id);

        QVERIFY2(report.omitted.isEmpty(), qPrintable(report.omitted.join(QLatin1Char('\n'))));
        // The prefix takes the inspection id and thirteen digits follow: for inspection 1 the name
        // must be 1_constatering_, then the digits, then .pdf. The anchors at both ends rule out
        // anything before or after.
        QVERIFY(
            QFileInfo(report.path)
                .fileName()
                .contains(QRegularExpression(QStringLiteral("^") + prefix.arg(id) + QStringLiteral("\\d{13}\\.pdf$"))));
        QCOMPARE(QFileInfo(report.path).absolutePath(), QDir(dirs_->documents()).filePath(QStringLiteral("exports")));
        QCOMPARE(db.getInspection(id)->status, QStringLiteral("exported"));
        // Making the document must leave every defect with a repair record that has a token, since
        // the QR codes lead to the repair form by that token.
        for (const Defect& d : db.getDefects(id))
            QVERIFY(db.getHerstel(*d.id) && db.getHerstel(*d.id)->herstelToken);
        // The variable is put directly before the file name, so a folder needs its closing slash.
        // QFile::copy does not overwrite an existing file.
        if (qEnvironmentVariableIsSet("DOVALEK_KEEP_REPORT"))
            QFile::copy(report.path, qEnvironmentVariable("DOVALEK_KEEP_REPORT") + QFileInfo(report.path).fileName());

        // The checks above need only the file and the database, so they still run on a machine
        // without the tools.
        if (!test::hasPdfTools())
            QSKIP("poppler-utils are not installed");
        const int count = test::pdfPageCount(report.path);
        QVERIFY(count > 0);
        if (pages > 0)
            QCOMPARE(count, pages);
        const QString missing = test::firstMissingInOrder(test::pdfText(report.path), inOrder);
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
    }

    // Long findings with photos reach the file whole: a second reader finds
    // every word of 20,000 and 5,000 characters exactly once, in the
    // inspection report and in the findings report alike.
    void longFindingsAreWrittenWhole_data()
    {
        QTest::addColumn<Generate>("generate");
        QTest::newRow("inspection report") << Generate(&PdfExportService::generatePdf);
        QTest::newRow("findings report") << Generate(&PdfExportService::generateConstateriungPdf);
    }
    // Fills two explanations with numbered words, then counts each word in the text read back from
    // the PDF. A count of 0 shows a piece lost, 2 a piece printed twice.
    void longFindingsAreWrittenWhole()
    {
        QFETCH(Generate, generate);
        if (!test::hasPdfTools())
            QSKIP("poppler-utils are not installed");
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t id = test::ReportFixture().fill(db, files_);
        std::vector<Defect> defects = db.getDefects(id);
        QVERIFY(defects.size() >= 3);
        QStringList words;
        // The explanation, which no overview table repeats, of two defects
        // that are not "Rd" (the dangerous-situation annex repeats those).
        auto longText = [&words](QChar prefix, int characters) {
            QString text;
            // Each word with its space takes 7 characters, and the loop stops once the limit is
            // reached: 20,000 characters give 2,858 words (2,857 make only 19,999) and 5,000 give
            // 715, all within the five digits.
            for (int w = 1; text.size() < characters; ++w) {
                // Padding keeps all words equally long, as a00001 or b00715, so that none is part
                // of another.
                const QString word = QStringLiteral("%1%2").arg(prefix).arg(w, 5, 10, QLatin1Char('0'));
                text += word + QLatin1Char(' ');
                words << word;
            }
            return text.trimmed();
        };
        defects[1].toelichting = longText(QLatin1Char('a'), 20000);
        defects[2].toelichting = longText(QLatin1Char('b'), 5000);
        QVERIFY(defects[1].classification != u"Rd" && defects[2].classification != u"Rd");
        QVERIFY(defects[1].photo1Path && defects[2].photo1Path);
        db.updateDefect(defects[1]);
        db.updateDefect(defects[2]);

        const GeneratedReport report = (PdfExportService(db).*generate)(id);
        QVERIFY2(report.omitted.isEmpty(), qPrintable(report.omitted.join(QLatin1Char('\n'))));
        if (qEnvironmentVariableIsSet("DOVALEK_KEEP_REPORT"))
            QFile::copy(report.path, qEnvironmentVariable("DOVALEK_KEEP_REPORT") + QFileInfo(report.path).fileName());
        std::map<QString, int> seen;
        // The word boundaries and the fixed length make a word that is broken across lines count
        // as not found.
        static const QRegularExpression token(QStringLiteral("\\b[ab]\\d{5}\\b"));
        auto it = token.globalMatch(test::pdfText(report.path));
        while (it.hasNext())
            ++seen[it.next().captured()];
        QStringList wrong;
        for (const QString& w : words) {
            // operator[] gives 0 for a word that was never seen, so a lost word is reported as,
            // say, a00042 x0 and a doubled one as a00042 x2.
            if (seen[w] != 1)
                wrong << QStringLiteral("%1 x%2").arg(w).arg(seen[w]);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 10).join(QLatin1Char(' '))));
    }

    // Scanned from the written pages, each block's code leads to its own
    // defect's repair form.
    void qrCodesInTheFileScanToTheirDefects()
    {
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t id = test::ReportFixture().fill(db, files_);
        setDomain(db, QStringLiteral("herstel.example.nl:8443"));
        const GeneratedReport report = PdfExportService(db).generateConstateriungPdf(id);
        QStringList expected;
        for (const Defect& d : db.getDefects(id))
            expected.append(QStringLiteral("https://herstel.example.nl:8443/herstel?token=")
                            + *db.getHerstel(*d.id)->herstelToken);
        QStringList scanned;
        for (const QImage& page : PdfRenderer::instance().renderPages(report.path, 3.0))
            scanned += test::scanQrCodes(page);
        // Both lists are sorted because the order of scanning does not matter; a missing, extra or
        // doubled code still makes them differ.
        expected.sort();
        scanned.sort();
        QCOMPARE(scanned, expected);
    }

    // The switchboard block of this report prints every line, with "-" for
    // what is empty, and both checklist headings also over empty lists.
    void switchboardLinesAlwaysPrinted_data()
    {
        QTest::addColumn<bool>("checklist");
        QTest::newRow("checklist included") << true;
        QTest::newRow("checklist left out") << false;
    }
    void switchboardLinesAlwaysPrinted()
    {
        QFETCH(bool, checklist);
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t id = db.createInspection();
        Switchboard b;
        b.inspectionId = id;
        b.name = QStringLiteral("OV-9");
        // Null strings and empty maps stand for a board on which nothing has been filled in. The
        // checklist headings must then depend on includeChecklistInPdf alone.
        b.system = QString();
        b.protectionClass = QString();
        b.visualInspection = OrderedStringMap();
        b.measurements = OrderedStringMap();
        b.includeChecklistInPdf = checklist;
        db.insertSwitchboard(b);

        const GeneratedReport report = PdfExportService(db).generateSwitchboardsConstateriungPdf(id);
        QCOMPARE(db.getInspection(id)->status, QStringLiteral("exported"));
        if (!test::hasPdfTools())
            QSKIP("poppler-utils are not installed");
        const QString text = test::pdfText(report.path, true);
        // Compared without white space: the text tool joins "- A" as it likes.
        const QString bare = QString(text).remove(QRegularExpression(QStringLiteral("\\s")));
        for (const char* line : {"Verdeler:OV-9", "Locatie:", "Stelsel:-", "Kortsluitstroom:-A", "Beschermingsklasse:-",
                                 "Beschermingsgraad"})
            QVERIFY2(bare.contains(QString::fromUtf8(line)), line);
        QCOMPARE(text.contains(QStringLiteral("Visuele inspectie")), checklist);
        QCOMPARE(text.contains(QStringLiteral("Metingen en beproevingen")), checklist);
        // The inspection has no defects, so no findings part may follow; the stem without its
        // ending covers both Constateringen and Constatering(en).
        QVERIFY(!text.contains(QStringLiteral("Constatering")));
    }

    // A document without anything to report is not written; the status stays.
    void nothingToReport_data()
    {
        QTest::addColumn<Generate>("generate");
        QTest::newRow("findings") << Generate(&PdfExportService::generateConstateriungPdf);
        QTest::newRow("switchboard findings") << Generate(&PdfExportService::generateSwitchboardsConstateriungPdf);
    }
    // A new inspection has neither boards nor defects. Only NothingToReport is caught, so any
    // other exception fails the test.
    void nothingToReport()
    {
        QFETCH(Generate, generate);
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t id = db.createInspection();
        const QString before = db.getInspection(id)->status;
        try {
            (PdfExportService(db).*generate)(id);
            QFAIL("a document was made");
        } catch (const NothingToReport& e) {
            QCOMPARE(e.message(), QStringLiteral("Deze inspectie heeft geen gebreken; er is niets te rapporteren."));
        }
        QCOMPARE(db.getInspection(id)->status, before);
        // entryList() is also empty when the folder does not exist, so it does not matter whether
        // exports was made.
        QVERIFY(QDir(QDir(dirs_->documents()).filePath(QStringLiteral("exports"))).entryList(QDir::Files).isEmpty());
    }

    // Defects alone are something to report in the switchboard document.
    void switchboardReportOfDefectsOnly()
    {
        DatabaseService& db = DatabaseService::instance();
        test::ReportFixture fixture;
        fixture.switchboards = 0;
        fixture.defects = 1;
        const std::int64_t id = fixture.fill(db, files_);
        const GeneratedReport report = PdfExportService(db).generateSwitchboardsConstateriungPdf(id);
        QVERIFY(QFileInfo(report.path).size() > 0);
    }

    // A port that is no number must stop the report with a FormatError before a file is written or
    // the status changes; compare the port 8443 in the QR test, which is accepted.
    void badDomainFailsBeforeWriting()
    {
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t id = test::ReportFixture().fill(db, files_);
        setDomain(db, QStringLiteral("herstel.example.nl:poort"));
        const QString before = db.getInspection(id)->status;
        QVERIFY_THROWS_EXCEPTION(FormatError, PdfExportService(db).generateConstateriungPdf(id));
        QCOMPARE(db.getInspection(id)->status, before);
        QVERIFY(QDir(QDir(dirs_->documents()).filePath(QStringLiteral("exports"))).entryList(QDir::Files).isEmpty());
    }

    // A photo that has gone and one that is no image: the report is still
    // written, and both are named for the inspector.
    void unusablePhotosAreNamed()
    {
        DatabaseService& db = DatabaseService::instance();
        test::ReportFixture fixture;
        fixture.defects = 1;
        const std::int64_t id = fixture.fill(db, files_);
        const Defect d = db.getDefects(id).front();
        QVERIFY(QFile::remove(*d.photo1Path));
        // The file keeps its name and path but now holds plain text, so it can be found yet not
        // decoded as an image. That gives it a different note from the removed photo 1.
        QFile broken(*d.photo2Path);
        QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("geen foto");
        broken.close();

        const GeneratedReport report = PdfExportService(db).generateConstateriungPdf(id);
        QVERIFY(QFileInfo(report.path).size() > 0);
        QCOMPARE(db.getInspection(id)->status, QStringLiteral("exported"));
        const QString notes = report.omitted.join(QLatin1Char('\n'));
        QVERIFY2(notes.contains(QFileInfo(*d.photo1Path).fileName() + QStringLiteral(" is niet gevonden")),
                 qPrintable(notes));
        QVERIFY2(notes.contains(QFileInfo(*d.photo2Path).fileName() + QStringLiteral(" kan niet worden gelezen")),
                 qPrintable(notes));
    }

private:
    std::unique_ptr<test::TempAppDirs> dirs_;
    // Folder for the fixture's files, under documents() but beside exports, so they do not count
    // as exported documents.
    QString files_;
};

DOVALEK_TEST_MAIN(PdfExportFindingsTest)

} // namespace pdf_export_findings_test_unit
#include "pdf_export_findings_test.moc"
