/*
 * Reads, creates and updates the repair record of a defect for the repair pages. A fetch gets the
 * submission from the service, reads the record afresh, merges the two and stores the difference.
 * Failures come back as an outcome with a kind and a text instead of an exception. Photo files are
 * tidied up on both paths: replaced ones after a successful write, newly fetched ones after a
 * failed write.
 */
#include "app/screens/remote/herstel_records.h"

#include "app/db/database_service.h"
#include "app/remote/herstel_sync_service.h"
#include "app/utils/error_text.h"

namespace dovalek {

namespace {

// A file that cannot go is left over; the fetch itself stands.
void releaseFiles(DatabaseService& db, std::initializer_list<std::optional<QString>> paths)
{
    for (const std::optional<QString>& path : paths) {
        // The try sits inside the loop, so one file that cannot be deleted does not keep the next
        // from being tried.
        try {
            db.deleteFileIfUnreferenced(path);
        } catch (const std::exception&) {
        }
    }
}

} // namespace

// The `return` inside the lambda ends only the transaction's work. By the end the record is set,
// either found, read back after the insert, or built from the new id; a database error leaves as
// an exception.
Herstel HerstelRecords::readOrCreate(DatabaseService& db, std::int64_t defectId)
{
    std::optional<Herstel> record;
    db.runInTransaction([&] {
        record = db.getHerstel(defectId);
        if (record)
            return;
        Herstel fresh;
        fresh.defectId = defectId;
        const std::int64_t id = db.insertHerstel(fresh);
        // Read back so the caller gets the row as stored; the fallback below uses the inserted
        // values plus the new id.
        record = db.getHerstel(defectId);
        if (!record) {
            fresh.id = id;
            record = fresh;
        }
    });
    return *record;
}

Herstel HerstelRecords::withSubmission(const Herstel& current, const HerstelSubmission& submission)
{
    Herstel updated = current;
    updated.isHersteld = submission.isHersteld;
    updated.naam = submission.naam;
    updated.datum = submission.datum;
    updated.toelichting = submission.toelichting;
    // A submission without a photo keeps the current one: with a.jpg stored and no first photo
    // sent, a.jpg stays, while b.jpg would take its place.
    if (submission.photo1Path)
        updated.photo1Path = submission.photo1Path;
    if (submission.photo2Path)
        updated.photo2Path = submission.photo2Path;
    return updated;
}

HerstelFetchOutcome HerstelRecords::fetch(const HerstelSyncService& service, DatabaseService& db, std::int64_t defectId,
                                          const QString& token, std::int64_t inspectionId)
{
    HerstelFetchOutcome outcome;
    // Declared outside the try, so the cleanup after the handlers can still see which photos had
    // been fetched when a later step threw.
    std::optional<HerstelSubmission> submission;
    try {
        submission = service.fetch(token, inspectionId);
        // Read after the service has answered, so edits stored during the wait are part of the
        // comparison.
        const Herstel fresh = readOrCreate(db, defectId);
        const Herstel updated = withSubmission(fresh, *submission);
        db.saveChanges(fresh, updated);
        outcome.kind = HerstelFetchOutcome::Kind::Updated;
        outcome.record = updated;
        // The photos the submission replaced go once no row shows them.
        releaseFiles(db, {fresh.photo1Path != updated.photo1Path ? fresh.photo1Path : std::nullopt,
                          fresh.photo2Path != updated.photo2Path ? fresh.photo2Path : std::nullopt});
    } catch (const HerstelSyncNotFoundException& e) {
        // Handlers are tried from top to bottom, so their order decides the kind whenever one
        // exception type derives from another. The catch-all at the end turns anything else into
        // text.
        outcome.kind = HerstelFetchOutcome::Kind::NotFound;
        outcome.error = e.message();
    } catch (const HerstelSyncException& e) {
        outcome.kind = HerstelFetchOutcome::Kind::SyncFailed;
        outcome.error = e.message();
    } catch (const AppException& e) {
        outcome.kind = HerstelFetchOutcome::Kind::OtherFailed;
        outcome.error = e.message();
    } catch (...) {
        outcome.kind = HerstelFetchOutcome::Kind::OtherFailed;
        outcome.error = errorText(std::current_exception());
    }
    // Photos fetched for a write that failed are nobody's.
    if (outcome.kind != HerstelFetchOutcome::Kind::Updated && submission)
        releaseFiles(db, {submission->photo1Path, submission->photo2Path});
    return outcome;
}

} // namespace dovalek
