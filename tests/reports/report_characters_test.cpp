#include "app/db/database_service.h"
#include "app/reports/pdf_export_service.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/repair_lighting_fixture.h"
#include "tests/support/temp_app_dirs.h"

#include <QDir>
#include <QFontDatabase>
#include <QPainterPath>
#include <QRawFont>
#include <QTest>

#include "tests/runner/test_main.h"
#include <algorithm>
#include <functional>

namespace report_characters_test_unit {

using namespace dovalek;

using Make = std::function<GeneratedReport(const PdfExportService&, DatabaseService&, std::int64_t)>;

} // namespace report_characters_test_unit
Q_DECLARE_METATYPE(report_characters_test_unit::Make)
namespace report_characters_test_unit {

namespace {

// A plug and a high-voltage sign print from the report's symbol face; the
// shaking face (Unicode 15) is in no outline font here, only in the colour
// emoji font, whose bitmaps the PDF writer cannot embed.
const QString kUnprintable = QStringLiteral("🫨");
const QString kTyped = QStringLiteral("Stekker 🔌 los, ⚡ gevaar 🫨");

// Whether a font of this machine draws the character with an outline.
bool machineHasOutlineFor(char32_t c)
{
    const QStringList families = QFontDatabase::families();
    return std::any_of(families.begin(), families.end(), [c](const QString& family) {
        const QRawFont raw = QRawFont::fromFont(QFont(family));
        const QList<quint32> glyphs = raw.glyphIndexesForString(QString::fromUcs4(&c, 1));
        return raw.supportsCharacter(c) && !glyphs.isEmpty() && !raw.pathForGlyph(glyphs.first()).isEmpty();
    });
}

} // namespace

// Every document that carries text the inspector typed prints the symbols and
// emoji the report's fonts have, and names the ones they cannot print instead
// of leaving a blank on the page unannounced.
class ReportCharactersTest : public QObject {
    Q_OBJECT

private slots:
    void everyDocumentPrintsSymbolsAndNamesTheRest_data()
    {
        QTest::addColumn<Make>("make");
        using P = PdfExportService;
        const auto of = [](GeneratedReport (P::*generate)(std::int64_t) const) {
            return Make(
                [generate](const P& service, DatabaseService&, std::int64_t id) { return (service.*generate)(id); });
        };
        QTest::newRow("report") << of(&P::generatePdf);
        QTest::newRow("findings") << of(&P::generateConstateriungPdf);
        QTest::newRow("switchboard findings") << of(&P::generateSwitchboardsConstateriungPdf);
        QTest::newRow("repair") << of(&P::generateHerstelPdf);
        QTest::newRow("emergency lighting") << of(&P::generateNoodverlichtingPdf);
        QTest::newRow("emergency lighting, internal") << of(&P::generateNoodverlichtingInternPdf);
        QTest::newRow("dangerous situation") << Make([](const P& service, DatabaseService& db, std::int64_t id) {
            MeldingInput input;
            input.defect = db.getDefects(id).front();
            input.displayNumber = 1;
            input.inspectionId = id;
            input.message = kTyped;
            input.opmerkingen = kTyped;
            return service.generateMeldingGevaarlijkeSituatiePdf(input);
        });
    }
    void everyDocumentPrintsSymbolsAndNamesTheRest()
    {
        QFETCH(Make, make);
        if (machineHasOutlineFor(kUnprintable.toUcs4().front()))
            QSKIP("an outline font of this machine draws the shaking face");
        test::TempAppDirs dirs;
        DatabaseService::resetInstance(QDir(dirs.appData()).filePath(QStringLiteral("inspections.db")));
        DatabaseService& db = DatabaseService::instance();
        const QString files = dirs.documents() + QStringLiteral("/fixture");
        QVERIFY(QDir().mkpath(files));
        const std::int64_t id = test::RepairLightingFixture().fill(db, files);
        TitlePage title = db.getOrCreateTitlePage(id);
        title.title = kTyped;
        db.updateTitlePage(title);
        for (Defect d : db.getDefects(id)) {
            d.description = kTyped;
            db.updateDefect(d);
        }
        for (NoodverlichtingInstallation f : db.getNoodverlichtingInstallations(id)) {
            f.location = kTyped;
            db.updateNoodverlichtingInstallation(f);
        }

        const GeneratedReport report = make(PdfExportService(db), db, id);
        const QStringList notices = report.omitted.filter(QStringLiteral("lettertypen van het rapport"));
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.front().endsWith(QStringLiteral(": ") + kUnprintable), qPrintable(notices.front()));
        if (!test::hasPdfTools())
            QSKIP("poppler-utils are not installed");
        // The high-voltage sign stands in the text layer; the plug prints (see
        // the PDF writer's tests) but Qt 6.4's writer maps only characters of
        // the basic plane in a PDF's text layer.
        QVERIFY(test::pdfText(report.path).contains(QStringLiteral("gevaar")));
        QVERIFY(test::pdfText(report.path).contains(QStringLiteral("⚡")));
    }
};

DOVALEK_TEST_MAIN(ReportCharactersTest)

} // namespace report_characters_test_unit
#include "report_characters_test.moc"
