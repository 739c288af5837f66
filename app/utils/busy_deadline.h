#pragma once

#include <chrono>
#include <optional>

namespace dovalek {

// How long database work may still wait for a lock another program holds.
// Each wait normally has a time-out of its own; while the program ends, every
// wait also ends by one shared deadline, so five saves under a held lock cost
// one time-out and not five. Process-wide, safe from any thread.
class BusyDeadline {
public:
    using Clock = std::chrono::steady_clock;

    // What a single wait is given, deadline or not.
    static constexpr std::chrono::milliseconds timeout{5000};

    // From now on every wait ends by `deadline` at the latest.
    static void set(Clock::time_point deadline);
    // One time-out from now: the deadline of an exit's round of saves.
    static void startRound() { set(Clock::now() + timeout); }
    static void clear();
    static std::optional<Clock::time_point> current();
};

} // namespace dovalek
