#include "app/pdf/image_block.h"
#include "app/pdf/image_decoder.h"
#include "app/pdf/page_break_block.h"
#include "app/pdf/paragraph_block.h"
#include "app/pdf/pdf_document.h"
#include "app/pdf/pdf_file_backend.h"
#include "app/pdf/pdf_painter.h"
#include "app/pdf/text_measurer.h"
#include "app/utils/app_exception.h"
#include "tests/support/pdf_tools.h"

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QProcess>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>

#include <algorithm>
#include <atomic>

#include "tests/runner/test_main.h"
#include <memory>
#include <mutex>
#include <vector>

namespace pdf_writer_test_unit {

using namespace dovalek;

namespace {

// Whether a font installed here draws the character with an outline, so that
// the painter's fallback prints it (a colour emoji font has bitmaps only).
bool machineDrawsCharacter(char32_t c)
{
    const QStringList families = QFontDatabase::families();
    return std::any_of(families.begin(), families.end(), [c](const QString& family) {
        const QRawFont raw = QRawFont::fromFont(QFont(family));
        const QList<quint32> glyphs = raw.glyphIndexesForString(QString::fromUcs4(&c, 1));
        return raw.supportsCharacter(c) && !glyphs.isEmpty() && !raw.pathForGlyph(glyphs.first()).isEmpty();
    });
}

// The dark pixels of one page as pdftoppm (poppler, a second reader) renders it.
int inkOnPage(const QString& pdf, int page)
{
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"),
                                                QString::number(page), QStringLiteral("-l"), QString::number(page),
                                                QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, stem});
    if (!pdftoppm.waitForFinished(30000) || pdftoppm.exitCode() != 0)
        return -1;
    const QImage image(stem + QStringLiteral(".png"));
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    return dark;
}

TextStyle style(double size, bool bold = false)
{
    TextStyle s;
    s.size = size;
    s.bold = bold;
    return s;
}

QByteArray render(const PdfDocument& doc)
{
    TextMeasurer m;
    return PdfPainter::toBytes(doc.layout(m));
}

QByteArray jpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// A JPEG whose EXIF block says: turn 90 degrees clockwise to show upright.
QByteArray rotatedJpeg(const QImage& stored)
{
    QByteArray bytes = jpeg(stored);
    const char app1[] = "\xFF\xE1\x00\x22"
                        "Exif\x00\x00"
                        "MM\x00\x2A\x00\x00\x00\x08"
                        "\x00\x01"
                        "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
                        "\x00\x00\x00\x00";
    bytes.insert(2, QByteArray(app1, sizeof(app1) - 1));
    return bytes;
}

} // namespace

class PdfWriterTest : public QObject {
    Q_OBJECT

private slots:
    void measuresWithTheWritersMetrics_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("size");
        QTest::addColumn<bool>("bold");
        QTest::newRow("regular") << QStringLiteral("Aansluitingen zijn correct uitgevoerd") << 10.0 << false;
        QTest::newRow("bold") << QStringLiteral("Beschermingsgraad omhulsel:") << 10.0 << true;
        QTest::newRow("large") << QStringLiteral("Voorbeeld Inspectie Rapport") << 24.0 << true;
        QTest::newRow("small") << QStringLiteral("Impedantie foutstroomketen 6000 A") << 9.0 << false;
    }
    void measuresWithTheWritersMetrics()
    {
        QFETCH(QString, text);
        QFETCH(double, size);
        QFETCH(bool, bold);
        TextMeasurer m;
        const double measured = m.advance(text, style(size, bold));

        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        QPdfWriter writer(&sink);
        writer.setResolution(TextMeasurer::kDeviceDpi);
        const QFontMetricsF fm(TextMeasurer::font(style(size, bold)), &writer);
        QCOMPARE(measured, fm.horizontalAdvance(text) / TextMeasurer::kPointsToDevice);
        QCOMPARE(TextMeasurer::font(style(size, bold)).family(), QStringLiteral("Liberation Sans"));

        // What the PDF shows is as wide as what was measured.
        PdfDocument doc;
        doc.addSection({std::make_shared<ParagraphBlock>(text, style(size, bold))});
        const QByteArray bytes = render(doc);
        QBuffer in;
        in.setData(bytes);
        in.open(QIODevice::ReadOnly);
        QPdfDocument pdf;
        pdf.load(&in);
        QCOMPARE(pdf.pageCount(), 1);
        const QPdfSelection all = pdf.getAllText(0);
        QCOMPARE(all.text().trimmed(), text);
        const QRectF box = all.boundingRectangle();
        QVERIFY2(qAbs(box.left() - PdfDocument::kMargin) < size * 0.15, qPrintable(QString::number(box.left())));
        QVERIFY2(qAbs(box.width() - measured) < size * 0.2,
                 qPrintable(QStringLiteral("%1 vs %2").arg(box.width()).arg(measured)));
    }

    void embedsTheReportFontsAndNoMetadata()
    {
        PdfDocument doc;
        doc.addSection({std::make_shared<ParagraphBlock>(QStringLiteral("Tekst"), style(10)),
                        std::make_shared<ParagraphBlock>(QStringLiteral("Vet"), style(10, true))});
        const QByteArray bytes = render(doc);
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(bytes.contains("/FontFile2"));
        QVERIFY(bytes.contains("LiberationSans"));
        QVERIFY(!bytes.contains("/Author"));
    }

    // The writer names itself and the time of writing; the file as written
    // says neither, and it still reads: every cross-reference entry points
    // at its object, and a renderer opens it.
    void documentCarriesNoMetadataAndStillOpens()
    {
        QTemporaryDir dir;
        QImage stored(60, 40, QImage::Format_RGB32);
        stored.fill(Qt::darkCyan);
        const QString photo = dir.filePath(QStringLiteral("foto.jpg"));
        QVERIFY(stored.save(photo, "JPEG", 90));
        PdfDocument doc;
        doc.addSection({std::make_shared<ParagraphBlock>(QStringLiteral("Rapport"), style(10)),
                        std::make_shared<PageBreakBlock>(),
                        std::make_shared<ImageBlock>(ImageDecoder::fromFile(photo), ImageFit::Contain, 100.0)});
        TextMeasurer m;
        const QString path = dir.filePath(QStringLiteral("rapport.pdf"));
        PdfFileBackend(path).render(doc.layout(m));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();

        for (const char* key : {"/Producer", "/CreationDate", "/ModDate", "/Creator", "/Title", "/Author", "/Metadata"})
            QVERIFY2(!bytes.contains(key), key);

        // The trailer's Info is an empty dictionary.
        const qsizetype trailer = bytes.lastIndexOf("trailer");
        QVERIFY(trailer > 0);
        const qsizetype infoKey = bytes.indexOf("/Info ", trailer);
        QVERIFY(infoKey > 0);
        const int info = bytes.mid(infoKey + 6, 12).split(' ').value(0).toInt();
        const QByteArray infoObject = QByteArray::number(info) + " 0 obj";
        const qsizetype infoAt = bytes.indexOf("\n" + infoObject) + 1;
        QVERIFY(infoAt > 0);
        const qsizetype open = bytes.indexOf("<<", infoAt);
        const qsizetype close = bytes.indexOf(">>", open);
        QVERIFY(open > 0 && close > open);
        QVERIFY2(bytes.mid(open + 2, close - open - 2).trimmed().isEmpty(),
                 bytes.mid(infoAt, close - infoAt + 2).constData());

        // Every object sits where the cross-reference table says.
        const qsizetype startxref = bytes.lastIndexOf("startxref\n");
        QVERIFY(startxref > 0);
        const qsizetype xref = bytes.mid(startxref + 10, 20).split('\n').value(0).toLongLong();
        QVERIFY(bytes.mid(xref).startsWith("xref\n0 "));
        const qsizetype countAt = xref + 7;
        const qsizetype lineEnd = bytes.indexOf('\n', countAt);
        const int count = bytes.mid(countAt, lineEnd - countAt).trimmed().toInt();
        QVERIFY(count > info);
        int checked = 0;
        for (int object = 1; object < count; ++object) {
            const QByteArray entry = bytes.mid(lineEnd + 1 + qsizetype(object) * 20, 20);
            if (entry.mid(17, 1) != "n")
                continue;
            const qsizetype offset = entry.left(10).toLongLong();
            QVERIFY2(bytes.mid(offset).startsWith(QByteArray::number(object) + " 0 obj"), entry.constData());
            ++checked;
        }
        QVERIFY(checked > info);

        QPdfDocument pdf;
        QCOMPARE(pdf.load(path), QPdfDocument::Error::None);
        QCOMPARE(pdf.pageCount(), 2);
        QVERIFY(pdf.metaData(QPdfDocument::MetaDataField::Producer).toString().isEmpty());
        QVERIFY(!pdf.metaData(QPdfDocument::MetaDataField::CreationDate).toDateTime().isValid());
        QVERIFY(!pdf.render(1, QSize(200, 280)).isNull());
    }

    void decodesPhotosUprightAndAtPrintSize()
    {
        QImage stored(400, 200, QImage::Format_RGB32);
        stored.fill(Qt::white);
        const ImageSource source = ImageDecoder::fromBytes(rotatedJpeg(stored));
        QCOMPARE(ImageDecoder::probe(source), QSize(200, 400));
        const QImage small = ImageDecoder::decode(source, QSize(50, 100));
        QCOMPARE(small.size(), QSize(50, 100));
        // Never enlarged.
        QCOMPARE(ImageDecoder::decode(source, QSize(1000, 2000)).size(), QSize(200, 400));

        ImageBlock block(source, ImageFit::Contain, 100.0);
        TextMeasurer m;
        QCOMPARE(block.height(m, 300.0), 200.0);
    }

    void photoOfManyPixelsStaysSmallInTheFile()
    {
        QImage big(3000, 2000, QImage::Format_RGB32);
        for (int y = 0; y < big.height(); ++y)
            for (int x = 0; x < big.width(); x += 7)
                big.setPixel(x, y, qRgb((x * 13) & 255, (y * 7) & 255, (x + y) & 255));
        PdfDocument doc;
        doc.addSection(
            {std::make_shared<ImageBlock>(ImageDecoder::fromBytes(jpeg(big)), ImageFit::Cover, 150.0, 100.0)});
        const QByteArray bytes = render(doc);
        // The image holds only the pixels printed, at the print density.
        const int w = qCeil(150 * ImageDecoder::kPixelsPerPoint);
        const int h = qCeil(100 * ImageDecoder::kPixelsPerPoint);
        QVERIFY(bytes.contains("/Width " + QByteArray::number(w) + "\n"));
        QVERIFY(bytes.contains("/Height " + QByteArray::number(h) + "\n"));
    }

    void logoRepeatedOnEveryPageIsStoredOnce()
    {
        QImage logo(120, 60, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        const ImageSource source = ImageDecoder::fromBytes(jpeg(logo));
        std::vector<BlockPtr> spaced;
        for (int i = 0; i < 4; ++i) {
            spaced.push_back(std::make_shared<ParagraphBlock>(QStringLiteral("pagina %1").arg(i), style(10)));
            spaced.push_back(std::make_shared<PageBreakBlock>());
        }
        PdfDocument doc;
        doc.addSection(spaced,
                       std::make_shared<ImageBlock>(source, ImageFit::Contain, std::nullopt, 32.0, HAlign::Right));
        const QByteArray bytes = render(doc);
        QCOMPARE(bytes.count("/Type /Page\n"), 4);
        QCOMPARE(bytes.count("/Subtype /Image"), 1);
    }

    // A photo file that several pages print is decoded once, at the largest
    // size any of them prints it, and the file holds that one image.
    void photoOnTwoPagesIsDecodedOnceAtItsLargestSize_data()
    {
        QTest::addColumn<double>("firstWidth");
        QTest::addColumn<double>("secondWidth");
        QTest::newRow("same size") << 200.0 << 200.0;
        QTest::newRow("larger on the second page") << 120.0 << 300.0;
        QTest::newRow("larger on the first page") << 300.0 << 120.0;
    }
    void photoOnTwoPagesIsDecodedOnceAtItsLargestSize()
    {
        QFETCH(double, firstWidth);
        QFETCH(double, secondWidth);
        QTemporaryDir dir;
        const QString photo = dir.filePath(QStringLiteral("foto.jpg"));
        QImage stored(1200, 900, QImage::Format_RGB32);
        stored.fill(Qt::darkCyan);
        QVERIFY(stored.save(photo, "JPEG", 90));

        std::mutex lock;
        std::vector<QSize> decodes;
        ImageDecoder::setDecodeHook([&](const ImageSource& source, const QSize& wanted) {
            const std::lock_guard guard(lock);
            if (source.path == photo)
                decodes.push_back(wanted);
        });
        PdfDocument doc;
        // Each use from a source of its own, as every section makes its own.
        doc.addSection({std::make_shared<ImageBlock>(ImageDecoder::fromFile(photo), ImageFit::Contain, firstWidth),
                        std::make_shared<PageBreakBlock>(),
                        std::make_shared<ParagraphBlock>(QStringLiteral("tussenpagina"), style(10)),
                        std::make_shared<PageBreakBlock>(),
                        std::make_shared<ImageBlock>(ImageDecoder::fromFile(photo), ImageFit::Contain, secondWidth)});
        const QByteArray bytes = render(doc);
        ImageDecoder::setDecodeHook({});

        const double largest = std::max(firstWidth, secondWidth);
        const QSize wanted(qCeil(largest * ImageDecoder::kPixelsPerPoint),
                           qCeil(largest * 0.75 * ImageDecoder::kPixelsPerPoint));
        QCOMPARE(decodes, std::vector<QSize>{wanted});
        QCOMPARE(bytes.count("/Type /Page\n"), 3);
        QCOMPARE(bytes.count("/Subtype /Image"), 1);
        QVERIFY(bytes.contains("/Width " + QByteArray::number(wanted.width()) + "\n"));
    }

    // Decoded once for two uses that show different parts of it, the photo
    // holds what both show, and each page shows only its own part, whichever
    // comes first (the first use is kept for the second and gives its pixels
    // back once drawn).
    void photoCoveredOnOnePageAndWholeOnAnotherShowsItsPartOnEach_data()
    {
        QTest::addColumn<bool>("coveredFirst");
        QTest::newRow("covered, then whole") << true;
        QTest::newRow("whole, then covered") << false;
    }
    void photoCoveredOnOnePageAndWholeOnAnotherShowsItsPartOnEach()
    {
        QFETCH(bool, coveredFirst);
        QTemporaryDir dir;
        const QString photo = dir.filePath(QStringLiteral("foto.png"));
        QImage stored(400, 200, QImage::Format_RGB32);
        stored.fill(Qt::red);
        for (int y = 0; y < stored.height(); ++y)
            for (int x = stored.width() / 2; x < stored.width(); ++x)
                stored.setPixel(x, y, qRgb(0, 0, 255));
        QVERIFY(stored.save(photo));
        std::atomic<int> decodes = 0;
        ImageDecoder::setDecodeHook([&](const ImageSource& source, const QSize&) { decodes += source.path == photo; });
        PdfDocument doc;
        // A 100 pt square that the photo covers (its middle shows), and the
        // whole photo 200 pt wide.
        const BlockPtr covered = std::make_shared<ImageBlock>(ImageDecoder::fromFile(photo), ImageFit::Cover, 100.0,
                                                              100.0);
        const BlockPtr whole = std::make_shared<ImageBlock>(ImageDecoder::fromFile(photo), ImageFit::Contain, 200.0);
        doc.addSection(
            {coveredFirst ? covered : whole, std::make_shared<PageBreakBlock>(), coveredFirst ? whole : covered});
        const QByteArray bytes = render(doc);
        ImageDecoder::setDecodeHook({});
        QCOMPARE(decodes.load(), 1);
        QCOMPARE(bytes.count("/Subtype /Image"), 1);

        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument pdf;
        pdf.load(&buffer);
        QCOMPARE(pdf.pageCount(), 2);
        // One pixel per point.
        const QSize pageSize(qRound(kPageWidth), qRound(kPageHeight));
        const double m = PdfDocument::kMargin;
        auto colourAt = [&](const QImage& rendered, double x, double y) {
            // The renderer leaves blank paper transparent.
            QImage page(rendered.size(), QImage::Format_RGB32);
            page.fill(Qt::white);
            QPainter(&page).drawImage(0, 0, rendered);
            const QColor c = page.pixelColor(int(m + x), int(m + y));
            return c.red() > 200 && c.blue() < 80   ? 'r'
                   : c.blue() > 200 && c.red() < 80 ? 'b'
                   : c.lightness() > 240            ? 'w'
                                                    : '?';
        };
        const QImage coveredPage = pdf.render(coveredFirst ? 0 : 1, pageSize);
        QCOMPARE(colourAt(coveredPage, 20, 50), 'r');
        QCOMPARE(colourAt(coveredPage, 80, 50), 'b');
        // The rest of the photo, cut off by its frame, is not drawn.
        QCOMPARE(colourAt(coveredPage, 130, 50), 'w');
        QCOMPARE(colourAt(coveredPage, 50, 130), 'w');
        const QImage wholePage = pdf.render(coveredFirst ? 1 : 0, pageSize);
        QCOMPARE(colourAt(wholePage, 20, 50), 'r');
        QCOMPARE(colourAt(wholePage, 180, 50), 'b');
        QCOMPARE(colourAt(wholePage, 230, 50), 'w');
    }

    // Photos that a later page prints again are kept decoded for it, up to a
    // bound for the document (past it a later page decodes the photo again),
    // and each one gives its share back after its last page.
    void photosKeptForALaterPageAreBoundedAndGivenBack_data()
    {
        QTest::addColumn<bool>("againAtTheEnd");
        QTest::newRow("each again on the next page") << false;
        QTest::newRow("all, then all again") << true;
    }
    void photosKeptForALaterPageAreBoundedAndGivenBack()
    {
        QFETCH(bool, againAtTheEnd);
        QTemporaryDir dir;
        QImage stored(1200, 900, QImage::Format_RGB32);
        stored.fill(Qt::darkCyan);
        // Printed the width of the text, each holds 2.4 MB decoded: together
        // far more than the document keeps.
        constexpr int kPhotos = 40;
        QStringList photos;
        for (int i = 0; i < kPhotos; ++i) {
            photos << dir.filePath(QStringLiteral("foto_%1.jpg").arg(i));
            QVERIFY(stored.save(photos.back(), "JPEG", 80));
        }
        std::mutex lock;
        int decodes = 0;
        ImageDecoder::setDecodeHook([&](const ImageSource& source, const QSize&) {
            const std::lock_guard guard(lock);
            decodes += photos.contains(source.path);
        });
        std::vector<BlockPtr> blocks;
        auto print = [&](const QString& photo) {
            if (!blocks.empty())
                blocks.push_back(std::make_shared<PageBreakBlock>());
            blocks.push_back(std::make_shared<ImageBlock>(ImageDecoder::fromFile(photo), ImageFit::Contain,
                                                          PdfDocument::textWidth()));
        };
        for (const QString& photo : photos) {
            print(photo);
            if (!againAtTheEnd)
                print(photo);
        }
        if (againAtTheEnd) {
            for (const QString& photo : photos)
                print(photo);
        }
        PdfDocument doc;
        doc.addSection(blocks);
        const QByteArray bytes = render(doc);
        ImageDecoder::setDecodeHook({});

        QCOMPARE(bytes.count("/Type /Page\n"), 2 * kPhotos);
        // Every decode is an image of its own in the file; a kept one serves both pages.
        QCOMPARE(bytes.count("/Subtype /Image"), decodes);
        if (againAtTheEnd) {
            // The first ones are kept for their second page, the rest decoded again.
            QVERIFY2(decodes > kPhotos && decodes < 2 * kPhotos, qPrintable(QString::number(decodes)));
        } else {
            // Given back after its second page, no photo crowds out the next.
            QCOMPARE(decodes, kPhotos);
        }
    }

    void failedWriteLeavesTheTargetAsItWas()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("rapport.pdf"));
        {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("vorige versie");
        }
        const QString photo = dir.filePath(QStringLiteral("foto.jpg"));
        auto writePhoto = [&](const QByteArray& bytes) {
            QFile f(photo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        writePhoto(jpeg(QImage(40, 40, QImage::Format_RGB32)));
        PdfDocument doc;
        doc.addSection({std::make_shared<ParagraphBlock>(QStringLiteral("Tekst"), style(10)),
                        std::make_shared<ImageBlock>(ImageDecoder::fromFile(photo), ImageFit::Contain, 100.0, 100.0)});
        TextMeasurer m;
        const DisplayList list = doc.layout(m);
        QVERIFY_THROWS_EXCEPTION(AppException,
                                 PdfFileBackend(dir.filePath(QStringLiteral("geen/map/rapport.pdf"))).render(list));
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("vorige versie"));
        f.close();

        // A photo that breaks between layout and writing is left out and named;
        // the document is still written.
        writePhoto(QByteArray("kapot"));
        PdfFileBackend backend(target);
        backend.render(list);
        QCOMPARE(backend.omitted().size(), 1);
        QVERIFY(backend.omitted().at(0).contains(QStringLiteral("foto.jpg")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("%PDF"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary file left behind
    }

    // A character no font can print shows as an empty box or a blank on the
    // page; the inspector is told which ones, once, and the rest of the text
    // stands. Symbols and emoji of the embedded symbol face print.
    void characterWithoutGlyphIsNamedInWhatWasLeftOut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("missing");
        QTest::newRow("accents and markup") << QStringLiteral("Kanaalweg 12 é ü ø <>&\"' mm² Ω") << QString();
        QTest::newRow("symbols and emoji of the symbol face")
            << QStringLiteral("Stekker 🔌 los ⚡ 👍 ✔ ☎ ⚠️") << QString();
        // Unicode 15: here only in the colour emoji font, which the writer cannot embed.
        QTest::newRow("emoji of a colour font only")
            << QStringLiteral("Kanaalweg 12 🫨 en nog eens 🫨") << QStringLiteral("🫨");
        QTest::newRow("a script no font has") << QStringLiteral("Steen 𓀀 en 𓀀") << QStringLiteral("𓀀");
    }
    void characterWithoutGlyphIsNamedInWhatWasLeftOut()
    {
        QFETCH(QString, text);
        QFETCH(QString, missing);
        if (!missing.isEmpty() && machineDrawsCharacter(missing.toUcs4().front()))
            QSKIP("a font of this machine draws the character");
        QTemporaryDir dir;
        PdfDocument doc;
        doc.addSection({std::make_shared<ParagraphBlock>(text, style(10)),
                        std::make_shared<ParagraphBlock>(text, style(10, true))});
        TextMeasurer m;
        PdfFileBackend backend(dir.filePath(QStringLiteral("rapport.pdf")));
        backend.render(doc.layout(m));
        if (missing.isEmpty()) {
            QCOMPARE(backend.omitted(), QStringList());
            return;
        }
        QCOMPARE(backend.omitted().size(), 1);
        QVERIFY2(backend.omitted().at(0).endsWith(QStringLiteral(": ") + missing), qPrintable(backend.omitted().at(0)));
    }

    // A symbol and an emoji print with ink, as a second reader renders the
    // page; the symbol is in the text layer too. A colour-only emoji leaves a
    // blank, which is why the document names it.
    void symbolsAndEmojiPrintWithInk_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<bool>("printed");
        QTest::addColumn<bool>("inTextLayer");
        QTest::newRow("high voltage") << QStringLiteral("⚡") << true << true;
        // Qt 6.4's writer maps only characters of the basic plane in the text layer.
        QTest::newRow("plug") << QStringLiteral("🔌") << true << false;
        QTest::newRow("thumb") << QStringLiteral("👍") << true << false;
        QTest::newRow("shaking face, colour only") << QStringLiteral("🫨") << false << false;
    }
    void symbolsAndEmojiPrintWithInk()
    {
        QFETCH(QString, character);
        QFETCH(bool, printed);
        QFETCH(bool, inTextLayer);
        if (!test::hasPdfTools())
            QSKIP("poppler-utils are not installed");
        if (!printed && machineDrawsCharacter(character.toUcs4().front()))
            QSKIP("an outline font of this machine draws the character");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tekens.pdf"));
        PdfDocument doc;
        doc.addSection({std::make_shared<ParagraphBlock>(character, style(40))});
        TextMeasurer m;
        PdfFileBackend backend(path);
        backend.render(doc.layout(m));
        const int ink = inkOnPage(path, 1);
        QVERIFY2(printed ? ink > 20 : ink == 0, qPrintable(QString::number(ink)));
        QCOMPARE(test::pdfText(path).contains(character), inTextLayer);
        QCOMPARE(backend.omitted().isEmpty(), printed);
    }

    void imageThatIsNoImageTakesNoSpace()
    {
        ImageBlock block(ImageDecoder::fromBytes(QByteArray("geen afbeelding")), ImageFit::Contain);
        TextMeasurer m;
        QVERIFY(block.unreadable());
        QCOMPARE(block.height(m, 100.0), 0.0);
    }
};

DOVALEK_TEST_MAIN(PdfWriterTest)

} // namespace pdf_writer_test_unit
#include "pdf_writer_test.moc"
