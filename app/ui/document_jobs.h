#pragma once

#include <QObject>

#include <atomic>
#include <memory>

namespace dovalek {

// The documents (reports, exports) being made off the UI thread, process-wide.
// Closing the window while one is made asks whether to wait or to stop, and a
// stopped document no longer keeps the process alive after its window.
class DocumentJobs : public QObject {
    Q_OBJECT
public:
    static DocumentJobs& instance();

    // Held by the job while it runs; the count drops when the last copy goes,
    // on whatever thread that is.
    using Ticket = std::shared_ptr<void>;
    Ticket start();
    int running() const { return running_.load(); }

    // The user (or the session's end) chose not to wait for the running
    // documents: the host ends the process once its window is gone.
    void abandon() { abandoned_ = true; }
    bool abandoned() const { return abandoned_.load(); }

Q_SIGNALS:
    // On the UI thread, after a job has ended.
    void finished();

private:
    DocumentJobs() = default;
    std::atomic<int> running_{0};
    std::atomic<bool> abandoned_{false};
};

} // namespace dovalek
