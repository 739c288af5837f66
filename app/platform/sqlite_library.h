#pragma once

#include "app/platform/platform_service.h"

namespace dovalek {

// Proves that the SQLite library can be used before the first database access.
class SqliteLibrary : public PlatformService<SqliteLibrary> {
public:
    static const char* facilityName() { return "SQLite"; }
    // Throws AppException when the library does not work.
    virtual void check() = 0;
};

class SystemSqliteLibrary final : public SqliteLibrary {
public:
    void check() override;
};

} // namespace dovalek
