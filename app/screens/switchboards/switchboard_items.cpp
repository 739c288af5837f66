/*
 * Turns switchboard records into register rows without keeping state or touching the database, and
 * one builder serves both the full list and a single refreshed row, so the two look alike.
 */
#include "app/screens/switchboards/switchboard_items.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/theme.h"

namespace dovalek {

const QString SwitchboardItems::deleteKey = QStringLiteral("delete");

RegisterItem SwitchboardItems::item(const Switchboard& board, const AppLocalizations& t)
{
    const ThemeColors& c = Theme::colors();
    RegisterItem item;
    // A record without an id gets row id 0, and an unnamed one then shows that 0 in its title.
    item.id = board.id.value_or(0);
    item.icon = IconKind::Electrical;
    item.title = board.name.isEmpty() ? t.switchboardNumber(item.id) : board.name;
    item.subtitle = board.locationFull();
    if (board.isGemarkeerd)
        item.marks.push_back({QString(), IconKind::Copy, c.warning, t.swDuplicateMark(), QString()});
    item.buttons.push_back({deleteKey, IconKind::Delete, c.danger, t.deleteLabel(), QString()});
    return item;
}

// Rows keep the order of the records, which carries the report order.
std::vector<RegisterItem> SwitchboardItems::items(const std::vector<Switchboard>& boards, const AppLocalizations& t)
{
    std::vector<RegisterItem> out;
    out.reserve(boards.size());
    for (const Switchboard& board : boards)
        out.push_back(item(board, t));
    return out;
}

} // namespace dovalek
