/*
 * Keeps one deadline for the whole process as an atomic tick count, which threads can set, clear
 * and read without a mutex.
 */
#include "app/utils/busy_deadline.h"

#include <atomic>

namespace dovalek {

namespace {

// Ticks of the steady clock; 0 is "none".
std::atomic<BusyDeadline::Clock::rep> sharedDeadline{0};

} // namespace

void BusyDeadline::set(Clock::time_point deadline)
{
    sharedDeadline = deadline.time_since_epoch().count();
}

void BusyDeadline::clear()
{
    sharedDeadline = 0;
}

std::optional<BusyDeadline::Clock::time_point> BusyDeadline::current()
{
    // Loaded once, so the test and the result use the same value.
    const Clock::rep ticks = sharedDeadline.load();
    if (ticks == 0)
        return std::nullopt;
    return Clock::time_point(Clock::duration(ticks));
}

} // namespace dovalek
