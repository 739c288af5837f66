/*
 * Runs a caller's callback inside the service's transaction, withholding the database handle.
 */
#include "app/db/database_service.h"

namespace dovalek {

void DatabaseService::runInTransaction(const std::function<void()>& work)
{
    transaction_([&](SqlDatabase&) { work(); });
}

} // namespace dovalek
