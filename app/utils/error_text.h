#pragma once

#include <QString>

#include <exception>

namespace dovalek {

// The text a page shows for a failure: "Exception: " + message for AppException,
// the failure's own text otherwise.
QString errorText(const std::exception& failure);
QString errorText(const std::exception_ptr& failure);

} // namespace dovalek
