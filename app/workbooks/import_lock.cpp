/*
 * Lets one import run at a time through a single mutex for the whole process, tried without
 * waiting on construction and released on destruction.
 */
#include "app/workbooks/import_lock.h"

#include "app/utils/app_exception.h"

namespace dovalek {

std::mutex& ImportLock::mutex_()
{
    static std::mutex mutex;
    return mutex;
}

ImportLock::ImportLock()
{
    if (!mutex_().try_lock())
        throw AppException(busyText());
}

QString ImportLock::busyText()
{
    return QStringLiteral("Er loopt al een import; wacht tot die klaar is en probeer het dan opnieuw.");
}

ImportLock::~ImportLock()
{
    mutex_().unlock();
}

} // namespace dovalek
