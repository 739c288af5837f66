// The section records of an inspection: general data, details, assessment,
// switchboards, measurements, solar, emergency lighting, checklists, drawings,
// attachments and sampling lines.
#include "app/db/record_ops.h"

namespace dovalek {

using S = DatabaseService;
using R = RecordOps;

namespace {

// The rows that records belong to.
const R::Parent kOfInspection{"inspection_id", "inspections", GoneRecord::Inspection};
// Objects in one source file are initialised in the order of their definition, so the parents have
// to stay above the tables that take them over.
const R::Parent kOfSolarInstallation{"solar_installation_id", "solar_installations", GoneRecord::SolarInstallation};

} // namespace

// Tables with a null schema method are ones that the creation sequence makes. A new column for
// such a table has to come from creation, and for existing files from a numbered step or the
// open-time repair.
const R::Table R::generalData{"general_data", nullptr, true, {kOfInspection}};
const R::Table R::inspectionDetails{
    "inspection_details", &S::ensureInspectionDetailMethodeSchema_, true, {kOfInspection}};
// Neither creation, nor the numbered steps, nor the open-time repair makes final_assessment, so
// the schema method named here cannot be dropped in favour of them.
const R::Table R::finalAssessment{"final_assessment", &S::ensureFinalAssessmentSchema_, false, {kOfInspection}};
const R::Table R::switchboards{"switchboards", nullptr, true, {kOfInspection}};
// Two parents, of which the switchboard may be absent: a group directly under the inspection has
// NULL in switchboard_id.
const R::Table R::measurementGroups{
    "measurement_groups", nullptr, false, {kOfInspection, {"switchboard_id", "switchboards", GoneRecord::Switchboard}}};
// A reading knows only its group. Queries for the readings of an inspection or a switchboard
// therefore have to go through measurement_groups.
const R::Table R::measurementReadings{
    "measurement_readings", nullptr, false, {{"group_id", "measurement_groups", GoneRecord::MeasurementGroup}}};
// The writes run the guard too: they write the columns that only it adds.
const R::Table R::solarInstallations{"solar_installations", &S::ensureSolarInstallationSchema_, true, {kOfInspection}};
// Inverters hang under an installation and string measurements under an inverter, so deleting an
// installation has to work down two levels.
const R::Table R::solarInverters{"solar_inverters", &S::ensureSolarInverterSchema_, false, {kOfSolarInstallation}};
const R::Table R::solarStringMeasurements{"solar_string_measurements",
                                          &S::ensureSolarStringMeasurementSchema_,
                                          false,
                                          {{"solar_inverter_id", "solar_inverters", GoneRecord::Inverter}}};
// Unlike the other solar child tables, this one is also made by the open-time repair.
const R::Table R::solarVereffeningsrijen{
    "solar_vereffeningsrijen", &S::ensureSolarVereffeningSchema_, false, {kOfSolarInstallation}};
const R::Table R::noodverlichting{
    "noodverlichting_installations", &S::ensureNoodverlichtingSchema_, true, {kOfInspection}};
// Fittings and their defects share one schema method, so a delete that touches both tables needs
// to call it only once.
const R::Table R::noodverlichtingDefecten{
    "noodverlichting_defecten",
    &S::ensureNoodverlichtingSchema_,
    false,
    {{"noodverlichting_installation_id", "noodverlichting_installations", GoneRecord::Fitting}}};
const R::Table R::checklists{"checklists", nullptr, false, {kOfInspection}};
const R::Table R::tekeningen{"tekeningen", nullptr, false, {kOfInspection}};
// A pin has no link to the inspection of its own; it is reached through its drawing.
const R::Table R::tekeningPins{"tekening_pins", nullptr, false, {{"tekening_id", "tekeningen", GoneRecord::Drawing}}};
const R::Table R::bijlagen{"bijlagen", nullptr, false, {kOfInspection}};
const R::Table R::steekproefItems{"steekproef_items", nullptr, false, {kOfInspection}};

namespace {

const QString kByInspection = QStringLiteral("inspection_id = ?");
// The id settles ties. Switchboards 4 and 9 that both still have the default sort_order 0 are
// listed as 4, 9 on every read instead of in an order left to SQLite.
const QString kSortOrder = QStringLiteral("sort_order ASC, id ASC");
const QString kVolgorde = QStringLiteral("volgorde ASC, id ASC");
// The NULL test keeps out the groups that belong to a switchboard of the same inspection. Reading
// and deleting share this condition, so what is deleted is what the list shows.
const QString kInspectionGroups = QStringLiteral("inspection_id = ? AND switchboard_id IS NULL");
const QString kById = QStringLiteral("id = ?");

// Readings of the groups, then the groups themselves.
void deleteGroups(SqlDatabase& db, const QString& where, const SqlArgs& args)
{
    // The readings are found through their groups, so they must go first: with the groups already
    // gone, the inner SELECT would find nothing and the readings would stay behind. `where` is
    // pasted into the SQL text and must be a fixed condition; values belong in `args`, which both
    // statements bind, so each placeholder needs one value.
    db.deleteRows(QStringLiteral("measurement_readings"),
                  QStringLiteral("group_id IN (SELECT id FROM measurement_groups WHERE %1)").arg(where), args);
    db.deleteRows(QStringLiteral("measurement_groups"), where, args);
}

// Wraps the condition one level deeper for the groups. For switchboard 5 the readings are those
// whose group has a switchboard_id among the switchboards with id 5. The switchboards themselves
// go last because both inner queries still read them.
void deleteSwitchboardRows(SqlDatabase& db, const QString& where, const SqlArgs& args)
{
    deleteGroups(db, QStringLiteral("switchboard_id IN (SELECT id FROM switchboards WHERE %1)").arg(where), args);
    db.deleteRows(QStringLiteral("switchboards"), where, args);
}

// String measurements of the inverters, then the inverters themselves.
void deleteInverterRows(SqlDatabase& db, const QString& where, const SqlArgs& args)
{
    // The same order rule as for groups: the inner SELECT needs the inverters to be there still.
    db.deleteRows(QStringLiteral("solar_string_measurements"),
                  QStringLiteral("solar_inverter_id IN (SELECT id FROM solar_inverters WHERE %1)").arg(where), args);
    db.deleteRows(QStringLiteral("solar_inverters"), where, args);
}

// Defects first, as they are found through the fittings that the second statement removes. The
// condition is applied to the fittings table, so both an id and an inspection will do.
void deleteFittingRows(SqlDatabase& db, const QString& where, const SqlArgs& args)
{
    db.deleteRows(QStringLiteral("noodverlichting_defecten"),
                  QStringLiteral("noodverlichting_installation_id IN (SELECT id FROM noodverlichting_installations "
                                 "WHERE %1)")
                      .arg(where),
                  args);
    db.deleteRows(QStringLiteral("noodverlichting_installations"), where, args);
}

} // namespace

// General data, details, final assessment: one row per inspection.
std::optional<GeneralData> S::getGeneralData(std::int64_t inspectionId)
{
    // The optional is empty for an inspection that has no such row yet.
    return R::one<GeneralData>(*this, R::generalData, kByInspection, {inspectionId});
}
std::int64_t S::insertGeneralData(const GeneralData& r)
{
    return R::insert(*this, R::generalData, r);
}
void S::updateGeneralData(const GeneralData& r)
{
    R::update(*this, R::generalData, r);
}

std::optional<InspectionDetail> S::getInspectionDetail(std::int64_t inspectionId)
{
    return R::one<InspectionDetail>(*this, R::inspectionDetails, kByInspection, {inspectionId});
}
std::int64_t S::insertInspectionDetail(const InspectionDetail& r)
{
    return R::insert(*this, R::inspectionDetails, r);
}
void S::updateInspectionDetail(const InspectionDetail& r)
{
    R::update(*this, R::inspectionDetails, r);
}

std::optional<FinalAssessment> S::getFinalAssessment(std::int64_t inspectionId)
{
    return R::one<FinalAssessment>(*this, R::finalAssessment, kByInspection, {inspectionId});
}
std::int64_t S::insertFinalAssessment(const FinalAssessment& r)
{
    return R::insert(*this, R::finalAssessment, r);
}
void S::updateFinalAssessment(const FinalAssessment& r)
{
    R::update(*this, R::finalAssessment, r);
}

// Switchboards.
std::vector<Switchboard> S::getSwitchboards(std::int64_t inspectionId)
{
    return R::list<Switchboard>(*this, R::switchboards, kByInspection, {inspectionId}, kSortOrder);
}
std::optional<Switchboard> S::getSwitchboard(std::int64_t id)
{
    return R::byId<Switchboard>(*this, R::switchboards, id);
}
// This table has no schema method that runs with the write, so every column the record maps must
// already be in the file once it has been opened.
std::int64_t S::insertSwitchboard(const Switchboard& r)
{
    return R::insert(*this, R::switchboards, r);
}
void S::updateSwitchboard(const Switchboard& r)
{
    R::update(*this, R::switchboards, r);
}
// A plain delete by id would leave the measurement groups and readings of the switchboard behind,
// so all three tables are cleared in one transaction.
void S::deleteSwitchboard(std::int64_t id)
{
    transaction_([&](SqlDatabase& db) { deleteSwitchboardRows(db, kById, {id}); });
}
void S::deleteAllSwitchboards(std::int64_t inspectionId)
{
    // Groups directly under the inspection survive: their switchboard_id is NULL, and NULL never
    // matches an IN list.
    transaction_([&](SqlDatabase& db) { deleteSwitchboardRows(db, kByInspection, {inspectionId}); });
}
void S::updateSwitchboardOrder(const std::vector<std::int64_t>& ids)
{
    R::reorder(*this, R::switchboards, ids);
}

// Measurement groups and readings.
std::vector<MeasurementGroup> S::getMeasurementGroups(std::int64_t inspectionId)
{
    // Gives only the groups without a switchboard; the others are read per switchboard by the next
    // method.
    return R::list<MeasurementGroup>(*this, R::measurementGroups, kInspectionGroups, {inspectionId}, kVolgorde);
}
std::vector<MeasurementGroup> S::getMeasurementGroupsForSwitchboard(std::int64_t switchboardId)
{
    return R::list<MeasurementGroup>(*this, R::measurementGroups, QStringLiteral("switchboard_id = ?"), {switchboardId},
                                     kVolgorde);
}
std::int64_t S::insertMeasurementGroup(const MeasurementGroup& r)
{
    return R::insert(*this, R::measurementGroups, r);
}
// Looks by id alone, so it finds groups of an inspection and groups of a switchboard alike.
bool S::hasMeasurementGroup(std::int64_t id)
{
    return !R::list<MeasurementGroup>(*this, R::measurementGroups, QStringLiteral("id = ?"), {id}, kVolgorde).empty();
}
void S::updateMeasurementGroup(const MeasurementGroup& r)
{
    R::update(*this, R::measurementGroups, r);
}
void S::deleteMeasurementGroup(std::int64_t id)
{
    transaction_([&](SqlDatabase& db) { deleteGroups(db, kById, {id}); });
}
// Clears the measurements but keeps the switchboard itself.
void S::deleteMeasurementGroupsForSwitchboard(std::int64_t switchboardId)
{
    transaction_([&](SqlDatabase& db) { deleteGroups(db, QStringLiteral("switchboard_id = ?"), {switchboardId}); });
}
// Despite the wide name, groups under the switchboards of this inspection are kept; those go with
// their switchboard or through the method above.
void S::deleteMeasurementGroupsForInspection(std::int64_t inspectionId)
{
    transaction_([&](SqlDatabase& db) { deleteGroups(db, kInspectionGroups, {inspectionId}); });
}

std::vector<MeasurementReading> S::getMeasurementReadings(std::int64_t groupId)
{
    return R::list<MeasurementReading>(*this, R::measurementReadings, QStringLiteral("group_id = ?"), {groupId},
                                       kVolgorde);
}
std::vector<MeasurementReading> S::getMeasurementReadingsOfGroups(std::int64_t inspectionId,
                                                                  std::optional<std::int64_t> switchboardId)
{
    // A given switchboard replaces the inspection altogether. For (7, none) the condition is the
    // inspection's groups without a switchboard, bound to 7; for (7, 3) it is switchboard_id = 3
    // and the 7 is not used. Both conditions have exactly one placeholder, which is why a single
    // value is bound.
    const QString groups = switchboardId ? QStringLiteral("switchboard_id = ?") : kInspectionGroups;
    // Fetches the readings of all those groups in one query. Sorting by group_id first keeps the
    // readings of a group together, so a caller can split the list where the group changes; within
    // a group the usual order applies.
    return R::list<MeasurementReading>(
        *this, R::measurementReadings,
        QStringLiteral("group_id IN (SELECT id FROM measurement_groups WHERE %1)").arg(groups),
        {switchboardId ? *switchboardId : inspectionId}, QStringLiteral("group_id ASC, ") + kVolgorde);
}
std::int64_t S::insertMeasurementReading(const MeasurementReading& r)
{
    return R::insert(*this, R::measurementReadings, r);
}
void S::updateMeasurementReading(const MeasurementReading& r)
{
    R::update(*this, R::measurementReadings, r);
}
void S::deleteMeasurementReading(std::int64_t id)
{
    R::deleteById(*this, R::measurementReadings, id);
}

// Solar installations and their inverters, string measurements and bonding rows.
std::vector<SolarInstallation> S::getSolarInstallations(std::int64_t inspectionId)
{
    return R::list<SolarInstallation>(*this, R::solarInstallations, kByInspection, {inspectionId});
}
std::optional<SolarInstallation> S::getSolarInstallation(std::int64_t id)
{
    return R::byId<SolarInstallation>(*this, R::solarInstallations, id);
}
std::int64_t S::insertSolarInstallation(const SolarInstallation& r)
{
    return R::insert(*this, R::solarInstallations, r);
}
void S::updateSolarInstallation(const SolarInstallation& r)
{
    R::update(*this, R::solarInstallations, r);
}
// Its inverters, their strings and its bonding rows go with it: nothing reads
// them any more, and they would keep their photo files referenced.
void S::deleteSolarInstallation(std::int64_t id)
{
    // The statements in the transaction name all three child tables, even for an installation that
    // has no children. These calls come first because a delete on a table that does not exist
    // fails, and that would stop the installation from being deleted.
    ensureSolarInverterSchema_();
    ensureSolarStringMeasurementSchema_();
    ensureSolarVereffeningSchema_();
    transaction_([&](SqlDatabase& db) {
        // The condition is applied to the inverters, whose solar_installation_id holds this id;
        // their string measurements go along inside the helper.
        deleteInverterRows(db, QStringLiteral("solar_installation_id = ?"), {id});
        db.deleteRows(QStringLiteral("solar_vereffeningsrijen"), QStringLiteral("solar_installation_id = ?"), {id});
        // The parent goes last, after everything that refers to it.
        db.deleteRows(QStringLiteral("solar_installations"), kById, {id});
    });
}

std::vector<SolarInverter> S::getSolarInverters(std::int64_t installationId)
{
    return R::list<SolarInverter>(*this, R::solarInverters, QStringLiteral("solar_installation_id = ?"),
                                  {installationId});
}
std::optional<SolarInverter> S::getSolarInverter(std::int64_t id)
{
    return R::byId<SolarInverter>(*this, R::solarInverters, id);
}
std::int64_t S::insertSolarInverter(const SolarInverter& r)
{
    return R::insert(*this, R::solarInverters, r);
}
void S::updateSolarInverter(const SolarInverter& r)
{
    R::update(*this, R::solarInverters, r);
}
void S::deleteSolarInverter(std::int64_t id)
{
    // The delete names the table of string measurements even when this inverter has none, so that
    // table has to be there before the transaction starts.
    ensureSolarStringMeasurementSchema_();
    transaction_([&](SqlDatabase& db) { deleteInverterRows(db, kById, {id}); });
}

std::vector<SolarStringMeasurement> S::getSolarStringMeasurements(std::int64_t inverterId)
{
    return R::list<SolarStringMeasurement>(*this, R::solarStringMeasurements, QStringLiteral("solar_inverter_id = ?"),
                                           {inverterId});
}
std::int64_t S::insertSolarStringMeasurement(const SolarStringMeasurement& r)
{
    return R::insert(*this, R::solarStringMeasurements, r);
}
void S::updateSolarStringMeasurement(const SolarStringMeasurement& r)
{
    R::update(*this, R::solarStringMeasurements, r);
}
void S::deleteSolarStringMeasurement(std::int64_t id)
{
    // Only the table name is passed here, without the schema method and the parent that the full
    // definition carries.
    R::deleteById(*this, {"solar_string_measurements"}, id);
}

std::vector<SolarVereffening> S::getSolarVereffeningsrijen(std::int64_t installationId)
{
    // Sorted by number alone: rows with an equal volgnummer have no fixed order between them.
    return R::list<SolarVereffening>(*this, R::solarVereffeningsrijen, QStringLiteral("solar_installation_id = ?"),
                                     {installationId}, QStringLiteral("volgnummer ASC"));
}
std::int64_t S::insertSolarVereffening(const SolarVereffening& r)
{
    return R::insert(*this, R::solarVereffeningsrijen, r);
}
void S::updateSolarVereffening(const SolarVereffening& r)
{
    R::update(*this, R::solarVereffeningsrijen, r);
}
void S::deleteSolarVereffening(std::int64_t id)
{
    // Passes the bare table name, as the delete of a string measurement does.
    R::deleteById(*this, {"solar_vereffeningsrijen"}, id);
}

// Emergency-lighting fittings.
std::vector<NoodverlichtingInstallation> S::getNoodverlichtingInstallations(std::int64_t inspectionId)
{
    return R::list<NoodverlichtingInstallation>(*this, R::noodverlichting, kByInspection, {inspectionId}, kSortOrder);
}
std::optional<NoodverlichtingInstallation> S::getNoodverlichtingInstallation(std::int64_t id)
{
    return R::byId<NoodverlichtingInstallation>(*this, R::noodverlichting, id);
}
std::int64_t S::insertNoodverlichtingInstallation(const NoodverlichtingInstallation& r)
{
    // Uses insertLast where most sections use insert: fittings are listed by sort_order, so a new
    // one needs a place in that order.
    return R::insertLast(*this, R::noodverlichting, r);
}
void S::updateNoodverlichtingInstallation(const NoodverlichtingInstallation& r)
{
    R::update(*this, R::noodverlichting, r);
}
void S::deleteNoodverlichtingInstallation(std::int64_t id)
{
    // One call covers the fittings and their defects, the two tables that the transaction names.
    ensureNoodverlichtingSchema_();
    transaction_([&](SqlDatabase& db) { deleteFittingRows(db, kById, {id}); });
}
void S::deleteAllNoodverlichtingInstallations(std::int64_t inspectionId)
{
    ensureNoodverlichtingSchema_();
    // The same helper as for a single fitting; only the condition is different, so the defects of
    // all fittings of the inspection go too.
    transaction_([&](SqlDatabase& db) { deleteFittingRows(db, kByInspection, {inspectionId}); });
}
void S::updateNoodverlichtingInstallationOrder(const std::vector<std::int64_t>& ids)
{
    R::reorder(*this, R::noodverlichting, ids);
}

// Checklists.
std::vector<Checklist> S::getChecklists(std::int64_t inspectionId)
{
    return R::list<Checklist>(*this, R::checklists, kByInspection, {inspectionId}, kSortOrder);
}
std::int64_t S::insertChecklist(const Checklist& r)
{
    // Checklists are listed by sort_order as well, so they are added in the same way as fittings.
    return R::insertLast(*this, R::checklists, r);
}
void S::updateChecklist(const Checklist& r)
{
    R::update(*this, R::checklists, r);
}
// Nothing in these sections hangs under a checklist, so removing its one row is enough.
void S::deleteChecklist(std::int64_t id)
{
    R::deleteById(*this, R::checklists, id);
}
void S::updateChecklistOrder(const std::vector<std::int64_t>& ids)
{
    R::reorder(*this, R::checklists, ids);
}

// Drawings and their pins.
std::vector<Tekening> S::getTekeningen(std::int64_t inspectionId)
{
    // Listed by name, not by a stored position, so renaming a drawing can move it in the list.
    return R::list<Tekening>(*this, R::tekeningen, kByInspection, {inspectionId}, QStringLiteral("naam ASC"));
}
std::int64_t S::insertTekening(const Tekening& r)
{
    return R::insert(*this, R::tekeningen, r);
}
void S::updateTekening(const Tekening& r)
{
    R::update(*this, R::tekeningen, r);
}
// The pins go with their drawing in one transaction; the file goes afterwards,
// and only when no row refers to it (a duplicated inspection shares it).
void S::deleteTekening(std::int64_t id)
{
    // Held until the method ends, over both the transaction and the file removal. Otherwise
    // another thread that takes this mutex could add a row naming the same file between the check
    // for references and the removal.
    std::lock_guard lock(mutex_);
    // Declared outside the lambda because the paths are needed after the transaction has ended.
    std::vector<QString> files;
    transaction_([&](SqlDatabase& db) {
        // The paths have to be read before the delete; afterwards there is no row left to read
        // them from.
        files = pathsOfRows_(db, QStringLiteral("tekeningen"), QStringLiteral("id = ?"), {id});
        db.deleteRows(QStringLiteral("tekening_pins"), QStringLiteral("tekening_id = ?"), {id});
        db.deleteRows(QStringLiteral("tekeningen"), QStringLiteral("id = ?"), {id});
    });
    // Stands after the transaction for two reasons: a failed transaction leaves by exception and
    // never gets here, so a drawing that stays keeps its file, and this drawing's own row no
    // longer counts as a reference. A removed file could not be rolled back.
    deleteUnreferencedFiles_(files);
}

std::vector<TekeningPin> S::getTekeningPins(std::int64_t tekeningId)
{
    return R::list<TekeningPin>(*this, R::tekeningPins, QStringLiteral("tekening_id = ?"), {tekeningId},
                                QStringLiteral("volgnummer ASC"));
}
std::int64_t S::insertTekeningPin(const TekeningPin& r)
{
    return R::insert(*this, R::tekeningPins, r);
}
void S::updateTekeningPin(const TekeningPin& r)
{
    R::update(*this, R::tekeningPins, r);
}
void S::deleteTekeningPin(std::int64_t id)
{
    // A pin has no file and no child rows, so it needs none of the steps that deleting a drawing
    // takes.
    R::deleteById(*this, R::tekeningPins, id);
}

// Attachments and sampling lines.
std::vector<Bijlage> S::getBijlagen(std::int64_t inspectionId)
{
    return R::list<Bijlage>(*this, R::bijlagen, kByInspection, {inspectionId}, QStringLiteral("id ASC"));
}
std::int64_t S::insertBijlage(const Bijlage& r)
{
    return R::insert(*this, R::bijlagen, r);
}
void S::updateBijlage(const Bijlage& r)
{
    R::update(*this, R::bijlagen, r);
}
// The row first, then its file when no row refers to it any more.
void S::deleteBijlage(std::int64_t id)
{
    // The same lock as for a drawing, over the same two stages.
    std::lock_guard lock(mutex_);
    std::vector<QString> files;
    transaction_([&](SqlDatabase& db) {
        // Collects the path while the row still exists. An unknown id matches no row in the delete
        // that follows either.
        files = pathsOfRows_(db, QStringLiteral("bijlagen"), QStringLiteral("id = ?"), {id});
        db.deleteRows(QStringLiteral("bijlagen"), QStringLiteral("id = ?"), {id});
    });
    // Reached only when the row is really gone, so a failed delete leaves the attachment whole.
    deleteUnreferencedFiles_(files);
}

std::vector<SteekproefItem> S::getSteekproefItems(std::int64_t inspectionId)
{
    return R::list<SteekproefItem>(*this, R::steekproefItems, kByInspection, {inspectionId}, QStringLiteral("id ASC"));
}
std::int64_t S::insertSteekproefItem(const SteekproefItem& r)
{
    return R::insert(*this, R::steekproefItems, r);
}
// Sampling lines are inserted and deleted here but have no update and no saveChanges.
void S::deleteSteekproefItem(std::int64_t id)
{
    R::deleteById(*this, R::steekproefItems, id);
}

// Saves of changed columns.
void S::saveChanges(const GeneralData& b, const GeneralData& a)
{
    // These overloads take two states of one record where the update methods take one. The record
    // type picks the overload, and the overload picks the table, so a new record type needs both
    // an overload and a table definition; the order of the two arguments must be kept when passing
    // them on.
    R::saveChanges(*this, R::generalData, b, a);
}
void S::saveChanges(const InspectionDetail& b, const InspectionDetail& a)
{
    R::saveChanges(*this, R::inspectionDetails, b, a);
}
void S::saveChanges(const FinalAssessment& b, const FinalAssessment& a)
{
    R::saveChanges(*this, R::finalAssessment, b, a);
}
void S::saveChanges(const Switchboard& b, const Switchboard& a)
{
    R::saveChanges(*this, R::switchboards, b, a);
}
void S::saveChanges(const MeasurementGroup& b, const MeasurementGroup& a)
{
    R::saveChanges(*this, R::measurementGroups, b, a);
}
void S::saveChanges(const MeasurementReading& b, const MeasurementReading& a)
{
    R::saveChanges(*this, R::measurementReadings, b, a);
}
void S::saveChanges(const SolarInstallation& b, const SolarInstallation& a)
{
    // The table definition carries its schema method along, so the solar, assessment and
    // emergency-lighting saves need no separate call here, unlike the deletes that write their own
    // SQL.
    R::saveChanges(*this, R::solarInstallations, b, a);
}
void S::saveChanges(const SolarInverter& b, const SolarInverter& a)
{
    R::saveChanges(*this, R::solarInverters, b, a);
}
void S::saveChanges(const SolarStringMeasurement& b, const SolarStringMeasurement& a)
{
    R::saveChanges(*this, R::solarStringMeasurements, b, a);
}
void S::saveChanges(const SolarVereffening& b, const SolarVereffening& a)
{
    R::saveChanges(*this, R::solarVereffeningsrijen, b, a);
}
void S::saveChanges(const NoodverlichtingInstallation& b, const NoodverlichtingInstallation& a)
{
    R::saveChanges(*this, R::noodverlichting, b, a);
}
void S::saveChanges(const Checklist& b, const Checklist& a)
{
    R::saveChanges(*this, R::checklists, b, a);
}
void S::saveChanges(const Tekening& b, const Tekening& a)
{
    R::saveChanges(*this, R::tekeningen, b, a);
}
void S::saveChanges(const TekeningPin& b, const TekeningPin& a)
{
    R::saveChanges(*this, R::tekeningPins, b, a);
}
void S::saveChanges(const Bijlage& b, const Bijlage& a)
{
    R::saveChanges(*this, R::bijlagen, b, a);
}

} // namespace dovalek
