// Copies of switchboards, solar installations and defects from one inspection
// into another, one source record at a time.
#include "app/db/record_ops.h"

#include "app/platform/photo_service.h"

#include <QFile>

namespace dovalek {

namespace {

using S = DatabaseService;

// Empty both for a record without id and for one that has no entry in the actions.
// SectionCopy::run picks the default for both cases.
std::optional<DuplicateCopyAction> actionOf(const std::optional<std::int64_t>& id, const S::CopyActions& actions)
{
    if (!id)
        return std::nullopt;
    const auto it = actions.find(*id);
    return it == actions.end() ? std::nullopt : std::optional(it->second);
}

// The photo columns of a copy get their own files in the target's folder; the
// new files are noted so that a failed copy can take them away again.
struct PhotoCopies {
    std::int64_t target;
    // Only files that were really created for the copy are listed here, since removeMade deletes
    // whatever it finds in the list.
    std::vector<QString> made;

    // Replaces the path in each named column by that of the copied file. The row must still hold
    // the source's paths when this is called.
    void copyColumns(Row& row, std::initializer_list<const char*> columns)
    {
        for (const char* c : columns) {
            const QString column = QString::fromLatin1(c);
            const auto* path = std::get_if<QString>(&row.value(column));
            // A column that holds no text, such as null for a missing photo, stays as it is.
            if (!path)
                continue;
            const auto copy = PhotoService::instance().copyPhotoToInspection(*path, target);
            // When the same path comes back, no new file was made. Noting it would let a failed
            // copy delete the source's own photo.
            if (copy && *copy != *path)
                made.push_back(*copy);
            // If no copy could be made the column becomes null, so the new record does not go on
            // pointing at the source's file.
            row.set(column, copy ? SqlValue{*copy} : SqlValue{});
        }
    }
    void removeMade()
    {
        for (const QString& p : made)
            QFile::remove(p);
        made.clear();
    }
};

// Collects the filled paths of a row and skips null and empty ones. It only reads the row in
// memory, so that row has to be fetched before its record is deleted.
std::vector<QString> pathsOf(const Row& row, std::initializer_list<const char*> columns)
{
    std::vector<QString> paths;
    for (const char* c : columns) {
        if (const auto* p = std::get_if<QString>(&row.value(QString::fromLatin1(c))); p && !p->isEmpty())
            paths.push_back(*p);
    }
    return paths;
}

// Without the id the insert makes a new row. The mark does not follow the source: it is 1 for
// copyMarked and 0 for a plain copy or a replacement, even when the source was marked.
Row copyRowOf(const Row& source, std::int64_t target, DuplicateCopyAction action)
{
    Row row = source;
    row.remove(u"id");
    row.set(QStringLiteral("inspection_id"), target);
    row.set(QStringLiteral("is_gemarkeerd"), std::int64_t{action == DuplicateCopyAction::copyMarked ? 1 : 0});
    return row;
}

} // namespace

// Per source record: the copy, its children and the delete of the record it
// replaces commit together, so a failure leaves the target as the records
// finished before it made it. The replaced record's files go after the commit,
// and only when no row refers to them any more (a duplicate shares its files).
struct SectionCopy {
    // The callers supply what differs per kind of record: get reads the record to replace, remove
    // deletes it and returns files of its children, and build inserts the copy with its children.
    // T needs an id and toMap.
    template <class T>
    static void run(S& s, std::int64_t target, const std::vector<T>& sources, const S::CopyActions& actions,
                    const S::ReplaceTargets& replaceTargets, std::initializer_list<const char*> photoColumns,
                    const std::function<std::optional<T>(std::int64_t)>& get,
                    const std::function<std::vector<QString>(std::int64_t)>& remove,
                    const std::function<void(const T& source, Row& copy, PhotoCopies& photos)>& build)
    {
        for (const T& source : sources) {
            // A source without a chosen action is still copied, unmarked. Leaving one out takes an
            // explicit skip.
            const auto action = actionOf(source.id, actions).value_or(DuplicateCopyAction::copyUnmarked);
            if (action == DuplicateCopyAction::skip)
                continue;
            // Declared outside the try so that the catch can reach it, and new for each source, so
            // a failure never removes photos of copies that were already finished.
            PhotoCopies photos{target, {}};
            std::vector<QString> replacedFiles;
            try {
                s.transaction_([&](SqlDatabase&) {
                    Row copy = copyRowOf(source.toMap(), target, action);
                    photos.copyColumns(copy, photoColumns);
                    // The copy is built before anything is removed. The source's children can then
                    // still be read, even if the source itself is the record to be replaced.
                    build(source, copy, photos);
                    if (action != DuplicateCopyAction::replace)
                        return;
                    // The id is certain to be set here: replace can only come from an entry in the
                    // actions, which is found by id, while a source without id gets copyUnmarked.
                    const auto it = replaceTargets.find(*source.id);
                    // Without a record to replace, the copy simply stays as an extra one.
                    if (it == replaceTargets.end())
                        return;
                    // If the record to replace is already gone there is nothing to remove, and the
                    // copy is kept. Its paths are taken before remove, because afterwards the row
                    // can no longer tell them.
                    if (const auto replaced = get(it->second)) {
                        replacedFiles = pathsOf(replaced->toMap(), photoColumns);
                        // The children's files go with the record they belonged to.
                        for (QString& path : remove(it->second))
                            replacedFiles.push_back(std::move(path));
                    }
                });
            } catch (...) {
                // A rollback undoes the rows but not the files on disk, so those are removed here.
                // The exception then goes on to the caller and the remaining sources are not
                // copied.
                photos.removeMade();
                throw;
            }
            // The list is empty unless a record was replaced.
            s.deleteUnreferencedFiles_(replacedFiles);
        }
    }
};

// Reads the sources up front and hands them to the overload below, which also takes a list the
// caller already has.
void S::copySwitchboardsToInspection(std::int64_t sourceInspectionId, std::int64_t targetInspectionId,
                                     const CopyActions& actions, const ReplaceTargets& replaceTargets)
{
    copySwitchboardsToInspection(getSwitchboards(sourceInspectionId), targetInspectionId, actions, replaceTargets);
}

void S::copySwitchboardsToInspection(const std::vector<Switchboard>& sources, std::int64_t targetInspectionId,
                                     const CopyActions& actions, const ReplaceTargets& replaceTargets)
{
    SectionCopy::run<Switchboard>(
        *this, targetInspectionId, sources, actions, replaceTargets, {"photo1_path", "photo2_path"},
        [this](std::int64_t id) { return getSwitchboard(id); },
        [this](std::int64_t id) {
            // The board's own two photos are already collected from the photo columns by
            // SectionCopy::run, so no extra files are returned.
            deleteSwitchboard(id);
            return std::vector<QString>{};
        },
        [this](const Switchboard&, Row& copy, PhotoCopies&) { insertSwitchboard(Switchboard::fromMap(copy)); });
}

void S::copySolarInstallationsToInspection(std::int64_t sourceInspectionId, std::int64_t targetInspectionId,
                                           const CopyActions& actions, const ReplaceTargets& replaceTargets)
{
    copySolarInstallationsToInspection(getSolarInstallations(sourceInspectionId), targetInspectionId, actions,
                                       replaceTargets);
}

void S::copySolarInstallationsToInspection(const std::vector<SolarInstallation>& sources,
                                           std::int64_t targetInspectionId, const CopyActions& actions,
                                           const ReplaceTargets& replaceTargets)
{
    SectionCopy::run<SolarInstallation>(
        *this, targetInspectionId, sources, actions, replaceTargets,
        {"photo_roof1_path", "photo_roof2_path", "photo_inverter1_path", "photo_inverter2_path"},
        [this](std::int64_t id) { return getSolarInstallation(id); },
        [this](std::int64_t id) {
            // The inverter paths are gathered before the installation is deleted, while its
            // inverters can still be found. A type plate shared with another inverter may be among
            // them; the check for references after the commit decides whether it goes.
            std::vector<QString> inverterFiles;
            for (const SolarInverter& inverter : getSolarInverters(id)) {
                for (const auto& path : {inverter.photoPath, inverter.typePlaatjePath}) {
                    if (path && !path->isEmpty())
                        inverterFiles.push_back(*path);
                }
            }
            deleteSolarInstallation(id);
            return inverterFiles;
        },
        [this](const SolarInstallation& source, Row& copy, PhotoCopies& photos) {
            // Parents come first: the new installation id is needed by the inverters and the
            // vereffening rows, and each new inverter id by its measurements. An installation with
            // two inverters of three strings each gives one, two and six new rows.
            const std::int64_t installation = insertSolarInstallation(SolarInstallation::fromMap(copy));
            // A source without id has no stored children to look up.
            if (!source.id)
                return;
            for (const SolarInverter& inverter : getSolarInverters(*source.id)) {
                Row row = inverter.toMap();
                row.remove(u"id");
                row.set(QStringLiteral("solar_installation_id"), installation);
                // The type plate stays shared with the source inverter.
                photos.copyColumns(row, {"photo_path"});
                // The inverter photos go through the same PhotoCopies as the installation's, so a
                // failure further on removes them as well.
                const std::int64_t inverterCopy = insertSolarInverter(SolarInverter::fromMap(row));
                for (const SolarStringMeasurement& m : getSolarStringMeasurements(*inverter.id)) {
                    SolarStringMeasurement c = m;
                    // The id is cleared so that the copied measurement becomes a new row, and the
                    // next line moves it to the new inverter.
                    c.id.reset();
                    c.solarInverterId = inverterCopy;
                    insertSolarStringMeasurement(c);
                }
            }
            // These rows hang on the installation and not on an inverter, so they are copied once,
            // outside the inverter loop.
            for (const SolarVereffening& v : getSolarVereffeningsrijen(*source.id)) {
                SolarVereffening c = v;
                c.id.reset();
                c.solarInstallationId = installation;
                insertSolarVereffening(c);
            }
        });
}

void S::copyDefectsToInspection(std::int64_t sourceInspectionId, std::int64_t targetInspectionId,
                                const CopyActions& actions, const ReplaceTargets& replaceTargets)
{
    copyDefectsToInspection(getDefects(sourceInspectionId), targetInspectionId, actions, replaceTargets);
}

void S::copyDefectsToInspection(const std::vector<Defect>& sources, std::int64_t targetInspectionId,
                                const CopyActions& actions, const ReplaceTargets& replaceTargets)
{
    SectionCopy::run<Defect>(
        *this, targetInspectionId, sources, actions, replaceTargets, {"photo1_path", "photo2_path"},
        [this](std::int64_t id) { return getDefect(id); },
        [this](std::int64_t id) {
            // deleteDefect hands over the files of the defect and its repair records itself, to be
            // removed after the commit, so there is nothing to add here.
            deleteDefect(id);
            return std::vector<QString>{};
        },
        [this](const Defect& source, Row& copy, PhotoCopies&) {
            // A copy is a new finding of the target: the next freeze numbers it.
            copy.set(QStringLiteral("defect_number"), SqlValue{});
            const std::int64_t defect = insertDefect(Defect::fromMap(copy));
            // The source's flag saves a query for defects without annotations. The repair records
            // are not copied.
            if (!source.id || !source.hasAnnotations)
                return;
            // The annotations keep their photo and order numbers, which still fit because the copy
            // has its photos in the same two columns. insertAnnotation sets the flag of the new
            // defect again from the rows it counts.
            for (const DefectAnnotation& a : getAllAnnotationsForDefect(*source.id)) {
                DefectAnnotation c = a;
                c.id.reset();
                c.defectId = defect;
                insertAnnotation(c);
            }
        });
}

} // namespace dovalek
