// Screenshots of the drawings area's states in both languages at 1280 × 720:
// both lists empty and filled, a PNG and a PDF drawing with pins in both
// modes, the pin dialog per kind, and the preview of an attachment.

#include "app/db/database_service.h"
#include "app/platform/pdf_renderer.h"
#include "app/screens/drawings/bijlage_preview_page.h"
#include "app/screens/drawings/bijlagen_list_page.h"
#include "app/screens/drawings/pin_config_dialog.h"
#include "app/screens/drawings/tekening_detail_page.h"
#include "app/screens/drawings/tekening_document.h"
#include "app/screens/drawings/tekeningen_list_page.h"
#include "app/ui/db_queue.h"
#include "tests/screens/gallery_support.h"
#include "tests/screens/shell_test_support.h"

#include "tests/runner/test_main.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTest>

namespace drawings_gallery_test_unit {

using namespace dovalek;

namespace {

// A small floor plan: walls, doors and a few rooms.
void drawPlan(QPainter& p, const QRectF& area)
{
    // All lengths are fractions of the area, so the same plan fits an image in pixels and a PDF
    // page in the writer's finer units. The pen scales too: an area 1600 wide gives walls of about
    // 5 pixels.
    p.setPen(QPen(Qt::black, area.width() / 300));
    p.drawRect(area.adjusted(area.width() * 0.05, area.height() * 0.08, -area.width() * 0.05, -area.height() * 0.08));
    // The inside of the outer wall drawn above. The margins of 5% and 8% on each side leave 0.9 of
    // the width and 0.84 of the height: for 1600 × 1000 that is x 80, y 80, w 1440 and h 840.
    // Change these together with the rectangle, or the inner walls no longer meet it.
    const double x = area.left() + area.width() * 0.05;
    const double y = area.top() + area.height() * 0.08;
    const double w = area.width() * 0.9;
    const double h = area.height() * 0.84;
    p.drawLine(QPointF(x + w * 0.4, y), QPointF(x + w * 0.4, y + h * 0.6));
    p.drawLine(QPointF(x, y + h * 0.6), QPointF(x + w, y + h * 0.6));
    p.drawLine(QPointF(x + w * 0.7, y + h * 0.6), QPointF(x + w * 0.7, y + h));
    p.setPen(QPen(Qt::darkGray, area.width() / 600, Qt::DashLine));
    p.drawRect(QRectF(x + w * 0.05, y + h * 0.05, w * 0.12, h * 0.1));
}

// The folder must exist already, because saving an image does not create it; makeFixture() makes
// it first. Returning the path lets the caller store it in the row directly.
QString writePlanPng(const QString& path)
{
    QImage image(1600, 1000, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawPlan(p, image.rect());
    p.end();
    image.save(path);
    return path;
}

// Page size and orientation are set before the painter starts, so that they hold for the first
// page as well.
QString writePlanPdf(const QString& path, int pages)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Landscape);
    QPainter p(&writer);
    for (int i = 0; i < pages; ++i) {
        // A writer starts on its first page, so a new one is begun only between pages: three pages
        // take two calls.
        if (i > 0)
            writer.newPage();
        drawPlan(p, QRectF(0, 0, writer.width(), writer.height()));
        p.drawText(QPointF(writer.width() * 0.06, writer.height() * 0.05), QStringLiteral("Blad %1").arg(i + 1));
    }
    // The end of the document is written here; until then the file is not a complete PDF.
    p.end();
    return path;
}

// The rows the shots are made from. The drawings and the attachment are kept whole, with the ids
// the database gave them, because the page constructors take the record and not an id.
struct Fixture {
    std::int64_t inspection = 0;
    std::int64_t emptyInspection = 0;
    Tekening png;
    Tekening pdf;
    Bijlage bijlage;
};

// Fills the database and the documents folder with one inspection that has content and one that
// stays empty. The drawings must be inserted before their pins, since a pin needs the id of its
// drawing.
Fixture makeFixture(const QString& documents)
{
    DatabaseService& db = DatabaseService::instance();
    Fixture fx;
    fx.inspection = db.createInspection();
    fx.emptyInspection = db.createInspection();
    QDir().mkpath(documents + QStringLiteral("/tekeningen"));
    QDir().mkpath(documents + QStringLiteral("/bijlagen"));
    fx.png.inspectionId = fx.inspection;
    fx.png.naam = QStringLiteral("Begane grond");
    fx.png.bestandPad = writePlanPng(documents + QStringLiteral("/tekeningen/1.png"));
    // The PNG is stored under the type "jpeg". shots() only tells "pdf" from everything else when
    // it names the pictures.
    fx.png.bestandType = QStringLiteral("jpeg");
    fx.png.id = db.insertTekening(fx.png);
    // The copy takes over the inspection, but also the id that the PNG just received. That id is
    // cleared so the PDF goes in as a row of its own.
    fx.pdf = fx.png;
    fx.pdf.id.reset();
    fx.pdf.naam = QStringLiteral("Eerste verdieping");
    fx.pdf.bestandPad = writePlanPdf(documents + QStringLiteral("/tekeningen/2.pdf"), 1);
    fx.pdf.bestandType = QStringLiteral("pdf");
    fx.pdf.id = db.insertTekening(fx.pdf);

    Defect defect;
    defect.inspectionId = fx.inspection;
    defect.classification = QStringLiteral("Rd");
    defect.description = QStringLiteral(
        "Aardlekschakelaar ontbreekt op de groep van de keukenapparatuur en wasmachine");
    const std::int64_t defectId = db.insertDefect(defect);
    defect.classification = QStringLiteral("Or");
    defect.description = QStringLiteral("Afdekplaat wandcontactdoos beschadigd");
    db.insertDefect(defect);

    // The kind decides which fields are filled: a "meting" gets a type and a value, a
    // "constatering" is tied to the first defect, and anything else only has a label. The drawing
    // must have its id by now, because the optional is read without a check.
    auto pin = [&](const Tekening& t, double x, double y, const QString& kleur, const QString& type, int n) {
        TekeningPin p;
        p.tekeningId = *t.id;
        p.x = x;
        p.y = y;
        p.kleur = kleur;
        p.type = type;
        p.volgnummer = n;
        if (type == QLatin1String("meting")) {
            p.metingType = QStringLiteral("Zi+Zs");
            // Two readings share one string, separated by a bar and written with decimal commas.
            p.metingWaarde = QStringLiteral("0,21|0,64");
            p.label = QStringLiteral("Groep 3, keuken");
        } else if (type == QLatin1String("constatering")) {
            p.defectId = defectId;
            p.label = QStringLiteral("Meterkast");
        } else {
            p.label = QStringLiteral("Verdeelinrichting in de berging, achter de deur links");
        }
        return db.insertTekeningPin(p);
    };
    // Both drawings get the same four pins. Their order matters: shots() picks pins by position
    // and names the dialog pictures after the first three kinds. The numbers run 1, 2, 3, 5, so
    // there is a gap where a pin would have been number 4.
    for (const Tekening* t : {&fx.png, &fx.pdf}) {
        pin(*t, 0.12, 0.18, QStringLiteral("Rd"), QStringLiteral("constatering"), 1);
        pin(*t, 0.3, 0.45, QStringLiteral("Bl"), QStringLiteral("meting"), 2);
        pin(*t, 0.62, 0.3, QStringLiteral("Gr"), QStringLiteral("notitie"), 3);
        pin(*t, 0.8, 0.75, QStringLiteral("Ge"), QStringLiteral("notitie"), 5);
    }

    fx.bijlage.inspectionId = fx.inspection;
    fx.bijlage.naam = QStringLiteral("Meetrapport installatie");
    fx.bijlage.bestandPad = writePlanPdf(documents + QStringLiteral("/bijlagen/1.pdf"), 3);
    db.insertBijlage(fx.bijlage);
    // Takes the id from the first row of the list, which is certain to be this attachment only
    // while it is the only one. Keep this before the second insert.
    fx.bijlage.id = db.getBijlagen(fx.inspection).front().id;
    Bijlage one = fx.bijlage;
    one.id.reset();
    one.naam = QStringLiteral("Certificaat");
    one.bestandPad = writePlanPdf(documents + QStringLiteral("/bijlagen/2.pdf"), 1);
    db.insertBijlage(one);
    return fx;
}

} // namespace

// One shell and one set of rows serve all shots. Each shot therefore has to end with leave(), or
// the next page would open on top of the previous one.
class DrawingsGalleryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> shell_;
    Fixture fx_;

    // A failed QVERIFY returns from this helper only: the test is marked as failed, but shots()
    // carries on with the next picture.
    void save(QWidget* widget, const QString& name) { QVERIFY(test::saveShot(widget, name)); }

    template <class P>
    P* push(P* page)
    {
        shell_->root->navigator()->push(page);
        test::waitUntilLoaded(page);
        return page;
    }

    void leave()
    {
        // Pages go first, then the database work still queued is finished, and only then do the
        // widgets settle, so nothing of the old page runs into the next shot.
        QVERIFY(test::popToRoot(shell_->root->navigator()));
        DbQueue::of(shell_->root.get()).waitForIdle();
        test::settle();
    }

    TekeningDetailPage* openDrawing(const Tekening& t)
    {
        auto* page = new TekeningDetailPage(t);
        // The spy exists before the page is pushed, so a signal sent during loading is not lost.
        // If the image is ready by then, waiting would only run into the ten seconds; the caller
        // checks isImageReady() itself.
        QSignalSpy image(page, &TekeningDetailPage::imageFinished);
        push(page);
        if (!page->isImageReady())
            image.wait(10000);
        test::settle();
        return page;
    }

private Q_SLOTS:
    void initTestCase()
    {
        test::applyProgramLook();
        PdfRenderer::install(std::make_unique<QtPdfRenderer>());
        shell_ = std::make_unique<test::ShellFixture>();
        fx_ = makeFixture(shell_->dirs->documents());
        // A blank page at the bottom of the stack, to which leave() returns.
        shell_->root->setHomePage(new Page);
    }

    void cleanupTestCase()
    {
        // The shell and its pages go before the renderer, so that no page is left that could still
        // ask for it.
        shell_.reset();
        PdfRenderer::uninstall();
    }

    void shots_data() { test::addShotRows({1280}); }

    void shots()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        Veltrano* root = shell_->root.get();
        // Language and size are set before the first page of the row is made, so each page is
        // built and laid out with them.
        root->setLocale(language);
        root->resize(width, test::shotHeight(width));
        const QString suffix = test::shotSuffix(language, width);

        push(new TekeningenListPage(fx_.emptyInspection));
        save(root, QStringLiteral("TekeningenList_empty") + suffix);
        leave();
        push(new TekeningenListPage(fx_.inspection));
        save(root, QStringLiteral("TekeningenList_filled") + suffix);
        leave();

        push(new BijlagenListPage(fx_.emptyInspection));
        save(root, QStringLiteral("BijlagenList_empty") + suffix);
        leave();
        auto* bijlagen = new BijlagenListPage(fx_.inspection);
        QSignalSpy counted(bijlagen, &BijlagenListPage::countingFinished);
        push(bijlagen);
        // The counting can finish while push() is still waiting for the list. The count is looked
        // at first, because wait() only sees signals that come after it starts.
        QVERIFY(counted.count() > 0 || counted.wait(10000));
        save(root, QStringLiteral("BijlagenList_filled") + suffix);
        leave();

        push(new BijlagePreviewPage(fx_.bijlage));
        // The view draws its pages on threads of its own.
        QTest::qWait(1500);
        save(root, QStringLiteral("BijlagePreview") + suffix);
        leave();

        for (const Tekening* t : {&fx_.png, &fx_.pdf}) {
            const QString kind = t->bestandType == QLatin1String("pdf") ? QStringLiteral("Pdf") : QStringLiteral("Png");
            TekeningDetailPage* page = openDrawing(*t);
            QVERIFY(page->isImageReady());
            // Position 1 is the measurement pin, given the order in which makeFixture() inserted
            // them.
            page->document()->select(page->document()->pins().at(1).id);
            // The chosen pin grows for 150 ms.
            QTest::qWait(200);
            save(root, QStringLiteral("TekeningDetail") + kind + QStringLiteral("_navigation") + suffix);
            page->setPlacing(true);
            save(root, QStringLiteral("TekeningDetail") + kind + QStringLiteral("_placing") + suffix);

            // The pins are the same on both drawings, so the dialogs are photographed for the PNG
            // only.
            if (kind == QLatin1String("Png")) {
                const std::vector<TekeningPin> pins = page->document()->pins();
                const QString names[] = {QStringLiteral("constatering"), QStringLiteral("meting"),
                                         QStringLiteral("notitie")};
                // Index i ties a pin to its name in the file: 0 is the "constatering", 1 the
                // "meting", 2 the first "notitie". The fourth pin is a second "notitie" and is
                // left out.
                for (std::size_t i = 0; i < 3; ++i) {
                    page->showPinDialog(pins.at(i).id);
                    PinConfigDialog* dialog = page->openDialog();
                    QVERIFY(dialog);
                    // The spy can only be made once the dialog exists, so this counts on the
                    // defects arriving later, through the event loop.
                    QSignalSpy defects(dialog, &PinConfigDialog::defectsLoaded);
                    QVERIFY(defects.count() > 0 || defects.wait(10000));
                    QCOMPARE(dialog->findChild<QComboBox*>(QStringLiteral("PinDefectBox"))->view()->objectName(),
                             QStringLiteral("ChoiceList"));
                    test::settle();
                    save(dialog, QStringLiteral("PinDialog_") + names[i] + suffix);
                    // Each dialog is closed and settled before the next one opens, so that
                    // openDialog() returns the new one.
                    dialog->reject();
                    test::settle();
                }
                // Without an id the dialog is for a new pin at the given point, here halfway
                // across and halfway down. The kind is set before the measurement type, which
                // belongs to that kind.
                page->showPinDialog(std::nullopt, QPointF(0.5, 0.5));
                PinConfigDialog* dialog = page->openDialog();
                QVERIFY(dialog);
                dialog->setKind(QStringLiteral("meting"));
                dialog->setMetingType(QStringLiteral("Overig"));
                test::settle();
                save(dialog, QStringLiteral("PinDialog_new_overig") + suffix);
                dialog->reject();
                test::settle();
            }
            leave();
        }
    }
};

DOVALEK_TEST_MAIN(DrawingsGalleryTest)

} // namespace drawings_gallery_test_unit
#include "drawings_gallery_test.moc"
