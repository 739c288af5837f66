/*
 * Fills one inspection through the database service and saves screenshots of the content pages and
 * dialogs showing that data, once for each language and width row. The shell, the database content
 * and the inspection id are made once and shared by the rows, so a row has to leave them as it
 * found them. Within a row the two pages are pushed, waited for, scrolled and saved; the dialogs
 * then open while the details page is still on the navigator. A row fails when a page does not
 * load, a picture is not saved or the navigator does not return to its root.
 */
#include "app/screens/content/general_data_page.h"
#include "app/screens/content/inspection_details_page.h"
#include "app/screens/content/multi_select_dialog.h"
#include "app/screens/content/steekproef_dialog.h"
#include "app/screens/content/year_wheel_dialog.h"
#include "app/screens/shell/home_page.h"
#include "app/ui/db_queue.h"
#include "app/utils/multi_select_options.h"
#include "app/widgets/text_field.h"
#include "tests/screens/gallery_support.h"
#include "tests/screens/shell_test_support.h"

#include "tests/runner/test_main.h"
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace content_gallery_test_unit {

using namespace dovalek;

namespace {

// One inspection with filled general data, company lists, details and sampling lines.
std::int64_t fixture()
{
    // The inspection comes first because general data, details and sampling lines below carry its
    // id. Inspectors and instruments carry no inspection id.
    DatabaseService& db = DatabaseService::instance();
    const std::int64_t id = db.createInspection();
    for (const char* name : {"Jan de Vries", "Piet Jansen", "Anouk Bakker"}) {
        CompanyInspector i;
        i.name = QString::fromUtf8(name);
        db.insertCompanyInspector(i);
    }
    for (const auto& [maker, model, serial] :
         {std::tuple{"Fluke", "1664 FC", "SN-1001"}, std::tuple{"Metrel", "MI 3152 EurotestXC", "SN-2002"},
          std::tuple{"Megger", "MFT1741", "SN-3003"}}) {
        MeasurementInstrument m;
        m.fabrikant = QString::fromUtf8(maker);
        m.model = QString::fromUtf8(model);
        m.serienummer = QString::fromUtf8(serial);
        db.insertMeasurementInstrument(m);
    }
    GeneralData g;
    g.inspectionId = id;
    g.clientCompany = QStringLiteral("Gemeente Zuidwijk");
    g.clientAddress = QStringLiteral("Raadhuisplein 1");
    g.clientPostalCity = QStringLiteral("2801 AA Zuidwijk");
    g.inspectionAddressName = QStringLiteral("Basisschool De Linde");
    g.inspectionAddressStreet = QStringLiteral("Lindelaan 12");
    g.inspectorCompany = QStringLiteral("Keurbedrijf Noord");
    g.inspectorAuthor = QStringLiteral("Jan de Vries");
    // Two names match company inspectors inserted above, Anouk Bakker is left out, and the third
    // entry matches no company inspector. One picture can so show selected, unselected and stray
    // names.
    g.inspectors = QStringLiteral("Jan de Vries, Piet Jansen, Extern: K. de Boer");
    // These ids are written by hand, not taken from the inserts. They mean Fluke and Megger as
    // long as the three instruments are numbered 1 to 3.
    g.measurementInstruments = QStringLiteral("1,3");
    db.insertGeneralData(g);
    InspectionDetail d;
    d.inspectionId = id;
    d.aardingsstelsel = QStringLiteral("TN-C-S");
    d.netaansluiting = QStringLiteral("230/400V 50Hz~");
    d.hoofdaansluiting = QStringLiteral("63");
    d.gebouwfunctie = QStringLiteral("Onderwijsfunctie,Bijeenkomstfunctie voor kinderopvang");
    // The second option has a comma in its own text, so splitting this value at each comma would
    // give three pieces for two options.
    d.bijzondereInstallatie = QStringLiteral(
        "701 Ruimten met een bad of douche,711 Tentoonstellingen, shows en stands");
    d.bouwjaar = QStringLiteral("1974");
    d.oppervlakte = QStringLiteral("1450");
    d.gebouwhoogte = QStringLiteral("9.5");
    d.scopeDescription = QStringLiteral("De gehele elektrische installatie van het hoofdgebouw.");
    db.insertInspectionDetail(d);
    // Sample size, g and f are stored as given, not calculated here. A new line needs matching
    // numbers by hand, such as 32, 1 and 2 for a batch of 151.
    for (const auto& [text, size, sample, gg, ff] : {std::tuple{"Wandcontactdozen lokalen", 151, 32, 1, 2},
                                                     std::tuple{"Verlichtingsarmaturen gang", 40, 8, 0, 1}}) {
        SteekproefItem s;
        s.inspectionId = id;
        s.beschrijving = QString::fromUtf8(text);
        s.omvangPartij = size;
        s.steekproef = sample;
        s.g = gg;
        s.f = ff;
        db.insertSteekproefItem(s);
    }
    return id;
}

void scrollTo(QWidget* page, double share)
{
    for (QScrollArea* area : page->findChildren<QScrollArea*>()) {
        QScrollBar* bar = area->verticalScrollBar();
        bar->setValue(int(bar->maximum() * share));
    }
}

} // namespace

class ContentGalleryTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ShellFixture> shell_;
    std::int64_t inspection_ = 0;

    // A failing QVERIFY returns from this helper alone. The failure is recorded, and the calling
    // test goes on to its next picture.
    void save(QWidget* widget, const QString& name) { QVERIFY(test::saveShot(widget, name)); }

private Q_SLOTS:
    void initTestCase()
    {
        test::applyProgramLook();
        shell_ = std::make_unique<test::ShellFixture>();
        // Runs once, not per row: a second call would insert the inspectors and instruments again
        // and add a second inspection.
        inspection_ = fixture();
    }
    void cleanupTestCase() { shell_.reset(); }

    void filledPages_data() { test::addShotRows(); }
    void filledPages()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        Veltrano* root = shell_->root.get();
        // Language and size are set before the pages are constructed, so each page is built for
        // its own row.
        root->setLocale(language);
        root->resize(width, test::shotHeight(width));
        root->setHomePage(new HomePage);
        const QString suffix = test::shotSuffix(language, width);

        auto* general = new GeneralDataPage(inspection_);
        root->navigator()->push(general);
        QVERIFY(test::waitUntilLoaded(general));
        scrollTo(general, 1.0);
        save(root, QStringLiteral("GeneralDataPage_chips") + suffix);
        QVERIFY(test::popToRoot(root->navigator()));

        auto* details = new InspectionDetailsPage(inspection_);
        root->navigator()->push(details);
        QVERIFY(test::waitUntilLoaded(details));
        save(root, QStringLiteral("InspectionDetailsPage_filled") + suffix);
        scrollTo(details, 0.38);
        save(root, QStringLiteral("InspectionDetailsPage_sampling") + suffix);
        scrollTo(details, 1.0);
        save(root, QStringLiteral("InspectionDetailsPage_end") + suffix);

        {
            // The dialogs live on the stack in blocks of their own, so each is gone before the
            // next opens. One option is preselected here, which puts both checked and unchecked
            // entries in reach of the picture.
            MultiSelectDialog dialog(root, [] { return QStringLiteral("Bijzondere installatie of ruimte"); },
                                     bijzondereInstallatieOptions(),
                                     {QStringLiteral("701 Ruimten met een bad of douche")});
            // show() returns at once, where exec() would block in its own event loop and the
            // picture would not be taken.
            dialog.show();
            save(&dialog, QStringLiteral("MultiSelectDialog") + suffix);
        }
        {
            YearWheelDialog dialog(root, 1974, 2026);
            dialog.show();
            save(&dialog, QStringLiteral("YearWheelDialog") + suffix);
        }
        {
            SteekproefDialog dialog(root, inspection_);
            dialog.descriptionField()->setText(QStringLiteral("Wandcontactdozen"));
            dialog.batchField()->lineEdit()->setFocus();
            // Key events make the line edit report an edit by the user, which setText() does not
            // do.
            QTest::keyClicks(dialog.batchField()->lineEdit(), QStringLiteral("151"));
            dialog.show();
            save(&dialog, QStringLiteral("SteekproefDialog") + suffix);
            // The keys go in at the cursor, so without clearing the field would read 15140000
            // instead of 40000.
            dialog.batchField()->lineEdit()->clear();
            QTest::keyClicks(dialog.batchField()->lineEdit(), QStringLiteral("40000"));
            save(&dialog, QStringLiteral("SteekproefDialog_range") + suffix);
        }
        QVERIFY(test::popToRoot(root->navigator()));
        // Work queued by this row has to end before the next row changes the shared root.
        DbQueue::of(root).waitForIdle();
    }
};

DOVALEK_TEST_MAIN(ContentGalleryTest)

} // namespace content_gallery_test_unit
#include "content_gallery_test.moc"
