#pragma once

#include "app/utils/app_exception.h"

namespace dovalek {

// A save of changes found no row with the record's id: another page, a copy
// of sections or a delete removed it meanwhile. Nothing was written.
class RecordGone : public AppException {
public:
    explicit RecordGone(const QString& table)
        : AppException(QStringLiteral("Dit record bestaat niet meer (%1).").arg(table))
    {
    }
};

} // namespace dovalek
