/*
 * Tries the SQLite library by opening and closing an in-memory database, which needs no file, and
 * turns a failure into an AppException with SQLite's own reason.
 */
#include "app/platform/sqlite_library.h"

#include <sqlite3.h>

namespace dovalek {

void SystemSqliteLibrary::check()
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const QString reason = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        // The message belongs to the handle, so it is copied before this close.
        sqlite3_close(db);
        throw AppException(QStringLiteral("De SQLite-bibliotheek werkt niet: %1").arg(reason));
    }
    sqlite3_close(db);
}

} // namespace dovalek
