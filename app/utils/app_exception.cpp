/*
 * Stores a failure's texts and keeps a UTF-8 copy of the message, so the pointer from what() stays
 * valid as long as the exception lives.
 */
#include "app/utils/app_exception.h"

#include <utility>

namespace dovalek {

AppException::AppException(QString message)
    : message_(std::move(message))
    , what_(message_.toStdString())
{
}

AppException::AppException(QString message, QString inEnglish, QString detail, FailureCause cause)
    : message_(std::move(message))
    , english_(std::move(inEnglish))
    , detail_(std::move(detail))
    , what_(message_.toStdString())
    , cause_(cause)
{
}

} // namespace dovalek
