// Screenshots of the annotation screen (editing with a selection, and zoomed
// in view mode), the dangerous-situation page with both signatures, and the
// printed findings page of the same photo as PNG, so that the marks on screen
// and in print can be laid side by side. Written to $DOVALEK_SCREENSHOTS as
// annotation_<state>_<language>_1280.png.
#include "app/db/database_service.h"
#include "app/l10n/app_language.h"
#include "app/platform/pdf_renderer.h"
#include "app/reports/pdf_export_service.h"
#include "app/screens/defects/annotation_document.h"
#include "app/screens/defects/defect_annotation_screen.h"
#include "app/screens/defects/defect_photo_annotator.h"
#include "app/screens/defects/melding_gevaarlijke_situatie_page.h"
#include "app/screens/entry_points.h"
#include "app/ui/navigator.h"
#include "app/widgets/signature_pad.h"
#include "tests/screens/gallery_support.h"
#include "tests/support/report_fixture.h"
#include "tests/support/temp_app_dirs.h"

#include "tests/runner/test_main.h"
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace annotation_gallery_test_unit {

using namespace dovalek;

namespace {

// Builds a signature from two strokes: a sine line of 51 points (x from 0 to 200 in steps of 4, y
// between 15 and 65) and a V shape across it. The argument shifts the phase, so 0 and 3 give two
// signatures that can be told apart in the pictures.
QString signature(int wave)
{
    std::vector<QPolygonF> strokes;
    QPolygonF line;
    for (int x = 0; x <= 200; x += 4)
        line << QPointF(x, 40 + 25 * std::sin((x + wave * 13) / 18.0));
    strokes.push_back(line);
    strokes.push_back(QPolygonF({QPointF(30, 10), QPointF(60, 80), QPointF(90, 15)}));
    return SignaturePad::exportSignature(strokes);
}

} // namespace

// All tests share one database and one photo, filled once in initTestCase(). The ids and the path
// kept here are what the screens and reports are opened with, so the tests must leave these
// records as they are.
class AnnotationGalleryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempAppDirs> dirs_;
    std::int64_t insp_ = 0;
    std::int64_t defect_ = 0;
    QString photo_;
    // The annotation that is selected for the editing picture.
    std::int64_t selected_ = 0;

    // Creates one inspection with what the pictures need: a photo with four marks, the customer's
    // signature on the defect, the inspector's signature in the final assessment, and the address
    // data.
    void fill()
    {
        DatabaseService& db = DatabaseService::instance();
        insp_ = db.createInspection();
        photo_ = dirs_->documents() + QStringLiteral("/photos/verdeler.jpg");
        // The folder must exist before the JPEG is written into it. The defect stores just the
        // path, so the file has to stay in place until the last test is done.
        QDir().mkpath(QFileInfo(photo_).absolutePath());
        test::ReportFixture::writePhoneJpeg(photo_, QSize(1600, 1200), 7);
        Defect d;
        d.inspectionId = insp_;
        d.classification = QStringLiteral("Rd");
        d.location = QStringLiteral("Hoofdgebouw");
        d.description = QStringLiteral("Afdekking ontbreekt bij de aansluitklemmen van de hoofdverdeler.");
        d.photo1Path = photo_;
        d.meldingNaamKlant = QStringLiteral("P. Jansen");
        d.meldingHandtekeningKlant = signature(3);
        defect_ = db.insertDefect(d);
        // Position and size are fractions, not pixels. The number is requested right before each
        // insert, so the marks are numbered in the order of the calls below.
        auto add = [&](const QString& shape, double x, double y, double w, double h, const QString& label) {
            DefectAnnotation a;
            a.defectId = defect_;
            a.photoNumber = 1;
            a.shape = shape;
            a.x = x;
            a.y = y;
            a.width = w;
            a.height = h;
            a.label = label;
            a.color = QStringLiteral("Rd");
            a.orderNumber = db.getNextAnnotationNumber(defect_);
            return db.insertAnnotation(a);
        };
        selected_ = add(QStringLiteral("rect"), 0.35, 0.3, 0.3, 0.35, QStringLiteral("Open klemmen"));
        // A negative height makes the arrow point upwards: from (0.1, 0.85) to (0.1 + 0.2, 0.85 -
        // 0.3) = (0.3, 0.55). The empty label covers a mark without text.
        add(QStringLiteral("arrow"), 0.1, 0.85, 0.2, -0.3, QString());
        // Height 0 gives a level line, from x 0.7 to 0.9 at y 0.1.
        add(QStringLiteral("double_arrow"), 0.7, 0.1, 0.2, 0.0, QStringLiteral("Te kort"));
        // Lies almost against the top left corner, where there is hardly any room for a label
        // above the mark.
        add(QStringLiteral("rect"), 0.02, 0.02, 0.15, 0.12, QStringLiteral("Bovenrand"));
        FinalAssessment a;
        a.inspectionId = insp_;
        a.naam1 = QStringLiteral("M. Visser");
        a.handtekening1 = signature(0);
        db.insertFinalAssessment(a);
        GeneralData g;
        g.inspectionId = insp_;
        g.inspectionAddressStreet = QStringLiteral("Havenweg 12");
        g.inspectionAddressPostalCity = QStringLiteral("8243 PA Lelystad");
        g.inspectorCompany = QStringLiteral("Keurbedrijf Flevoland");
        db.insertGeneralData(g);
    }

private Q_SLOTS:
    // The order matters: the temporary folders come first, then the old database instance is
    // dropped, so that the first use in fill() opens a new one there.
    void initTestCase()
    {
        test::applyProgramLook();
        dirs_ = std::make_unique<test::TempAppDirs>();
        DatabaseService::resetInstance();
        EntryPoints::instance().reset();
        fill();
    }
    // The reverse order of the setup: the database is let go before its folders disappear.
    void cleanupTestCase()
    {
        DatabaseService::resetInstance();
        dirs_.reset();
    }

    void shots_data() { test::addShotRows({1280}); }
    // Runs once per row of shots_data(). The two screens are pushed and popped one after the other
    // on the same navigator, each after its own loading wait.
    void shots()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        test::ShotWindow window(language, width);
        Veltrano& root = window.root;
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        const QString& suffix = window.suffix;

        auto* screen = new DefectAnnotationScreen(defect_, 1, photo_, QStringLiteral("Rd"));
        root.navigator()->push(screen);
        QVERIFY(test::waitUntilLoaded(screen));
        // The photo becomes ready separately from the screen's data; without this wait the picture
        // could show an empty canvas.
        QTRY_VERIFY(screen->canvas()->isPhotoReady());
        screen->document()->select(selected_);
        QVERIFY(test::saveShot(&root, QStringLiteral("annotation_editing") + suffix));
        // Leaves editing before zooming, so the second picture shows view mode. The zoom is
        // anchored at the middle of the viewport, which keeps the centre of the photo in sight.
        screen->setEditing(false);
        screen->canvas()->setZoom(2.0, QPointF(screen->canvas()->viewport()->rect().center()));
        QVERIFY(test::saveShot(&root, QStringLiteral("annotation_view_zoomed") + suffix));
        root.navigator()->pop();

        auto* melding = new MeldingGevaarlijkeSituatiePage(insp_, *DatabaseService::instance().getDefect(defect_),
                                                           QStringLiteral("1"));
        root.navigator()->push(melding);
        QVERIFY(test::waitUntilLoaded(melding));
        QVERIFY(test::saveShot(&root, QStringLiteral("annotation_melding") + suffix));
        // The page can be taller than the window, so a second picture is taken from the bottom.
        // The maximum is read after loading, when the content has its full height.
        if (auto* scroll = melding->findChild<QScrollArea*>()) {
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        }
        QVERIFY(test::saveShot(&root, QStringLiteral("annotation_melding_end") + suffix));
        root.navigator()->pop();
        // Lets pending work run out before the window is destroyed at the end of this row, so that
        // nothing carries on into the next one.
        root.queue()->waitForIdle();
        test::settle();
    }

    // The findings report's page with the photo, as the inspector gets it.
    void printedMarks()
    {
        const QString folder = test::galleryFolder();
        // QSKIP also leaves the function, so no reports are generated when there is nowhere to put
        // the pictures.
        if (folder.isEmpty())
            QSKIP("no gallery folder asked for");
        const GeneratedReport report = PdfExportService().generateConstateriungPdf(insp_);
        QtPdfRenderer renderer;
        const int pages = renderer.pageCount(report.path);
        for (int i = 0; i < pages; ++i) {
            const QImage page = renderer.renderPage(report.path, i, 2.0);
            // Pages are rendered from index 0 but the file names count from 1: index 0 becomes
            // annotation_report_page1.png.
            QVERIFY(page.save(QDir(folder).filePath(QStringLiteral("annotation_report_page%1.png").arg(i + 1))));
        }
        // The fields are filled by position, so their order must follow the struct. The signatures
        // use the same arguments as in fill(), 0 for the inspector and 3 for the customer, which
        // makes print and screen comparable.
        const GeneratedReport melding = PdfExportService().generateMeldingGevaarlijkeSituatiePdf(
            MeldingInput{*DatabaseService::instance().getDefect(defect_), 1, signature(0), signature(3), insp_,
                         QStringLiteral("J. de Boer"), QStringLiteral("0612345678"), QStringLiteral("Melding"),
                         QStringLiteral("M. Visser"), QStringLiteral("P. Jansen"), QString()});
        for (int i = 0; i < renderer.pageCount(melding.path); ++i) {
            const QImage page = renderer.renderPage(melding.path, i, 2.0);
            QVERIFY(page.save(QDir(folder).filePath(QStringLiteral("annotation_melding_pdf_page%1.png").arg(i + 1))));
        }
    }
};

// Stands inside the namespace because the class name is looked up there. The moc include has to
// stay outside, since moc writes out the namespace in the names it generates.
DOVALEK_TEST_MAIN(AnnotationGalleryTest)

} // namespace annotation_gallery_test_unit
#include "annotation_gallery_test.moc"
