#include "app/l10n/app_localizations.h"
#include "app/models/tekening.h"
#include "app/pdf/display_list.h"
#include "app/pdf/image_decoder.h"
#include "app/pdf/pdf_painter.h"
#include "app/platform/file_check.h"
#include "app/platform/image_layout.h"
#include "app/platform/image_loading.h"
#include "app/screens/drawings/tekening_detail_page.h"
#include "app/ui/thumbnail_cache.h"
#include "app/widgets/file_check_text.h"

#include <QBuffer>
#include <QFile>
#include <QPdfDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tests/runner/test_main.h"

namespace image_layouts_test_unit {

using namespace dovalek;

namespace {

using Problem = FileCheck::Problem;

// The quarter that is dark in the image as stored, once shown upright.
enum Corner { None = -1, TopLeft, TopRight, BottomRight, BottomLeft };

bool isDark(QRgb p)
{
    return qAlpha(p) > 128 && qGray(p) < 128;
}

// The quarters of an upright image, sampled at their middles: exactly one is dark.
void verifyUpright(const QImage& image, QSize upright, int corner, const char* where)
{
    QVERIFY2(!image.isNull(), where);
    // The shape of the upright image, within a pixel of rounding.
    QVERIFY2(std::abs(qint64(image.width()) * upright.height() - qint64(image.height()) * upright.width())
                 <= std::max(upright.width(), upright.height()),
             qPrintable(QStringLiteral("%1: %2 × %3").arg(where).arg(image.width()).arg(image.height())));
    if (corner == None)
        return;
    const int w = image.width();
    const int h = image.height();
    const QPoint middles[4] = {{w / 4, h / 4}, {w * 3 / 4, h / 4}, {w * 3 / 4, h * 3 / 4}, {w / 4, h * 3 / 4}};
    for (int q = 0; q < 4; ++q)
        QVERIFY2(isDark(image.pixel(middles[q])) == (q == corner),
                 qPrintable(QStringLiteral("%1: quarter %2 of %3 × %4").arg(where).arg(q).arg(w).arg(h)));
}

} // namespace

class ImageLayoutsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every file is made by the programs others use (zlib row by row for the
    // PNG layouts, cjpeg, ImageMagick): the small ones here, once for all
    // rows; the large ones were made by the same script and are kept.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QStringList names;
        for (const auto& row : rows()) {
            if (!row.kept)
                names << row.name;
        }
        QProcess python;
        python.start(QStringLiteral("python3"),
                     QStringList{QStringLiteral(DOVALEK_TEST_FIXTURES "/images/make_images.py"), dir_.path()} + names);
        QVERIFY(python.waitForFinished(240'000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    }

    // An image the check admits shows on the drawing page, as a thumbnail and
    // in print, whatever layout its maker chose; one it cannot show is
    // refused with the reason.
    void eachLayoutIsCheckedShownAndPrinted_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("problem");
        QTest::addColumn<QSize>("upright");
        QTest::addColumn<int>("corner");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<int>("pageWidth");
        for (const auto& row : rows())
            QTest::newRow(qPrintable(row.name)) << row.name << int(row.problem) << row.upright << int(row.corner)
                                                << row.refusal << row.kept << row.pageWidth;
    }
    void eachLayoutIsCheckedShownAndPrinted()
    {
        QFETCH(QString, name);
        QFETCH(int, problem);
        QFETCH(QSize, upright);
        QFETCH(int, corner);
        QFETCH(QString, refusal);
        QFETCH(bool, kept);
        QFETCH(int, pageWidth);
        const QString path = kept ? QStringLiteral(DOVALEK_TEST_FIXTURES "/images/") + name : dir_.filePath(name);
        for (const FileCheck::Kind kind : {FileCheck::Kind::Photo, FileCheck::Kind::Drawing}) {
            const FileCheck::Outcome outcome = FileCheck::check(path, kind);
            QCOMPARE(int(outcome.problem), problem);
            QVERIFY(!outcome.damaged);
            // The check tells the size as stored; a camera turned a quarter stored it on its side.
            QVERIFY(outcome.pixels == upright || outcome.pixels == upright.transposed());
            const QString message = fileCheckMessage(AppLocalizations::of(), path, outcome, kind);
            QCOMPARE(message, refusal.isEmpty()
                                  ? QString()
                                  : QStringLiteral("\"%1\" kan niet worden toegevoegd: %2.").arg(name, refusal));
        }
        if (Problem(problem) != Problem::None)
            return;

        // Fifty million rows take libpng seconds each time: the strip is printed only.
        const bool strip = upright.width() == 1;
        if (!strip)
            verifyShown(path, upright, corner, pageWidth > 0 ? pageWidth : upright.width());
        if (QTest::currentTestFailed())
            return;

        // Printed into a box on an A4 page, then read back off the page.
        const ImageSource source = ImageDecoder::fromFile(path);
        const QRectF box(50, 50, 400, 400);
        ImageItem image{box, source, ImageDecoder::probe(source), ImageFit::Contain};
        QCOMPARE(image.naturalSize, upright);
        DisplayList list;
        list.pages.push_back(DisplayPage{QColor(), {DisplayItem{image, std::nullopt}}});
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        QCOMPARE(PdfPainter::paint(list, &pdf), QStringList());
        pdf.close();
        pdf.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&pdf);
        QCOMPARE(document.pageCount(), 1);
        // 595 × 842 points at one pixel a point: the drawn rectangle is `box` fitted.
        const QImage page = document.render(0, QSize(595, 842));
        const QSizeF drawn = QSizeF(upright).scaled(box.size(), Qt::KeepAspectRatio);
        const QRect area = QRectF(box.center().x() - drawn.width() / 2, box.center().y() - drawn.height() / 2,
                                  drawn.width(), drawn.height())
                               .toRect();
        if (area.width() >= 8 && area.height() >= 8)
            verifyUpright(page.copy(area), upright, corner, "print");
    }

    // A 5000 × 7000 grey scan needs no more than its thumbnail's worth of
    // pixels, whatever Qt's reader would take for it whole.
    void aThumbnailOfAScanHoldsItsRowsNotTheScan()
    {
        const QString path = QStringLiteral(DOVALEK_TEST_FIXTURES "/images/a2-scan-grey8.png");
        const ImageLoading::Plan plan = ImageLoading::plan(layoutOf(path), QSize(5000, 7000),
                                                           QImageIOHandler::TransformationNone, QSize(200, 200));
        QVERIFY(plan.banded);
        QVERIFY(plan.workingBytes < 1024 * 1024);
        QCOMPARE(plan.output, QSize(5000, 7000).scaled(200, 200, Qt::KeepAspectRatio));
    }

private:
    // On the drawing page, and as a list and as a cropping slot's thumbnail.
    static void verifyShown(const QString& path, QSize upright, int corner, int pageWidth)
    {
        Tekening tekening;
        tekening.bestandPad = path;
        tekening.bestandType = QStringLiteral("jpeg");
        const QImage page = TekeningDetailPage::decodeDrawing(tekening, QString());
        verifyUpright(page, upright, corner, "drawing page");
        QCOMPARE(page.width(), pageWidth);

        ThumbnailCache& thumbnails = ThumbnailCache::instance();
        for (const Qt::AspectRatioMode mode : {Qt::KeepAspectRatio, Qt::KeepAspectRatioByExpanding}) {
            const QSize box(200, 160);
            thumbnails.get(path, box, mode);
            thumbnails.waitForDecodes();
            const QImage thumbnail = thumbnails.get(path, box, mode).toImage();
            verifyUpright(thumbnail, upright, corner, "thumbnail");
        }
    }

    struct Row {
        QString name;
        Problem problem;
        QSize upright;
        Corner corner;
        QString refusal = {};
        bool kept = false; // made once and kept under tests/fixtures/images
        // The drawing page's width: the largest the bound on one decode
        // allows (0: the image's own).
        int pageWidth = 0;
    };
    static ImageLayout layoutOf(const QString& path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return ImageLayout::of(&file);
    }
    static std::vector<Row> rows()
    {
        const QSize small(96, 64);
        const QSize turned(64, 96);
        std::vector<Row> out;
        for (const char* name : {"grey1.png",
                                 "grey2.png",
                                 "grey4.png",
                                 "grey8.png",
                                 "grey16.png",
                                 "grey8-interlaced.png",
                                 "palette1.png",
                                 "palette2.png",
                                 "palette4.png",
                                 "palette8.png",
                                 "palette8-transparent.png",
                                 "palette4-interlaced.png",
                                 "grey-alpha8.png",
                                 "grey-alpha16.png",
                                 "rgb8.png",
                                 "rgb8-interlaced.png",
                                 "rgba8.png",
                                 "rgb16.png",
                                 "rgba16-interlaced.png",
                                 "baseline.jpg",
                                 "progressive.jpg",
                                 "grey.jpg",
                                 "cmyk.jpg"})
            out.push_back({QString::fromLatin1(name), Problem::None, small, TopLeft});
        // As the camera meant the photo: 2 mirrored, 3 turned half, 4 flipped,
        // 5 to 8 a quarter turn (with a mirror for 5 and 7).
        const Corner corners[8] = {TopLeft, TopRight, BottomRight, BottomLeft,
                                   TopLeft, TopRight, BottomRight, BottomLeft};
        for (int o = 1; o <= 8; ++o)
            out.push_back(
                {QStringLiteral("orientation%1.jpg").arg(o), Problem::None, o >= 5 ? turned : small, corners[o - 1]});
        // Seven eighths: the whole of them is more pixels than Qt holds as one image.
        out.push_back({QStringLiteral("a2-scan-grey8.png"), Problem::None, QSize(5000, 7000), TopLeft, {}, true, 4375});
        out.push_back({QStringLiteral("a2-scan-palette2-interlaced.png"),
                       Problem::None,
                       QSize(5000, 7000),
                       TopLeft,
                       {},
                       true,
                       4375});
        // Interlaced by ImageMagick: an A2 colour scan, and 50 megapixels of
        // 16-bit RGBA (six eighths: seven are still too many pixels).
        out.push_back(
            {QStringLiteral("a2-scan-rgb8-interlaced.png"), Problem::None, QSize(5000, 7000), TopLeft, {}, true, 4375});
        out.push_back(
            {QStringLiteral("rgba16-50mp-interlaced.png"), Problem::None, QSize(8000, 6250), TopLeft, {}, true, 6000});
        out.push_back({QStringLiteral("photo-rgb16.png"), Problem::None, QSize(4000, 4200), TopLeft, {}, true});
        // Half: at more, the decode with its coefficients passes the bound.
        out.push_back(
            {QStringLiteral("progressive-49mp.jpg"), Problem::None, QSize(8576, 5712), TopLeft, {}, true, 4288});
        // Exactly the pixel limit, and valid: not damaged.
        out.push_back({QStringLiteral("strip-grey8.png"), Problem::None, QSize(1, 50'000'000), None, {}, true});
        // Its row of 16-bit samples alone, held twice by the decoder, passes the bound.
        out.push_back({QStringLiteral("strip-rgba16.png"), Problem::TooMuchMemory, QSize(30'000'000, 1), None,
                       QStringLiteral("de afbeelding is 30000000 × 1 pixels en zo opgeslagen dat tonen meer dan "
                                      "192 MB geheugen vraagt"),
                       true});
        out.push_back({QStringLiteral("headers-only.jpg"), Problem::NoImageData, QSize(640, 480), None,
                       QStringLiteral("de afbeelding is beschadigd: er staan geen beeldgegevens in")});
        return out;
    }

    QTemporaryDir dir_;
};

DOVALEK_TEST_MAIN(ImageLayoutsTest)

} // namespace image_layouts_test_unit

#include "image_layouts_test.moc"
