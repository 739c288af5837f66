#pragma once

#include <QSemaphore>

#include <functional>
#include <memory>

namespace dovalek::test {

// A gate that work on another thread waits at until the test opens it (or the
// gate goes out of scope, so a failed check never leaves that thread stuck).
// The waiting side holds the semaphore too: it may still be inside acquire(),
// or not have reached it yet, when the test's gate is gone.
class ThreadGate {
public:
    ThreadGate() = default;
    ~ThreadGate() { open(); }
    ThreadGate(const ThreadGate&) = delete;
    ThreadGate& operator=(const ThreadGate&) = delete;

    // What the other thread runs: returns once the gate is open.
    std::function<void()> waiter() const
    {
        return [semaphore = semaphore_] { semaphore->acquire(); };
    }

    // Lets the waiter through; a second call does nothing.
    void open()
    {
        if (!opened_) {
            opened_ = true;
            semaphore_->release();
        }
    }

private:
    std::shared_ptr<QSemaphore> semaphore_ = std::make_shared<QSemaphore>();
    bool opened_ = false;
};

} // namespace dovalek::test
