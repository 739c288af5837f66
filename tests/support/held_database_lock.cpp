#include "tests/support/held_database_lock.h"

namespace dovalek::test {

HeldDatabaseLock::HeldDatabaseLock(const QString& path)
    // Version 0 never runs a version step: the file stays as it is.
    : db_(SqlDatabase::open(path, 0, {}))
{
    db_->execute(QStringLiteral("BEGIN EXCLUSIVE"));
}

HeldDatabaseLock::~HeldDatabaseLock()
{
    release();
}

void HeldDatabaseLock::release()
{
    if (!db_)
        return;
    db_->execute(QStringLiteral("COMMIT"));
    db_.reset();
}

} // namespace dovalek::test
