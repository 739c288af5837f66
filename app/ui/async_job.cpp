#include "app/ui/async_job.h"

#include "app/ui/page.h"

#include <QWidget>

namespace dovalek::detail {

bool contextStillWants(const QPointer<QObject>& context)
{
    if (!context)
        return false;
    // A button, a field or the page itself: a result for a page that left is dropped.
    for (const QObject* o = context.data(); o; o = o->parent()) {
        if (const auto* page = qobject_cast<const Page*>(o))
            return !page->isRemoved();
    }
    return true;
}

} // namespace dovalek::detail
