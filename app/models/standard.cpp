/*
 * Converts a pick-list entry to and from its row through one shared column list.
 */
#include "app/models/standard.h"

#include "app/models/record_schema.h"

namespace dovalek {

namespace {

// category, value and display_name are all bound to QString members, so a swapped pair would still
// compile and exchange the stored text with the shown one.
const RecordSchema<Standard>& standardSchema()
{
    using S = RecordSchema<Standard>;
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
    return standardSchema().read(row);
}

Row Standard::toMap() const
{
    return standardSchema().write(*this);
}

} // namespace dovalek
