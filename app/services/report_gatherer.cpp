/*
 * Collects the records, file bytes and rendered pages of one inspection into a single ReportData.
 * The order in gather matters, because later steps use earlier results: annotations and tokens
 * walk the loaded defects, and the logo needs the company details. Side data sits in maps keyed by
 * record id, and records without an id are passed over there. Drawings and attachments that are
 * missing or cannot be rendered are noted in omitted, so the report can go on without them.
 */
#include "app/services/report_gatherer.h"

#include "app/db/database_service.h"
#include "app/platform/pdf_renderer.h"
#include "app/utils/app_exception.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace dovalek {

namespace {

// A missing file gives no bytes; a file that exists but cannot be read fails.
std::optional<QByteArray> readIfExists(const QString& path)
{
    // A folder is no file, so its path counts as missing too. An empty file still gives a value,
    // namely an empty array.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppException(QStringLiteral("Kan %1 niet lezen: %2").arg(QFileInfo(path).fileName(), file.errorString()));
    return file.readAll();
}

} // namespace

std::vector<QByteArray> ReportGatherer::renderPdfPages(const QString& path)
{
    std::vector<QByteArray> pages;
    try {
        // At scale 2.0 an A4 page of 595 by 842 points becomes about 1190 by 1684 pixels.
        for (const QImage& image : PdfRenderer::instance().renderPages(path, 2.0)) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            // Light compression: these pages are large and mostly white.
            if (image.isNull() || !image.save(&buffer, "PNG", 80))
                return {};
            pages.push_back(std::move(png));
        }
    } catch (const AppException&) {
        return {}; // a page that fails costs the whole file: no half drawings
    }
    return pages;
}

// Needs data.defects to be filled. A defect not marked as annotated costs no query and gets no map
// entry, not even an empty one.
void ReportGatherer::readAnnotations(DatabaseService& db, ReportData& data)
{
    for (const Defect& d : data.defects) {
        if (d.hasAnnotations && d.id)
            data.annotationsByDefect[*d.id] = db.getAllAnnotationsForDefect(*d.id);
    }
}

// Also needs data.defects, but unlike readAnnotations it can change the database.
void ReportGatherer::ensureHerstelTokens(DatabaseService& db, ReportData& data)
{
    for (const Defect& d : data.defects) {
        if (d.id)
            data.herstelTokens[*d.id] = db.ensureHerstelToken(*d.id);
    }
}

// No company record, no logo path and a missing file all give nothing; a logo file that exists but
// cannot be opened throws.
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
        // Moved only after the loop has read the strings of each inverter, because the move gives
        // the local list away.
        data.invertersByInstallation[*s.id] = std::move(inverters);
    }

    data.defects = db.getDefects(id);
    data.finalAssessment = db.getFinalAssessment(id);
    data.instruments = db.getAllMeasurementInstruments();
    data.steekproef = db.getSteekproefItems(id);

    data.tekeningen = db.getTekeningen(id);
    for (const Tekening& t : data.tekeningen) {
        if (!t.id)
            continue;
        // Pins are read before the file is looked at, so they are kept even for a drawing that
        // cannot be shown.
        data.pinsByTekening[*t.id] = db.getTekeningPins(*t.id);
        if (t.bestandPad.isEmpty())
            continue;
        // The stored type decides, not the file's extension. Whatever is not "pdf" is kept as raw
        // bytes without being decoded here.
        if (t.bestandType == u"pdf") {
            std::vector<QByteArray> pages = QFileInfo(t.bestandPad).isFile() ? renderPdfPages(t.bestandPad)
                                                                              : std::vector<QByteArray>();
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

    readAnnotations(db, data);
    ensureHerstelTokens(db, data);

    data.bijlagen = db.getBijlagen(id);
    for (const Bijlage& b : data.bijlagen) {
        if (!b.id)
            continue;
        // An empty path is reported here, whereas a drawing without a path is passed over
        // silently.
        if (b.bestandPad.isEmpty() || !QFileInfo(b.bestandPad).isFile()) {
            data.omitted.append(QStringLiteral("Bijlage \"%1\" is niet gevonden").arg(b.naam));
            continue;
        }
        std::vector<QByteArray> pages = renderPdfPages(b.bestandPad);
        // Attachments are tried as PDF first, whatever their type. A JPEG yields no pages there,
        // passes canRead and ends up as one page holding the file's own bytes, so pages are not
        // necessarily PNG.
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
        anyDanger = anyDanger || d.classification == u"Rd";
    // Without an "Rd" defect or a report type the templates stay empty and the query is saved.
    if (anyDanger && data.detail && !data.detail->typeRapport.isEmpty())
        data.reportTemplates = db.getReportTemplates();
    return data;
}

} // namespace dovalek
