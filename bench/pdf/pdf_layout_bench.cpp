// Lays out and writes three documents and prints time, peak memory and size:
// the example report, 200 pages of tables and text, and 200 photos of 12
// megapixels (made here, as JPEG files with EXIF-free camera-like content).
// Usage: bench_pdf_layout [output folder] [photo count]

#include "app/pdf/image_block.h"
#include "app/pdf/image_decoder.h"
#include "app/pdf/pdf_document.h"
#include "app/pdf/pdf_file_backend.h"
#include "app/pdf/slots_block.h"
#include "app/pdf/text_measurer.h"
#include "app/reports/pdf_export_service.h"
#include "app/reports/report_primitives.h"
#include "app/reports/report_title_page.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

using namespace dovalek;

namespace {

// On Linux ru_maxrss is in kilobytes. It is the high-water mark of the whole process and never
// falls, so each printed peak also covers the documents written before it.
double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// The size is read from the file on disk, so this has to run after the backend has written it.
void report(const char* name, const QString& path, qint64 layoutMs, qint64 totalMs, int pages)
{
    std::printf("%-22s pages %4d  layout %6lld ms  layout+write %6lld ms  file %7.2f MB  peak RSS %7.1f MB\n", name,
                pages, static_cast<long long>(layoutMs), static_cast<long long>(totalMs),
                QFileInfo(path).size() / (1024.0 * 1024.0), peakMb());
}

// The document arrives already built, so the work of its builder is in neither time. The timer
// isn't restarted after the layout: with 300 ms of layout and 200 ms of writing, the second figure
// is 500 ms.
void writeTimed(const char* name, const PdfDocument& doc, const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    // A new measurer for each document, created inside the timed stretch, so nothing it holds
    // carries over from the document before.
    TextMeasurer measurer;
    const DisplayList list = doc.layout(measurer);
    const qint64 layoutMs = timer.elapsed();
    PdfFileBackend(path).render(list);
    report(name, path, layoutMs, timer.elapsed(), int(list.pages.size()));
}

PdfDocument tablesDocument()
{
    using P = ReportPrimitives;
    std::vector<BlockPtr> blocks;
    const QString filler = QStringLiteral(
        "Bij de inspectie is vastgesteld dat de aansluitingen in de verdeler deugdelijk zijn uitgevoerd; enkele "
        "klemmen zijn nagetrokken en de beschermingsleidingen zijn doorgemeten.");
    // 270 sections of 24 rows make 6,480 table rows. The number of pages follows from the layout,
    // and report() prints the real count.
    for (int section = 0; section < 270; ++section) {
        blocks.push_back(P::sectionTitle(QStringLiteral("Verdeler %1").arg(section + 1)));
        blocks.push_back(P::gap(10));
        blocks.push_back(P::textBlock(filler));
        std::vector<QStringList> rows;
        for (int r = 0; r < 24; ++r)
            rows.push_back({QStringLiteral("Groep %1").arg(r + 1), QStringLiteral("B16"),
                            QStringLiteral("2,5 mm\u00B2"), QStringLiteral("%1 M\u03A9").arg(200 + r),
                            QStringLiteral("Goed")});
        // Five numbers, five headings and five cells in each row belong together; adding a column
        // means changing all three.
        blocks.push_back(
            P::standardTable({1.2, 0.8, 1.0, 1.0, 0.8},
                             {QStringLiteral("Groep"), QStringLiteral("Beveiliging"), QStringLiteral("Doorsnede"),
                              QStringLiteral("Riso"), QStringLiteral("Oordeel")},
                             rows));
        blocks.push_back(
            P::formattedTextBlock(QStringLiteral("1) Visueel gecontroleerd\n- [ROOD] aandachtspunt\n1.1 Detail")));
    }
    PdfDocument doc;
    doc.addSection(std::move(blocks), P::logoHeader(std::nullopt));
    return doc;
}

// Returns count paths to files inside dir, so the caller must keep that folder until the document
// is written. A count of zero or less gives an empty list.
QStringList makePhotos(const QString& dir, int count)
{
    // A few distinct 4000 x 3000 photos with gradients and noise-like detail,
    // reused under many names: encoding 200 of them would dominate the run.
    QStringList distinct;
    for (int i = 0; i < 4; ++i) {
        QImage image(4000, 3000, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 4000, 3000);
        // The remainder keeps the hue in the range 0 to 359 that fromHsv accepts: for i = 3 the
        // gradient runs from hue 210 to 350.
        g.setColorAt(0, QColor::fromHsv((i * 70) % 360, 180, 220));
        g.setColorAt(1, QColor::fromHsv((i * 70 + 140) % 360, 200, 90));
        p.fillRect(image.rect(), g);
        for (int k = 0; k < 400; ++k) {
            // The multipliers scatter the lines and the remainders keep both ends inside the
            // image: k = 50 draws from (850, 2650) to (3050, 1450).
            p.setPen(QPen(QColor::fromHsv((k * 37) % 360, 200, 200), 6));
            p.drawLine((k * 97) % 4000, (k * 53) % 3000, (k * 61) % 4000, (k * 89) % 3000);
        }
        // Painting must be finished before save() reads the image, and the painter is still in
        // scope there.
        p.end();
        const QString path = QDir(dir).filePath(QStringLiteral("distinct_%1.jpg").arg(i));
        image.save(path, "JPEG", 90);
        distinct << path;
    }
    QStringList photos;
    for (int i = 0; i < count; ++i) {
        const QString path = QDir(dir).filePath(QStringLiteral("photo_%1.jpg").arg(i));
        // With four distinct images, photo_5 is a copy of distinct_1. QFile::copy doesn't
        // overwrite, which is why every copy needs its own name.
        QFile::copy(distinct[i % distinct.size()], path);
        photos << path;
    }
    return photos;
}

PdfDocument photosDocument(const QStringList& photos)
{
    PdfDocument doc;
    // Takes the photos in pairs, one page per pair: 200 photos give 100 pages. With an odd count
    // the last photo is left out, so 5 photos give 2 pages.
    for (int i = 0; i + 1 < photos.size(); i += 2) {
        std::vector<BlockPtr> pair{
            std::make_shared<ImageBlock>(ImageDecoder::fromFile(photos[i]), ImageFit::Contain),
            std::make_shared<ImageBlock>(ImageDecoder::fromFile(photos[i + 1]), ImageFit::Cover),
        };
        // pair is moved into the block here and is made anew for the next page. The title counts
        // from 1, so i = 0 reads "Foto's 1 en 2".
        doc.addSinglePage({ReportPrimitives::sectionTitle(QStringLiteral("Foto's %1 en %2").arg(i + 1).arg(i + 2)),
                           ReportPrimitives::gap(10), std::make_shared<SlotsBlock>(std::move(pair), 12.0)});
    }
    return doc;
}

// A cover with a background, a photo, the certification logo and every text.
PdfDocument titlePageDocument(const QString& dir)
{
    // Paints a gradient, saves it in the format its suffix names and returns the path, because the
    // company details and title page refer to images by path. The files stay in dir, which must
    // outlive the writing of the document.
    auto makeImage = [&](const QString& name, QSize size, QColor a, QColor b) {
        QImage image(size, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, size.width(), size.height());
        g.setColorAt(0, a);
        g.setColorAt(1, b);
        p.fillRect(image.rect(), g);
        p.end();
        const QString path = QDir(dir).filePath(name);
        image.save(path);
        return path;
    };
    CompanyDetails company;
    company.logoTitelpaginaPath = makeImage(QStringLiteral("achtergrond.png"), QSize(800, 1100),
                                            QColor(0x0D, 0x47, 0xA1), QColor(0xE3, 0xF2, 0xFD));
    company.logoSciosPath = makeImage(QStringLiteral("logo.png"), QSize(300, 120), QColor(0xFF, 0xA0, 0x00),
                                      QColor(0xFF, 0xE0, 0x82));
    GeneralData general;
    general.inspectionAddressName = QStringLiteral("Kantoorgebouw Noord");
    TitlePage tp;
    tp.title = QStringLiteral("Inspectierapport NEN 3140");
    tp.subtitle = QStringLiteral("Periodieke inspectie van de elektrische installatie");
    tp.photoPath = makeImage(QStringLiteral("foto.png"), QSize(1200, 800), QColor(0x55, 0x8B, 0x2F),
                             QColor(0xC5, 0xE1, 0xA5));
    tp.inspectionDate = QStringLiteral("15-02-2026");
    tp.inspectionDateEnd = QStringLiteral("16-02-2026");
    tp.identificationCode = QStringLiteral("INS-2026-001");
    tp.projectNumber = QStringLiteral("WB-12345");
    PdfDocument doc;
    doc.addFullBleedPage(ReportTitlePage::build(company, general, tp));
    return doc;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before the QGuiApplication is constructed, as that is when Qt picks its
    // platform plugin. The offscreen one needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir temp;
    // Without an argument the PDFs go to the temporary folder and vanish with it at exit; name a
    // folder to keep them.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();
    // Text that isn't a number becomes 0, which leaves the last document without photos.
    const int photoCount = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 200;
    QDir().mkpath(out);

    // The order affects the figures: as the peak only rises, a heavy document placed earlier would
    // hide the peaks of those after it.
    writeTimed("example report", PdfExportService::buildSampleDocument(),
               QDir(out).filePath(QStringLiteral("example.pdf")));
    writeTimed("title page", titlePageDocument(temp.path()), QDir(out).filePath(QStringLiteral("title.pdf")));
    writeTimed("200 pages of tables", tablesDocument(), QDir(out).filePath(QStringLiteral("tables.pdf")));

    QTemporaryDir photoDir;
    QElapsedTimer made;
    // Making the photos is timed and printed apart from the document. Its memory still counts in
    // the last peak: one 4000 x 3000 image at 4 bytes a pixel takes about 46 MB.
    made.start();
    const QStringList photos = makePhotos(photoDir.path(), photoCount);
    std::printf("(made %d photos of 12 MP in %lld ms)\n", int(photos.size()), static_cast<long long>(made.elapsed()));
    writeTimed("photos of 12 MP", photosDocument(photos), QDir(out).filePath(QStringLiteral("photos.pdf")));
    return 0;
}
