#include "app/reports/report_gatherer.h"

#include "app/db/database_service.h"
#include "app/models/classification.h"
#include "app/pdf/image_decoder.h"
#include "app/pdf/pdf_painter.h"
#include "app/platform/file_reading.h"
#include "app/platform/pdf_renderer.h"
#include "app/utils/app_exception.h"

#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QImageReader>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace dovalek {

namespace {

// A missing file gives no bytes; a file that exists but cannot be read fails.
std::optional<QByteArray> readIfExists(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppException(QStringLiteral("Kan %1 niet lezen: %2").arg(QFileInfo(path).fileName(), file.errorString()));
    // Held until the report is written: no more than the file takes.
    QByteArray bytes = readRestOfFile(file);
    if (file.error() != QFileDevice::NoError)
        throw AppException(QStringLiteral("Kan %1 niet lezen: %2").arg(QFileInfo(path).fileName(), file.errorString()));
    return bytes;
}

// Renders PDF files on other threads while the gathering goes on; the pages
// are collected in the order the files were started. QtPdf draws one page at
// a time however many threads ask, so a second thread (putting the last page
// on white and packing it meanwhile) is all that pays; more would only hold
// more pages.
constexpr int kRenderThreads = 2;

class PdfPagesInFlight {
public:
    PdfPagesInFlight() { pool_.setMaxThreadCount(std::min(kRenderThreads, PdfPainter::decodeThreadCount())); }
    ~PdfPagesInFlight() { pool_.waitForDone(); } // a failed gathering waits for what still runs

    void start(const QString& path)
    {
        running_.push_back(QtConcurrent::run(&pool_, [path] { return ReportGatherer::renderPdfPages(path); }));
    }
    std::vector<QByteArray> next() { return running_.at(taken_++).result(); }

private:
    QThreadPool pool_;
    std::vector<QFuture<std::vector<QByteArray>>> running_;
    size_t taken_ = 0;
};

} // namespace

std::vector<QByteArray> ReportGatherer::renderPdfPages(const QString& path)
{
    std::vector<QByteArray> pages;
    try {
        PdfRenderer::instance().renderPages(path, 2.0, [&pages](const QImage& image) {
            if (image.isNull())
                throw AppException(QStringLiteral("Lege pagina"));
            pages.push_back(ImageDecoder::pack(image));
        });
    } catch (const AppException&) {
        return {}; // a page that fails costs the whole file: no half drawings
    }
    return pages;
}

std::vector<std::vector<QByteArray>> ReportGatherer::renderPdfFiles(const QStringList& paths)
{
    PdfPagesInFlight inFlight;
    for (const QString& path : paths)
        inFlight.start(path);
    std::vector<std::vector<QByteArray>> pages;
    for (qsizetype i = 0; i < paths.size(); ++i)
        pages.push_back(inFlight.next());
    return pages;
}

void ReportGatherer::readAnnotations(DatabaseService& db, ReportData& data)
{
    for (const Defect& d : data.defects) {
        if (d.hasAnnotations && d.id)
            data.annotationsByDefect[*d.id] = db.getAllAnnotationsForDefect(*d.id);
    }
}

void ReportGatherer::ensureHerstelTokens(DatabaseService& db, ReportData& data)
{
    for (const Defect& d : data.defects) {
        if (d.id)
            data.herstelTokens[*d.id] = db.ensureHerstelToken(*d.id);
    }
}

std::optional<QByteArray> ReportGatherer::headerLogo(const std::optional<CompanyDetails>& company)
{
    if (company && company->logoPath)
        return readIfExists(*company->logoPath);
    return std::nullopt;
}

ReportData ReportGatherer::gather(DatabaseService& db, std::int64_t id)
{
    ReportData data;
    data.inspectionId = id;
    data.titlePage = db.getTitlePage(id);
    data.company = db.getCompanyDetails();
    data.general = db.getGeneralData(id);
    data.detail = db.getInspectionDetail(id);

    data.switchboards = db.getSwitchboards(id);
    data.solarInstallations = db.getSolarInstallations(id);
    for (const SolarInstallation& s : data.solarInstallations) {
        if (!s.id)
            continue;
        std::vector<SolarInverter> inverters = db.getSolarInverters(*s.id);
        for (const SolarInverter& inv : inverters) {
            if (inv.id)
                data.stringsByInverter[*inv.id] = db.getSolarStringMeasurements(*inv.id);
        }
        data.invertersByInstallation[*s.id] = std::move(inverters);
    }

    data.defects = db.getDefects(id);
    data.finalAssessment = db.getFinalAssessment(id);
    data.instruments = db.getAllMeasurementInstruments();
    data.steekproef = db.getSteekproefItems(id);

    // PDF files render on other threads while the records are read; the
    // files are taken in order once the database is done.
    PdfPagesInFlight inFlight;
    data.tekeningen = db.getTekeningen(id);
    std::vector<bool> drawingRenders;
    for (const Tekening& t : data.tekeningen) {
        drawingRenders.push_back(t.id && !t.bestandPad.isEmpty() && t.bestandType == u"pdf"
                                 && QFileInfo(t.bestandPad).isFile());
        if (drawingRenders.back())
            inFlight.start(t.bestandPad);
        if (t.id)
            data.pinsByTekening[*t.id] = db.getTekeningPins(*t.id);
    }

    readAnnotations(db, data);
    ensureHerstelTokens(db, data);

    data.bijlagen = db.getBijlagen(id);
    std::vector<bool> attachmentFound;
    for (const Bijlage& b : data.bijlagen) {
        attachmentFound.push_back(b.id && !b.bestandPad.isEmpty() && QFileInfo(b.bestandPad).isFile());
        if (attachmentFound.back())
            inFlight.start(b.bestandPad);
    }

    for (size_t i = 0; i < data.tekeningen.size(); ++i) {
        const Tekening& t = data.tekeningen[i];
        if (!t.id || t.bestandPad.isEmpty())
            continue;
        if (t.bestandType == u"pdf") {
            std::vector<QByteArray> pages = drawingRenders[i] ? inFlight.next() : std::vector<QByteArray>();
            if (pages.empty())
                data.omitted.append(QStringLiteral("Tekening \"%1\" kan niet worden weergegeven").arg(t.naam));
            else
                data.pagesByTekening[*t.id] = std::move(pages);
        } else if (auto bytes = readIfExists(t.bestandPad)) {
            data.imageByTekening[*t.id] = std::move(*bytes);
        } else {
            data.omitted.append(QStringLiteral("Tekening \"%1\" is niet gevonden").arg(t.naam));
        }
    }

    for (size_t i = 0; i < data.bijlagen.size(); ++i) {
        const Bijlage& b = data.bijlagen[i];
        if (!b.id)
            continue;
        if (!attachmentFound[i]) {
            data.omitted.append(QStringLiteral("Bijlage \"%1\" is niet gevonden").arg(b.naam));
            continue;
        }
        std::vector<QByteArray> pages = inFlight.next();
        if (pages.empty() && QImageReader(b.bestandPad).canRead()) {
            // A picture kept as an attachment shows as its one page.
            if (auto bytes = readIfExists(b.bestandPad))
                pages.push_back(std::move(*bytes));
        }
        if (pages.empty())
            data.omitted.append(QStringLiteral("Bijlage \"%1\" kan niet worden weergegeven").arg(b.naam));
        else
            data.pagesByBijlage[*b.id] = std::move(pages);
    }

    data.headerLogo = headerLogo(data.company);

    bool anyDanger = false;
    for (const Defect& d : data.defects)
        anyDanger = anyDanger || d.classification == Classification::danger();
    if (anyDanger && data.detail && !data.detail->typeRapport.isEmpty())
        data.reportTemplates = db.getReportTemplates();
    return data;
}

} // namespace dovalek
