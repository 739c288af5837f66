#pragma once

#include "app/db/database_service.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace dovalek {

// The database writes of the workbook and instrument-file imports. An import
// runs all its reads and writes inside one transaction() call, so that a
// failure part-way leaves the stored data as they were.
class WorkbookStore {
public:
    // Runs the schema guards of the tables the imports touch, then `work` in
    // one transaction on the service's connection, holding its lock.
    static void transaction(DatabaseService& service, const std::function<void(SqlDatabase&)>& work);
    // Stamps the inspection's `updated_at`, inside the running transaction.
    static void stampInspection(SqlDatabase& db, std::int64_t inspectionId);
};

} // namespace dovalek
