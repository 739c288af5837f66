#pragma once

#include "app/utils/app_exception.h"

namespace dovalek {

// A request that got no usable answer: no connection, a time-out, a refused
// certificate. The message names the host, never an address's query,
// a header or a body, so that no credential ends up on screen.
class HttpException : public AppException {
public:
    enum class Kind { Connect, Timeout, Tls, TooLarge, Other };

    HttpException(Kind kind, QString message);

    Kind kind() const noexcept { return kind_; }

private:
    Kind kind_;
};

} // namespace dovalek
