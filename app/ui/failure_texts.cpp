#include "app/ui/failure_texts.h"

#include "app/db/sql_exception.h"
#include "app/l10n/app_localizations.h"
#include "app/utils/error_text.h"

#include <sqlite3.h>

namespace dovalek {

namespace {

std::optional<QString> databaseCause(const std::exception& failure)
{
    const auto* sql = dynamic_cast<const SqlException*>(&failure);
    if (!sql)
        return std::nullopt;
    const AppLocalizations t = AppLocalizations::of();
    QString cause;
    switch (sql->primaryCode()) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: cause = t.dbCauseLocked(); break;
    case SQLITE_FULL: cause = t.dbCauseFull(); break;
    case SQLITE_READONLY: cause = t.dbCauseReadOnly(); break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: cause = t.dbCauseDamaged(); break;
    case SQLITE_IOERR: cause = t.dbCauseDisk(); break;
    case SQLITE_CANTOPEN: cause = t.dbCauseCannotOpen(); break;
    default: return std::nullopt;
    }
    // The code stays for a support question; the words are the user's.
    return QStringLiteral("%1 (SQLite %2)").arg(cause, QString::number(sql->code()));
}

} // namespace

void installFailureTexts()
{
    setFailureDescriber(&databaseCause);
}

} // namespace dovalek
