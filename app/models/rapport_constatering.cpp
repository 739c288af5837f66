#include "app/models/rapport_constatering.h"

#include "app/models/record_schema.h"

namespace dovalek {

namespace {

struct Qualification {
    const char16_t* code;
    const char16_t* label;
    const char16_t* classification;
};

constexpr Qualification kQualifications[] = {
    {u"Er", u"Ernstig", u"Rd"},
    {u"Or", u"Serieus", u"Or"},
    {u"Ge", u"Gering", u"Ge"},
    {u"Bl", u"Opmerking", u"Bl"},
    {u"NO", u"Nader onderzoek", u"Pa"},
};

const RecordSchema<RapportConstatering>& rapportConstateringSchema()
{
    using S = RecordSchema<RapportConstatering>;
    static const S s(QStringLiteral("RapportConstatering"),
        {
            S::id(&RapportConstatering::id),
            S::text(QStringLiteral("groep"), &RapportConstatering::groep),
            S::text(QStringLiteral("beschrijving"), &RapportConstatering::beschrijving),
            S::text(QStringLiteral("tekst"), &RapportConstatering::tekst),
            S::text(QStringLiteral("kwalificatie"), &RapportConstatering::kwalificatie, QStringLiteral("Ge")),
            S::text(QStringLiteral("norm"), &RapportConstatering::norm),
            S::text(QStringLiteral("toelichting"), &RapportConstatering::toelichting),
        });
    return s;
}

} // namespace

RapportConstatering RapportConstatering::fromMap(const Row& row)
{
    return rapportConstateringSchema().read(row);
}

Row RapportConstatering::toMap() const
{
    return rapportConstateringSchema().write(*this);
}

QString RapportConstatering::kwalificatieLabel(QStringView code)
{
    for (const Qualification& q : kQualifications) {
        if (code == QStringView(q.code))
            return QString::fromUtf16(q.label);
    }
    return code.toString();
}

QString RapportConstatering::classificationForKwalificatie(QStringView code)
{
    for (const Qualification& q : kQualifications) {
        if (code == QStringView(q.code))
            return QString::fromUtf16(q.classification);
    }
    return QStringLiteral("Ge");
}

} // namespace dovalek
