// Defects with their numbering, the annotations on their photos and their
// repair records with the repair token.
#include "app/db/record_ops.h"

#include <QRandomGenerator>

namespace dovalek {

using S = DatabaseService;
using R = RecordOps;

namespace {

// Has to stand above the tables that use it: namespace-level objects in one source file are
// initialised from top to bottom, and annotations and herstel copy this value.
const R::Parent kOfDefect{"defect_id", "defects", GoneRecord::Defect};

} // namespace

const R::Table R::defects{"defects", nullptr, true, {{"inspection_id", "inspections", GoneRecord::Inspection}}};
const R::Table R::annotations{"defect_annotations", &S::ensureAnnotationSchema_, false, {kOfDefect}};
const R::Table R::herstel{"herstel", nullptr, false, {kOfDefect}};

// The id settles equal sort orders. freezeDefectNumbers reads in the same order, so new numbers
// follow the list as it is shown here.
std::vector<Defect> S::getDefects(std::int64_t inspectionId)
{
    return R::list<Defect>(*this, R::defects, QStringLiteral("inspection_id = ?"), {inspectionId},
                           QStringLiteral("sort_order ASC, id ASC"));
}
std::optional<Defect> S::getDefect(std::int64_t id)
{
    return R::byId<Defect>(*this, R::defects, id);
}
std::int64_t S::insertDefect(const Defect& r)
{
    return R::insertLast(*this, R::defects, r);
}
// For callers that are done with the record; a temporary such as the result of Defect::fromMap
// picks this overload.
std::int64_t S::insertDefect(Defect&& r)
{
    return R::insertLastTaken(*this, R::defects, std::move(r));
}
std::int64_t S::insertDefectAt(Defect&& r, std::int64_t sortOrder)
{
    return R::insertTakenAt(*this, R::defects, std::move(r), sortOrder);
}
void S::updateDefect(const Defect& r)
{
    R::update(*this, R::defects, r);
}
void S::saveChanges(const Defect& b, const Defect& a)
{
    R::saveChanges(*this, R::defects, b, a);
}
// The condition is used twice, on defects itself and inside the subquery for the children, each
// time with the same arguments. With "inspection_id = ?" the children are those with defect_id IN
// (SELECT id FROM defects WHERE inspection_id = ?). It may therefore only name columns of defects.
// The files are returned and not deleted, and the caller supplies the transaction.
std::vector<QString> S::deleteDefectRows_(SqlDatabase& db, const QString& where, const SqlArgs& args)
{
    // The children first, found through the defects that the condition names.
    const QString ids = QStringLiteral("defect_id IN (SELECT id FROM defects WHERE %1)").arg(where);
    // The paths are read first, since they are gone once the rows are deleted.
    std::vector<QString> files = pathsOfRows_(db, QStringLiteral("defects"), where, args);
    // The tables for annotations and repairs may not exist yet, and then there is nothing to
    // delete in them.
    if (db.tableExists(QStringLiteral("defect_annotations")))
        db.deleteRows(QStringLiteral("defect_annotations"), ids, args);
    if (db.tableExists(QStringLiteral("herstel"))) {
        const auto repairFiles = pathsOfRows_(db, QStringLiteral("herstel"), ids, args);
        files.insert(files.end(), repairFiles.begin(), repairFiles.end());
        db.deleteRows(QStringLiteral("herstel"), ids, args);
    }
    // The defects go last: the subquery above finds the children through these rows and would find
    // none without them.
    db.deleteRows(QStringLiteral("defects"), where, args);
    return files;
}

void S::deleteDefect(std::int64_t id)
{
    deleteDefects({id});
}

void S::deleteDefects(const std::vector<std::int64_t>& ids)
{
    // An empty list would give the condition "id IN ()", so it stops before any SQL is made.
    if (ids.empty())
        return;
    QStringList marks;
    SqlArgs args;
    // One placeholder for each id: the ids 4 and 9 give "id IN (?,?)" with 4 and 9 as arguments.
    for (const std::int64_t id : ids) {
        marks << QStringLiteral("?");
        args.push_back(id);
    }
    transaction_([&](SqlDatabase& db) {
        // The rows go now and the files only after the commit, so a rollback does not leave
        // defects whose photos have disappeared.
        deleteUnreferencedFilesAfterCommit_(
            deleteDefectRows_(db, QStringLiteral("id IN (%1)").arg(marks.join(u',')), args));
    });
}

void S::deleteAllDefects(std::int64_t inspectionId)
{
    transaction_([&](SqlDatabase& db) {
        deleteUnreferencedFilesAfterCommit_(deleteDefectRows_(db, QStringLiteral("inspection_id = ?"), {inspectionId}));
    });
}

void S::removeDefectPhoto(std::int64_t defectId, int photoNumber)
{
    if (photoNumber != 1 && photoNumber != 2)
        throw AppException(QStringLiteral("Onbekend fotonummer: %1").arg(photoNumber));
    // The column name becomes part of the query, so it is chosen from two fixed names after the
    // number has been checked.
    const QString column = photoNumber == 1 ? QStringLiteral("photo1_path") : QStringLiteral("photo2_path");
    ensureAnnotationSchema_();
    transaction_([&](SqlDatabase& db) {
        const auto rows = db.query(QStringLiteral("defects"), {.where = QStringLiteral("id = ?"),
                                                               .whereArgs = {defectId},
                                                               .columns = {column, QStringLiteral("inspection_id")}});
        // A defect that no longer exists has no photo to remove, and that is not an error.
        if (rows.empty())
            return;
        // The annotations belong to this photo. Left behind, they would turn up on the next photo
        // put in the same place.
        deleteAnnotationsForPhoto(defectId, photoNumber);
        db.update(QStringLiteral("defects"), Row{{column, SqlValue{}}}, QStringLiteral("id = ?"), {defectId});
        if (const auto* inspection = std::get_if<std::int64_t>(&rows.front().value(u"inspection_id")))
            updateInspectionTimestamp_(*inspection);
        // The rows were read before the update, so they still hold the old path. The file is
        // removed only if no other record uses it.
        if (const auto* path = std::get_if<QString>(&rows.front().value(column)); path && !path->isEmpty())
            deleteUnreferencedFilesAfterCommit_({*path});
    });
}

void S::updateDefectOrder(const std::vector<std::int64_t>& ids)
{
    R::reorder(*this, R::defects, ids);
}

// Gives a number to the defects that have none and leaves existing numbers alone, so running it
// again changes nothing. In list order the numbers 2, none, 1, none become 2, 3, 1, 4.
void S::freezeDefectNumbers(std::int64_t inspectionId)
{
    transaction_([&](SqlDatabase& db) {
        const auto rows = db.query(QStringLiteral("defects"),
                                   {.where = QStringLiteral("inspection_id = ?"),
                                    .whereArgs = {inspectionId},
                                    .orderBy = QStringLiteral("sort_order ASC, id ASC"),
                                    .columns = {QStringLiteral("id"), QStringLiteral("defect_number")}});
        // The highest number must be known before the first new one is given, as it can be
        // anywhere in the list. That is why the rows are walked twice.
        std::int64_t top = 0;
        for (const Row& row : rows) {
            if (const auto* n = std::get_if<std::int64_t>(&row.value(u"defect_number")))
                top = std::max(top, *n);
        }
        SqlBatch batch;
        for (const Row& row : rows) {
            if (!isNull(row.value(u"defect_number")))
                continue;
            batch.update(QStringLiteral("defects"), Row{{QStringLiteral("defect_number"), ++top}},
                         QStringLiteral("id = ?"), {row.value(u"id")});
        }
        db.apply(batch);
    });
}

// Annotations.
namespace {

// Counts the rows again instead of adjusting the flag, so it is right after any insert or delete.
// Call it after the change and in the same transaction, or the flag and the rows can drift apart.
void updateHasAnnotations(SqlDatabase& db, std::int64_t defectId)
{
    const SqlValue count = db.scalar(QStringLiteral("SELECT COUNT(*) FROM defect_annotations WHERE defect_id = ?"),
                                     {defectId});
    const auto* n = std::get_if<std::int64_t>(&count);
    db.update(QStringLiteral("defects"), Row{{QStringLiteral("has_annotations"), std::int64_t{n && *n > 0 ? 1 : 0}}},
              QStringLiteral("id = ?"), {defectId});
}

} // namespace

std::vector<DefectAnnotation> S::getAnnotations(std::int64_t defectId, std::int64_t photoNumber)
{
    return R::list<DefectAnnotation>(*this, R::annotations, QStringLiteral("defect_id = ? AND photo_number = ?"),
                                     {defectId, photoNumber}, QStringLiteral("order_number ASC"));
}

std::vector<DefectAnnotation> S::getAllAnnotationsForDefect(std::int64_t defectId)
{
    return R::list<DefectAnnotation>(*this, R::annotations, QStringLiteral("defect_id = ?"), {defectId},
                                     QStringLiteral("order_number ASC"));
}

// Numbers run over both photos of a defect together, not per photo. MAX over no rows gives null,
// so the first annotation gets 1; with a highest number of 3 the next is 4.
std::int64_t S::getNextAnnotationNumber(std::int64_t defectId)
{
    R::Use use(*this, R::annotations);
    const SqlValue top = use.db().scalar(
        QStringLiteral("SELECT MAX(order_number) as max_num FROM defect_annotations WHERE defect_id = ?"), {defectId});
    const auto* n = std::get_if<std::int64_t>(&top);
    return (n ? *n : 0) + 1;
}

std::int64_t S::insertAnnotation(const DefectAnnotation& record)
{
    R::Use use(*this, R::annotations);
    std::int64_t id = 0;
    use.db().transaction([&] {
        const Row row = record.toMap();
        // Checked inside the transaction, so the defect cannot disappear between the check and the
        // insert.
        R::requireParents(use.db(), R::annotations, row);
        id = use.db().insert(QStringLiteral("defect_annotations"), row);
        updateHasAnnotations(use.db(), record.defectId);
    });
    return id;
}

void S::updateAnnotation(const DefectAnnotation& r)
{
    R::update(*this, R::annotations, r);
}
void S::saveChanges(const DefectAnnotation& b, const DefectAnnotation& a)
{
    R::saveChanges(*this, R::annotations, b, a);
}

// The defect id must be that of the annotation: the delete looks only at the annotation id, while
// the flag and the new numbers follow the defect id.
void S::deleteAnnotation(std::int64_t annotationId, std::int64_t defectId)
{
    R::Use use(*this, R::annotations);
    SqlDatabase& db = use.db();
    db.transaction([&] {
        db.deleteRows(QStringLiteral("defect_annotations"), QStringLiteral("id = ?"), {annotationId});
        updateHasAnnotations(db, defectId);
        // The rest keep their order and close the gap: 1..n.
        const auto rows = db.query(QStringLiteral("defect_annotations"),
                                   {.where = QStringLiteral("defect_id = ?"),
                                    .whereArgs = {defectId},
                                    .orderBy = QStringLiteral("order_number ASC, id ASC"),
                                    .columns = {QStringLiteral("id")}});
        // After removing number 2 of 1, 2, 3 the rows left are 1 and 3, and they become 1 and 2.
        // The count covers both photos, as in getNextAnnotationNumber.
        std::int64_t number = 0;
        for (const Row& row : rows)
            db.update(QStringLiteral("defect_annotations"), Row{{QStringLiteral("order_number"), ++number}},
                      QStringLiteral("id = ?"), {row.value(u"id")});
    });
}

void S::deleteAnnotationsForPhoto(std::int64_t defectId, std::int64_t photoNumber)
{
    R::Use use(*this, R::annotations);
    SqlDatabase& db = use.db();
    db.transaction([&] {
        db.deleteRows(QStringLiteral("defect_annotations"), QStringLiteral("defect_id = ? AND photo_number = ?"),
                      {defectId, photoNumber});
        // The flag cannot just be cleared, because the other photo may still have annotations.
        updateHasAnnotations(db, defectId);
    });
}

// Recolours the annotations on both photos in one statement.
void S::updateAnnotationsColorForDefect(std::int64_t defectId, const QString& colorCode)
{
    R::Use use(*this, R::annotations);
    use.db().update(QStringLiteral("defect_annotations"), Row{{QStringLiteral("color"), colorCode}},
                    QStringLiteral("defect_id = ?"), {defectId});
}

// Repair records.
std::optional<Herstel> S::getHerstel(std::int64_t defectId)
{
    return R::one<Herstel>(*this, R::herstel, QStringLiteral("defect_id = ?"), {defectId});
}
// Reads the records in one query instead of one per defect. A defect without a repair record has
// no entry in the map.
std::map<std::int64_t, Herstel> S::getHerstelForInspection(std::int64_t inspectionId)
{
    std::map<std::int64_t, Herstel> byDefect;
    for (const Herstel& h : R::list<Herstel>(
             *this, R::herstel, QStringLiteral("defect_id IN (SELECT id FROM defects WHERE inspection_id = ?)"),
             {inspectionId}, QStringLiteral("id ASC"))) {
        // The first record of a defect, as getHerstel reads it.
        byDefect.try_emplace(h.defectId, h);
    }
    return byDefect;
}
std::int64_t S::insertHerstel(const Herstel& r)
{
    return R::insert(*this, R::herstel, r);
}
void S::updateHerstel(const Herstel& r)
{
    R::update(*this, R::herstel, r);
}
void S::saveChanges(const Herstel& b, const Herstel& a)
{
    R::saveChanges(*this, R::herstel, b, a);
}

QString S::newHerstelToken()
{
    // QRandomGenerator::system() reads the operating system's secure source.
    std::array<quint32, 4> words{};
    // Four words of 32 bits make 16 bytes. In base64 that is 24 characters, or 22 once the two
    // closing equals signs are left out, and the URL alphabet avoids plus and slash so the token
    // fits in a link.
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray bytes(reinterpret_cast<const char*>(words.data()), 16);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Returns the stored token if there is one, so asking again gives the same result. The look-up and
// the write share a transaction, which keeps two calls from each storing a token of their own.
QString S::ensureHerstelToken(std::int64_t defectId)
{
    QString token;
    transaction_([&](SqlDatabase&) {
        std::optional<Herstel> record = getHerstel(defectId);
        if (!record) {
            Herstel fresh;
            fresh.defectId = defectId;
            // The new id is kept in the record because updateHerstel below has to find this row.
            fresh.id = insertHerstel(fresh);
            record = fresh;
        }
        // An empty text counts as no token and is replaced.
        if (record->herstelToken && !record->herstelToken->isEmpty()) {
            token = *record->herstelToken;
            return;
        }
        record->herstelToken = newHerstelToken();
        updateHerstel(*record);
        token = *record->herstelToken;
    });
    return token;
}

} // namespace dovalek
