/*
 * Turns installations and their inverters into the flat list of rows that the register shows.
 * items() keeps the given order and puts each installation directly before its children, which
 * point back to it through parentId. Row ids come from itemId(), so kindOf() and recordIdOf() can
 * lead from a row to its record, and buttons are told apart by the three keys. No state is kept
 * between calls.
 */
#include "app/screens/solar/solar_items.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/theme.h"

namespace dovalek {

const QString SolarItems::deleteKey = QStringLiteral("delete");
const QString SolarItems::copyKey = QStringLiteral("copy");
const QString SolarItems::editKey = QStringLiteral("edit");

// A record without an id is shown as number 0.
QString SolarItems::title(const SolarInstallation& installation, const AppLocalizations& t)
{
    if (!installation.location.isEmpty())
        return installation.location;
    return t.installationNumber(installation.id.value_or(0));
}

RegisterItem SolarItems::installationItem(const SolarInstallation& installation, bool wide, const AppLocalizations& t)
{
    const ThemeColors& c = Theme::colors();
    RegisterItem item;
    item.id = itemId(Kind::Installation, installation.id.value_or(0));
    item.icon = IconKind::Solar;
    item.title = title(installation, t);
    if (installation.panelCount)
        item.subtitle = t.panelCount(*installation.panelCount);
    // Made for both layouts but added only when isGemarkeerd is set: among the marks of a wide
    // row, or at the subtitle of a narrow tile.
    const RegisterRowPart duplicate{QString(), IconKind::Copy, c.warning, t.solarDuplicateMark(), QString()};
    if (!wide) {
        // The tile's own buttons stand inside it, in its actions row.
        item.expandable = true;
        if (installation.isGemarkeerd)
            item.subtitleMark = duplicate;
        return item;
    }
    if (installation.isGemarkeerd)
        item.marks.push_back(duplicate);
    item.buttons.push_back({deleteKey, IconKind::Delete, c.danger, t.solarDelete(), QString()});
    return item;
}

// Shares the record id with its parent and differs in kind: for installation 7 the parent is 7 * 4
// + 0 = 28 and this row 7 * 4 + 3 = 31. recordIdOf() gives 7 for both, so the delete key means the
// same installation on either row.
RegisterItem SolarItems::actionsItem(std::int64_t installationId, const AppLocalizations& t)
{
    const ThemeColors& c = Theme::colors();
    RegisterItem item;
    item.id = itemId(Kind::Actions, installationId);
    item.parentId = itemId(Kind::Installation, installationId);
    item.actions = true;
    item.buttons.push_back({editKey, IconKind::Edit, c.primary, t.solarEdit(), t.solarEdit()});
    item.buttons.push_back({deleteKey, IconKind::Delete, c.danger, t.solarDelete(), t.solarDelete()});
    return item;
}

RegisterItem SolarItems::inverterItem(const SolarInverter& inverter, const AppLocalizations& t)
{
    const ThemeColors& c = Theme::colors();
    RegisterItem item;
    item.id = itemId(Kind::Inverter, inverter.id.value_or(0));
    // Has to equal the id that installationItem() gives the parent: an inverter 9 of installation
    // 3 gets id 37 and parent 12.
    item.parentId = itemId(Kind::Installation, inverter.solarInstallationId);
    item.icon = IconKind::Electrical;
    item.title = inverter.displayName();
    item.subtitle = inverter.locationFull();
    item.buttons.push_back({copyKey, IconKind::Copy, c.onSurfaceVariant, t.solarCopyInverter(), QString()});
    item.buttons.push_back({deleteKey, IconKind::Delete, c.danger, t.solarDelete(), QString()});
    // It opens its editor beside the list or as a page: a chevron either way.
    item.chevron = true;
    return item;
}

std::vector<RegisterItem> SolarItems::items(const std::vector<SolarInstallation>& installations,
                                            const std::map<std::int64_t, std::vector<SolarInverter>>& inverters,
                                            bool wide, const AppLocalizations& t)
{
    std::vector<RegisterItem> out;
    // Two rows is the least an installation takes: its own and one inverter or the note. A narrow
    // list adds the actions row, so the vector may still grow.
    out.reserve(installations.size() * 2);
    for (const SolarInstallation& installation : installations) {
        const std::int64_t id = installation.id.value_or(0);
        out.push_back(installationItem(installation, wide, t));
        if (!wide)
            out.push_back(actionsItem(id, t));
        // An installation missing from the map and one with an empty list are treated alike: both
        // get the note.
        const auto it = inverters.find(id);
        if (it == inverters.end() || it->second.empty()) {
            RegisterItem note;
            note.id = itemId(Kind::Note, id);
            note.parentId = itemId(Kind::Installation, id);
            note.note = true;
            note.title = t.solarNoInverters();
            out.push_back(std::move(note));
            continue;
        }
        for (const SolarInverter& inverter : it->second)
            out.push_back(inverterItem(inverter, t));
    }
    return out;
}

} // namespace dovalek
