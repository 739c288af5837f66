// Record counts per section, for the inspection menu and the copy dialog:
// one COUNT(*) each instead of reading every record with its signatures.
#include "app/db/record_ops.h"
#include "app/models/classification.h"

namespace dovalek {

using S = DatabaseService;
using R = RecordOps;

namespace {

// Shared by the counts of whole sections; its one placeholder takes the inspection id.
const QString kCountByInspection = QStringLiteral("inspection_id = ?");

} // namespace

std::int64_t S::countSwitchboards(std::int64_t inspectionId)
{
    return R::count(*this, R::switchboards, kCountByInspection, {inspectionId});
}

std::int64_t S::countSolarInstallations(std::int64_t inspectionId)
{
    return R::count(*this, R::solarInstallations, kCountByInspection, {inspectionId});
}

std::int64_t S::countNoodverlichtingInstallations(std::int64_t inspectionId)
{
    return R::count(*this, R::noodverlichting, kCountByInspection, {inspectionId});
}

std::int64_t S::countDefects(std::int64_t inspectionId)
{
    return R::count(*this, R::defects, kCountByInspection, {inspectionId});
}

// The classification is bound as a value and not put into the SQL, so quotes in the text do no
// harm to the query.
std::int64_t S::countDefectsWithClassification(std::int64_t inspectionId, const QString& classification)
{
    return R::count(*this, R::defects, QStringLiteral("inspection_id = ? AND classification = ?"),
                    {inspectionId, classification});
}

InspectionCounts S::countInspectionSections(std::int64_t inspectionId)
{
    // The lock is held over all five counts, so code that takes the same mutex cannot change
    // records halfway and make the numbers disagree.
    std::lock_guard lock(mutex_);
    InspectionCounts counts;
    counts.switchboards = countSwitchboards(inspectionId);
    counts.solar = countSolarInstallations(inspectionId);
    counts.noodverlichting = countNoodverlichtingInstallations(inspectionId);
    counts.defects = countDefects(inspectionId);
    // These are also part of the total above: with twelve defects of which three are classified as
    // danger, defects is 12 and redDefects is 3. The two must not be added up.
    counts.redDefects = countDefectsWithClassification(inspectionId, Classification::danger());
    return counts;
}

} // namespace dovalek
