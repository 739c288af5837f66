#pragma once

#include "app/utils/app_exception.h"

namespace dovalek {

// The start ends because another running program holds the user's data
// folder. Not a failure: the program exits with 0. When that program was
// reached it has brought its window to the front and nothing needs saying;
// otherwise the message tells the user that the program is already running,
// or that it is still busy ending and can be started again in a moment.
class AlreadyRunningException : public AppException {
public:
    enum class Reason { HandedOver, Busy, NoAnswer };

    explicit AlreadyRunningException(Reason reason);

    bool handedOver() const noexcept { return reason_ == Reason::HandedOver; }
    Reason reason() const noexcept { return reason_; }

private:
    Reason reason_;
};

} // namespace dovalek
