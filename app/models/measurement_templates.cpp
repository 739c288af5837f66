/*
 * Holds the built-in reading templates and finds the template behind a stored reading type. The
 * list is built on the first call to all(); parse walks it and returns a pointer into it, which
 * stays valid because the list is static and constant. A type text is made of the template name,
 * one blank and a variant.
 */
#include "app/models/measurement_templates.h"

namespace dovalek {

namespace {

// Gives the labels the same unit list; its first unit becomes the default, so the order of the
// units matters.
std::vector<MeasurementFieldTemplate> fieldsWithUnits(std::initializer_list<const char16_t*> labels,
                                                      const std::vector<QString>& units)
{
    std::vector<MeasurementFieldTemplate> fields;
    for (const char16_t* label : labels)
        fields.push_back({QString::fromUtf16(label), units});
    return fields;
}

// The curve is the outer loop: "B16A" to "B80A" come first, then "C16A" to "C80A", sixteen in all.
std::vector<QString> protectionVariants()
{
    std::vector<QString> variants;
    for (const char* curve : {"B", "C"}) {
        for (int amps : {16, 20, 25, 32, 40, 50, 63, 80})
            variants.push_back(QString::fromLatin1(curve) + QString::number(amps) + u'A');
    }
    return variants;
}

} // namespace

const std::vector<MeasurementTypeTemplate>& MeasurementTemplates::all()
{
    static const std::vector<MeasurementTypeTemplate> templates = [] {
        const std::vector<QString> megaOhm{QStringLiteral("MΩ"), QStringLiteral("Ω")};
        const std::vector<QString> ohm{QStringLiteral("Ω"), QStringLiteral("mΩ")};
        return std::vector<MeasurementTypeTemplate>{
            {QStringLiteral("Riso"),
             {QStringLiteral("250 V"), QStringLiteral("500 V")},
             fieldsWithUnits({u"L1-N", u"L2-N", u"L3-N", u"L1-PE", u"N-PE"}, megaOhm)},
            {QStringLiteral("RCD"),
             {QStringLiteral("30 mA"), QStringLiteral("100 mA"), QStringLiteral("300 mA [S]"),
              QStringLiteral("500 mA")},
             {{QStringLiteral("1xIdn"), {QStringLiteral("msec")}}}},
            {QStringLiteral("Zi/Zs 3 fase"), protectionVariants(),
             fieldsWithUnits({u"Zi-L1-N", u"Zi-L2-N", u"Zi-L3-N", u"Zi-L1-L2", u"Zi-L1-PE"}, ohm)},
            {QStringLiteral("Zi/Zs"), protectionVariants(), fieldsWithUnits({u"Zi", u"Zs"}, ohm)},
        };
    }();
    return templates;
}

std::optional<MeasurementTemplates::Match> MeasurementTemplates::parse(QStringView metingType)
{
    for (const MeasurementTypeTemplate& t : all()) {
        const QString prefix = t.name + u' ';
        if (!metingType.startsWith(prefix))
            continue;
        // "Zi/Zs 3 fase B16A" leaves "B16A" here. Under the name "Zi/Zs" it would leave "3 fase
        // B16A", which equals no variant, so the shared beginning causes no mix-up.
        const QStringView rest = metingType.mid(prefix.size());
        for (const QString& variant : t.variants) {
            if (rest == variant)
                return Match{&t, variant};
        }
    }
    return std::nullopt;
}

} // namespace dovalek
