/*
 * Builds the emergency-lighting report in an external and an internal form from the same data.
 * gather() reads the inspection and its fittings from the database, and build() turns them into a
 * document: cover, introduction, general data, fittings, findings table and defect photo pages.
 * The Variant passed to build() supplies the function that draws one fitting and the number of
 * fittings per section; the rest of the path is shared. Both drawing functions start from the same
 * heading row and end in photoGrid(), which adds photos that are not present to the caller's list.
 */
#include "app/reports/report_noodverlichting.h"
#include "app/models/noodverlichting_status.h"

#include "app/db/database_service.h"
#include "app/pdf/box_block.h"
#include "app/pdf/divider_block.h"
#include "app/pdf/image_block.h"
#include "app/pdf/image_decoder.h"
#include "app/pdf/padding_block.h"
#include "app/pdf/page_break_block.h"
#include "app/pdf/row_block.h"
#include "app/pdf/spacer_block.h"
#include "app/pdf/stack_block.h"
#include "app/reports/report_findings.h"
#include "app/reports/report_gatherer.h"
#include "app/reports/report_primitives.h"
#include "app/reports/report_sections.h"
#include "app/reports/report_title_page.h"

#include <algorithm>

namespace dovalek {

namespace {

using P = ReportPrimitives;

constexpr double kLightingLabelWidth = 140.0;

// Shows an empty field as a dash, so that the reader sees that the value is absent and not that
// the row was cut short.
QString lightingOrDash(const QString& s)
{
    return s.isEmpty() ? QStringLiteral("-") : s;
}

BlockPtr row140(const QString& label, const QString& value)
{
    return P::labelValue(label, value, kLightingLabelWidth);
}

// Ties a caption to the member that holds the photo's path. The caption is also the key that
// PhotoGridOptions::include is compared with, so rewording one means changing the lists that name
// it.
struct PhotoSlot {
    const char* caption;
    std::optional<QString> NoodverlichtingInstallation::*path;
};

// The order here is the order in which the photos are printed.
constexpr PhotoSlot kPhotoSlots[] = {
    {"Accu", &NoodverlichtingInstallation::photoAccuPath},
    {"Stekker aansluiting", &NoodverlichtingInstallation::photoStekkerAansluitingPath},
    {"Afbeelding", &NoodverlichtingInstallation::photoAfbeeldingPath},
    {"Type plaatje", &NoodverlichtingInstallation::photoTypePlaatjePath},
    {"Gebruikt pictogram", &NoodverlichtingInstallation::photoGebruiktPictogramPath},
    {"Afbeelding detail", &NoodverlichtingInstallation::photoAfbeeldingDetailPath},
};

// The badge, a gap and the title as a section title, then 10 pt.
std::vector<BlockPtr> headingRow(const NoodverlichtingInstallation& f)
{
    auto row = std::make_shared<RowBlock>(VAlign::Center);
    row->natural(ReportNoodverlichting::statusBadge(f.status));
    row->fixed(8.0, std::make_shared<SpacerBlock>(0.0));
    row->weighted(1.0, P::sectionTitle(ReportNoodverlichting::title(f)));
    return {row, P::gap(10)};
}

// Room a fitting needs below the rule to start on the same page: its heading
// and first lines never stand alone at the foot of a page.
constexpr double kFittingStartRoom = 150.0;

// A black rule in a 16 pt band with 12 pt on either side, between two fittings.
void addSeparator(std::vector<BlockPtr>& out)
{
    out.push_back(P::gap(12));
    out.push_back(std::make_shared<DividerBlock>(Qt::black, 1.0, 16.0));
    out.push_back(P::gap(12));
    // The break stands after the rule, so when the next fitting moves to a new page the rule stays
    // behind with the fitting above it.
    out.push_back(std::make_shared<PageBreakBlock>(kFittingStartRoom));
}

} // namespace

// The compact block allows three fittings per section; the internal block, with all fields and
// photos, is set to two.
ReportNoodverlichting::Variant ReportNoodverlichting::external()
{
    return Variant{[](const NoodverlichtingInstallation& f, QStringList* omitted) { return blockExtern(f, omitted); },
                   QStringLiteral("noodverlichting"), 3};
}

ReportNoodverlichting::Variant ReportNoodverlichting::internal()
{
    return Variant{[](const NoodverlichtingInstallation& f, QStringList* omitted) { return blockIntern(f, omitted); },
                   QStringLiteral("noodverlichting_intern"), 2};
}

// The component number is used only when there is no name code, while the name is added in either
// case. With no code, component 12 and the name "Hal", the result is "Noodverlichting component 12
// Hal".
QString ReportNoodverlichting::title(const NoodverlichtingInstallation& f)
{
    QString t = f.nameCode;
    if (t.isEmpty()) {
        t = f.componentNr ? QStringLiteral("Noodverlichting component %1").arg(*f.componentNr)
                          : QStringLiteral("Noodverlichting");
    }
    if (!f.name.isEmpty())
        t += QStringLiteral("  ") + f.name;
    return t;
}

// Only "R" and "O" are tested, so an empty or unknown status also reads "Groen". The colour comes
// from a separate function of the model, so a new status has to be added in both places to keep
// the badge's word and colour in agreement.
QString ReportNoodverlichting::statusText(const QString& status)
{
    if (status == u"R")
        return QStringLiteral("Rood");
    if (status == u"O")
        return QStringLiteral("Oranje");
    return QStringLiteral("Groen");
}

QColor ReportNoodverlichting::statusColor(const QString& status)
{
    return noodverlichtingStatusColor(status);
}

BlockPtr ReportNoodverlichting::statusBadge(const QString& status)
{
    BoxBlock::Style style;
    style.fill = statusColor(status);
    style.radius = 4.0;
    style.padding = QMarginsF(8, 3, 8, 3);
    return std::make_shared<BoxBlock>(P::text(statusText(status), P::style(10, true, Qt::white)), style);
}

BlockPtr ReportNoodverlichting::photoGrid(const NoodverlichtingInstallation& f, const PhotoGridOptions& options,
                                          QStringList* omitted)
{
    std::vector<std::pair<QString, QString>> selected; // caption, path
    for (const PhotoSlot& slot : kPhotoSlots) {
        const std::optional<QString>& path = f.*slot.path;
        const QString caption = QString::fromUtf8(slot.caption);
        // Tested before the file is looked up, so that a photo this block does not show is never
        // reported as missing.
        if (!options.include.isEmpty() && !options.include.contains(caption))
            continue;
        // Only present photos are collected, so the grid closes up and a missing one leaves no
        // empty cell.
        if (const auto present = P::presentPhoto(path, omitted))
            selected.emplace_back(caption, *present);
    }
    if (selected.empty())
        return std::make_shared<SpacerBlock>(0.0);

    // At least 1: the loop below advances by this number and would never end with 0, and a
    // negative value would become a huge one as size_t.
    const size_t columns = size_t(std::max(1, options.columns));
    auto grid = std::make_shared<StackBlock>();
    // Five photos in two columns give the rows 0-1, 2-3 and 4; the last one is filled up with an
    // empty cell.
    for (size_t start = 0; start < selected.size(); start += columns) {
        auto row = std::make_shared<RowBlock>(VAlign::Top);
        const size_t end = std::min(selected.size(), start + columns);
        for (size_t i = start; i < end; ++i) {
            auto cell = std::make_shared<StackBlock>();
            if (options.showLabels) {
                cell->add(P::text(selected[i].first, P::style(9, true)));
                cell->add(P::gap(2));
            }
            cell->add(std::make_shared<ImageBlock>(ImageDecoder::fromFile(selected[i].second), ImageFit::Contain,
                                                   std::nullopt, options.photoHeight, HAlign::Center));
            // The space on the right and below separates the cells and the rows, so nothing else
            // has to be added between them.
            row->weighted(1.0, std::make_shared<PaddingBlock>(cell, QMarginsF(0, 0, 8, 8)));
        }
        // A photo alone in the last row of two keeps half the width.
        if (columns == 2 && end - start == 1)
            row->weighted(1.0, std::make_shared<SpacerBlock>(0.0));
        grid->add(row);
    }
    return grid;
}

BlockPtr ReportNoodverlichting::blockExtern(const NoodverlichtingInstallation& f, QStringList* omitted)
{
    std::vector<BlockPtr> out = headingRow(f);
    out.push_back(row140(QStringLiteral("Locatie"), lightingOrDash(f.locationFull())));
    out.push_back(P::gap(6));

    auto data = std::make_shared<StackBlock>();
    // The table points at the fitting's own strings instead of copying them, and is used up before
    // the method returns.
    const std::pair<const char*, const QString*> fields[] = {
        {"Merk", &f.merk},
        {"Lichtbron", &f.lichtbron},
        {"Accu type", &f.accuType},
        {"Type noodverlichting", &f.typeNoodverlichting},
        {"Type steker", &f.typeSteker},
        {"Functie", &f.functie},
        {"Montage", &f.montage},
    };
    for (const auto& [label, value] : fields)
        data->add(row140(QString::fromUtf8(label), lightingOrDash(*value)));

    PhotoGridOptions photos;
    // These must match captions in kPhotoSlots exactly; a caption that matches none is silently
    // not shown.
    photos.include = {QStringLiteral("Afbeelding"), QStringLiteral("Afbeelding detail")};
    photos.columns = 1;
    photos.showLabels = false;
    photos.photoHeight = 72.0;

    auto row = std::make_shared<RowBlock>(VAlign::Top);
    // After the fixed 24 pt the rest is divided 3 to 2: a width of 524 leaves 500, which is 300
    // for the fields and 200 for the photos. Without photos the grid is an empty block, but its
    // column keeps its share, so the fields line up from fitting to fitting.
    row->weighted(3.0, data);
    row->fixed(24.0, std::make_shared<SpacerBlock>(0.0));
    row->weighted(2.0, photoGrid(f, photos, omitted));
    out.push_back(row);
    return std::make_shared<StackBlock>(std::move(out));
}

BlockPtr ReportNoodverlichting::blockIntern(const NoodverlichtingInstallation& f, QStringList* omitted)
{
    std::vector<BlockPtr> out = headingRow(f);
    // A missing component number drops the whole row, unlike the text fields below, which show a
    // dash.
    if (f.componentNr)
        out.push_back(row140(QStringLiteral("Component nr"), QString::number(*f.componentNr)));
    out.push_back(row140(QStringLiteral("Locatie"), lightingOrDash(f.locationFull())));
    // Appends to `out` in the order of the calls and puts a dash for either empty value.
    auto pair = [&out](const char* l1, const QString& v1, const char* l2, const QString& v2) {
        out.push_back(
            P::labelValuePair(QString::fromUtf8(l1), lightingOrDash(v1), QString::fromUtf8(l2), lightingOrDash(v2)));
    };
    pair("Merk", f.merk, "Lichtbron", f.lichtbron);
    pair("Accu type", f.accuType, "Type noodverlichting", f.typeNoodverlichting);
    pair("Type steker", f.typeSteker, "Hoogte", f.hoogte);
    pair("Functie", f.functie, "Montage", f.montage);
    out.push_back(row140(QStringLiteral("Chemie van de accu"), lightingOrDash(f.chemieVanDeAccu)));

    out.push_back(P::gap(6));
    out.push_back(row140(QStringLiteral("Type installatie"), f.typeInstallatie));
    out.push_back(row140(QStringLiteral("Installatie onderdeel"), f.installatieOnderdeel));
    out.push_back(row140(QStringLiteral("Componentfunctie"), f.componentFunctie));

    out.push_back(P::gap(6));
    pair("Jaar van aanleg", f.jaarVanAanleg, "Inspectiedatum", f.inspectieDatum);
    // The unit is added only to a value that exists: "5" becomes "5 jaar", while an empty interval
    // stays empty so that pair() shows the dash and not a lone "jaar".
    const QString interval = f.inspectieInterval.isEmpty() ? QString() : f.inspectieInterval + QStringLiteral(" jaar");
    pair("Inspectie interval", interval, "Herinspectiedatum", f.herinspectieDatum());

    // The heading needs at least one of the two remarks, and each is then printed only if it has
    // text.
    if (!f.opmerkingOptie.isEmpty() || !f.opmerking.isEmpty()) {
        out.push_back(P::gap(6));
        out.push_back(P::subTitle(QStringLiteral("Opmerking")));
        if (!f.opmerkingOptie.isEmpty())
            out.push_back(row140(QStringLiteral("Opmerking (voorbeeld)"), f.opmerkingOptie));
        if (!f.opmerking.isEmpty())
            out.push_back(P::formattedTextBlock(f.opmerking));
    }

    out.push_back(P::gap(10));
    // The default options show every slot with its caption, two to a row and up to 110 pt high.
    out.push_back(photoGrid(f, PhotoGridOptions{}, omitted));
    return std::make_shared<StackBlock>(std::move(out));
}

// Not a pure read: ensureHerstelTokens() may create records in the database.
NoodverlichtingData ReportNoodverlichting::gather(DatabaseService& db, std::int64_t id)
{
    NoodverlichtingData data;
    ReportData& r = data.report;
    r.inspectionId = id;
    r.titlePage = db.getTitlePage(id);
    r.company = db.getCompanyDetails();
    r.general = db.getGeneralData(id);
    r.detail = db.getInspectionDetail(id);
    r.instruments = db.getAllMeasurementInstruments();
    data.fittings = db.getNoodverlichtingInstallations(id);
    r.defects = db.getDefects(id);
    // Both helpers work on the report data as filled so far, so they have to come after the
    // defects are read.
    ReportGatherer::readAnnotations(db, r);
    ReportGatherer::ensureHerstelTokens(db, r);
    // Derived from the company details, which must have been read before this line.
    r.headerLogo = ReportGatherer::headerLogo(r.company);
    return data;
}

PdfDocument ReportNoodverlichting::build(const NoodverlichtingData& data, const Variant& variant, QStringList& omitted)
{
    const ReportData& r = data.report;
    PdfDocument doc;
    const ReportSections sections(omitted);
    const BlockPtr header = P::logoHeader(r.headerLogo);
    // Every section added through this carries the logo header. The cover is added directly and
    // has none.
    auto section = [&doc, &header](std::vector<BlockPtr> blocks) { doc.addSection(std::move(blocks), header); };

    doc.addFullBleedPage(ReportTitlePage::build(r.company, r.general, r.titlePage));
    // Skipped as a whole when there is no text, so that no page with only the title appears.
    if (r.detail && !r.detail->inleiding.isEmpty())
        section({P::sectionTitle(QStringLiteral("Inleiding")), P::gap(10),
                 P::formattedTextBlock(r.detail->inleiding, true)});
    if (r.general)
        section(sections.generalData(r.instruments, *r.general));

    // At least 1, because the loop advances by this number and would not end with 0.
    const size_t groupSize = size_t(std::max(1, variant.groupSize));
    // Each group becomes a section of its own. Seven fittings in groups of three give the sections
    // 0-2, 3-5 and 6.
    for (size_t start = 0; start < data.fittings.size(); start += groupSize) {
        std::vector<BlockPtr> blocks;
        const size_t end = std::min(data.fittings.size(), start + groupSize);
        for (size_t i = start; i < end; ++i) {
            // Only between fittings of one group; the first of a group already stands at the top
            // of its section.
            if (i > start)
                addSeparator(blocks);
            blocks.push_back(variant.block(data.fittings[i], &omitted));
        }
        section(std::move(blocks));
    }

    if (!r.defects.empty())
        section(
            {P::sectionTitle(QStringLiteral("Constateringen")), P::gap(10), ReportFindings::defectsTable(r.defects)});

    // Stays without a value when there are no company details.
    std::optional<QString> domain;
    if (r.company)
        domain = r.company->herstelWebDomain;
    // The defect photo pages are given an empty logo, unlike the sections above, which carry the
    // logo header.
    static const std::optional<QByteArray> kNoLogo;
    ReportFindings::addDefectPhotoPages(doc, {r.defects, r.annotationsByDefect, kNoLogo, r.herstelTokens, domain},
                                        omitted);
    return doc;
}

} // namespace dovalek
