/*
 * Runs the seven document makers, six PDF reports and the XML export, against an inspection that
 * has just been deleted. Each table row carries a callable that takes the inspection id, so a
 * single test body can check the exception, its Dutch message and the empty exports folder for all
 * of them. Every row gets a database of its own.
 */
#include "app/db/database_service.h"
#include "app/exchange/xml_export_service.h"
#include "app/platform/photo_service.h"
#include "app/reports/pdf_export_service.h"
#include "app/utils/app_exception.h"
#include "tests/support/fresh_database.h"

#include <QDir>
#include <QTest>

#include "tests/runner/test_main.h"
#include <functional>

namespace missing_inspection_documents_test_unit {

using namespace dovalek;

using Make = std::function<void(std::int64_t inspectionId)>;
} // namespace missing_inspection_documents_test_unit
// The macro must stand in the global namespace, so the test namespace closes before it and opens
// again after it.
Q_DECLARE_METATYPE(missing_inspection_documents_test_unit::Make)
namespace missing_inspection_documents_test_unit {

// An inspection deleted meanwhile (in a second window, say) gets no document:
// each one fails with a clear message and writes nothing, instead of a blank
// PDF announced as ready.
class MissingInspectionDocumentsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::FreshDatabase> database_;

private Q_SLOTS:
    void init() { database_ = std::make_unique<test::FreshDatabase>(); }
    void cleanup() { database_.reset(); }

    void everyDocumentRefusesAMissingInspection_data()
    {
        QTest::addColumn<Make>("make");
        using P = PdfExportService;
        // Keeps only the member pointer and builds the service when the row runs: Qt Test fills
        // the table before init(), when there is no test database yet.
        const auto pdf = [](GeneratedReport (P::*generate)(std::int64_t) const) {
            return Make([generate](std::int64_t id) { (P().*generate)(id); });
        };
        QTest::newRow("report") << pdf(&P::generatePdf);
        QTest::newRow("findings") << pdf(&P::generateConstateriungPdf);
        QTest::newRow("switchboard findings") << pdf(&P::generateSwitchboardsConstateriungPdf);
        QTest::newRow("repair") << pdf(&P::generateHerstelPdf);
        QTest::newRow("emergency lighting") << pdf(&P::generateNoodverlichtingPdf);
        QTest::newRow("emergency lighting, internal") << pdf(&P::generateNoodverlichtingInternPdf);
        QTest::newRow("xml") << Make([](std::int64_t id) { XmlExportService().exportInspection(id); });
    }
    void everyDocumentRefusesAMissingInspection()
    {
        QFETCH(Make, make);
        DatabaseService& db = DatabaseService::instance();
        // Creating and then deleting yields an id that did exist, as when a document is asked for
        // too late.
        const std::int64_t gone = db.createInspection();
        db.deleteInspection(gone);
        try {
            make(gone);
            QFAIL("a document was made for a deleted inspection");
        } catch (const AppException& e) {
            QCOMPARE(e.message(), QStringLiteral("Deze inspectie bestaat niet meer."));
        }
        QVERIFY(QDir(PhotoService::instance().getExportsDir()).entryList(QDir::Files).isEmpty());
    }
};

DOVALEK_TEST_MAIN(MissingInspectionDocumentsTest)

} // namespace missing_inspection_documents_test_unit
#include "missing_inspection_documents_test.moc"
