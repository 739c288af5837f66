#pragma once

#include "app/utils/app_exception.h"

#include <QString>

namespace dovalek {

// A text that does not have the format it must have, such as JSON stored in a
// column that does not parse. `source` names where the text came from
// (for a record column "Checklist.items_json").
class FormatError : public AppException {
public:
    FormatError(QString source, const QString& problem);

    const QString& source() const noexcept { return source_; }

private:
    QString source_;
};

} // namespace dovalek
