/*
 * Checks where a report's title page puts its images and texts, and what it leaves out when data
 * is missing. Most tests fill an Input, and lay() builds the page, lays it out and plays it into a
 * RecordingBackend, whose recorded items the test then compares. One test asks for the background
 * path directly, and the last writes a real PDF to see how the file backend reports an image it
 * cannot decode. initTestCase() has to run first, because the picture files it writes are shared
 * by the later tests.
 */
#include "app/pdf/pdf_document.h"
#include "app/pdf/pdf_file_backend.h"
#include "app/pdf/recording_backend.h"
#include "app/pdf/text_measurer.h"
#include "app/reports/report_title_page.h"
#include "app/utils/app_exception.h"

#include "tests/runner/test_main.h"
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace report_title_page_test_unit {

using namespace dovalek;
using TP = ReportTitlePage;

namespace {

// The three parts TP::build() takes. A part left unset is passed as missing, which is not the same
// as a part that is present with empty fields.
struct Input {
    std::optional<CompanyDetails> company;
    std::optional<GeneralData> general;
    std::optional<TitlePage> titlePage;
};

// Returns the recording by value. Keep it in a named variable while using pointers obtained from
// it; a temporary lives to the end of its full expression, which is just enough for a chained
// check.
RecordingBackend lay(const Input& input)
{
    PdfDocument doc;
    doc.addFullBleedPage(TP::build(input.company, input.general, input.titlePage));
    TextMeasurer m;
    RecordingBackend rec;
    rec.render(doc.layout(m));
    return rec;
}

CompanyDetails company(const std::optional<QString>& background, const std::optional<QString>& certification)
{
    CompanyDetails c;
    c.logoTitelpaginaPath = background;
    c.logoSciosPath = certification;
    return c;
}

// Sets no photo, so a test that wants one adds its path. The end date differs from the start date,
// which gives the date line its "t/m" form.
TitlePage filled()
{
    TitlePage tp;
    tp.title = QStringLiteral("Inspectierapport NEN 3140");
    tp.subtitle = QStringLiteral("Periodieke inspectie");
    tp.inspectionDate = QStringLiteral("15-02-2026");
    tp.inspectionDateEnd = QStringLiteral("16-02-2026");
    tp.identificationCode = QStringLiteral("INS-1");
    tp.projectNumber = QStringLiteral("WB-1");
    tp.dateColorWhite = true;
    return tp;
}

} // namespace

class ReportTitlePageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        photo_ = dir_.filePath(QStringLiteral("foto.png"));
        QVERIFY(image.save(photo_));
        logo_ = dir_.filePath(QStringLiteral("logo.png"));
        // The same picture under a second name will do, since the tests compare place and fit, not
        // pixels.
        QVERIFY(image.save(logo_));
    }

    void defaultLayoutPlacesEveryBlock()
    {
        Input input;
        input.titlePage = filled();
        input.titlePage->photoPath = photo_;
        input.company = company(std::nullopt, logo_);
        input.general = GeneralData{};
        input.general->inspectionAddressName = QStringLiteral("Kantoorgebouw Noord");
        const RecordingBackend rec = lay(input);
        QCOMPARE(rec.pageCount(), 1);

        const double W = kPageWidth, H = kPageHeight;
        const auto images = rec.items<ImageItem>(0);
        // No background is set, so the list starts with the photo, and the certification logo
        // follows it.
        QCOMPARE(images.size(), size_t(2));
        // Centred both ways: 0.2 + 0.6 / 2 and 0.325 + 0.35 / 2 both give 0.5.
        QCOMPARE(images[0]->target, QRectF(0.2 * W, 0.325 * H, 0.6 * W, 0.35 * H)); // photo
        QCOMPARE(images[0]->fit, ImageFit::Cover);
        QCOMPARE(images[1]->target, QRectF(0.67 * W, 0.01 * H, 0.3 * W, 0.12 * H)); // certification logo
        QCOMPARE(images[1]->fit, ImageFit::Contain);

        // Texts from the top-left corner of their boxes, or centred in them.
        const TextItem* date = rec.findText(QStringLiteral("Datum: 15-02-2026 t/m 16-02-2026"));
        QVERIFY(date);
        QCOMPARE(date->baseline.x(), 0.15 * W);
        // The box starts at 0.78 - 0.0325 = 0.7475 of the height. A baseline lies somewhat below
        // the top of its line, so a range of 12 is accepted instead of one exact value that would
        // depend on the font.
        QVERIFY(date->baseline.y() > (0.78 - 0.0325) * H && date->baseline.y() < (0.78 - 0.0325) * H + 12);
        QCOMPARE(date->style.color, QColor(Qt::white));
        // dateColorWhite reaches the date line alone; the code below it stays black.
        QCOMPARE(rec.findText(QStringLiteral("Identificatiecode: INS-1"))->style.color, QColor(Qt::black));
        QCOMPARE(rec.findText(QStringLiteral("Projectnummer: WB-1"))->baseline.x(), 0.15 * W);

        const TextItem* title = rec.findText(QStringLiteral("Inspectierapport"));
        QVERIFY(title->style.bold);
        QCOMPARE(title->style.size, 22.0);
        // Centred text has its baseline a little under the middle of the box, here about 0.3 of
        // the size: 22 * 0.3 = 6.6 below 0.15 H, give or take 3.
        QVERIFY(qAbs(title->baseline.y() - (0.15 * H + 22 * 0.3)) < 3);
        // The start of a centred line depends on its measured width, so it is only held between
        // 0.1 W and the middle of the page.
        QVERIFY(title->baseline.x() > 0.1 * W && title->baseline.x() < 0.5 * W);
        QCOMPARE(rec.findText(QStringLiteral("Periodieke inspectie"))->style.size, 14.0);
        const TextItem* address = rec.findText(QStringLiteral("Kantoorgebouw Noord"));
        QCOMPARE(address->style.color, QColor(Qt::black)); // no background image: black on white paper
        QCOMPARE(address->style.size, 25.0);

        // Nothing but the background changes between the two layouts, so the address can turn
        // white for that reason alone.
        input.company->logoTitelpaginaPath = logo_;
        QCOMPARE(lay(input).findText(QStringLiteral("Kantoorgebouw Noord"))->style.color, QColor(Qt::white));
    }

    void backgroundComesFromTheTitlePageElseTheCompany_data()
    {
        QTest::addColumn<QString>("own");
        QTest::addColumn<bool>("companyHasOne");
        QTest::addColumn<QString>("expected");
        QTest::newRow("own") << QStringLiteral("eigen.png") << true << QStringLiteral("eigen.png");
        // The title page's path is present but empty here, and must still give way to the
        // company's.
        QTest::newRow("empty own") << QString() << true << QStringLiteral("bedrijf.png");
        QTest::newRow("none") << QString() << false << QString();
    }
    void backgroundComesFromTheTitlePageElseTheCompany()
    {
        QFETCH(QString, own);
        QFETCH(bool, companyHasOne);
        QFETCH(QString, expected);
        Input input;
        input.titlePage = TitlePage{};
        input.titlePage->logoTitelpaginaPath = own; // an empty text, not a missing one
        input.company = company(companyHasOne ? std::optional<QString>(QStringLiteral("bedrijf.png")) : std::nullopt,
                                std::nullopt);
        // value_or() turns a missing path into a null string, and QString compares null and empty
        // as equal. The "none" row therefore accepts either a missing or an empty path.
        QCOMPARE(TP::backgroundPath(input.company, input.titlePage).value_or(QString()), expected);
    }

    void withoutTitlePageOnlyTheBackgroundShows()
    {
        Input input;
        // The company has a certification logo too, yet one image is expected: without a title
        // page the logo stays away.
        input.company = company(photo_, logo_);
        const RecordingBackend rec = lay(input);
        QCOMPARE(rec.texts(0), QStringList());
        const auto images = rec.items<ImageItem>(0);
        QCOMPARE(images.size(), size_t(1));
        QCOMPARE(images[0]->target, QRectF(0, 0, kPageWidth, kPageHeight));
        QCOMPARE(images[0]->fit, ImageFit::Cover);

        input.company->logoTitelpaginaPath = dir_.filePath(QStringLiteral("weg.png")); // missing: left out
        QCOMPARE(lay(input).list().pages.at(0).items.size(), size_t(0));
    }

    void emptyFieldsLeaveTheirLinesOut()
    {
        Input input;
        input.titlePage = TitlePage{};
        // An end date without a start date must not produce a date line.
        input.titlePage->inspectionDateEnd = QStringLiteral("16-02-2026");
        // The company's logo path is set below, so this switch is what keeps the logo off the
        // page.
        input.titlePage->showSciosLogo = false;
        input.company = company(std::nullopt, logo_);
        const RecordingBackend rec = lay(input);
        QCOMPARE(rec.texts(0), QStringList()); // the title layer is there but empty
        QCOMPARE(rec.items<ImageItem>(0).size(), size_t(0));
    }

    void blocksBeyondThePageAreCutAtItsEdge()
    {
        Input input;
        input.titlePage = TitlePage{};
        input.titlePage->photoPath = photo_;
        // Even half the width added to the position gives 0.95 + 0.4 / 2 = 1.15 page widths, so
        // the photo runs past the right edge.
        input.titlePage->photoX = 0.95;
        input.titlePage->photoW = 0.4;
        const RecordingBackend rec = lay(input);
        const DisplayItem& item = rec.list().pages.at(0).items.at(0);
        // The clip is optional and has to be present before the next line reads it.
        QVERIFY(item.clip);
        QCOMPARE(item.clip->right(), kPageWidth);
    }

    void imageThatCannotBeReadIsLeftOutAndNamed()
    {
        const QString broken = dir_.filePath(QStringLiteral("kapot.png"));
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file exists but holds plain text, so it fails when decoded, not when looked up.
        f.write("geen afbeelding");
        f.close();
        Input input;
        input.titlePage = TitlePage{};
        input.titlePage->photoPath = broken;
        PdfDocument doc;
        doc.addFullBleedPage(TP::build(input.company, input.general, input.titlePage));
        TextMeasurer m;
        const QString target = dir_.filePath(QStringLiteral("titel.pdf"));
        PdfFileBackend backend(target);
        backend.render(doc.layout(m));
        // One bad image must not cost the whole report: the PDF is still written, and the backend
        // lists the file it skipped.
        QVERIFY(QFileInfo(target).size() > 0);
        QCOMPARE(backend.omitted().size(), 1);
        QVERIFY(backend.omitted().at(0).contains(QStringLiteral("kapot.png")));
    }

private:
    // Deletes the folder and everything in it when the test object is destroyed.
    QTemporaryDir dir_;
    QString photo_;
    QString logo_;
};

DOVALEK_TEST_MAIN(ReportTitlePageTest)

} // namespace report_title_page_test_unit
#include "report_title_page_test.moc"
