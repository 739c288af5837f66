/*
 * Builds the repair report of one inspection: a table of its defects, then a section for each
 * defect that has an id, showing the defect first and its repair below. gather does the database
 * work and fills a HerstelData; build lays out from that data alone, so gather has to run first.
 * Photos are the exception: the data holds just their paths, and the files are looked up while
 * build runs. A defect finds its repair record through its id, and a missing record is a normal
 * case that the table and the sections both print.
 */
#include "app/reports/report_herstel.h"

#include "app/db/database_service.h"
#include "app/pdf/box_block.h"
#include "app/pdf/divider_block.h"
#include "app/pdf/image_block.h"
#include "app/pdf/image_decoder.h"
#include "app/pdf/row_block.h"
#include "app/reports/report_findings.h"
#include "app/reports/report_gatherer.h"
#include "app/reports/report_primitives.h"

namespace dovalek {

namespace {

using P = ReportPrimitives;

// In points. It sets the height of the photo row and also the limit for each repair photo, so the
// two stay in step; ReportFindings::defectPhoto fits its photos into the same 180 pt.
constexpr double kHerstelPhotoRowHeight = 180.0;

// The path when it is set and its file exists; a set path without a file is
// named in `omitted` and left out.
std::optional<QString> present(const std::optional<QString>& path, QStringList& omitted)
{
    return ReportPrimitives::presentPhoto(path, &omitted);
}

// A row 180 pt high of one or two photos, each in an equal share, 8 pt apart.
BlockPtr herstelPhotoRow(std::vector<BlockPtr> photos)
{
    // Equal weights let a lone photo take the full width; with 500 pt available, two get (500 - 8)
    // / 2 = 246 pt each.
    auto row = std::make_shared<RowBlock>(VAlign::Top, 8.0);
    for (BlockPtr& p : photos)
        row->weighted(1.0, std::move(p));
    auto box = std::make_shared<BoxBlock>(row, BoxBlock::Style{});
    box->setSize(std::nullopt, kHerstelPhotoRowHeight);
    return box;
}

QString jaNee(bool yes)
{
    return yes ? QStringLiteral("Ja") : QStringLiteral("Nee");
}

// Null when the defect has no id or no record. The pointer points into the map, so it holds only
// while that entry stays there.
const Herstel* herstelOf(const std::map<std::int64_t, Herstel>& byDefect, const Defect& d)
{
    if (!d.id)
        return nullptr;
    const auto it = byDefect.find(*d.id);
    return it == byDefect.end() ? nullptr : &it->second;
}

} // namespace

HerstelData ReportHerstel::gather(DatabaseService& db, std::int64_t id)
{
    HerstelData data;
    data.report.inspectionId = id;
    data.report.defects = db.getDefects(id);
    for (const Defect& d : data.report.defects) {
        if (!d.id)
            continue;
        // A defect without a record gets no entry, which herstelOf later reports as null.
        if (std::optional<Herstel> h = db.getHerstel(*d.id))
            data.herstelByDefect.emplace(*d.id, std::move(*h));
    }
    // Has to follow the loading of the defects, because it walks data.report.defects. No repair
    // tokens are ensured here, as that would create the missing repair records.
    ReportGatherer::readAnnotations(db, data.report);
    return data;
}

BlockPtr ReportHerstel::herstelOverzichtTable(const std::vector<Defect>& defects,
                                              const std::map<std::int64_t, Herstel>& herstelByDefect)
{
    std::vector<QStringList> rows;
    for (size_t i = 0; i < defects.size(); ++i) {
        const Defect& d = defects[i];
        const Herstel* h = herstelOf(herstelByDefect, d);
        // Three outcomes: "-" without a record, "Nee" for a record not marked repaired, "Ja" for
        // one that is. A record with an empty date leaves the date cell empty, without a dash.
        const QString hersteld = !h ? QStringLiteral("-") : jaNee(h->isHersteld);
        rows.push_back({QString::number(ReportFindings::displayNumber(d, i)), d.locationFull(), d.classification,
                        d.description, hersteld, h ? h->datum : QStringLiteral("-")});
    }
    return P::standardTable({0.3, 1.2, 0.5, 1.8, 0.6, 1.0},
                            {QStringLiteral("#"), QStringLiteral("Locatie"), QStringLiteral("Klasse"),
                             QStringLiteral("Omschrijving"), QStringLiteral("Hersteld"),
                             QStringLiteral("Datum herstel")},
                            rows);
}

std::vector<BlockPtr> ReportHerstel::defectDetail(const HerstelData& data, const Defect& d, std::int64_t number,
                                                  QStringList& omitted)
{
    const Herstel* h = herstelOf(data.herstelByDefect, d);
    // Each file is looked at once, when the section is set up.
    const std::optional<QString> photo1 = present(d.photo1Path, omitted);
    // A missing file is named in the order defect photos, then repair photos.
    const std::optional<QString> photo2 = present(d.photo2Path, omitted);
    const std::optional<QString> repair1 = h ? present(h->photo1Path, omitted) : std::nullopt;
    const std::optional<QString> repair2 = h ? present(h->photo2Path, omitted) : std::nullopt;

    std::vector<BlockPtr> out;
    out.push_back(
        ReportFindings::classificationSubTitle(d.classification, ReportFindings::defectLocationDashed(d), number));
    if (!d.installationComponent.isEmpty())
        out.push_back(P::labelValue(QStringLiteral("Installatie onderdeel"), d.installationComponent, 110.0));
    if (!d.naamCode.isEmpty())
        out.push_back(P::labelValue(QStringLiteral("Naam/code"), d.naamCode, 110.0));

    if (photo1 || photo2) {
        std::vector<BlockPtr> photos;
        const auto& byDefect = data.report.annotationsByDefect;
        if (photo1)
            photos.push_back(ReportFindings::defectPhoto(*photo1, ReportFindings::annotationsOf(byDefect, d, 1)));
        // The 2 is the photo's own number, not its place in the row: when photo 1 is missing,
        // photo 2 moves to the left but keeps its own marks.
        if (photo2)
            photos.push_back(ReportFindings::defectPhoto(*photo2, ReportFindings::annotationsOf(byDefect, d, 2)));
        out.push_back(P::gap(4));
        out.push_back(herstelPhotoRow(std::move(photos)));
    }
    if (!d.description.isEmpty()) {
        out.push_back(P::gap(8));
        out.push_back(P::textBlock(d.description));
    }
    if (!d.toelichting.isEmpty()) {
        out.push_back(P::gap(4));
        out.push_back(P::labelValue(QStringLiteral("Toelichting"), d.toelichting));
    }

    out.push_back(P::gap(12));
    out.push_back(std::make_shared<DividerBlock>(Qt::black, 1.0, 16.0));
    out.push_back(P::gap(8));
    out.push_back(P::subTitle(QStringLiteral("Herstel")));

    // The "Herstel" heading is already out, so the section says that nothing was entered; below
    // this point h is not null.
    if (!h) {
        out.push_back(P::textBlock(QStringLiteral("Geen herstelgegevens ingevoerd.")));
        return out;
    }
    out.push_back(P::labelValue(QStringLiteral("Hersteld"), jaNee(h->isHersteld)));
    if (!h->naam.isEmpty())
        out.push_back(P::labelValue(QStringLiteral("Naam"), h->naam));
    if (!h->datum.isEmpty())
        out.push_back(P::labelValue(QStringLiteral("Datum"), h->datum));
    if (!h->toelichting.isEmpty())
        out.push_back(P::labelValue(QStringLiteral("Toelichting"), h->toelichting));
    if (repair1 || repair2) {
        // Left-aligned in their shares, like the defect's own photos above.
        std::vector<BlockPtr> photos;
        for (const auto& path : {repair1, repair2}) {
            if (path)
                photos.push_back(std::make_shared<ImageBlock>(ImageDecoder::fromFile(*path), ImageFit::Contain,
                                                              std::nullopt, kHerstelPhotoRowHeight, HAlign::Left));
        }
        out.push_back(P::gap(8));
        out.push_back(herstelPhotoRow(std::move(photos)));
    }
    return out;
}

// Without defects the document has no sections. Names are added to `omitted`, which is not cleared
// first.
PdfDocument ReportHerstel::build(const HerstelData& data, QStringList& omitted)
{
    PdfDocument doc;
    const std::vector<Defect>& defects = data.report.defects;
    if (defects.empty())
        return doc;
    doc.addSection({P::sectionTitle(QStringLiteral("Constateringen en Herstel")), P::gap(10),
                    herstelOverzichtTable(defects, data.herstelByDefect)});
    for (size_t i = 0; i < defects.size(); ++i) {
        // The index counts the whole list, so numbers match the table: if the second of three
        // unnumbered defects has no id, the sections are numbered 1 and 3.
        if (defects[i].id)
            doc.addSection(defectDetail(data, defects[i], ReportFindings::displayNumber(defects[i], i), omitted));
    }
    return doc;
}

} // namespace dovalek
