/*
 * Picks the Dutch message for a start that ends because the program is already running, and passes
 * it to AppException.
 */
#include "app/utils/already_running_exception.h"

namespace dovalek {

namespace {

QString messageFor(AlreadyRunningException::Reason reason)
{
    if (reason == AlreadyRunningException::Reason::Busy)
        return QStringLiteral("Dovalek wordt nog afgesloten en slaat eerst op wat nog niet is opgeslagen. "
                              "Start het opnieuw zodra het venster dicht is.");
    // HandedOver and NoAnswer share this text; handedOver() tells them apart.
    return QStringLiteral("Dovalek is al gestart. Gebruik het venster dat al open is.");
}

} // namespace

AlreadyRunningException::AlreadyRunningException(Reason reason)
    : AppException(messageFor(reason))
    , reason_(reason)
{
}

} // namespace dovalek
