#include "app/platform/image_loading.h"
#include "app/platform/png_band_decoder.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tests/runner/test_main.h"

namespace image_loading_test_unit {

using namespace dovalek;

// A 1000 × 750 picture made by ImageMagick with `options`.
bool makePhoto(const QString& path, const QStringList& options)
{
    QProcess convert;
    convert.start(QStringLiteral("/usr/bin/convert"),
                  QStringList{"-size", "1000x750", "-seed", "3", "plasma:red-blue", "-quality", "90"} + options
                      + QStringList{path});
    if (!convert.waitForFinished(60000) || convert.exitCode() != 0) {
        qWarning("%s", convert.readAllStandardError().constData());
        return false;
    }
    return true;
}

// A JPEG segment: its marker and length, then `payload`.
QByteArray segment(int marker, const QByteArray& payload)
{
    const int length = int(payload.size()) + 2;
    const char head[4] = {char(0xFF), char(marker), char(length >> 8), char(length & 0xFF)};
    return QByteArray(head, 4) + payload;
}

// An EXIF block holding nothing but the orientation, big-endian: one IFD
// entry of tag 0x0112, a SHORT, and no next IFD.
QByteArray exifOrientation(int orientation)
{
    const char value[4] = {char(0), char(orientation), char(0), char(0)};
    const QByteArray tiff = QByteArray("MM\x00\x2A\x00\x00\x00\x08", 8) + QByteArray("\x00\x01", 2)
                            + QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01", 8) + QByteArray(value, 4)
                            + QByteArray("\x00\x00\x00\x00", 4);
    return segment(0xE1, QByteArray("Exif\x00\x00", 6) + tiff);
}

// CRC-32 as PNG chunks carry it.
quint32 pngCrc(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG chunk: its length, type and data, then their CRC.
QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    const quint32 length = quint32(data.size());
    const char head[4] = {char(length >> 24), char(length >> 16), char(length >> 8), char(length)};
    const quint32 crc = pngCrc(type + data);
    const char tail[4] = {char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
    return QByteArray(head, 4) + type + data + QByteArray(tail, 4);
}

// The photo with metadata before its image data until the file passes the
// size up to which files are held whole: a JPEG's comments before its frame
// header (more than 4 MB of them), a PNG's text after its header chunk.
QByteArray padded(const QByteArray& bytes)
{
    const qint64 wanted = ImageLoading::kWholeFileBytes + 256 * 1024;
    QByteArray metadata;
    if (bytes.startsWith("\x89PNG")) {
        // In chunks of a megabyte: libpng passes over a text larger than 8 MB with a warning.
        while (bytes.size() + metadata.size() < wanted)
            metadata += pngChunk("tEXt", QByteArray("Comment\0", 8) + QByteArray(1024 * 1024, 'c'));
        return bytes.left(33) + metadata + bytes.mid(33);
    }
    const qsizetype afterFirst = 4 + ((quint8(bytes[4]) << 8) | quint8(bytes[5]));
    while (bytes.size() + metadata.size() < wanted)
        metadata += segment(0xFE, QByteArray(65533 - 2, 'c'));
    return bytes.left(afterFirst) + metadata + bytes.mid(afterFirst);
}

// Where the image data start: a JPEG's first scan, a PNG's first data chunk.
qsizetype imageDataStart(const QByteArray& bytes)
{
    return bytes.startsWith("\x89PNG") ? bytes.indexOf("IDAT") - 4 : bytes.indexOf("\xFF\xDA");
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray readBytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ways a photo is read: the report's (from the file, or held in memory,
// as a drawing's picture or a logo), and the screen's (the thumbnail cache
// behind lists and the photo slot, the drawing page).
enum class Route { Report, Memory, Screen };

QImage readBy(Route route, const QString& path, QSize box, ImageLoading::Failure* failure)
{
    switch (route) {
    case Route::Report: return ImageLoading::readFile(path, box, Qt::KeepAspectRatio, failure);
    case Route::Memory: return ImageLoading::readBytes(readBytesOf(path), box, Qt::KeepAspectRatio, failure);
    case Route::Screen: {
        QString error;
        QImage image = ImageLoading::read(path, box, Qt::KeepAspectRatio, &error);
        failure->detail = error;
        return image;
    }
    }
    return QImage();
}

} // namespace image_loading_test_unit

Q_DECLARE_METATYPE(image_loading_test_unit::Route)

namespace image_loading_test_unit {

class ImageLoadingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An A2 sheet at 300 dpi holds more pixels than Qt decodes at once; it
    // is read at a reduced size within the budget, in any box.
    void aScanBeyondTheAllocationLimitIsDecoded_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("box");
        QTest::newRow("JPEG, as large as allowed") << QByteArray("JPEG") << QSize();
        QTest::newRow("JPEG, in a box larger than the budget") << QByteArray("JPEG") << QSize(8192, 8192);
        QTest::newRow("JPEG, nine tenths of it") << QByteArray("JPEG") << QSize(4500, 6300);
        QTest::newRow("PNG, as large as allowed") << QByteArray("PNG") << QSize();
    }
    void aScanBeyondTheAllocationLimitIsDecoded()
    {
        QFETCH(QByteArray, format);
        QFETCH(QSize, box);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("scan.") + QString::fromLatin1(format).toLower());
        QImage scan(5000, 7000, QImage::Format_RGB32);
        scan.fill(Qt::white);
        QPainter(&scan).fillRect(0, 0, 2500, 3500, Qt::black);
        QVERIFY(scan.save(path, format.constData()));
        QVERIFY(qint64(5000) * 7000 * 4 > qint64(QImageReader::allocationLimit()) * 1024 * 1024);

        const QImage shown = ImageLoading::read(path, box);
        QVERIFY(!shown.isNull());
        QVERIFY(qint64(shown.width()) * shown.height() <= ImageLoading::pixelBudget());
        QCOMPARE(shown.width() * 7 / 5, shown.height());
        // The top left quarter is still the black one.
        QCOMPARE(qGray(shown.pixel(shown.width() / 4, shown.height() / 4)) < 64, true);
        QCOMPARE(qGray(shown.pixel(shown.width() * 3 / 4, shown.height() * 3 / 4)) > 192, true);
    }

    // What a decode is counted to hold, by the stored layout: a progressive
    // JPEG's coefficients of the whole image, a PNG's rows (an interlaced one's
    // too: its passes are read as they come), the file when it is held whole.
    // 192 MiB (201,326,592 bytes) is the bound, and 31,876,710 pixels the most
    // Qt holds as one image.
    void workingMemoryIsCountedByLayout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<bool>("held");
        QTest::addColumn<qint64>("coefficients");
        QTest::addColumn<QSize>("output");
        QTest::addColumn<qint64>("workingBytes");
        QTest::addColumn<bool>("banded");
        const QSize page(8192, 8192);
        const QSize thumbnail(256, 256);
        // 8576 × 5712 in 4:2:0: luma 1072 × 714 blocks, each chroma 536 × 357, of 128 bytes.
        const qint64 coefficients = (1072 * 714 + 2 * 536 * 357) * 128LL;
        const qint64 jpegRows = 8576 * 3 * 16 * 2;
        // At 7/8 and 6/8 the decode with its coefficients passes the bound; at
        // half it holds that image, the coefficients and the decoder's rows.
        QTest::newRow("progressive JPEG, page")
            << "progressive-49mp.jpg" << page << false << coefficients << QSize(4288, 2856)
            << 4288 * 2856 * 4LL + coefficients + jpegRows << false;
        // The eighth the decoder reads at, the thumbnail scaled from it, and the file.
        QTest::newRow("progressive JPEG held whole, thumbnail")
            << "progressive-49mp.jpg" << thumbnail << true << coefficients << QSize(256, 170)
            << 1072 * 714 * 4LL + 256 * 170 * 4LL + coefficients + jpegRows + 290744 << false;
        // Two file rows at 4 samples of a byte (a palette expands to RGBA) and
        // 64 bytes of filter, the result, the row read, the sums of an output
        // row and each pass's columns per output column.
        QTest::newRow("interlaced palette PNG, page")
            << "a2-scan-palette2-interlaced.png" << page << false << 0LL << QSize(4375, 6125)
            << 2 * (5000 * 4 + 64LL) + 4375 * 6125 * 4LL + 5000 * 4 + 4375 * 4 * 8 + 4375 * 7 * 4 << true;
        QTest::newRow("interlaced palette PNG, thumbnail")
            << "a2-scan-palette2-interlaced.png" << thumbnail << false << 0LL << QSize(182, 256)
            << 2 * (5000 * 4 + 64LL) + 182 * 256 * 4 + 5000 * 4 + 182 * 4 * 8 + 182 * 7 * 4 << true;
        QTest::newRow("interlaced RGB PNG, page")
            << "a2-scan-rgb8-interlaced.png" << page << false << 0LL << QSize(4375, 6125)
            << 2 * (5000 * 3 + 64LL) + 4375 * 6125 * 4LL + 5000 * 3 + 4375 * 3 * 8 + 4375 * 7 * 4 << true;
        // 50 megapixels: 7/8 would be more pixels than Qt holds as one image.
        QTest::newRow("interlaced 16-bit RGBA PNG, page")
            << "rgba16-50mp-interlaced.png" << page << false << 0LL << QSize(6000, 4688)
            << 2 * (8000 * 4 * 2 + 64LL) + 6000 * 4688 * 4LL + 8000 * 4 + 6000 * 4 * 8 + 6000 * 7 * 4 << true;
        // Kept at its size: Qt's reader would take 8 bytes a pixel, just past its limit.
        QTest::newRow("16-bit RGB PNG held whole, page")
            << "photo-rgb16.png" << page << true << 0LL << QSize(4000, 4200)
            << 2 * (4000 * 3 * 2 + 64LL) + 4000 * 4200 * 4LL + 4000 * 3 + 139156 << true;
    }
    void workingMemoryIsCountedByLayout()
    {
        QFETCH(QString, name);
        QFETCH(QSize, box);
        QFETCH(bool, held);
        QFETCH(qint64, coefficients);
        QFETCH(QSize, output);
        QFETCH(qint64, workingBytes);
        QFETCH(bool, banded);
        QFile file(QStringLiteral(DOVALEK_TEST_FIXTURES "/images/") + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const ImageLayout layout = ImageLayout::of(&file);
        QCOMPARE(file.pos(), 0);
        QCOMPARE(layout.coefficientBytes, coefficients);
        QCOMPARE(layout.progressive, coefficients > 0);
        const ImageLoading::Plan plan = ImageLoading::plan(layout, layout.stored, QImageIOHandler::TransformationNone,
                                                           box, Qt::KeepAspectRatio, held ? file.size() : 0);
        QVERIFY(plan.fits);
        QCOMPARE(plan.output, output);
        QCOMPARE(plan.workingBytes, workingBytes);
        QCOMPARE(plan.banded, banded);
        QVERIFY(plan.workingBytes <= ImageLoading::kMaxWorkingBytes);
        QVERIFY(qint64(output.width()) * output.height() <= ImageLoading::pixelBudget());
    }

    // An interlaced PNG is read pass by pass and each pass averaged into the
    // image; the result is the plain file's, to the rounding of a level.
    void anInterlacedPngReadsAsItsPlainTwin_data()
    {
        QTest::addColumn<QStringList>("options");
        const QStringList plasma{"-seed", "7", "plasma:red-blue"};
        const QStringList alpha{"(",      "-size", "123x77",   "gradient:white-black", ")",
                                "-alpha", "off",   "-compose", "CopyOpacity",          "-composite"};
        QTest::newRow("16-bit RGBA") << plasma + alpha
                                            + QStringList{"-depth", "16", "-define", "png:color-type=6", "PNG64"};
        QTest::newRow("8-bit RGB") << plasma + QStringList{"-depth", "8", "-define", "png:color-type=2", "PNG24"};
        QTest::newRow("8-bit grey and alpha")
            << plasma + alpha + QStringList{"-colorspace",      "Gray",    "-depth",          "8",  "-define",
                                            "png:color-type=4", "-define", "png:bit-depth=8", "PNG"};
        QTest::newRow("4-bit palette") << plasma + QStringList{"-colors", "16", "-define", "png:bit-depth=4", "PNG8"};
    }
    void anInterlacedPngReadsAsItsPlainTwin()
    {
        QFETCH(QStringList, options);
        QTemporaryDir dir;
        const QString kind = options.takeLast();
        QImage decoded[2][4];
        const QSize sizes[4] = {QSize(123, 77), QSize(50, 31), QSize(13, 9), QSize(1, 1)};
        for (int interlaced = 0; interlaced < 2; ++interlaced) {
            const QString path = dir.filePath(QStringLiteral("%1.png").arg(interlaced));
            QProcess convert;
            convert.start(QStringLiteral("/usr/bin/convert"),
                          QStringList{"-size", "123x77"} + options
                              + QStringList{"-interlace", interlaced ? "PNG" : "none", kind + QLatin1Char(':') + path});
            QVERIFY(convert.waitForFinished(60000));
            QVERIFY2(convert.exitCode() == 0, convert.readAllStandardError().constData());
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(ImageLayout::of(&file).interlaced, bool(interlaced));
            for (int i = 0; i < 4; ++i) {
                QVERIFY(file.seek(0));
                QString error;
                decoded[interlaced][i] = PngBandDecoder::read(&file, sizes[i], &error);
                QCOMPARE(decoded[interlaced][i].size(), sizes[i]);
                QCOMPARE(error, QString());
            }
        }
        QCOMPARE(decoded[1][0], decoded[0][0]);
        for (int i = 1; i < 4; ++i) {
            int worst = 0;
            for (int y = 0; y < sizes[i].height(); ++y) {
                for (int x = 0; x < sizes[i].width(); ++x) {
                    const QRgb a = decoded[0][i].pixel(x, y);
                    const QRgb b = decoded[1][i].pixel(x, y);
                    worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                      std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                }
            }
            QVERIFY2(worst <= 1, qPrintable(QStringLiteral("%1 × %2: %3 levels apart")
                                                .arg(sizes[i].width())
                                                .arg(sizes[i].height())
                                                .arg(worst)));
        }
    }

    // The report's photos stream through libjpeg a chunk at a time; what it
    // prints is what Qt's reader makes of the file held whole, at every
    // eighth, for files ImageMagick wrote (CMYK too): turned by an EXIF
    // orientation written into them, and past metadata skipped inside the
    // decoder's first chunk or lying across its end.
    void aJpegFileStreamsAsQtReadsItWhole_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<int>("orientation"); // EXIF's, 0 for none
        QTest::addColumn<int>("comment"); // bytes of a comment segment after the JFIF header, 0 for none
        const QStringList colour{"-sampling-factor", "2x2"};
        QTest::newRow("4:2:0, an eighth") << colour << QSize(130, 130) << 0 << 0;
        QTest::newRow("4:2:0, three eighths") << colour << QSize(400, 400) << 0 << 0;
        QTest::newRow("4:4:4, whole") << QStringList{"-sampling-factor", "1x1"} << QSize() << 0 << 0;
        QTest::newRow("progressive") << colour + QStringList{"-interlace", "JPEG"} << QSize(500, 500) << 0 << 0;
        QTest::newRow("grey") << QStringList{"-colorspace", "Gray"} << QSize(250, 250) << 0 << 0;
        QTest::newRow("restart markers") << colour + QStringList{"-define", "jpeg:restart-interval=1"}
                                         << QSize(400, 400) << 0 << 0;
        QTest::newRow("turned a quarter by EXIF") << colour << QSize(300, 300) << 6 << 0;
        QTest::newRow("mirrored by EXIF") << colour << QSize(300, 300) << 2 << 0;
        QTest::newRow("mirrored and turned by EXIF") << colour << QSize(300, 300) << 5 << 0;
        QTest::newRow("CMYK") << QStringList{"-colorspace", "CMYK"} << QSize(250, 250) << 0 << 0;
        // Skipped inside the first chunk, with the rest of it read on.
        QTest::newRow("a comment inside the first chunk") << colour << QSize(400, 400) << 0 << 1000;
        QTest::newRow("EXIF after a comment inside the first chunk") << colour << QSize(300, 300) << 6 << 1000;
        // The largest segment there is, from byte 20 to past the chunk's end.
        QTest::newRow("a comment across the first chunk") << colour << QSize(400, 400) << 0 << 65533;
        QTest::newRow("a comment ending just past the first chunk") << colour << QSize(400, 400) << 0 << 65520;
        QTest::newRow("EXIF after a comment across the first chunk") << colour << QSize(300, 300) << 6 << 65533;
    }
    void aJpegFileStreamsAsQtReadsItWhole()
    {
        QFETCH(QStringList, options);
        QFETCH(QSize, box);
        QFETCH(int, orientation);
        QFETCH(int, comment);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("foto.jpg"));
        QVERIFY(makePhoto(path, options));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // After the header segment ImageMagick writes first (JFIF's, or Adobe's for CMYK).
        QCOMPARE(bytes.mid(0, 3), QByteArray("\xFF\xD8\xFF"));
        const qsizetype afterJfif = 4 + ((quint8(bytes[4]) << 8) | quint8(bytes[5]));
        QByteArray inserted;
        if (comment > 0)
            // Opening with an end marker: read, not skipped, it ends the file there.
            inserted += segment(0xFE, QByteArray("\xFF\xD9", 2) + QByteArray(comment - 4, 'c'));
        if (orientation > 0)
            inserted += exifOrientation(orientation);
        bytes.insert(afterJfif, inserted);
        if (comment > 1000)
            QVERIFY(afterJfif + comment + 2 > 64 * 1024);
        QVERIFY(file.seek(0));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();

        ImageLoading::Failure failure;
        const QImage shown = ImageLoading::readFile(path, box, Qt::KeepAspectRatio, &failure);
        QCOMPARE(failure.text, QString());
        QVERIFY(!shown.isNull());
        if (orientation > 0) {
            // 1000 × 750 as stored; 5 to 8 turn it a quarter.
            const QSize upright = orientation >= 5 ? QSize(750, 1000) : QSize(1000, 750);
            QCOMPARE(shown.size(), upright.scaled(box, Qt::KeepAspectRatio));
        }
        QBuffer whole(&bytes);
        whole.open(QIODevice::ReadOnly);
        QImageReader reader(&whole);
        reader.setAutoTransform(true);
        const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        const QSize asStored = turned ? shown.size().transposed() : shown.size();
        if (asStored != reader.size())
            reader.setScaledSize(asStored);
        const QImage expected = reader.read().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), expected.size());
        if (box.isValid())
            QVERIFY(shown.width() <= box.width() && shown.height() <= box.height());
        int worst = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb a = shown.pixel(x, y);
                const QRgb b = expected.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        }
        QVERIFY2(worst <= 1, qPrintable(QStringLiteral("%1 levels apart").arg(worst)));
    }

    // A progressive file whose later scan is damaged fails part way through
    // the decode: the photo is refused with the reason, nothing half made.
    void aJpegDamagedPartWayIsRefusedWithItsReason()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("foto.jpg"));
        QVERIFY(makePhoto(path, {"-interlace", "JPEG"}));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // The second scan's header: marker, length, components and their
        // tables, then the spectral selection, whose end is made past 63.
        const qsizetype first = bytes.indexOf("\xFF\xDA");
        const qsizetype second = bytes.indexOf("\xFF\xDA", first + 2);
        QVERIFY(first > 0 && second > first);
        const int components = quint8(bytes.at(second + 4));
        bytes[second + 5 + 2 * components + 1] = char(0xFF);
        QVERIFY(file.seek(0));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();

        ImageLoading::Failure failure;
        QVERIFY(ImageLoading::readFile(path, QSize(200, 200), Qt::KeepAspectRatio, &failure).isNull());
        QCOMPARE(failure.text, QStringLiteral("de JPEG-gegevens zijn onleesbaar"));
        QCOMPARE(failure.inEnglish, QStringLiteral("the JPEG data cannot be read"));
        QVERIFY(!failure.detail.isEmpty());
    }

    // A file cut short is refused, never printed with the rest grey (Qt's
    // JPEG reader does that and says it succeeded) or white: streamed, held
    // whole, read in bands, read as it goes past the size held whole, on
    // screen as in the report.
    void aFileCutShortIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<Route>("route");
        QTest::addColumn<bool>("large"); // padded past the size held whole
        QTest::addColumn<bool>("atScan"); // cut where the fourth scan starts, not at six tenths of the data
        const QStringList colour{"-sampling-factor", "2x2"};
        const QStringList progressive{"-interlace", "JPEG"};
        const QStringList cmyk{"-colorspace", "CMYK"};
        QTest::newRow("JPEG") << "foto.jpg" << colour << Route::Report << false << false;
        QTest::newRow("progressive JPEG, its later scans missing")
            << "foto.jpg" << progressive << Route::Report << false << false;
        // Every scan there is ends whole: only libjpeg's coefficients tell.
        QTest::newRow("progressive JPEG, cut where a scan starts")
            << "foto.jpg" << progressive << Route::Report << false << true;
        QTest::newRow("CMYK JPEG") << "foto.jpg" << cmyk << Route::Report << false << false;
        QTest::newRow("PNG") << "foto.png" << QStringList() << Route::Report << false << false;
        QTest::newRow("interlaced 16-bit PNG, in bands")
            << "foto.png" << QStringList{"-depth", "16", "-interlace", "PNG"} << Route::Report << false << false;
        QTest::newRow("CMYK JPEG over 16 MiB") << "foto.jpg" << cmyk << Route::Report << true << false;
        QTest::newRow("JPEG over 16 MiB, its frame header past 4 MB")
            << "foto.jpg" << colour << Route::Report << true << false;
        QTest::newRow("PNG over 16 MiB") << "foto.png" << QStringList() << Route::Report << true << false;
        QTest::newRow("interlaced 16-bit PNG over 16 MiB, in bands")
            << "foto.png" << QStringList{"-depth", "16", "-interlace", "PNG"} << Route::Report << true << false;
        // A drawing's picture or a logo, read before the report is written.
        QTest::newRow("JPEG held in memory") << "foto.jpg" << progressive << Route::Memory << false << false;
        QTest::newRow("PNG held in memory") << "foto.png" << QStringList() << Route::Memory << false << false;
        QTest::newRow("JPEG on screen") << "foto.jpg" << colour << Route::Screen << false << false;
        QTest::newRow("CMYK JPEG on screen") << "foto.jpg" << cmyk << Route::Screen << false << false;
        QTest::newRow("PNG on screen") << "foto.png" << QStringList() << Route::Screen << false << false;
        QTest::newRow("CMYK JPEG over 16 MiB on screen") << "foto.jpg" << cmyk << Route::Screen << true << false;
    }
    void aFileCutShortIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, options);
        QFETCH(Route, route);
        QFETCH(bool, large);
        QFETCH(bool, atScan);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(makePhoto(path, options));
        QByteArray bytes = readBytesOf(path);
        qsizetype start = 0;
        if (large) {
            bytes = padded(bytes);
            start = imageDataStart(bytes);
        }
        qsizetype cut = start + (bytes.size() - start) * 6 / 10;
        if (atScan) {
            cut = bytes.indexOf("\xFF\xDA");
            for (int scan = 1; scan < 4 && cut > 0; ++scan)
                cut = bytes.indexOf("\xFF\xDA", cut + 2);
            QVERIFY(cut > 0);
        }
        QVERIFY(writeBytes(path, bytes.left(cut)));

        ImageLoading::Failure failure;
        const QImage shown = readBy(route, path, QSize(500, 500), &failure);
        QVERIFY(shown.isNull());
        if (route == Route::Screen) {
            QVERIFY2(failure.detail.startsWith(QStringLiteral("the file ends before the image does")),
                     qPrintable(failure.detail));
            return;
        }
        QCOMPARE(failure.text, QStringLiteral("het bestand houdt op voordat de afbeelding af is"));
        QCOMPARE(failure.inEnglish, QStringLiteral("the file ends before the image does"));
    }

    // A photo whose image the decoder read to its last row is printed, on
    // every path, as it is with nothing missing: a JPEG whose end marker was
    // lost after its last scan (cameras and transfers lose the last two
    // bytes), bytes after the image's end that look like a scan's marker or
    // a PNG's data chunk.
    void aWholePhotoPrintsOnEveryPath_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<Route>("route");
        QTest::addColumn<QByteArray>("cut"); // its last bytes, which must be these
        QTest::addColumn<QByteArray>("trailer"); // after the image's end
        const QByteArray end("\xFF\xD9");
        const QByteArray scan("\xFF\xDA\x00\x0C");
        const QByteArray data = pngChunk("tEXt", QByteArray("Comment\0IDAT", 12));
        const QStringList colour{"-sampling-factor", "2x2"};
        const QStringList progressive{"-interlace", "JPEG"};
        const QStringList cmyk{"-colorspace", "CMYK"};
        QTest::newRow("JPEG without its end marker") << "foto.jpg" << colour << Route::Report << end << QByteArray();
        QTest::newRow("progressive JPEG without its end marker")
            << "foto.jpg" << progressive << Route::Report << end << QByteArray();
        QTest::newRow("restart markers, without the end marker")
            << "foto.jpg" << colour + QStringList{"-define", "jpeg:restart-interval=1"} << Route::Report << end
            << QByteArray();
        QTest::newRow("CMYK JPEG without its end marker") << "foto.jpg" << cmyk << Route::Report << end << QByteArray();
        QTest::newRow("CMYK JPEG, a scan's marker after its end")
            << "foto.jpg" << cmyk << Route::Report << QByteArray() << scan;
        QTest::newRow("PNG, a text chunk naming data after its end")
            << "foto.png" << QStringList() << Route::Report << QByteArray() << data;
        // Read by Qt's reader, which asks for whole chunks; the last comes short.
        QTest::newRow("GIF") << "foto.gif" << QStringList() << Route::Report << QByteArray() << QByteArray();
        QTest::newRow("JPEG held in memory without its end marker")
            << "foto.jpg" << colour << Route::Memory << end << QByteArray();
        QTest::newRow("PNG held in memory, a text chunk naming data after its end")
            << "foto.png" << QStringList() << Route::Memory << QByteArray() << data;
    }
    void aWholePhotoPrintsOnEveryPath()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, options);
        QFETCH(Route, route);
        QFETCH(QByteArray, cut);
        QFETCH(QByteArray, trailer);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(makePhoto(path, options));
        ImageLoading::Failure failure;
        const QImage intact = readBy(route, path, QSize(500, 500), &failure);
        QVERIFY2(!intact.isNull(), qPrintable(failure.text));
        QByteArray bytes = readBytesOf(path);
        QVERIFY(bytes.endsWith(cut));
        bytes.chop(cut.size());
        QVERIFY(writeBytes(path, bytes + trailer));

        const QImage shown = readBy(route, path, QSize(500, 500), &failure);
        QCOMPARE(failure.text, QString());
        QCOMPARE(shown, intact);
    }

    // A photo written over while it is read is refused by name, never
    // printed half old, half new: in place at its size (the top of a JPEG
    // over grey), or cut and written again.
    void aFileWrittenOverWhileReadIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("sameSize");
        QTest::addColumn<bool>("large"); // padded past the size held whole: read as it goes
        QTest::addColumn<Route>("route");
        const QStringList colour{"-sampling-factor", "2x2"};
        QTest::newRow("JPEG, in place") << "foto.jpg" << colour << true << false << Route::Report;
        QTest::newRow("JPEG, cut and written again") << "foto.jpg" << colour << false << false << Route::Report;
        QTest::newRow("progressive JPEG, in place")
            << "foto.jpg" << QStringList{"-interlace", "JPEG"} << true << false << Route::Report;
        QTest::newRow("CMYK JPEG, in place")
            << "foto.jpg" << QStringList{"-colorspace", "CMYK"} << true << false << Route::Report;
        QTest::newRow("PNG, in place") << "foto.png" << QStringList() << true << false << Route::Report;
        QTest::newRow("interlaced 16-bit PNG, cut and written again")
            << "foto.png" << QStringList{"-depth", "16", "-interlace", "PNG"} << false << false << Route::Report;
        QTest::newRow("CMYK JPEG over 16 MiB, in place")
            << "foto.jpg" << QStringList{"-colorspace", "CMYK"} << true << true << Route::Report;
        QTest::newRow("PNG over 16 MiB, in place") << "foto.png" << QStringList() << true << true << Route::Report;
        QTest::newRow("PNG over 16 MiB, cut and written again")
            << "foto.png" << QStringList() << false << true << Route::Report;
        QTest::newRow("JPEG on screen, in place") << "foto.jpg" << colour << true << false << Route::Screen;
        QTest::newRow("PNG on screen, in place") << "foto.png" << QStringList() << true << false << Route::Screen;
    }
    void aFileWrittenOverWhileReadIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, options);
        QFETCH(bool, sameSize);
        QFETCH(bool, large);
        QFETCH(Route, route);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(makePhoto(path, options));
        if (large)
            QVERIFY(writeBytes(path, padded(readBytesOf(path))));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray bytes = file.readAll();
        // Stored long ago, as photos are: the write must not fall in the
        // tick of the file system's clock that stored it.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
        file.close();
        int writes = 0;
        ImageLoading::setReadHook([&](const QString& read) {
            if (read != path || writes++ > 0)
                return;
            QFile over(path);
            QVERIFY(over.open(QIODevice::ReadWrite));
            QByteArray now = bytes;
            // The top fifth stays; the rest of the data becomes other bytes.
            for (qsizetype i = now.size() / 5; i < now.size() - 2; ++i)
                now[i] = char(0x80);
            if (!sameSize) {
                QVERIFY(over.resize(0));
                now.truncate(now.size() / 2);
            }
            QCOMPARE(over.write(now), now.size());
        });
        ImageLoading::Failure failure;
        const QImage shown = readBy(route, path, QSize(500, 500), &failure);
        ImageLoading::setReadHook({});
        QCOMPARE(writes, 1);
        QVERIFY(shown.isNull());
        if (route == Route::Screen) {
            QCOMPARE(failure.detail, QStringLiteral("the file changed while it was being read"));
            return;
        }
        QCOMPARE(failure.text, QStringLiteral("het bestand is gewijzigd tijdens het lezen"));
        QCOMPARE(failure.inEnglish, QStringLiteral("the file changed while it was being read"));
    }

    // A change of the file's times or mode alone while it is read (a backup
    // tool's touch, a chmod) leaves its bytes as they were: the photo prints,
    // on every path.
    void aFileTouchedWhileReadPrints_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("large"); // padded past the size held whole: read as it goes
        QTest::addColumn<Route>("route");
        QTest::addColumn<bool>("mode"); // its mode changed, not its time
        const QStringList colour{"-sampling-factor", "2x2"};
        const QStringList cmyk{"-colorspace", "CMYK"};
        QTest::newRow("JPEG, touched") << "foto.jpg" << colour << false << Route::Report << false;
        QTest::newRow("progressive JPEG, its mode changed")
            << "foto.jpg" << QStringList{"-interlace", "JPEG"} << false << Route::Report << true;
        QTest::newRow("CMYK JPEG, touched") << "foto.jpg" << cmyk << false << Route::Report << false;
        QTest::newRow("PNG held whole, its mode changed")
            << "foto.png" << QStringList() << false << Route::Report << true;
        QTest::newRow("CMYK JPEG over 16 MiB, touched") << "foto.jpg" << cmyk << true << Route::Report << false;
        QTest::newRow("PNG over 16 MiB, its mode changed")
            << "foto.png" << QStringList() << true << Route::Report << true;
        QTest::newRow("JPEG on screen, touched") << "foto.jpg" << colour << false << Route::Screen << false;
    }
    void aFileTouchedWhileReadPrints()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, options);
        QFETCH(bool, large);
        QFETCH(Route, route);
        QFETCH(bool, mode);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(makePhoto(path, options));
        if (large)
            QVERIFY(writeBytes(path, padded(readBytesOf(path))));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Stored long ago, as photos are, so that the touch moves its time.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
        file.close();
        ImageLoading::Failure failure;
        const QImage before = readBy(route, path, QSize(500, 500), &failure);
        QVERIFY2(!before.isNull(), qPrintable(failure.text));
        int changes = 0;
        ImageLoading::setReadHook([&](const QString& read) {
            if (read != path || changes++ > 0)
                return;
            QFile again(path);
            if (mode)
                QVERIFY(again.setPermissions(QFileDevice::ReadOwner));
            else
                QVERIFY(again.open(QIODevice::ReadWrite)
                        && again.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime));
        });
        const QImage shown = readBy(route, path, QSize(500, 500), &failure);
        ImageLoading::setReadHook({});
        QCOMPARE(changes, 1);
        QCOMPARE(failure.text, QString());
        QCOMPARE(failure.detail, QString());
        QCOMPARE(shown, before);
    }

    // A photo past the size held whole, damaged part way through its image
    // data, is refused with the reason, never printed as far as it read.
    void aLargeFileDamagedPartWayIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("reason");
        QTest::newRow("progressive JPEG over 16 MiB")
            << "foto.jpg" << QStringList{"-interlace", "JPEG"} << QStringLiteral("the JPEG data cannot be read");
        QTest::newRow("PNG over 16 MiB") << "foto.png" << QStringList()
                                         << QStringLiteral("the file is damaged or not an image this program reads; "
                                                           "replace it with a JPEG or PNG file");
    }
    void aLargeFileDamagedPartWayIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, options);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(makePhoto(path, options));
        QByteArray bytes = padded(readBytesOf(path));
        const qsizetype start = imageDataStart(bytes);
        if (bytes.startsWith("\x89PNG")) {
            // Halfway through the data: its checksum no longer holds.
            bytes[start + (bytes.size() - start) / 2] = char(~bytes[start + (bytes.size() - start) / 2]);
        } else {
            // The second scan's spectral selection made to end past 63.
            const qsizetype second = bytes.indexOf("\xFF\xDA", start + 2);
            QVERIFY(second > start);
            const int components = quint8(bytes.at(second + 4));
            bytes[second + 5 + 2 * components + 1] = char(0xFF);
        }
        QVERIFY(writeBytes(path, bytes));
        QVERIFY(bytes.size() > ImageLoading::kWholeFileBytes);

        ImageLoading::Failure failure;
        QVERIFY(ImageLoading::readFile(path, QSize(500, 500), Qt::KeepAspectRatio, &failure).isNull());
        QCOMPARE(failure.inEnglish, reason);
    }

    void smallImagesAreNeverEnlarged()
    {
        QCOMPARE(ImageLoading::decodeSize(QSize(640, 480), QSize(2000, 2000)), QSize(640, 480));
        QCOMPARE(ImageLoading::decodeSize(QSize(640, 480), QSize(320, 320)), QSize(320, 240));
        QCOMPARE(ImageLoading::decodeSize(QSize(640, 480), QSize(320, 320), Qt::KeepAspectRatioByExpanding),
                 QSize(426, 320));
    }
};

DOVALEK_TEST_MAIN(ImageLoadingTest)

} // namespace image_loading_test_unit

#include "image_loading_test.moc"
