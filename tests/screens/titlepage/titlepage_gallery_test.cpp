// The title page in the states the main gallery does not reach: locked with a
// photo and both logos, unlocked with the handles, the position rows open and
// the fields under the preview, in both languages at 1280 and 600 px wide.
#include "app/db/database_service.h"
#include "app/forms/form_column.h"
#include "app/screens/shell/home_page.h"
#include "app/screens/titlepage/title_page_screen.h"
#include "app/ui/db_queue.h"
#include "app/widgets/position_size_row.h"
#include "app/widgets/section_card.h"
#include "app/widgets/text_field.h"
#include "app/widgets/title_page_preview.h"
#include "tests/screens/gallery_support.h"
#include "tests/screens/shell_test_support.h"

#include "tests/runner/test_main.h"
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

namespace titlepage_gallery_test_unit {

using namespace dovalek;

namespace {

// Paints a diagonal gradient between two colours and writes it to the path, with the file format
// taken from the suffix. The path is returned so that the call can stand directly in an assignment
// to a record's field.
QString writeImage(const QString& path, QSize size, const QColor& from, const QColor& to)
{
    // A new QImage has undefined pixels. The fill below covers the whole rectangle, so none of
    // them reach the file.
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    p.fillRect(image.rect(), gradient);
    // Ends painting before the image is saved, so the file holds the finished gradient.
    p.end();
    image.save(path);
    return path;
}

} // namespace

// Unlike a test with a fresh shell each time, all rows here share one shell and one filled
// inspection. Every row therefore has to leave both as it found them.
class TitlePageGalleryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> shell_;
    // The records hold only paths to these images, so the directory has to exist as long as pages
    // are being shown.
    QTemporaryDir files_;
    std::int64_t inspection_ = 0;

    // Brings the target to just below the top edge of the form. The layout is settled first,
    // because positions read earlier could still shift. A target at y = 640 scrolls to 632; one at
    // 0 asks for -8, which the scroll bar limits to its minimum.
    void scrollTo(TitlePageScreen* page, QWidget* target)
    {
        auto* form = page->findChild<FormColumn*>();
        QVERIFY(form);
        test::settle();
        form->verticalScrollBar()->setValue(target->mapTo(form->widget(), QPoint(0, 0)).y() - 8);
    }

private Q_SLOTS:
    void initTestCase()
    {
        test::applyProgramLook();
        shell_ = std::make_unique<test::ShellFixture>();
        DatabaseService& db = DatabaseService::instance();
        inspection_ = db.createInspection();
        TitlePage page = db.getOrCreateTitlePage(inspection_);
        // Changes go into a copy, because saveChanges gets the page as it was and the page as it
        // should be.
        TitlePage filled = page;
        filled.title = QStringLiteral("Periodieke inspectie NEN 3140");
        filled.subtitle = QStringLiteral("Elektrische installatie hoofdgebouw");
        filled.inspectionDate = QStringLiteral("12-03-2026");
        filled.inspectionDateEnd = QStringLiteral("14-03-2026");
        filled.identificationCode = QStringLiteral("ID-2026-031");
        filled.projectNumber = QStringLiteral("P-2026-031");
        filled.photoPath = writeImage(files_.filePath(QStringLiteral("photo.png")), QSize(1600, 1200),
                                      QColor(70, 120, 180), QColor(200, 220, 190));
        db.saveChanges(page, filled);
        // Logo and background belong to the company details and the address name to the general
        // data. The title page record carries only its own texts and the photo, so all three are
        // filled.
        CompanyDetails company;
        company.logoSciosPath = writeImage(files_.filePath(QStringLiteral("scios.png")), QSize(400, 400),
                                           QColor(20, 90, 160), QColor(120, 200, 240));
        company.logoTitelpaginaPath = writeImage(files_.filePath(QStringLiteral("background.png")), QSize(1240, 1754),
                                                 QColor(235, 245, 250), QColor(210, 230, 240));
        db.saveCompanyDetails(company);
        GeneralData general;
        general.inspectionId = inspection_;
        general.inspectionAddressName = QStringLiteral("Gemeentehuis Zuidwijk");
        db.insertGeneralData(general);
    }
    // Takes the shell down before the members are destroyed. Otherwise files_, declared after
    // shell_, would go first and remove the images while pages might still use them.
    void cleanupTestCase() { shell_.reset(); }

    void states_data() { test::addShotRows(); }
    void states()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        Veltrano* root = shell_->root.get();
        // Language and size are set before the pages are made, so each row builds them anew for
        // its own combination.
        root->setLocale(language);
        root->resize(width, test::shotHeight(width));
        auto* home = new HomePage;
        root->setHomePage(home);
        QVERIFY(test::waitUntilLoaded(home));
        // Language and width go into the file name, so the rows do not overwrite each other's
        // pictures.
        const QString suffix = test::shotSuffix(language, width);

        auto* page = new TitlePageScreen(inspection_);
        root->navigator()->push(page);
        QString error;
        // Without this wait the first picture could show a page that is still loading.
        QVERIFY2(test::waitUntilLoaded(page, &error), qPrintable(error));
        QVERIFY(test::saveShotWithPhotos(root, QStringLiteral("TitlePage_locked") + suffix));

        page->preview()->lockButton()->click();
        QTRY_VERIFY(!page->preview()->isLocked());
        QVERIFY(test::saveShotWithPhotos(root, QStringLiteral("TitlePage_unlocked") + suffix));

        // Expanded before scrolling, since opening the section changes the height of the form and
        // with it the position to scroll to.
        page->rowsSection()->setExpanded(true);
        scrollTo(page, page->rowsSection());
        QVERIFY(test::saveShotWithPhotos(root, QStringLiteral("TitlePage_rows") + suffix));

        scrollTo(page, page->findChild<TextField*>(QStringLiteral("title")));
        QVERIFY(test::saveShotWithPhotos(root, QStringLiteral("TitlePage_fields") + suffix));

        // Back to locked for the next language and width.
        page->preview()->lockButton()->click();
        // The lock is stored with the inspection, which the rows share. Left open, it would make
        // the next row's locked picture show the handles.
        QTRY_VERIFY(page->preview()->isLocked());
        QVERIFY(test::popToRoot(root->navigator()));
        // Lets the write of the closed lock finish, so that the next row loads the page locked.
        DbQueue::of(root).waitForIdle();
    }
};

DOVALEK_TEST_MAIN(TitlePageGalleryTest)

} // namespace titlepage_gallery_test_unit
#include "titlepage_gallery_test.moc"
