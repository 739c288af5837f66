#pragma once

#include "app/ui/async_job.h"

#include <QObject>
#include <QThreadPool>

class QWidget;

namespace dovalek {

// The one queue of a main window for the database work of its pages: a single
// thread, first in, first out. A save made while leaving a page therefore
// always lands before the reload of the page below it, and two saves of one
// record never overtake each other. The root widget owns it and waits for it
// when the window closes, so a last save is never cut off.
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
    template <typename Job, typename OnDone>
    void run(QObject* context, Job job, OnDone onDone, AsyncError onError)
    {
        detail::runOn(&pool_, context, std::move(job), std::move(onDone), std::move(onError));
    }

    // Blocks until every job queued so far has finished.
    void waitForIdle();
    bool isIdle() const;

private:
    QThreadPool pool_;
};

} // namespace dovalek
