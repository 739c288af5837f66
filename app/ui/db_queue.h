#pragma once

#include "app/ui/async_job.h"

#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <functional>

class QWidget;

namespace dovalek {

// The one queue of a main window for the database work of its pages: a single
// thread, first in, first out. A save made while leaving a page therefore
// always lands before the reload of the page below it, and two saves of one
// record never overtake each other. The root widget owns it; the window's
// close waits for idle(), and the window's end for the last saves, so a last
// save is never cut off.
class DbQueue : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DbQueue)
public:
    explicit DbQueue(QObject* parent = nullptr);
    ~DbQueue() override;

    // The queue of the window that shows `widget`; a process-wide one for a
    // widget outside any window with a queue (a control tested on its own).
    static DbQueue& of(const QWidget* widget);
    // The queue of the window that shows `widget`; nullptr while the widget is
    // in no such window yet (a page made but not pushed).
    static DbQueue* find(const QWidget* widget);

    // Like runAsync: `job` runs on the queue's thread, the callbacks on the UI
    // thread, and they are dropped when `context` (or its page) has gone.
    // Call on the UI thread.
    template <typename Job, typename OnDone>
    void run(QObject* context, Job job, OnDone onDone, AsyncError onError)
    {
        // The watcher is the queue's, so that a job whose context has gone
        // still counts until it ends.
        ++pending_;
        const QPointer<QObject> guard(context);
        const QPointer<DbQueue> self(this);
        detail::runOn(
            &pool_, this, std::move(job),
            [guard, self, onDone = std::move(onDone)](auto&&... result) mutable {
                if (detail::contextStillWants(guard))
                    onDone(std::forward<decltype(result)>(result)...);
                if (self)
                    self->jobSettled_();
            },
            [guard, self, onError = std::move(onError)](const QString& error) {
                if (onError && detail::contextStillWants(guard))
                    onError(error);
                if (self)
                    self->jobSettled_();
            });
    }

    // Blocks until every job queued so far has finished. For tests and the
    // window's very end; the window itself waits on idle().
    void waitForIdle();
    // No job is queued or running, and every callback has run.
    bool isIdle() const { return pending_ == 0; }
    // Runs `done` once the queue is idle: at once when it is, else on the
    // next idle(). Dropped when `context` has gone.
    void whenIdle(QObject* context, std::function<void()> done);

Q_SIGNALS:
    // The last job has ended and its callbacks have run.
    void idle();

private:
    void jobSettled_();

    QThreadPool pool_;
    int pending_ = 0;
};

} // namespace dovalek
