/*
 * Turns string literals into the option lists and reference rows and hands them out by const
 * reference. The helpers in the unnamed namespace convert the literals, and buildLists gathers the
 * option lists in a hash by category name. Each accessor keeps its result in a function-local
 * static, so the conversion runs once, at the first call, and the references stay valid until the
 * program ends. The names in creationCategories have to match keys of that hash exactly, since
 * optionList answers an unknown name with an empty list and not with an error.
 */
#include "app/db/seed_data.h"

#include <QHash>
#include <QStringList>

#include <array>
#include <initializer_list>
#include <tuple>

namespace dovalek {

namespace {

// The tables below are UTF-8 text.
std::vector<OptionEntry> plain(std::initializer_list<const char*> values)
{
    std::vector<OptionEntry> out;
    out.reserve(values.size());
    // Value and display name are the same text: "TT" becomes {"TT", "TT"}.
    for (const char* v : values)
        out.push_back({QString::fromUtf8(v), QString::fromUtf8(v)});
    return out;
}

// Only the display name gets the prefix and suffix, the value stays the bare text. "25" with "< "
// and " m" gives the value "25" and the display name "< 25 m".
std::vector<OptionEntry> withUnit(std::initializer_list<const char*> values, const QString& prefix,
                                  const QString& suffix)
{
    std::vector<OptionEntry> out;
    for (const char* v : values)
        out.push_back({QString::fromUtf8(v), prefix + QString::fromUtf8(v) + suffix});
    return out;
}

// Row is a template parameter here, the struct to fill. Fields are assigned by position, so the
// literals must follow the declaration order of the struct's members. More than N literals in a
// row do not compile; fewer leave null pointers at the end of the array, which QString::fromUtf8
// turns into null strings.
template <typename Row, std::size_t N>
std::vector<Row> seedDataRows(std::initializer_list<std::array<const char*, N>> rows)
{
    std::vector<Row> out;
    out.reserve(rows.size());
    // std::apply unpacks the array into one argument per field, and the braces initialise the
    // struct from them: in {"111100", ..., "A1"} the first literal becomes elementcode and the
    // seventh nen2767Lijstnr.
    for (const auto& row : rows)
        out.push_back(std::apply([](auto... field) { return Row{QString::fromUtf8(field)...}; }, row));
    return out;
}

// The order inside each list is the order in which optionList returns it. A second insert under
// the same key would replace the first list, so every category name may appear once.
QHash<QString, std::vector<OptionEntry>> buildLists()
{
    QHash<QString, std::vector<OptionEntry>> lists;
    lists.insert(QStringLiteral("system"), plain({"TT", "TN-S", "TN-C"}));
    lists.insert(QStringLiteral("protection"), plain({"B 40 A", "C 40 A", "Gl 50 A", "Gl 63 A"}));
    lists.insert(QStringLiteral("protection_class"), plain({"IP44", "IP54"}));
    // The empty prefix leaves only the unit: "6" is stored as "6" and shown as "6 mm²".
    lists.insert(QStringLiteral("cable"), withUnit({"6", "10", "16", "25", "35"}, {}, QStringLiteral(" mm\u00B2")));
    lists.insert(QStringLiteral("cable_length"),
                 withUnit({"25", "50", "100"}, QStringLiteral("< "), QStringLiteral(" m")));
    lists.insert(QStringLiteral("main_switch"),
                 withUnit({"25", "40", "63", "80", "100", "125", "160", "200", "250"}, {}, QStringLiteral(" A")));
    lists.insert(QStringLiteral("main_switch_poles"), plain({"1", "2", "3", "4"}));
    lists.insert(QStringLiteral("cable_type"),
                 plain({"ALU-as", "H07RNF", "NYCWY", "NYY-J", "Rail", "VD", "VMvK", "VMvK-as", "VULT", "VULTFLEX",
                        "XMvK", "XMvK-as", "YMvK", "YMvK-as", "YMvK-mb", "YMVK-ss", "YMz1K"}));
    lists.insert(QStringLiteral("location"), plain({"Nabij hoofdentree",
                                                    "Gang",
                                                    "Keuken",
                                                    "Badkamer",
                                                    "Woonkamer",
                                                    "Parkeergarage",
                                                    "Tuin",
                                                    "Bergruimte",
                                                    "CV-ruimte",
                                                    "Technische ruimte",
                                                    "Souterrain",
                                                    "Begane grond",
                                                    "1e verdieping",
                                                    "2e verdieping",
                                                    "3e verdieping",
                                                    "4e verdieping",
                                                    "5e verdieping",
                                                    "6e verdieping",
                                                    "7e verdieping",
                                                    "8e verdieping",
                                                    "Zolder",
                                                    "Dakopbouw"}));
    lists.insert(
        QStringLiteral("inspection_reason"),
        plain({"Controle bestaande elektrische installatie", "Uitbreiding bestaande elektrische installatie",
               "Arbeidsomstandighedenwet, alleen de veiligheid van de elektrische installatie",
               "Polis voorwaarden verzekeringsmaatschappij, inhoud van de clausule onbekend",
               "Polis voorwaarden verzekeringsmaatschappij", "Gebruikersvergunning", "VCA certificering", "Woningwet",
               "Omgevingswet", "Arbo-wet", "Milieuwetgeving", "Kwaliteitssysteem opdrachtgever"}));
    lists.insert(QStringLiteral("karakteristiek"), plain({"B", "C", "D", "Gg"}));
    // This list, location_b and aarding are not named in creationCategories, so a walk over those
    // categories does not reach them; optionList serves them by name all the same.
    lists.insert(QStringLiteral("location_a"),
                 plain({"Kelder", "Souterrain", "Begane grond", "1e verdieping", "2e verdieping", "3e verdieping",
                        "4e verdieping", "5e verdieping", "Zolder", "Dakopbouw", "Dak"}));
    lists.insert(QStringLiteral("location_b"), plain({"Links", "Rechts", "Boven", "Onder", "Midden", "Voor", "Achter",
                                                      "Noord", "Oost", "Zuid", "West", "Buiten"}));
    lists.insert(QStringLiteral("aarding"),
                 plain({"Van HAR naar gasleiding", "Van HAR naar waterleiding", "Van HAR naar luchtbehandeling",
                        "Van HAR naar constructie", "Van HAR naar vreemdgeleidend deel", "Van HAR naar CAI",
                        "Van HAR naar Medische zuurstof", "Van HAR naar Medische lucht"}));
    return lists;
}

} // namespace

const std::vector<OptionEntry>& SeedData::optionList(const QString& category)
{
    // Initialised once, even when several threads call at the same time. The hash is const and
    // never rehashes, so references to its lists stay good.
    static const QHash<QString, std::vector<OptionEntry>> lists = buildLists();
    // An unknown category needs an object that outlives the call, because the result is a
    // reference.
    static const std::vector<OptionEntry> none;
    // The lookup is exact and case-sensitive. The const operator[] of QHash returns a copy, and a
    // reference to that would dangle, hence the iterator.
    const auto it = lists.constFind(category);
    return it == lists.constEnd() ? none : *it;
}

const std::vector<QString>& SeedData::creationCategories()
{
    // A name without a list in buildLists would silently yield no entries, so a new category has
    // to be added in both places. All eleven names here have one.
    static const std::vector<QString> categories = {QStringLiteral("system"),
                                                    QStringLiteral("protection"),
                                                    QStringLiteral("protection_class"),
                                                    QStringLiteral("cable"),
                                                    QStringLiteral("cable_length"),
                                                    QStringLiteral("main_switch"),
                                                    QStringLiteral("main_switch_poles"),
                                                    QStringLiteral("cable_type"),
                                                    QStringLiteral("location"),
                                                    QStringLiteral("inspection_reason"),
                                                    QStringLiteral("karakteristiek")};
    return categories;
}

// Only the leading rows of the reference lists are known to us; nothing in the
// program reads them, so the seed writes these and records the data version.
const std::vector<NenElementcode>& SeedData::nenElementcodes()
{
    // The 7 is the number of members of NenElementcode. The escape for ² is encoded in the
    // compiler's execution character set, which has to be UTF-8 for fromUtf8 to read it back.
    static const std::vector<NenElementcode> rows = seedDataRows<NenElementcode, 7>({
        {"111100", "Bodemvoorzieningen", "Grond", "algemeen", "Ontgravingen", "m\u00B2", "A1"},
        {"111200", "Bodemvoorzieningen", "Grond", "algemeen", "Aanvullingen", "m\u00B2", "A1"},
        {"111300", "Bodemvoorzieningen", "Grond", "algemeen", "Sloop- En Rioolwerkzaamheden", "m\u00B2", "A1"},
        {"111500", "Bodemvoorzieningen", "Grond", "algemeen", "Damwanden", "m\u00B2", "A1"},
        {"112000", "Bodemvoorzieningen", "water", "algemeen", "Algemeen", "m\u00B2", "A1"},
    });
    return rows;
}

const std::vector<NenGebrek>& SeedData::nenGebrekenlijst()
{
    // Nine literals per row, in the member order of NenGebrek, which starts with the list number
    // and not with the element code. The last two are the suggestions for intensity and extent:
    // the second row has only an extent ("regelmatig"), the third only an intensity ("Eind"). A
    // change to these rows needs a higher kNenDataVersion to reach files that were already seeded.
    static const std::vector<NenGebrek> rows = seedDataRows<NenGebrek, 9>({
        {"B1", "611110", "Noodstroomaggregaat",
         "Centrale elektrotechnische voorzieningen,energie,noodstroom,eigen energieopwekking,noodstroomaggregaten",
         "Overmatig trillen", "E1EW01", "E", "", ""},
        {"B1", "611120", "Roterende nobreak-installatie",
         "Centrale elektrotechnische voorzieningen,energie,noodstroom,eigen energieopwekking,noodstroomaggregaten",
         "Onregelmatige loop", "E1EW02", "E", "", "regelmatig"},
        {"B1", "611130", "Statische nobreak-installatie",
         "Centrale elektrotechnische voorzieningen,energie,noodstroom,eigen energieopwekking,noodstroomaggregaten",
         "Beschadiging in de vorm van scheuren of gaten", "E1EC01", "E", "Eind", ""},
    });
    return rows;
}

} // namespace dovalek
