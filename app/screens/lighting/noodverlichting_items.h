#pragma once

#include "app/models/noodverlichting_installation.h"
#include "app/ui/register_item.h"

#include <vector>

namespace dovalek {

class AppLocalizations;

// What the emergency-lighting register shows of a fitting, as pure functions.
class NoodverlichtingItems {
public:
    // The keys of the row buttons.
    static const QString copyKey;
    static const QString deleteKey;

    // Red for "R", orange for "O", green for every other code.
    static QColor statusColour(const QString& status);
    static RegisterItem item(const NoodverlichtingInstallation& fitting, const AppLocalizations& t);
    static std::vector<RegisterItem> items(const std::vector<NoodverlichtingInstallation>& fittings,
                                           const AppLocalizations& t);
};

} // namespace dovalek
