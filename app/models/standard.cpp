#include "app/models/standard.h"

#include "app/models/record_schema.h"

namespace dovalek {

namespace {

using S = RecordSchema<Standard>;

const S& schema()
{
    static const S s(QStringLiteral("Standard"),
        {
            S::id(&Standard::id),
            S::requiredText(QStringLiteral("category"), &Standard::category),
            S::requiredText(QStringLiteral("value"), &Standard::value),
            S::requiredText(QStringLiteral("display_name"), &Standard::displayName),
        });
    return s;
}

} // namespace

Standard Standard::fromMap(const Row& row)
{
    return schema().read(row);
}

Row Standard::toMap() const
{
    return schema().write(*this);
}

} // namespace dovalek
