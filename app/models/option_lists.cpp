/*
 * Hands out fixed Dutch option texts through accessor functions, with no logic beyond returning a
 * list. Each accessor holds its list in a function-local static that is built on the first call, a
 * step C++ makes thread-safe, and that then lives until the program ends. Callers therefore get a
 * reference to one shared, constant list and may keep it. Since the chosen text itself is stored,
 * rewording an entry does not change values already saved, and these would no longer equal any
 * entry.
 */
#include "app/models/option_lists.h"

namespace dovalek::option_lists {

const QStringList& defectComponents()
{
    // The first eight entries repeat switchboardComponents() in the same order. The two lists
    // share no code, so a component meant for both has to be added in both places.
    static const QStringList list = {
        QStringLiteral("Verdeler"),  QStringLiteral("Productielijn"),     QStringLiteral("Machine"),
        QStringLiteral("Gebouw"),    QStringLiteral("Verdeler-no break"), QStringLiteral("Verdeler-preferent"),
        QStringLiteral("Regelkast"), QStringLiteral("Zonnestroom"),       QStringLiteral("Omvormer"),
    };
    return list;
}

const QStringList& switchboardComponents()
{
    static const QStringList list = {
        QStringLiteral("Verdeler"),  QStringLiteral("Productielijn"),     QStringLiteral("Machine"),
        QStringLiteral("Gebouw"),    QStringLiteral("Verdeler-no break"), QStringLiteral("Verdeler-preferent"),
        QStringLiteral("Regelkast"), QStringLiteral("Zonnestroom"),
    };
    return list;
}

const QStringList& beschermingsklassen()
{
    // "I/II" is an entry of its own, not a combination of the other two, so the stored text has to
    // be compared whole.
    static const QStringList list = {QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("I/II")};
    return list;
}

const QStringList& hoofdschakelaarCores()
{
    static const QStringList list = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                     QStringLiteral("5")};
    return list;
}

const QStringList& zcirUnits()
{
    // The order matters because the first entry is the default: a value with no other choice made
    // is in Ω, not mΩ.
    static const QStringList list = {QStringLiteral("Ω"), QStringLiteral("mΩ"), QStringLiteral("kΩ")};
    return list;
}

const QStringList& ikUnits()
{
    // Here the default is the larger unit. Swapping the entries would turn an untouched 6 from 6
    // kA into 6 A.
    static const QStringList list = {QStringLiteral("kA"), QStringLiteral("A")};
    return list;
}

const QStringList& solarBuildingTypes()
{
    static const QStringList list = {QStringLiteral("Residentieel"),    QStringLiteral("Utiliteitsgebouw"),
                                     QStringLiteral("Industriegebouw"), QStringLiteral("Lichte industrie"),
                                     QStringLiteral("Veestal"),         QStringLiteral("Open veld")};
    return list;
}

const QStringList& solarRoofTypes()
{
    // "Open veld" is also a building type, so the text alone does not tell which of the two lists
    // it came from.
    static const QStringList list = {QStringLiteral("Plat dak"), QStringLiteral("Hellend dak"),
                                     QStringLiteral("In dak"), QStringLiteral("Op water"), QStringLiteral("Open veld")};
    return list;
}

const QStringList& solarOrientations()
{
    // The space in "Oost/ west" is part of the stored value; a comparison with "Oost/west" fails.
    static const QStringList list = {QStringLiteral("Zuid"), QStringLiteral("Oost/ west"), QStringLiteral("Oost"),
                                     QStringLiteral("West"), QStringLiteral("Noord")};
    return list;
}

const QStringList& solarFrames()
{
    static const QStringList list = {QStringLiteral("Volledig geleidend"), QStringLiteral("Kunststof gedeelten")};
    return list;
}

const QStringList& solarCloudCovers()
{
    static const QStringList list = {QStringLiteral("Zwaarbewolkt"), QStringLiteral("Half bewolkt"),
                                     QStringLiteral("Lichtbewolkt"), QStringLiteral("Onbewolkt")};
    return list;
}

const QStringList& solarTemperatures()
{
    // The ranges run from warm to cold and are plain texts; nothing here maps a measured
    // temperature to one.
    static const QStringList list = {QStringLiteral("30° of warmer"), QStringLiteral("15° - 30°"),
                                     QStringLiteral("5° - 15°"), QStringLiteral("0° - 5°"),
                                     QStringLiteral("-10° - 0°")};
    return list;
}

const QStringList& solarYesNo()
{
    // The third answer is why these choices are kept as text and not as a bool.
    static const QStringList list = {QStringLiteral("Ja"), QStringLiteral("Nee"), QStringLiteral("N.v.t.")};
    return list;
}

const QStringList& vereffeningDescriptions()
{
    // "Tussen omvormers" is the one entry without the "Van HAR naar" prefix, so that prefix cannot
    // be assumed when a description is taken apart.
    static const QStringList list = {QStringLiteral("Van HAR naar gasleiding"),
                                     QStringLiteral("Van HAR naar waterleiding"),
                                     QStringLiteral("Van HAR naar constructie"),
                                     QStringLiteral("Van HAR naar dakconstructie"),
                                     QStringLiteral("Van HAR naar omvormer"),
                                     QStringLiteral("Van HAR naar dakrail"),
                                     QStringLiteral("Tussen omvormers"),
                                     QStringLiteral("Van HAR naar aardleiding"),
                                     QStringLiteral("Van HAR naar aardingselektrode")};
    return list;
}

const QStringList& vereffeningConductorTypes()
{
    static const QStringList list = {QStringLiteral("Cu"), QStringLiteral("Al"), QStringLiteral("Cu/Al")};
    return list;
}

const QStringList& vereffeningCrossSections()
{
    // Kept in numeric order by hand: sorting these texts would put "10" and "120" before "4".
    static const QStringList list = {
        QStringLiteral("4"),  QStringLiteral("6"),  QStringLiteral("10"), QStringLiteral("16"), QStringLiteral("25"),
        QStringLiteral("35"), QStringLiteral("50"), QStringLiteral("70"), QStringLiteral("95"), QStringLiteral("120")};
    return list;
}

} // namespace dovalek::option_lists
