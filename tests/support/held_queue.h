#pragma once

#include "app/ui/db_queue.h"
#include "tests/support/thread_gate.h"

namespace dovalek::test {

// A slow job at the head of a window's queue: what is queued behind it waits
// until release() (or the end of the scope, so a failed check never leaves the
// queue stuck for the test's cleanup). The job keeps its own share of the
// gate, so this object may go while the job is still waiting at it.
class HeldQueue {
public:
    HeldQueue(DbQueue& queue, QObject* context)
    {
        queue.run(
            context, gate_.waiter(), [] {}, ignoreFailure());
    }
    HeldQueue(const HeldQueue&) = delete;
    HeldQueue& operator=(const HeldQueue&) = delete;

    void release() { gate_.open(); }

private:
    ThreadGate gate_;
};

} // namespace dovalek::test
