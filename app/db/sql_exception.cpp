#include "app/db/sql_exception.h"

namespace dovalek {

SqlException::SqlException(int code, QString sqliteMessage)
    : AppException(QStringLiteral("Databasefout (%1): %2").arg(QString::number(code), sqliteMessage))
    , code_(code)
    , sqliteMessage_(std::move(sqliteMessage))
{
}

} // namespace dovalek
