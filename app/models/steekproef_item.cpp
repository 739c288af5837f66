/*
 * Converts a sampling line to and from its row, both ways through the same column list.
 */
#include "app/models/steekproef_item.h"

#include "app/models/record_schema.h"

namespace dovalek {

namespace {

// The batch size and the three counts are bound as required integers, unlike beschrijving, which
// is plain text. They are four separate columns and none is derived from another here, so code
// that changes omvangPartij has to supply the matching steekproef, g and f itself.
const RecordSchema<SteekproefItem>& steekproefItemSchema()
{
    using S = RecordSchema<SteekproefItem>;
    static const S s(QStringLiteral("SteekproefItem"),
                     {
                         S::id(&SteekproefItem::id),
                         S::requiredInt(QStringLiteral("inspection_id"), &SteekproefItem::inspectionId),
                         S::text(QStringLiteral("beschrijving"), &SteekproefItem::beschrijving),
                         S::requiredInt(QStringLiteral("omvang_partij"), &SteekproefItem::omvangPartij),
                         S::requiredInt(QStringLiteral("steekproef"), &SteekproefItem::steekproef),
                         S::requiredInt(QStringLiteral("g"), &SteekproefItem::g),
                         S::requiredInt(QStringLiteral("f"), &SteekproefItem::f),
                     });
    return s;
}

} // namespace

SteekproefItem SteekproefItem::fromMap(const Row& row)
{
    return steekproefItemSchema().read(row);
}

Row SteekproefItem::toMap() const
{
    return steekproefItemSchema().write(*this);
}

} // namespace dovalek
