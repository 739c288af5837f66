#include "app/utils/multi_select_options.h"

#include <QSet>

#include <algorithm>

namespace dovalek {

const std::vector<OptionGroup>& gebouwfunctieOptions()
{
    static const std::vector<OptionGroup> groups{
        {QString(),
         {QStringLiteral("Bijeenkomstfunctie"), QStringLiteral("Bijeenkomstfunctie voor kinderopvang"),
          QStringLiteral("Celfunctie"), QStringLiteral("Gezondheidsfunctie"), QStringLiteral("Industriefunctie"),
          QStringLiteral("Kantoorfunctie"), QStringLiteral("Lichte industriefunctie"), QStringLiteral("Logiefunctie"),
          QStringLiteral("Logieverblijf"), QStringLiteral("Onderwijsfunctie"), QStringLiteral("Overige"),
          QStringLiteral("Sportfunctie"), QStringLiteral("Winkelfunctie"), QStringLiteral("Woonfunctie")}},
    };
    return groups;
}

const std::vector<OptionGroup>& bijzondereInstallatieOptions()
{
    static const std::vector<OptionGroup> groups{
        {QString(), {QStringLiteral("Niet van toepassing")}},
        {QStringLiteral("HOOFDSTUKKEN"),
         {QStringLiteral("442 en 534 Overspanningsbeveiliging"), QStringLiteral("551 Laagspanningsopwekeenheden"),
          QStringLiteral("559 Verlichtingsarmaturen en verlichtingsinstallaties")}},
        {QStringLiteral("BIJZONDERE BEPALINGEN"),
         {QStringLiteral("701 Ruimten met een bad of douche"),
          QStringLiteral("702 Zwembaden en fonteinen"),
          QStringLiteral("703 Ruimten en cabines met saunakachels"),
          QStringLiteral("704 Installaties op bouw- en sloopterreinen"),
          QStringLiteral("705 Bedrijfsruimten en bedrijfsterreinen voor landbouw, tuinbouw en veeteelt"),
          QStringLiteral("706 Nauwe geleidende ruimten"),
          QStringLiteral("708 Campings en vergelijkbare terreinen"),
          QStringLiteral("709 Jachthavens en vergelijkbare terreinen"),
          QStringLiteral("710 Medisch gebruikte ruimten"),
          QStringLiteral("711 Tentoonstellingen, shows en stands"),
          QStringLiteral("712 Fotovoltaïsche systemen (PV-systemen)"),
          QStringLiteral("713 Meubilair"),
          QStringLiteral("714 Installaties voor buitenverlichting"),
          QStringLiteral("715 Verlichtingsinstallaties met zeer lage spanning"),
          QStringLiteral("717 Verrijdbare of verplaatsbare eenheden"),
          QStringLiteral("718 Ruimten met een publieke functie en bedrijfsruimten"),
          QStringLiteral("721 Elektrische installaties in caravans en campers"),
          QStringLiteral("722 Laadinrichtingen voor elektrische voertuigen"),
          QStringLiteral("729 Ruimten met beperkte toegang bestemd voor bedieningshandelingen en onderhoud"),
          QStringLiteral("740 Tijdelijke elektrische installaties voor constructies, toestellen en kramen op "
                         "kermissen, in attractieparken en circussen"),
          QStringLiteral("753 Verwarmingskabels en ingebouwde verwarmingssystemen")}},
        {QStringLiteral("Vervallen vanaf NEN 1010:2020"),
         {QStringLiteral("723 Ruimten voor meting en beproeving"), QStringLiteral("724 Elektrolyseruimten"),
          QStringLiteral("754 Vochtige ruimten en ruimten met bijtende gassen, dampen of stoffen")}},
        {QStringLiteral("Vervallen vanaf NEN 1010:2015"),
         {QStringLiteral("720 Gewone ruimten"), QStringLiteral("725 Elektrische bedrijfsruimten"),
          QStringLiteral("751 Stoffige ruimten"), QStringLiteral("752 Ruimten met brandgevaar"),
          QStringLiteral("758 Ruimten met zware mechanische stootbelasting"), QStringLiteral("761 Kabels in de grond"),
          QStringLiteral("763 Grond-, wegdek- en vloerverwarming anders dan voor ruimteverwarming"),
          QStringLiteral("773 Voeding van neoninstallaties en neontoestellen"),
          QStringLiteral("781 Lasinstallaties – Lascabines"),
          QStringLiteral("783 Brandpreventieve en -repressieve installaties")}},
    };
    return groups;
}

QStringList allOptions(const std::vector<OptionGroup>& groups)
{
    QStringList all;
    for (const OptionGroup& group : groups)
        all.append(group.items);
    return all;
}

QString joinMultiSelect(const QStringList& values)
{
    return values.join(QLatin1Char(','));
}

QStringList readMultiSelect(const QString& stored, const QStringList& options)
{
    if (stored.isEmpty())
        return {};
    const QSet<QString> known(options.begin(), options.end());
    // No run is longer than the option with the most commas, so a long stored
    // text (an import) costs time in proportion to its length.
    qsizetype longestRun = 1;
    for (const QString& option : options)
        longestRun = std::max(longestRun, option.count(QLatin1Char(',')) + 1);
    const QStringList pieces = stored.split(QLatin1Char(','));
    QStringList values;
    qsizetype i = 0;
    while (i < pieces.size()) {
        qsizetype end = i; // last piece of the longest known run
        QString run = pieces.at(i);
        for (qsizetype j = i + 1; j < std::min(pieces.size(), i + longestRun); ++j) {
            run += QLatin1Char(',') + pieces.at(j);
            if (known.contains(run))
                end = j;
        }
        values.append(pieces.mid(i, end - i + 1).join(QLatin1Char(',')));
        i = end + 1;
    }
    return values;
}

} // namespace dovalek
