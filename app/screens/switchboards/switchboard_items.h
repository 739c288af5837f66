#pragma once

#include "app/models/switchboard.h"
#include "app/ui/register_item.h"

#include <vector>

namespace dovalek {

class AppLocalizations;

// What the switchboard register shows, as pure functions of the records.
class SwitchboardItems {
public:
    // The key of the row's delete button.
    static const QString deleteKey;

    // The name, or "Verdeler #" and the id; the full location below it; the
    // duplicate mark; the delete button.
    static RegisterItem item(const Switchboard& board, const AppLocalizations& t);
    static std::vector<RegisterItem> items(const std::vector<Switchboard>& boards, const AppLocalizations& t);
};

} // namespace dovalek
