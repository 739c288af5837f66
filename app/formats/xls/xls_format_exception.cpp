/*
 * Keeps the message in UTF-8 too, so what() returns a lasting pointer.
 */
#include "app/formats/xls/xls_format_exception.h"

#include <utility>

namespace dovalek {

XlsFormatException::XlsFormatException(QString message)
    : message_(std::move(message))
    , what_(message_.toStdString())
{
}

} // namespace dovalek
