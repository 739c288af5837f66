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

SqlException SqlException::whileUpgrading(const SqlException& failure)
{
    SqlException opening = failure;
    opening.opening_ = true;
    return opening;
}

FailureCause SqlException::cause() const noexcept
{
    if (writeRefused_ || code_ == SQLITE_READONLY_DIRECTORY)
        return FailureCause::WriteRefused;
    if (opening_) {
        // The open-time steps run again at every start on the file as it was,
        // so a restart would meet the same refusal.
        switch (primaryCode()) {
        case SQLITE_ERROR:
        case SQLITE_CONSTRAINT:
        case SQLITE_MISMATCH: return FailureCause::NotUpgradable;
        default: break;
        }
    }
    switch (primaryCode()) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return FailureCause::Locked;
    case SQLITE_FULL: return FailureCause::DiskFull;
    case SQLITE_READONLY: return FailureCause::ReadOnly;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return FailureCause::Damaged;
    case SQLITE_IOERR: return FailureCause::DiskError;
    case SQLITE_CANTOPEN: return FailureCause::CannotOpen;
    // "no such table" and the like after opening: a part the open-time repair
    // makes is missing, and the next start adds it.
    case SQLITE_ERROR: return FailureCause::Incomplete;
    default: return FailureCause::Unknown;
    }
}

} // namespace dovalek
