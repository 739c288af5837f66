#pragma once

#include "app/db/sql_database.h"

#include <QString>

#include <memory>

namespace dovalek::test {

// Another program holding the database: a second connection in an EXCLUSIVE
// transaction, so that every read and write of the program waits for its
// busy time-out and fails. Released by release() or when the object goes.
class HeldDatabaseLock {
public:
    explicit HeldDatabaseLock(const QString& path);
    ~HeldDatabaseLock();
    HeldDatabaseLock(const HeldDatabaseLock&) = delete;
    HeldDatabaseLock& operator=(const HeldDatabaseLock&) = delete;

    void release();
    bool isHeld() const { return db_ != nullptr; }

private:
    std::unique_ptr<SqlDatabase> db_;
};

} // namespace dovalek::test
