#include "app/db/sql_exception.h"

#include <sqlite3.h>

namespace dovalek {

SqlException::SqlException(int code, QString sqliteMessage, bool writeRefused, QString file)
    : AppException(QStringLiteral("Databasefout (%1): %2").arg(QString::number(code), sqliteMessage))
    , code_(code)
    , sqliteMessage_(std::move(sqliteMessage))
    , writeRefused_(writeRefused)
    , file_(std::move(file))
{
}

FailureCause SqlException::cause() const noexcept
{
    if (writeRefused_ || code_ == SQLITE_READONLY_DIRECTORY)
        return FailureCause::WriteRefused;
    switch (primaryCode()) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return FailureCause::Locked;
    case SQLITE_FULL: return FailureCause::DiskFull;
    case SQLITE_READONLY: return FailureCause::ReadOnly;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return FailureCause::Damaged;
    case SQLITE_IOERR: return FailureCause::DiskError;
    case SQLITE_CANTOPEN: return FailureCause::CannotOpen;
    // "no such table" and the like: a part the open-time repair makes is missing.
    case SQLITE_ERROR: return FailureCause::Incomplete;
    default: return FailureCause::Unknown;
    }
}

} // namespace dovalek
