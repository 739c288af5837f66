/*
 * Hands the message to AppException and keeps the kind beside it.
 */
#include "app/platform/http_exception.h"

#include <utility>

namespace dovalek {

HttpException::HttpException(Kind kind, QString message)
    : AppException(std::move(message))
    , kind_(kind)
{
}

} // namespace dovalek
