#include "app/utils/type_error.h"

#include <utility>

namespace dovalek {

TypeError::TypeError(QString record, QString column, const QString& problem)
    : AppException(QStringLiteral("Ongeldige waarde in %1.%2: %3").arg(record, column, problem))
    , record_(std::move(record))
    , column_(std::move(column))
{
}

} // namespace dovalek
