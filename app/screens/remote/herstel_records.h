#pragma once

#include "app/models/herstel.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace dovalek {

class DatabaseService;
class HerstelSyncService;
struct HerstelSubmission;

// How fetching one defect's submission ended.
struct HerstelFetchOutcome {
    enum class Kind { Updated, NotFound, SyncFailed, OtherFailed };
    Kind kind = Kind::OtherFailed;
    // The record as stored after an update.
    std::optional<Herstel> record;
    // The failure's own text.
    QString error;
};

// The database side of the repair pages, run off the UI thread.
class HerstelRecords {
public:
    // The defect's repair record; a missing one is inserted (not repaired,
    // empty texts) in the same transaction as the read, so never twice.
    static Herstel readOrCreate(DatabaseService& db, std::int64_t defectId);

    // `current` with the submission's flag and texts (empty ones included:
    // the submission replaces what was typed) and each photo it brought.
    static Herstel withSubmission(const Herstel& current, const HerstelSubmission& submission);

    // Fetches the submission for `token` and writes it over a fresh read of
    // the defect's record, changing only the columns that differ.
    static HerstelFetchOutcome fetch(const HerstelSyncService& service, DatabaseService& db, std::int64_t defectId,
                                     const QString& token, std::int64_t inspectionId);
};

} // namespace dovalek
