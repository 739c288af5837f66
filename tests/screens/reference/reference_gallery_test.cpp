// The company details, inspector, standards and report template pages filled
// with data, with the layout rows open, a long option list and the entry
// dialog, in Dutch and English at 1280 pixels wide; with
// DOVALEK_SCREENSHOTS=<folder> each is written as a PNG.
#include "app/db/database_service.h"
#include "app/forms/form_column.h"
#include "app/screens/reference/company_details_page.h"
#include "app/screens/reference/inspector_detail_page.h"
#include "app/screens/reference/report_template_detail_page.h"
#include "app/screens/reference/report_templates_page.h"
#include "app/screens/reference/standard_dialog.h"
#include "app/screens/reference/standards_page.h"
#include "app/screens/shell/home_page.h"
#include "app/ui/db_queue.h"
#include "app/ui/navigator.h"
#include "app/widgets/file_drop_overlay.h"
#include "app/widgets/section_card.h"
#include "app/widgets/signature_pad.h"
#include "app/widgets/title_page_preview.h"
#include "tests/screens/gallery_support.h"
#include "tests/screens/shell_test_support.h"

#include "tests/runner/test_main.h"
#include <QScrollBar>

namespace reference_gallery_test_unit {

using namespace dovalek;

namespace {

// Writes the rows straight to the database before a page is opened. It runs once, so the shots in
// both languages show the same data.
void fill()
{
    DatabaseService& db = DatabaseService::instance();
    CompanyDetails company;
    company.companyName = QStringLiteral("Voltera Installatietechniek B.V.");
    company.address = QStringLiteral("Industrieweg 12");
    company.postalCity = QStringLiteral("3542 AD Utrecht");
    company.phone = QStringLiteral("030-1234567");
    company.email = QStringLiteral("info@voltera.nl");
    company.contactPerson = QStringLiteral("P. de Vries");
    company.finalResponsible = QStringLiteral("J. van der Berg");
    company.herstelWebDomain = QStringLiteral("voltera-herstel.web.app");
    db.saveCompanyDetails(company);
    // One inspector gets a drawn signature and the next one none, so both kinds of row exist.
    CompanyInspector with{{},
                          QStringLiteral("J. van der Berg"),
                          QStringLiteral("Inspecteur"),
                          SignaturePad::exportSignature({QPolygonF({QPointF(10, 60), QPointF(40, 20), QPointF(60, 80),
                                                                    QPointF(90, 30), QPointF(140, 70)})})};
    // The first instrument refers to this id, so the inspector has to be inserted before it.
    const std::int64_t jan = db.insertCompanyInspector(with);
    db.insertCompanyInspector(CompanyInspector{{}, QStringLiteral("M. Jansen"), QStringLiteral("Monteur"), {}});
    MeasurementInstrument meter;
    meter.inspectorId = jan;
    meter.fabrikant = QStringLiteral("Fluxmeter");
    meter.model = QStringLiteral("IT-450");
    meter.serienummer = QStringLiteral("SN 2231-88");
    meter.status = QStringLiteral("Goedgekeurd");
    meter.kalibratieDatum = QStringLiteral("01-02-2026");
    meter.herkalibratieDatum = QStringLiteral("01-02-2027");
    db.insertMeasurementInstrument(meter);
    // Has a serial number and no inspector, to show a sparse row beside the full one.
    MeasurementInstrument tester;
    tester.serienummer = QStringLiteral("A-77");
    db.insertMeasurementInstrument(tester);
    // Forty entries make the list long. Numbers 5, 10 and so on up to 40 get a long display name;
    // the others, such as "Stelsel 3", show their value.
    for (int i = 1; i <= 40; ++i) {
        Standard s;
        s.category = QStringLiteral("system");
        s.value = QStringLiteral("Stelsel %1").arg(i);
        s.displayName = i % 5 == 0 ? QStringLiteral("Stelsel %1 met een lange weergavenaam voor de lijst").arg(i)
                                   : s.value;
        db.insertStandard(s);
    }
}

} // namespace

// The shell is shared by all data rows, so pages() has to bring the navigator back to the root
// before it ends.
class ReferenceGalleryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> shell_;

    // A failing QVERIFY returns from this helper alone: the test is marked as failed, but pages()
    // goes on to the next shot.
    void save(QWidget* widget, const QString& name) { QVERIFY(test::saveShot(widget, name)); }
    template <class P>
    P* push(P* page)
    {
        shell_->root->navigator()->push(page);
        QString error;
        // QVERIFY contains a bare return, which does not compile in a function that returns a
        // page. The failure is recorded with qFail instead, and the page is returned all the same.
        if (!test::waitUntilLoaded(page, &error))
            QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        // Queued reads have to finish before the window settles, or a shot could catch a
        // half-filled page.
        DbQueue::of(shell_->root.get()).waitForIdle();
        test::settle();
        return page;
    }
    static void scrollTo(QWidget* page, QWidget* target)
    {
        // Puts the target 8 pixels below the top edge: one that starts at 300 in the form scrolls
        // to 292. A null target means the bottom, and a page without a form column is left where
        // it is.
        if (auto* form = page->findChild<FormColumn*>())
            form->verticalScrollBar()->setValue(target ? target->mapTo(form->widget(), QPoint()).y() - 8
                                                       : form->verticalScrollBar()->maximum());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Comes before the shell is built, so that its widgets start out with the program's look.
        test::applyProgramLook();
        shell_ = std::make_unique<test::ShellFixture>();
        fill();
    }
    void cleanupTestCase() { shell_.reset(); }

    void pages_data() { test::addShotRows({1280}); }
    void pages()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        Veltrano* root = shell_->root.get();
        // Language and size are set before the pages are made, so they are built and laid out for
        // this row.
        root->setLocale(language);
        root->resize(width, test::shotHeight(width));
        // The shell outlives a data row, so each row gives it a new home page, made after the
        // language was set.
        auto* home = new HomePage;
        root->setHomePage(home);
        test::waitUntilLoaded(home);
        const QString suffix = test::shotSuffix(language, width);

        auto* company = push(new CompanyDetailsPage);
        save(root, QStringLiteral("CompanyDetails") + suffix);
        scrollTo(company, company->preview());
        save(root, QStringLiteral("CompanyDetails_preview") + suffix);
        company->rowsSection()->setExpanded(true);
        // The opened rows change the form's height; scrolling before the layout has settled would
        // use old positions.
        test::settle();
        scrollTo(company, company->rowsSection());
        save(root, QStringLiteral("CompanyDetails_layoutRows") + suffix);
        scrollTo(company, nullptr);
        save(root, QStringLiteral("CompanyDetails_lists") + suffix);

        // Needs at least one inspector in the table, which fill() provides.
        push(new InspectorDetailPage(DatabaseService::instance().getCompanyInspectors().front()));
        save(root, QStringLiteral("InspectorDetail_stored") + suffix);
        // The first editor goes before the second is pushed, so the two do not stack.
        root->navigator()->pop();
        push(new InspectorDetailPage(std::nullopt));
        save(root, QStringLiteral("InspectorDetail_new") + suffix);
        QVERIFY(test::popToRoot(root->navigator()));

        auto* standards = push(new StandardsPage);
        save(root, QStringLiteral("Standards_long") + suffix);
        {
            // Shown with show(), which does not wait for an answer as a modal run would. The block
            // destroys the dialog before the page is used for the next shots.
            StandardDialog dialog(
                root, {QStringLiteral("Stelsel wijzigen"), QStringLiteral("TN-C-S"), QStringLiteral("TN-C-S stelsel")},
                QStringLiteral("Opslaan"));
            dialog.show();
            save(&dialog, QStringLiteral("StandardDialog") + suffix);
        }
        // fill() stores entries under "system" alone, so this category has an empty list to show.
        standards->selectCategory(25);
        save(root, QStringLiteral("Standards_empty") + suffix);
        // Sets the hover state by hand, as no real drag takes place, and takes it back after the
        // shot so the cover does not stay over the page.
        standards->dropOverlay()->setHovering(true);
        save(root, QStringLiteral("Standards_drop") + suffix);
        standards->dropOverlay()->setHovering(false);
        QVERIFY(test::popToRoot(root->navigator()));

        auto* templates = push(new ReportTemplatesPage);
        save(root, QStringLiteral("ReportTemplates") + suffix);
        // fill() adds no templates, so front() relies on the default ones being there once the
        // list has loaded.
        push(new ReportTemplateDetailPage(templates->templates().front()));
        save(root, QStringLiteral("ReportTemplateDetail") + suffix);
        QVERIFY(test::popToRoot(root->navigator()));
        // Leaves no queued work behind for the next row, which changes the language and replaces
        // the home page.
        DbQueue::of(root).waitForIdle();
    }
};

DOVALEK_TEST_MAIN(ReferenceGalleryTest)

} // namespace reference_gallery_test_unit
#include "reference_gallery_test.moc"
