#pragma once

#include "app/utils/app_exception.h"

#include <QString>

namespace dovalek {

// A stored value of the wrong kind, or a required value that is missing, in a
// row or a JSON item. It names the record and the column so that a damaged row
// can be found; no partial record is ever made when it is thrown.
class TypeError : public AppException {
public:
    TypeError(QString record, QString column, const QString& problem);

    const QString& record() const noexcept { return record_; }
    const QString& column() const noexcept { return column_; }

private:
    QString record_;
    QString column_;
};

} // namespace dovalek
