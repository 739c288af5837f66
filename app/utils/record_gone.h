#pragma once

#include "app/utils/app_exception.h"

namespace dovalek {

// What a refused write found gone: the record itself, or the record it belongs
// to. The failure texts name it in the user's words.
enum class GoneRecord {
    Itself,
    Inspection,
    Defect,
    Drawing,
    Switchboard,
    MeasurementGroup,
    SolarInstallation,
    Inverter,
    Fitting,
};

// A write found no row to write on, or no row of the record it belongs to:
// another page, a copy of sections or a delete removed it meanwhile. Nothing
// was written.
class RecordGone : public AppException {
public:
    explicit RecordGone(const QString& table)
        : AppException(QStringLiteral("Dit record bestaat niet meer (%1).").arg(table))
    {
    }
    // `parentTable` held the record that the row of `table` belongs to.
    RecordGone(const QString& table, const QString& parentTable, GoneRecord what)
        : AppException(
            QStringLiteral("Het record waar dit bij hoort bestaat niet meer (%1 van %2).").arg(parentTable, table))
        , what_(what)
    {
    }

    GoneRecord gone() const noexcept { return what_; }

private:
    GoneRecord what_ = GoneRecord::Itself;
};

} // namespace dovalek
