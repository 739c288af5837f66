/*
 * Converts main switch entries between structs and row maps, and whole lists of them to and from
 * the JSON text of one column. The four conversions share one schema, so a single entry and a list
 * item follow the same field names. Renaming a field here therefore also affects list texts that
 * were stored under the old name.
 */
#include "app/models/hoofdschakelaar_entry.h"

#include "app/models/record_schema.h"

namespace dovalek {

namespace {

const RecordSchema<HoofdschakelaarEntry>& hoofdschakelaarEntrySchema()
{
    using S = RecordSchema<HoofdschakelaarEntry>;
    // The id is a plain integer with 0 as its fallback, equal to the member's own default, and not
    // an optional as in the records that are table rows. Change the two zeros together.
    static const S s(QStringLiteral("HoofdschakelaarEntry"),
                     {
                         S::counter(QStringLiteral("id"), &HoofdschakelaarEntry::id, 0),
                         S::text(QStringLiteral("leiding_type"), &HoofdschakelaarEntry::leidingType),
                         S::text(QStringLiteral("leiding_doorsnede"), &HoofdschakelaarEntry::leidingDoorsnede),
                         S::text(QStringLiteral("leiding_aders"), &HoofdschakelaarEntry::leidingAders),
                         S::text(QStringLiteral("leiding_lengte"), &HoofdschakelaarEntry::leidingLengte),
                         S::text(QStringLiteral("hoofdschakelaar"), &HoofdschakelaarEntry::hoofdschakelaar),
                         S::text(QStringLiteral("aantal_polen"), &HoofdschakelaarEntry::aantalPolen),
                         S::text(QStringLiteral("karakteristiek"), &HoofdschakelaarEntry::karakteristiek),
                         S::text(QStringLiteral("voorbeveiliging"), &HoofdschakelaarEntry::voorbeveiliging),
                         S::text(QStringLiteral("kortsluitstroom"), &HoofdschakelaarEntry::kortsluitstroom),
                     });
    return s;
}

} // namespace

HoofdschakelaarEntry HoofdschakelaarEntry::fromMap(const Row& row)
{
    return hoofdschakelaarEntrySchema().read(row);
}

Row HoofdschakelaarEntry::toMap() const
{
    return hoofdschakelaarEntrySchema().write(*this);
}

// record and column serve to name the source in failures. A caller that leaves them out gets the
// general names HoofdschakelaarEntry and JSON, which do not tell which switchboard held the text.
std::vector<HoofdschakelaarEntry> HoofdschakelaarEntry::listFromJson(const std::optional<QString>& text,
                                                                     const QString& record, const QString& column)
{
    return hoofdschakelaarEntrySchema().readList(text, record, column);
}

QString HoofdschakelaarEntry::listToJson(const std::vector<HoofdschakelaarEntry>& items)
{
    return hoofdschakelaarEntrySchema().writeList(items);
}

} // namespace dovalek
