#pragma once

#include "app/db/database_service.h"
#include "tests/support/temp_app_dirs.h"

namespace dovalek::test {

// A program database of its own in fresh temporary folders, for one test:
// the process-wide service is reset when it starts and when it ends.
class FreshDatabase {
public:
    FreshDatabase() { DatabaseService::resetInstance(); }
    ~FreshDatabase() { DatabaseService::resetInstance(); }
    FreshDatabase(const FreshDatabase&) = delete;
    FreshDatabase& operator=(const FreshDatabase&) = delete;

    const TempAppDirs& dirs() const { return dirs_; }

private:
    TempAppDirs dirs_;
};

} // namespace dovalek::test
