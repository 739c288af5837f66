/*
 * Writes real image and PDF files into temporary folders, runs `FileCheck::check` on them and
 * compares the verdict and the exact Dutch message. Helpers at the top build the contents in
 * memory: drawn images, hand-written headers that claim a size without having pixels, and a PDF
 * locked with a password. A `Maker` wraps such content in a function that writes it to a path, so
 * a table row can also describe a missing, oversized or unreadable file. Two further tests follow
 * an accepted file into its stored copy, and compare the offered file patterns with the formats Qt
 * reports as readable.
 */
#include "app/platform/file_check.h"

#include "app/l10n/app_localizations.h"
#include "app/platform/image_loading.h"
#include "app/platform/photo_service.h"
#include "app/widgets/file_check_text.h"
#include "tests/support/temp_app_dirs.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "tests/runner/test_main.h"
#include <array>
#include <functional>

namespace file_check_test_unit {

using namespace dovalek;

namespace {

using Kind = FileCheck::Kind;

// Computes the CRC-32 that a PNG chunk carries, bit by bit with the reflected polynomial. The
// hand-made headers need a correct value, since a reader may refuse a chunk whose checksum is off
// before it looks at the size.
quint32 fileCheckTestCrc(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data) {
        // The cast keeps a byte of 0x80 or more from being sign-extended where `char` is signed,
        // which would also flip the upper 24 bits. In the loop below, `0u - (crc & 1u)` is all
        // ones when the low bit is set and zero otherwise, so the polynomial is applied without a
        // branch.
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Big-endian, as PNG stores its numbers: 13 becomes 00 00 00 0D. The explicit length of 4 matters,
// because a zero byte would otherwise end the array early.
QByteArray be32(quint32 v)
{
    return QByteArray(std::array<char, 4>{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}.data(), 4);
}

// A PNG's signature and header chunk, without pixels: all a size check may read.
QByteArray pngHeader(quint32 width, quint32 height)
{
    // Type and data are joined first because the checksum covers both, but not the length before
    // them. The data is 4 + 4 + 5 = 13 bytes, the number written as the chunk's length; the last
    // five give 8 bits a channel, RGB, and the standard methods without interlacing.
    const QByteArray chunk = QByteArray("IHDR") + be32(width) + be32(height) + QByteArray("\x08\x02\0\0\0", 5);
    // An empty data chunk after it: readers take the header as complete there.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + be32(13) + chunk + be32(fileCheckTestCrc(chunk)) + be32(0)
           + QByteArray("IDAT") + be32(fileCheckTestCrc(QByteArray("IDAT")));
}

// Encodes a patterned image in the given format, entirely in memory. The colours vary with x and
// y, and `qRgb` keeps the low eight bits, so x = 100 gives a red of 300 - 256 = 44.
QByteArray imageBytes(const char* format, QSize size = QSize(64, 48))
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 3, y * 5, (x * y) & 0xFF));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

// One page with one line of text, as a valid PDF for the rows that need one.
QByteArray pdfBytes()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    painter.drawText(100, 100, QStringLiteral("Certificaat"));
    // Ending the painter makes the writer finish the document, with its cross-reference table and
    // trailer, before `bytes` is returned.
    painter.end();
    return bytes;
}

// A PDF whose standard security handler needs a user password: its /U entry
// matches no empty password.
QByteArray passwordPdf()
{
    QByteArray out("%PDF-1.4\n");
    // Where each object starts, counted in bytes from the start of the file. The cross-reference
    // table needs these exact positions, so they are recorded while the text grows: the header
    // line is 9 bytes, which puts object 1 at offset 9.
    QList<qsizetype> offsets;
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
        "<< /Filter /Standard /V 1 /R 2 /P -4 /O <" + QByteArray(64, '7') + "> /U <" + QByteArray(64, '3') + "> >>",
    };
    for (int i = 0; i < objects.size(); ++i) {
        offsets.append(out.size());
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    // Five entries: the free entry 0 and the four objects. An entry must be exactly 20 bytes,
    // hence the padding to ten digits and the space before the line end: "0000000009 00000 n "
    // plus the newline. A fifth object would also change the counts here and in `/Size`.
    out += "xref\n0 5\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size 5 /Root 1 0 R /Encrypt 4 0 R /ID [<" + QByteArray(32, 'a') + "> <" + QByteArray(32, 'a')
           + ">] >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// Joins names as the messages do: JPEG, PNG, GIF and BMP with "of" give "JPEG, PNG, GIF of BMP".
// It needs at least two names: one alone would come out with a stray " of " in front, and
// `takeLast` may not be called on an empty list. The list is taken by value, so the caller's stays
// whole.
QString listed(QStringList names, const char* conjunction)
{
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QLatin1Char(' ') + QLatin1String(conjunction) + QLatin1Char(' ') + last;
}

// A JPEG's segments up to and with its scan header: the tables, no pixels.
QByteArray jpegHeaders(const QByteArray& jpeg)
{
    // Skips the two-byte start marker, which has no length. After it come segments of a two-byte
    // marker, a two-byte length and the data.
    qsizetype at = 2;
    while (at + 4 <= jpeg.size()) {
        // The length is big-endian and counts its own two bytes but not the marker. With 00 10 it
        // is 16, so a segment at 2 is followed by one at 2 + 2 + 16 = 20. Without the casts to
        // `quint8`, bytes from 0x80 up could turn negative.
        const qsizetype length = (qsizetype(quint8(jpeg[at + 2])) << 8) | quint8(jpeg[at + 3]);
        // 0xDA marks the start of a scan. Its header is kept and the compressed data after it
        // dropped. If no scan is found, the input comes back unchanged.
        if (quint8(jpeg[at + 1]) == 0xDA)
            return jpeg.left(at + 2 + length);
        at += 2 + length;
    }
    return jpeg;
}

// The little-endian counterpart of `be32`, for BMP: 54 becomes 36 00 00 00.
QByteArray le32(quint32 v)
{
    return QByteArray(std::array<char, 4>{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}.data(), 4);
}

// A BMP's file and info headers, 24 bits a pixel: all a size check reads.
QByteArray bmpHeader(int width, int height)
{
    // 14 bytes of file header and 40 of info header make the 54 given both as the file's size and
    // as the place where pixels would begin.
    return QByteArray("BM") + le32(54) + le32(0) + le32(54) + le32(40) + le32(quint32(width)) + le32(quint32(height))
           + QByteArray("\x01\x00\x18\x00", 4) + le32(0) + le32(0) + le32(2835) + le32(2835) + le32(0) + le32(0);
}

// A plain white image at one byte a pixel: 5000 × 7000 takes about 35 MB while it is made, where
// RGB32 would take 140, and it compresses to a small file.
QByteArray pngOf(QSize size)
{
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(255);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A lossless WebP of one pixel: 34 bytes, as its RIFF header (26 after the first 8) says.
const QByteArray
    kWebp("RIFF\x1a\x00\x00\x00WEBPVP8L\x0d\x00\x00\x00\x2f\x00\x00\x00\x10\x07\x10\x11\x11\x88\x88\xfe\x07\x00", 34);

using Maker = std::function<void(const QString& path)>;

// Gives a maker that writes `content` unchanged. The closure holds its own copy, because the rows
// are run after the data function has returned. The file is closed as the maker ends, so the bytes
// are on disk before the check. A failed `QVERIFY` in a maker records the failure but leaves just
// the maker, not the test that called it.
Maker bytes(QByteArray content)
{
    return [content](const QString& path) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
}

// Sparse: a size limit is checked before anything is read, and a PDF reader
// takes the NUL bytes after `start` as white space.
Maker sized(QByteArray start, qint64 size)
{
    // The start is written first and the file then grown to `size`; Qt fills the added part with
    // zeros. A `size` below the length of `start` would cut it off.
    return [start, size](const QString& path) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(start);
        QVERIFY(file.resize(size));
    };
}

// The folder loses its permissions last, since nothing could be written into it afterwards. The
// test has to give them back, or the temporary folder could not be removed.
Maker unreadableFolder(QByteArray content)
{
    return [content](const QString& path) {
        const QString folder = QFileInfo(path).path();
        QVERIFY(QDir().mkpath(folder));
        bytes(content)(path);
        QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions()));
    };
}

// The file itself is locked here and its folder stays open, so it can be found but not opened for
// reading. Write permission is left to the owner.
Maker unreadableFile(QByteArray content)
{
    return [content](const QString& path) {
        bytes(content)(path);
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    };
}

} // namespace

} // namespace file_check_test_unit

// The macro specialises a Qt template and so has to stand outside the namespaces, which is why the
// test's namespace is closed and opened again around it. It lets `Maker` be a column of a test
// table.
Q_DECLARE_METATYPE(file_check_test_unit::Maker)

namespace file_check_test_unit {

// Qt Test runs the private slots as tests; one whose name ends in `_data` fills the table for the
// test of the same name. As the class has `Q_OBJECT` in a source file, the moc output is included
// at the end.
class FileCheckTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A row gives the kind of file asked for, the name on disk, how to make it, and the expected
    // verdict and message. Accepted does not imply an empty message: a damaged image that can
    // partly be shown is accepted with a warning.
    void eachFileGetsItsVerdictAndMessage_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<Maker>("make");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("message");

        const QByteArray jpeg = imageBytes("JPEG", QSize(640, 480));
        // The messages name what this Qt reads ("JPEG, PNG, GIF of BMP" without the extra plugins).
        const QString notPhoto = "het is geen afbeelding in " + listed(FileCheck::formatNames(Kind::Photo), "of");
        const QString notDrawing = QStringLiteral("het is geen afbeelding in JPEG of PNG en geen PDF-bestand");
        const QString noData = QStringLiteral("de afbeelding is beschadigd: er staan geen beeldgegevens in");
        const QString notPdf = QStringLiteral("het is geen PDF-bestand");
        // Both values go in with one `arg` call, so a "%2" inside a file name would not be taken
        // for the second place.
        const auto refused = [](const QString& name, const QString& reason) {
            return QStringLiteral("\"%1\" kan niet worden toegevoegd: %2.").arg(name, reason);
        };
        // The column holds plain integers; the test casts them back to `Kind`.
        const int photo = int(Kind::Photo);
        const int drawing = int(Kind::Drawing);
        const int attachment = int(Kind::Attachment);

        QTest::newRow("photo: a JPEG") << photo << "foto.jpg" << bytes(jpeg) << true << "";
        // For photos the content decides: a PNG is accepted under a JPEG's name, while text and
        // PDF bytes are refused under an image's name.
        QTest::newRow("photo: a PNG named .jpg") << photo << "foto.jpg" << bytes(imageBytes("PNG")) << true << "";
        QTest::newRow("photo: a BMP") << photo << "foto.bmp" << bytes(imageBytes("BMP")) << true << "";
        // An empty maker: the test skips it and no file comes into being.
        QTest::newRow("photo: missing") << photo << "weg.jpg" << Maker() << false
                                        << refused("weg.jpg", "het bestand bestaat niet");
        QTest::newRow("photo: empty") << photo << "leeg.jpg" << bytes({}) << false
                                      << refused("leeg.jpg", "het bestand is leeg");
        QTest::newRow("photo: text named .jpg")
            << photo << "notities.jpg" << bytes("melk, brood\n") << false << refused("notities.jpg", notPhoto);
        QTest::newRow("photo: a PDF named .png")
            << photo << "plan.png" << bytes(pdfBytes()) << false << refused("plan.png", notPhoto);
        // The file starts as a real JPEG, so the expected reason is its size and not its format.
        QTest::newRow("photo: one byte over the size limit")
            << photo << "groot.jpg" << sized(jpeg.left(600), FileCheck::maxImageBytes + 1) << false
            << refused("groot.jpg", "het bestand is groter dan 60 MB");
        // 739 × 67659 is the pixel limit plus one.
        QTest::newRow("photo: one pixel over the limit")
            << photo << "breed.png" << bytes(pngHeader(739, 67659)) << false
            << refused("breed.png", "de afbeelding is 739 × 67659 pixels, meer dan 50 megapixel");
        // 900 million pixels claimed by a file of 45 bytes. Decoded at four bytes a pixel it would
        // take 3.6 GB, so the size has to be judged from the header.
        QTest::newRow("photo: 30000 × 30000 in a small PNG")
            << photo << "bom.png" << bytes(pngHeader(30000, 30000)) << false
            << refused("bom.png", "de afbeelding is 30000 × 30000 pixels, meer dan 50 megapixel");
        QTest::newRow("photo: a JPEG cut in half")
            << photo << "half.jpg" << bytes(jpeg.left(jpeg.size() / 2)) << true
            << "\"half.jpg\" is beschadigd of onvolledig; het is toegevoegd zoals het te lezen is.";
        // Every scan there, only the end marker lost (as cameras and transfers lose it): whole.
        QTest::newRow("photo: a JPEG without its end marker")
            << photo << "eind.jpg" << bytes(jpeg.chopped(2)) << true << "";
        QTest::newRow("photo: a PNG header without pixels")
            << photo << "kop.png" << bytes(pngHeader(64, 48)) << false << refused("kop.png", noData);
        // Its headers up to the scan, and not a byte of the scan: it would show as an even grey.
        QTest::newRow("photo: a JPEG without image data")
            << photo << "grijs.jpg" << bytes(jpegHeaders(jpeg)) << false << refused("grijs.jpg", noData);
        // A colour JPEG's scan header is 14 bytes: the marker and a length of 12. Chopping it
        // leaves the tables, closed by an end marker.
        QTest::newRow("photo: a JPEG with no scan at all")
            << photo << "leeg.jpg" << bytes(jpegHeaders(jpeg).chopped(14) + "\xFF\xD9") << false
            << refused("leeg.jpg", noData);
        QTest::newRow("photo: a WebP without a WebP reader")
            << photo << "foto.webp" << bytes(kWebp) << false << refused("foto.webp", notPhoto);
        // The name holds a subfolder, which the maker creates; the message names just the file.
        QTest::newRow("photo: in a folder that cannot be read")
            << photo << "geheim/foto.jpg" << unreadableFolder(jpeg) << false
            << refused("foto.jpg", "het bestand kan niet worden gelezen");
        QTest::newRow("photo: a file that cannot be read")
            << photo << "foto.jpg" << unreadableFile(jpeg) << false
            << refused("foto.jpg", "het bestand kan niet worden gelezen");
        // BMP holds every pixel when decoded: its limit is what Qt decodes at once.
        QTest::newRow("photo: a BMP one pixel over what decodes")
            << photo << "scan.bmp" << bytes(bmpHeader(1, int(ImageLoading::pixelBudget() + 1))) << false
            << refused("scan.bmp", QStringLiteral("de afbeelding is 1 × %1 pixels, meer dan %2 megapixel")
                                       .arg(QString::number(ImageLoading::pixelBudget() + 1),
                                            QString::number(ImageLoading::pixelBudget() / 1'000'000)));

        QTest::newRow("drawing: a PNG") << drawing << "plan.png" << bytes(imageBytes("PNG")) << true << "";
        QTest::newRow("drawing: an A2 scan of 5000 × 7000")
            << drawing << "scan.png" << bytes(pngOf(QSize(5000, 7000))) << true << "";
        // Grey, as a scanner stores it: Qt's reader would take it whole, beyond its limit.
        QFile scanFile(QStringLiteral(DOVALEK_TEST_FIXTURES "/images/a2-scan-grey8.png"));
        // A fixture that cannot be opened fails here and ends this function, so the rows below it
        // would not be added.
        QVERIFY(scanFile.open(QIODevice::ReadOnly));
        const QByteArray scan = scanFile.readAll();
        QTest::newRow("drawing: a grey A2 scan cut in half")
            << drawing << "half.png" << bytes(scan.left(scan.size() / 2)) << true
            << "\"half.png\" is beschadigd of onvolledig; het is toegevoegd zoals het te lezen is.";
        // Interlaced by ImageMagick: the passes it holds show, read as they come.
        QFile interlacedFile(QStringLiteral(DOVALEK_TEST_FIXTURES "/images/a2-scan-rgb8-interlaced.png"));
        QVERIFY(interlacedFile.open(QIODevice::ReadOnly));
        const QByteArray interlaced = interlacedFile.readAll();
        QTest::newRow("drawing: an interlaced colour A2 scan cut in half")
            << drawing << "half.png" << bytes(interlaced.left(interlaced.size() / 2)) << true
            << "\"half.png\" is beschadigd of onvolledig; het is toegevoegd zoals het te lezen is.";
        QTest::newRow("drawing: a PDF") << drawing << "plan.PDF" << bytes(pdfBytes()) << true << "";
        // For a drawing the extension does count. Named .pdf, the file has to be a PDF; in the
        // next row PDF bytes named .png are refused as a drawing.
        QTest::newRow("drawing: a JPEG named .pdf")
            << drawing << "plan.pdf" << bytes(jpeg) << false << refused("plan.pdf", notPdf);
        QTest::newRow("drawing: a PDF named .png")
            << drawing << "plan.png" << bytes(pdfBytes()) << false << refused("plan.png", notDrawing);
        QTest::newRow("drawing: a BMP") << drawing << "plan.bmp" << bytes(imageBytes("BMP")) << false
                                        << refused("plan.bmp", notDrawing);
        // Emptiness is reported before the format, otherwise the message would be that it is no
        // PDF.
        QTest::newRow("drawing: an empty PDF")
            << drawing << "leeg.pdf" << bytes({}) << false << refused("leeg.pdf", "het bestand is leeg");
        QTest::newRow("drawing: a PDF with a password")
            << drawing << "geheim.pdf" << bytes(passwordPdf()) << false
            << refused("geheim.pdf", "de PDF is met een wachtwoord beveiligd");

        QTest::newRow("attachment: a PDF") << attachment << "certificaat.pdf" << bytes(pdfBytes()) << true << "";
        QTest::newRow("attachment: a JPEG named .pdf")
            << attachment << "foto.pdf" << bytes(jpeg) << false << refused("foto.pdf", notPdf);
        QTest::newRow("attachment: random bytes named .pdf")
            << attachment << "ruis.pdf" << sized(QByteArray("\x13\x37\xC0\xDE", 4), 4 * 1024 * 1024) << false
            << refused("ruis.pdf", notPdf);
        // The limit itself is still accepted and one byte more is refused, so the comparison has
        // to be "greater than".
        QTest::newRow("attachment: a PDF at the size limit")
            << attachment << "groot.pdf" << sized(pdfBytes(), FileCheck::maxPdfBytes) << true << "";
        QTest::newRow("attachment: a PDF one byte over the size limit")
            << attachment << "groter.pdf" << sized(pdfBytes(), FileCheck::maxPdfBytes + 1) << false
            << refused("groter.pdf", "het bestand is groter dan 300 MB");
        QTest::newRow("attachment: a program") << attachment << "setup.exe" << bytes(QByteArray("MZ\x90\0\3\0", 6))
                                               << false << refused("setup.exe", notPdf);
        // It starts like a PDF, so it is called damaged, unlike the random bytes above, which are
        // no PDF at all.
        QTest::newRow("attachment: a PDF header and nothing more")
            << attachment << "stuk.pdf" << bytes("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<<") << false
            << refused("stuk.pdf", "de PDF is beschadigd");
        QTest::newRow("attachment: a PDF with a password")
            << attachment << "geheim.pdf" << bytes(passwordPdf()) << false
            << refused("geheim.pdf", "de PDF is met een wachtwoord beveiligd");
    }
    void eachFileGetsItsVerdictAndMessage()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(Maker, make);
        QFETCH(bool, accepted);
        QFETCH(QString, message);
        // The WebP row expects a refusal, which holds just where Qt has no reader for the format.
        if (name.endsWith(QLatin1String(".webp")) && QImageReader::supportedImageFormats().contains("webp"))
            QSKIP("this Qt reads WebP");
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (make)
            make(path);
        // Declared after `dir`, so it runs before `dir` is destroyed, also when a comparison fails
        // or the row is skipped. With its folder still locked, the file inside could not be
        // deleted.
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(QFileInfo(path).path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        });
        // Permissions refuse nothing to root: a file made unreadable can still be read.
        if (message.contains(QLatin1String("gelezen")) && QFile(path).open(QIODevice::ReadOnly))
            QSKIP("permissions refuse nothing to this user");
        const FileCheck::Outcome outcome = FileCheck::check(path, Kind(kind));
        QCOMPARE(outcome.accepted(), accepted);
        // The full path goes in and the bare file name is expected in the message. This also
        // covers accepted files, whose message is empty or a warning.
        QCOMPARE(fileCheckMessage(AppLocalizations::of(), path, outcome, Kind(kind)), message);
    }

    // The copy of an accepted file is named by the format found in it.
    void theCopyTakesTheExtensionOfItsFormat_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("extension");
        QTest::newRow("a JPEG named .exe") << int(Kind::Photo) << "foto.exe" << imageBytes("JPEG") << "jpg";
        QTest::newRow("a PNG named .jpeg") << int(Kind::Photo) << "foto.jpeg" << imageBytes("PNG") << "png";
        // An extension that already fits the format is kept with its capitals. One that does not
        // fit is replaced: .exe becomes jpg.
        QTest::newRow("a JPEG named .JPEG keeps its name")
            << int(Kind::Photo) << "foto.JPEG" << imageBytes("JPEG") << "JPEG";
        QTest::newRow("a BMP without extension") << int(Kind::Photo) << "foto" << imageBytes("BMP") << "bmp";
        QTest::newRow("a drawing: a PNG named .JPG") << int(Kind::Drawing) << "plan.JPG" << imageBytes("PNG") << "png";
        // A PDF comes out in lower case, unlike the .JPEG above.
        QTest::newRow("a drawing: a PDF") << int(Kind::Drawing) << "plan.PDF" << pdfBytes() << "pdf";
    }
    void theCopyTakesTheExtensionOfItsFormat()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, extension);
        const test::TempAppDirs dirs;
        const QString path = QDir(dirs.appData()).filePath(name);
        bytes(content)(path);
        const FileCheck::Outcome outcome = FileCheck::check(path, Kind(kind));
        QVERIFY(outcome.accepted());
        QCOMPARE(outcome.extension, extension);
        // Just photos are imported through the photo service, so for drawings the test ends at the
        // extension in the outcome.
        if (Kind(kind) == Kind::Photo)
            QCOMPARE(QFileInfo(PhotoService::instance().importDroppedFile(path, outcome.extension)).suffix(),
                     extension);
    }

    // The pickers offer, and the messages name, exactly the formats this Qt reads.
    void theFormatsOfferedAreTheFormatsRead()
    {
        // What Qt reads depends on the image plugins installed, so the expected answers are asked
        // of Qt instead of being fixed here.
        const QList<QByteArray> read = QImageReader::supportedImageFormats();
        const QStringList photo = FileCheck::filterPatterns(Kind::Photo).split(QLatin1Char(' '));
        for (const auto& [format, pattern] :
             std::initializer_list<std::pair<const char*, const char*>>{{"jpeg", "*.jpg"},
                                                                        {"png", "*.png"},
                                                                        {"gif", "*.gif"},
                                                                        {"bmp", "*.bmp"},
                                                                        {"webp", "*.webp"},
                                                                        {"heic", "*.heic"},
                                                                        {"heif", "*.heif"},
                                                                        {"tiff", "*.tif"}}) {
            // The list is split into whole patterns, so "*.png" cannot be found inside "*.apng".
            // Small letters and capitals are both checked, as file filters can be case-sensitive.
            QCOMPARE(photo.contains(QLatin1String(pattern)), read.contains(format));
            QCOMPARE(photo.contains(QString::fromLatin1(pattern).toUpper()), read.contains(format));
        }
        QVERIFY(!photo.contains(QStringLiteral("*.apng")));
        // Drawings have a fixed list that does not grow with the plugins.
        QCOMPARE(FileCheck::filterPatterns(Kind::Drawing),
                 QStringLiteral("*.jpg *.JPG *.jpeg *.JPEG *.png *.PNG *.pdf *.PDF"));
        // The temporary folder is gone once the lambda returns. The message below therefore has to
        // come from the outcome and the given name, without reading the file again.
        const FileCheck::Outcome text = [] {
            QTemporaryDir dir;
            bytes("geen foto")(dir.filePath("a.jpg"));
            return FileCheck::check(dir.filePath("a.jpg"), Kind::Photo);
        }();
        const QString english = fileCheckMessage(AppLocalizations(QStringLiteral("en")), "a.jpg", text, Kind::Photo);
        QCOMPARE(english, QStringLiteral("\"a.jpg\" cannot be added: it is not an image in %1.")
                              .arg(listed(FileCheck::formatNames(Kind::Photo), "or")));
    }
};

DOVALEK_TEST_MAIN(FileCheckTest)

} // namespace file_check_test_unit

#include "file_check_test.moc"
