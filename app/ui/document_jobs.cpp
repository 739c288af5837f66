/*
 * Counts the documents being made through shared tickets and announces each end from the single
 * instance, which is never deleted.
 */
#include "app/ui/document_jobs.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace dovalek {

DocumentJobs& DocumentJobs::instance()
{
    static DocumentJobs* jobs = [] {
        auto* made = new DocumentJobs;
        // Lives on the UI thread, so that finished() arrives there.
        if (QCoreApplication* app = QCoreApplication::instance())
            made->moveToThread(app->thread());
        return made;
    }();
    return *jobs;
}

DocumentJobs::Ticket DocumentJobs::start()
{
    ++running_;
    // The deleter runs even for a null pointer; it lowers the count before finished() is queued.
    return Ticket(nullptr, [](void*) {
        DocumentJobs& jobs = instance();
        --jobs.running_;
        QMetaObject::invokeMethod(
            &jobs, [&jobs] { Q_EMIT jobs.finished(); }, Qt::QueuedConnection);
    });
}

} // namespace dovalek
