/*
 * Makes the PDF of one dangerous situation by joining what the caller entered with the company,
 * general data and title page from the database. The page builder returns runs, which are moved
 * into the document in their order and then written to the exports folder.
 */
#include "app/reports/pdf_export_service.h"

#include "app/db/database_service.h"
#include "app/reports/report_gatherer.h"
#include "app/reports/report_melding_pages.h"

namespace dovalek {

GeneratedReport PdfExportService::generateMeldingGevaarlijkeSituatiePdf(const MeldingInput& input) const
{
    DatabaseService& db = database();
    MeldingPagesInput pages;
    pages.company = db.getCompanyDetails();
    pages.general = db.getGeneralData(input.inspectionId);
    pages.titlePage = db.getTitlePage(input.inspectionId);
    // The logo is derived from the company details, so those must have been read first.
    pages.headerLogo = ReportGatherer::headerLogo(pages.company);
    pages.defect = input.defect;
    pages.displayNumber = input.displayNumber;
    pages.inspectorSignature = input.inspectorSignature;
    pages.customerSignature = input.customerSignature;
    pages.message = input.message;
    pages.inspectorName = input.inspectorName;
    pages.customerName = input.customerName;
    pages.installatieverantwoordelijkeNaam = input.installatieverantwoordelijkeNaam;
    pages.installatieverantwoordelijkeTelefoon = input.installatieverantwoordelijkeTelefoon;
    pages.opmerkingen = input.opmerkingen;

    QStringList omitted;
    PdfDocument document;
    for (PdfDocument::Run& run : ReportMeldingPages::build(pages, omitted))
        document.addRun(std::move(run));
    // A defect without an id leaves its part of the name empty: inspection 12 gives
    // "12_melding_7_" for defect 7 and "12_melding__" without an id.
    const QString defectId = input.defect.id ? QString::number(*input.defect.id) : QString();
    // Only the document is written: the inspection's status stays as it is.
    return writeExport(document, QStringLiteral("%1_melding_%2_").arg(QString::number(input.inspectionId), defectId),
                       std::move(omitted));
}

} // namespace dovalek
