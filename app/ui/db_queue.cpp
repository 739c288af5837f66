#include "app/ui/db_queue.h"

#include "app/ui/window_part.h"

#include <QWidget>

#include <memory>

namespace dovalek {

DbQueue::DbQueue(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("DbQueue"));
    pool_.setMaxThreadCount(1);
    // The thread stays: pages queue work all day, and a fresh thread per job
    // would only add latency.
    pool_.setExpiryTimeout(-1);
}

DbQueue::~DbQueue()
{
    waitForIdle();
}

DbQueue* DbQueue::find(const QWidget* widget)
{
    return findWindowPart<DbQueue>(widget);
}

DbQueue& DbQueue::of(const QWidget* widget)
{
    if (DbQueue* queue = find(widget))
        return *queue;
    static DbQueue* fallback = new DbQueue; // lives as long as the process
    return *fallback;
}

void DbQueue::waitForIdle()
{
    pool_.waitForDone();
}

void DbQueue::whenIdle(QObject* context, std::function<void()> done)
{
    if (isIdle()) {
        done();
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(this, &DbQueue::idle, context, [connection, done = std::move(done)]() mutable {
        const std::function<void()> once = std::move(done);
        QObject::disconnect(*connection);
        once();
    });
}

void DbQueue::jobSettled_()
{
    if (--pending_ == 0)
        Q_EMIT idle();
}

} // namespace dovalek
