#pragma once

#include "app/utils/app_exception.h"

namespace dovalek {

// The start ends because another running program holds the user's data
// folder. Not a failure: the program exits with 0. When that program was
// reached it has brought its window to the front and nothing needs saying;
// otherwise the message tells the user that the program is already running.
class AlreadyRunningException : public AppException {
public:
    explicit AlreadyRunningException(bool handedOver);

    bool handedOver() const noexcept { return handedOver_; }

private:
    bool handedOver_;
};

} // namespace dovalek
