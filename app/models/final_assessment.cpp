/*
 * Converts a final assessment between a database row and a FinalAssessment through one table that
 * pairs column names with members. Both fromMap and toMap go through that table, so a column
 * renamed there changes reading and writing together. The table is built by whichever call comes
 * first and then shared.
 */
#include "app/models/final_assessment.h"

#include "app/models/record_schema.h"

namespace dovalek {

namespace {

const RecordSchema<FinalAssessment>& finalAssessmentSchema()
{
    using S = RecordSchema<FinalAssessment>;
    // The compiler checks the member's type but not the pairing: with ten QString members in the
    // list, swapping naam1 and naam2 still compiles and puts the signatories in each other's
    // columns.
    static const S s(QStringLiteral("FinalAssessment"),
                     {
                         S::id(&FinalAssessment::id),
                         S::requiredInt(QStringLiteral("inspection_id"), &FinalAssessment::inspectionId),
                         S::text(QStringLiteral("eindbeoordeling"), &FinalAssessment::eindbeoordeling),
                         S::text(QStringLiteral("volgend_inspectie"), &FinalAssessment::volgendInspectie),
                         S::text(QStringLiteral("naam1"), &FinalAssessment::naam1),
                         S::text(QStringLiteral("functie1"), &FinalAssessment::functie1),
                         S::text(QStringLiteral("datum1"), &FinalAssessment::datum1),
                         S::text(QStringLiteral("handtekening1"), &FinalAssessment::handtekening1),
                         S::text(QStringLiteral("naam2"), &FinalAssessment::naam2),
                         S::text(QStringLiteral("functie2"), &FinalAssessment::functie2),
                         S::text(QStringLiteral("datum2"), &FinalAssessment::datum2),
                         S::text(QStringLiteral("handtekening2"), &FinalAssessment::handtekening2),
                     });
    return s;
}

} // namespace

FinalAssessment FinalAssessment::fromMap(const Row& row)
{
    return finalAssessmentSchema().read(row);
}

Row FinalAssessment::toMap() const
{
    return finalAssessmentSchema().write(*this);
}

} // namespace dovalek
