#pragma once

#include "app/models/solar_installation.h"
#include "app/models/solar_inverter.h"
#include "app/ui/register_item.h"

#include <cstdint>
#include <map>
#include <vector>

namespace dovalek {

class AppLocalizations;

// What the solar register shows, as pure functions of the records: each
// installation, then its inverters as child rows, or the note that it has
// none. Installations and inverters are numbered apart in the database, so
// a row's id carries its kind.
class SolarItems {
public:
    enum class Kind { Installation = 0, Inverter = 1, Note = 2, Actions = 3 };

    static const QString deleteKey;
    static const QString copyKey;
    static const QString editKey;

    static std::int64_t itemId(Kind kind, std::int64_t recordId) { return recordId * kKinds + std::int64_t(kind); }
    static Kind kindOf(std::int64_t itemId) { return Kind(itemId % kKinds); }
    static std::int64_t recordIdOf(std::int64_t itemId) { return itemId / kKinds; }

    // The plain location, else "Installatie #" and the id.
    static QString title(const SolarInstallation& installation, const AppLocalizations& t);
    // Wide: a row with the duplicate mark and a delete button. Narrow: an
    // expandable tile, the duplicate mark before the panel count.
    static RegisterItem installationItem(const SolarInstallation& installation, bool wide, const AppLocalizations& t);
    // The first row inside an open tile: "Bewerken" and a red "Verwijderen".
    static RegisterItem actionsItem(std::int64_t installationId, const AppLocalizations& t);
    static RegisterItem inverterItem(const SolarInverter& inverter, const AppLocalizations& t);
    static std::vector<RegisterItem> items(const std::vector<SolarInstallation>& installations,
                                           const std::map<std::int64_t, std::vector<SolarInverter>>& inverters,
                                           bool wide, const AppLocalizations& t);

private:
    static constexpr std::int64_t kKinds = 4;
};

} // namespace dovalek
