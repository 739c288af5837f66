/*
 * Turns fittings into the rows of the register: a coloured badge, a title, the location and two
 * buttons. It reads only its arguments and the current theme, so rows have to be built again when
 * a fitting, the language or the theme changes.
 */
#include "app/screens/lighting/noodverlichting_items.h"

#include "app/l10n/app_localizations.h"
#include "app/models/noodverlichting_status.h"
#include "app/ui/theme.h"

namespace dovalek {

// The list page gets these keys back when a row button is clicked and compares them to choose the
// action.
const QString NoodverlichtingItems::copyKey = QStringLiteral("copy");
const QString NoodverlichtingItems::deleteKey = QStringLiteral("delete");

QColor NoodverlichtingItems::statusColour(const QString& status)
{
    // The PDF's chip and the screen show one red, one orange, one green.
    return noodverlichtingStatusColor(status);
}

RegisterItem NoodverlichtingItems::item(const NoodverlichtingInstallation& fitting, const AppLocalizations& t)
{
    const ThemeColors& c = Theme::colors();
    RegisterItem item;
    item.id = fitting.id.value_or(0);
    item.icon = IconKind::EmergencyExit;
    item.badgeColour = statusColour(fitting.status);
    // A fitting without a name is told apart by its id: with id 12 the title is the translated
    // text followed by 12. An unsaved fitting has no id and counts as 0.
    item.title = fitting.name.isEmpty() ? t.lightingUnnamed() + QString::number(item.id) : fitting.name;
    item.subtitle = fitting.locationFull();
    item.buttons.push_back({copyKey, IconKind::Copy, QColor(), t.lightingCopy(), QString()});
    item.buttons.push_back({deleteKey, IconKind::Delete, c.danger, t.lightingDelete(), QString()});
    return item;
}

// Keeps the order of the input, which is the order on screen.
std::vector<RegisterItem> NoodverlichtingItems::items(const std::vector<NoodverlichtingInstallation>& fittings,
                                                      const AppLocalizations& t)
{
    std::vector<RegisterItem> out;
    out.reserve(fittings.size());
    for (const NoodverlichtingInstallation& f : fittings)
        out.push_back(item(f, t));
    return out;
}

} // namespace dovalek
