// Creating an inspection together with its contents, all or nothing.
#include "app/db/database_service.h"

namespace dovalek {

std::int64_t DatabaseService::createInspectionWith(const std::function<void(std::int64_t inspectionId)>& fill)
{
    std::int64_t id = 0;
    transaction_([&](SqlDatabase&) {
        id = createInspection();
        fill(id);
    });
    return id;
}

} // namespace dovalek
