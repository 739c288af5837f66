/*
 * Checks that a page image packed with ImageDecoder::pack comes back unchanged through fromBytes,
 * probe and decode, and that damaged packed bytes end in an AppException. The helpers draw pages
 * with different statistics: large white areas, noise that hardly compresses, and short runs of
 * colour. Further tests cover packed size, decoding at a smaller size, and a whole document whose
 * sections carry the same logo but must store it once.
 */
#include "app/pdf/image_block.h"
#include "app/pdf/image_decoder.h"
#include "app/pdf/page_break_block.h"
#include "app/pdf/paragraph_block.h"
#include "app/pdf/pdf_document.h"
#include "app/pdf/pdf_painter.h"
#include "app/pdf/text_measurer.h"
#include "app/utils/app_exception.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

#include "tests/runner/test_main.h"
#include <memory>

namespace page_packing_test_unit {

using namespace dovalek;

namespace {

QImage drawnPage(const QSize& size)
{
    QImage page(size, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x19, 0x76, 0xD2), 3));
    p.drawRect(QRect(QPoint(4, 4), size - QSize(9, 9)));
    p.drawLine(0, size.height() / 3, size.width(), size.height() / 2);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, QStringLiteral("Verdeler 1 - pagina 2"));
    return page;
}

QImage noise(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = 0xFF000000u | (random.generate() & 0xFFFFFFu);
    }
    return image;
}

QImage runsAndLiterals(const QSize& size)
{
    // Runs of one, two and three pixels at the row ends, where a run is
    // easiest to cut wrong.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Rows 0 to 3 hold runs of 1, 2, 3 and 4 pixels, then the widths repeat. At width 13 each
        // row ends in a single pixel, as 12 divides by all four. Row 1 ends in the colour row 2
        // starts with, so a run that wrongly carries on across the row boundary has a place to do
        // so.
        for (int x = 0; x < size.width(); ++x)
            row[x] = qRgb((x / (1 + y % 4)) % 2 ? 255 : 0, y % 3 ? 40 : 200, 90);
    }
    return image;
}

QByteArray jpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

} // namespace

// QTest runs each private slot as a test, once per row of the slot with the same name plus _data.
// Q_OBJECT in a .cpp file needs the .moc include at the end.
class PagePackingTest : public QObject {
    Q_OBJECT

private slots:
    void packedPagesReadBackPixelForPixel_data()
    {
        QTest::addColumn<QImage>("page");
        QTest::newRow("drawing on white") << drawnPage(QSize(1190, 842));
        QTest::newRow("noise, as a scan") << noise(QSize(301, 97));
        QTest::newRow("short runs at the row ends") << runsAndLiterals(QSize(13, 9));
        // One pixel is 4 bytes, so the size bound in the test comes to 4 * 11 / 10 + 64 = 68
        // bytes, nearly all of it the fixed allowance.
        QTest::newRow("one pixel") << drawnPage(QSize(1, 1));
        QTest::newRow("one column") << runsAndLiterals(QSize(1, 40));
        // The alpha is 255 throughout, so the conversion to RGB32 that the test compares with
        // loses nothing.
        QTest::newRow("with an alpha channel") << [] {
            QImage argb(50, 20, QImage::Format_ARGB32);
            argb.fill(QColor(10, 200, 30, 255));
            return argb;
        }();
    }
    void packedPagesReadBackPixelForPixel()
    {
        QFETCH(QImage, page);
        const QByteArray packed = ImageDecoder::pack(page);
        QVERIFY(ImageDecoder::isPacked(packed));
        const ImageSource source = ImageDecoder::fromBytes(packed);
        QCOMPARE(ImageDecoder::probe(source), page.size());
        // An empty wanted size asks for the image at its full size.
        const QImage back = ImageDecoder::decode(source, QSize());
        QCOMPARE(back.format(), QImage::Format_RGB32);
        QCOMPARE(back, page.convertToFormat(QImage::Format_RGB32));
        // Never much bigger than the pixels themselves, however poorly they pack.
        QVERIFY(packed.size() <= page.sizeInBytes() * 11 / 10 + 64);
    }

    void mostlyWhitePagesPackSmall()
    {
        const QImage page = drawnPage(QSize(1190, 1684));
        // The page takes 1190 * 1684 * 4 = 8,015,840 bytes, so it must pack into fewer than
        // 400,792.
        QVERIFY(ImageDecoder::pack(page).size() < page.sizeInBytes() / 20);
    }

    void packedPagesDecodeAtPrintSizeLikeOtherImages()
    {
        const QImage page = drawnPage(QSize(1190, 1684));
        const QImage scaled = ImageDecoder::decode(ImageDecoder::fromBytes(ImageDecoder::pack(page)), QSize(595, 1000));
        // The width sets the scale: 1190 to 595 is a half, so 1684 becomes 842 and the wanted
        // height of 1000 is not reached.
        QCOMPARE(scaled.size(), QSize(595, 842));
        const QImage expected = page.scaled(QSize(595, 842), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QCOMPARE(scaled.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
        // Never enlarged.
        QCOMPARE(ImageDecoder::decode(ImageDecoder::fromBytes(ImageDecoder::pack(page)), QSize(4000, 4000)).size(),
                 page.size());
    }

    void damagedPackedPagesFailAsUnreadableImages_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = ImageDecoder::pack(drawnPage(QSize(200, 100)));
        const QByteArray scan = ImageDecoder::pack(noise(QSize(64, 64)));
        QTest::newRow("cut short") << good.left(good.size() / 2);
        QTest::newRow("cut to a word") << good.left(good.size() - 4);
        QTest::newRow("longer than its pixels") << good + QByteArray(8, '\x01');
        QTest::newRow("deflated, cut short") << scan.left(scan.size() - 10);
        QTest::newRow("run past the row") << [&] {
            // Works on a copy, so the other rows still start from intact bytes. The length stays
            // the same, which means the size alone cannot give the damage away.
            QByteArray b = good;
            b[b.size() - 8] = '\xFF';
            b[b.size() - 7] = '\xFF';
            return b;
        }();
        QTest::newRow("unknown mode") << [&] {
            QByteArray b = good;
            // These rows rely on the packed layout, with the mode at byte 7 and the width in bytes
            // 8 to 11; a change of layout has to be followed here.
            b[7] = 'Q';
            return b;
        }();
        QTest::newRow("no width") << [&] {
            QByteArray b = good;
            b[8] = b[9] = b[10] = b[11] = '\0';
            return b;
        }();
    }
    void damagedPackedPagesFailAsUnreadableImages()
    {
        QFETCH(QByteArray, bytes);
        // Any of the three calls may be the one that throws; the test does not tell them apart.
        QVERIFY_THROWS_EXCEPTION(AppException, {
            const ImageSource source = ImageDecoder::fromBytes(bytes);
            ImageDecoder::probe(source);
            ImageDecoder::decode(source, QSize(100, 100));
        });
    }

    void logoOfEveryHeaderIsStoredOnce()
    {
        // Every header makes its own source; the bytes are one logo's.
        QImage logo(120, 60, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        const QByteArray bytes = jpeg(logo);
        PdfDocument doc;
        for (int i = 0; i < 3; ++i) {
            auto header = std::make_shared<ImageBlock>(ImageDecoder::fromBytes(bytes), ImageFit::Contain, std::nullopt,
                                                       32.0, HAlign::Right);
            doc.addSection({std::make_shared<ParagraphBlock>(QStringLiteral("sectie %1").arg(i), TextStyle{}),
                            std::make_shared<PageBreakBlock>(),
                            std::make_shared<ParagraphBlock>(QStringLiteral("vervolg"), TextStyle{})},
                           header);
        }
        TextMeasurer m;
        const QByteArray pdf = PdfPainter::toBytes(doc.layout(m));
        // Three sections of two pages each make 6. The newline in the pattern keeps "/Type
        // /Pages", the page tree, out of the count.
        QCOMPARE(pdf.count("/Type /Page\n"), 6);
        QCOMPARE(pdf.count("/Subtype /Image"), 1);
    }
};

DOVALEK_TEST_MAIN(PagePackingTest)

} // namespace page_packing_test_unit
#include "page_packing_test.moc"
