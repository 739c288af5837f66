#include "app/utils/already_running_exception.h"

namespace dovalek {

AlreadyRunningException::AlreadyRunningException(bool handedOver)
    : AppException(QStringLiteral("Dovalek is al gestart. Gebruik het venster dat al open is.")),
      handedOver_(handedOver)
{
}

} // namespace dovalek
