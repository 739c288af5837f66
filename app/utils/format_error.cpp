#include "app/utils/format_error.h"

#include <utility>

namespace dovalek {

FormatError::FormatError(QString source, const QString& problem)
    : AppException(QStringLiteral("Ongeldig formaat in %1: %2").arg(source, problem))
    , source_(std::move(source))
{
}

} // namespace dovalek
