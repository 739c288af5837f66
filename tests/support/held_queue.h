#pragma once

#include "app/ui/db_queue.h"

#include <QSemaphore>

namespace dovalek::test {

// A slow job at the head of a window's queue: what is queued behind it waits
// until release() (or the end of the scope, so a failed check never leaves the
// queue stuck for the test's cleanup).
class HeldQueue {
public:
    HeldQueue(DbQueue& queue, QObject* context)
    {
        queue.run(
            context, [this] { gate_.acquire(); }, [] {}, ignoreFailure());
    }
    ~HeldQueue() { release(); }
    HeldQueue(const HeldQueue&) = delete;
    HeldQueue& operator=(const HeldQueue&) = delete;

    void release()
    {
        if (!released_) {
            released_ = true;
            gate_.release();
        }
    }

private:
    QSemaphore gate_;
    bool released_ = false;
};

} // namespace dovalek::test
