/*
 * Builds two findings reports for an inspection: one with the defects alone, and one that puts a
 * block for each switchboard in front of them. Both methods fill just the part of ReportData they
 * need through gatherFindings, stop if there is nothing to print, and then lay out a PdfDocument
 * with addFindings as the shared last part. One list of omissions travels through the layout and
 * ends up in the result of writeExport. The status is set last, so an exception on the way leaves
 * it untouched.
 */
#include "app/reports/pdf_export_service.h"

#include "app/db/database_service.h"
#include "app/pdf/image_block.h"
#include "app/pdf/image_decoder.h"
#include "app/pdf/row_block.h"
#include "app/pdf/stack_block.h"
#include "app/reports/report_data.h"
#include "app/reports/report_findings.h"
#include "app/reports/report_gatherer.h"
#include "app/reports/report_primitives.h"
#include "app/reports/report_sections.h"

#include <algorithm>

namespace dovalek {

namespace {

using P = ReportPrimitives;

// An empty value becomes a dash, so a label does not stand beside a blank that looks like a
// printing error.
QString findingsOrDash(const QString& s)
{
    return s.isEmpty() ? QStringLiteral("-") : s;
}

// The switchboard as this report shows it: every line printed, also when
// empty, and both checklist headings whenever the checklist is included.
BlockPtr switchboardBlock(const Switchboard& b, QStringList& omitted)
{
    auto out = std::make_shared<StackBlock>();
    out->add(P::sectionTitle(QStringLiteral("Verdeler: ") + b.name));
    out->add(P::gap(10));
    out->add(P::labelValue(QStringLiteral("Locatie"), ReportSections::switchboardLocationDashed(b), 110.0));
    // The unit is appended after the choice, so a current of 6 prints as "6 A" and an absent one
    // as "- A".
    out->add(P::labelValuePair(QStringLiteral("Stelsel"), findingsOrDash(b.system), QStringLiteral("Kortsluitstroom"),
                               (b.shortCircuitCurrent ? QString::number(*b.shortCircuitCurrent) : QStringLiteral("-"))
                                   + QStringLiteral(" A")));
    for (BlockPtr& row : ReportSections::hoofdschakelaarBlocks(b))
        out->add(std::move(row));
    out->add(P::labelValuePair(QStringLiteral("Beschermingsklasse"), findingsOrDash(b.beschermingsklasse),
                               QStringLiteral("Beschermingsgraad omhulsel"), findingsOrDash(b.protectionClass)));
    out->add(P::gap(10));

    // Both photos get the same weight, so neither is favoured when the two stand side by side.
    auto photos = std::make_shared<RowBlock>(VAlign::Top, 8.0);
    bool anyPhoto = false;
    // Pointers let the loop visit both optionals without copying them. A path without a usable
    // photo is skipped, and presentPhoto gets the omissions list to note it in.
    for (const std::optional<QString>* path : {&b.photo1Path, &b.photo2Path}) {
        const std::optional<QString> present = P::presentPhoto(*path, &omitted);
        if (!present)
            continue;
        photos->weighted(1.0, std::make_shared<ImageBlock>(ImageDecoder::fromFile(*present), ImageFit::Contain,
                                                           std::nullopt, 130.0, HAlign::Center));
        anyPhoto = true;
    }
    // Without this check a board that has no photos would still get an empty row and a second gap
    // of 10.
    if (anyPhoto) {
        out->add(photos);
        out->add(P::gap(10));
    }

    if (b.includeChecklistInPdf) {
        out->add(P::subTitle(QStringLiteral("Visuele inspectie")));
        for (const auto& [label, answer] : b.visualInspection.entries())
            out->add(P::checklistRow(label, answer));
        out->add(P::gap(10));
        out->add(P::subTitle(QStringLiteral("Metingen en beproevingen")));
        for (const auto& [label, answer] : b.measurements.entries())
            out->add(P::checklistRow(label, answer));
    }
    return out;
}

// Only defects with an id count, because the findings pages skip the others. A list that holds
// nothing but defects without an id is treated like an empty one.
bool anyWithId(const std::vector<Defect>& defects)
{
    return std::any_of(defects.begin(), defects.end(), [](const Defect& d) { return d.id.has_value(); });
}

// The defects, company, annotations and repair tokens of an inspection, read
// in that order.
void gatherFindings(DatabaseService& db, ReportData& data)
{
    // The caller must have set data.inspectionId, as it is the key for this read. The defects go
    // into data before the two helpers below receive it.
    data.defects = db.getDefects(data.inspectionId);
    data.company = db.getCompanyDetails();
    ReportGatherer::readAnnotations(db, data);
    ReportGatherer::ensureHerstelTokens(db, data);
}

// The overview table of all defects, then the findings pages.
void addFindings(PdfDocument& doc, const ReportData& data, QStringList& omitted)
{
    // The list can be empty when the report exists for its switchboards alone; the check then
    // avoids a heading above a table without rows.
    if (!data.defects.empty())
        doc.addSection({P::sectionTitle(QStringLiteral("Constateringen")), P::gap(10),
                        ReportFindings::defectsTable(data.defects)});
    // These pages carry no logo: an empty optional takes the place where the inspection report
    // passes data.headerLogo.
    static const std::optional<QByteArray> kNoLogo;
    // Without company details there is no web domain, and herstelQrCode then puts an empty spacer
    // where the code would be.
    const ReportFindings::Inputs in{data.defects, data.annotationsByDefect, kNoLogo, data.herstelTokens,
                                    data.company ? std::optional<QString>(data.company->herstelWebDomain)
                                                 : std::nullopt};
    ReportFindings::addDefectPhotoPages(doc, in, omitted);
}

} // namespace

GeneratedReport PdfExportService::generateConstateriungPdf(std::int64_t inspectionId) const
{
    DatabaseService& db = database();
    db.requireInspection(inspectionId);
    ReportData data;
    data.inspectionId = inspectionId;
    gatherFindings(db, data);
    // An empty document helps nobody and must not look like a finished report.
    if (!anyWithId(data.defects))
        throw NothingToReport::noDefects();

    QStringList omitted;
    PdfDocument doc;
    addFindings(doc, data, omitted);
    // The list is moved because this is its last use; from here on the result carries the notices.
    GeneratedReport result = writeExport(doc, QStringLiteral("%1_constatering_").arg(inspectionId), std::move(omitted));
    db.updateInspectionStatus(inspectionId, QStringLiteral("exported"));
    return result;
}

GeneratedReport PdfExportService::generateSwitchboardsConstateriungPdf(std::int64_t inspectionId) const
{
    DatabaseService& db = database();
    db.requireInspection(inspectionId);
    ReportData data;
    data.inspectionId = inspectionId;
    data.switchboards = db.getSwitchboards(inspectionId);
    gatherFindings(db, data);
    // Either part is enough for a report. Two switchboards without defects give two sections and
    // no findings pages, while an inspection with neither stops here before a file is made.
    if (data.switchboards.empty() && !anyWithId(data.defects))
        throw NothingToReport::noDefects();

    QStringList omitted;
    PdfDocument doc;
    // The boards are laid out before the findings, so notices about their photos also come first
    // in the list.
    for (const Switchboard& board : data.switchboards)
        doc.addSection({switchboardBlock(board, omitted)});
    addFindings(doc, data, omitted);
    GeneratedReport result = writeExport(doc, QStringLiteral("%1_schakelv_constatering_").arg(inspectionId),
                                         std::move(omitted));
    db.updateInspectionStatus(inspectionId, QStringLiteral("exported"));
    return result;
}

} // namespace dovalek
