#include "app/utils/app_exception.h"

#include <utility>

namespace dovalek {

AppException::AppException(QString message)
    : message_(std::move(message))
    , what_(message_.toStdString())
{
}

} // namespace dovalek
