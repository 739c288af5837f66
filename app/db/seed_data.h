#pragma once

#include <QString>

#include <vector>

namespace dovalek {

struct OptionEntry {
    QString value;
    QString displayName;
};

struct NenElementcode {
    QString elementcode, hoofdgroep, groep, subgroep, elementbenaming, eenheid, nen2767Lijstnr;
};

struct NenGebrek {
    QString nen2767Lijstnr, elementcode, installatiedeel, elementomschrijving, gebrekOmschrijving, gebrekcode,
        ernstDefault, suggestieIntensiteit, suggestieOmvang;
};

// The built-in content of the option lists and the NEN 2767 reference lists.
class SeedData {
public:
    // The built-in entries of one option list in insertion order; empty for a
    // list that starts empty.
    static const std::vector<OptionEntry>& optionList(const QString& category);
    // The lists that a new file receives at creation, in that order.
    static const std::vector<QString>& creationCategories();

    static const std::vector<NenElementcode>& nenElementcodes();
    static const std::vector<NenGebrek>& nenGebrekenlijst();
    // The version of the NEN reference data above; a file below it is reseeded.
    static constexpr int kNenDataVersion = 2;
};

} // namespace dovalek
