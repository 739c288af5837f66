#include "app/ui/db_queue.h"

#include <QWidget>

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
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* queue = w->findChild<DbQueue*>(QString(), Qt::FindDirectChildrenOnly))
            return queue;
    }
    return nullptr;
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

bool DbQueue::isIdle() const
{
    return pool_.activeThreadCount() == 0;
}

} // namespace dovalek
