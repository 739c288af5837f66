#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace dovalek {

// The text a page shows for a failure: "Exception: " + message for AppException,
// the failure's own text otherwise.
QString errorText(const std::exception& failure);
QString errorText(const std::exception_ptr& failure);

// Lets the program name a failure in the user's language (a database that is
// locked, a full disk) where the core only has its own text: the describer
// gives a text, or nothing to keep the core's. Set once at start-up.
using FailureDescriber = std::function<std::optional<QString>(const std::exception&)>;
void setFailureDescriber(FailureDescriber describer);

} // namespace dovalek
