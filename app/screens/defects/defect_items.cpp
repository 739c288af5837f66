/*
 * Turns defect records into what the register shows: a display order, and for each defect a row
 * with its number, title, colours, marks and buttons. It keeps no state and does not touch the
 * database. Rows are numbered in the order they are handed in and items() does not sort, so a
 * caller that wants another order has to run sorted() first.
 */
#include "app/screens/defects/defect_items.h"

#include "app/l10n/app_localizations.h"
#include "app/models/classification.h"
#include "app/ui/theme.h"

#include <algorithm>

namespace dovalek {

const QString DefectItems::deleteKey = QStringLiteral("delete");
const QString DefectItems::repairedKey = QStringLiteral("repaired");

int DefectItems::classificationRank(const QString& code)
{
    return Classification::indexOf(code);
}

std::vector<Defect> DefectItems::sorted(std::vector<Defect> defects, DefectSortMode mode)
{
    // The comparator looks at the rank alone, so the sort has to be stable to keep equal codes in
    // their stored order. In Manual mode the copy goes back as it came.
    if (mode == DefectSortMode::Classification) {
        std::stable_sort(defects.begin(), defects.end(), [](const Defect& a, const Defect& b) {
            return classificationRank(a.classification) < classificationRank(b.classification);
        });
    }
    return defects;
}

std::int64_t DefectItems::shownNumber(const Defect& defect, int position)
{
    // A defect with frozen number 7 in third place shows 7; without a frozen number it shows 3,
    // and that changes when the row moves.
    return defect.defectNumber.value_or(position);
}

QString DefectItems::heading(const Defect& defect)
{
    const QString location = defect.locationFull();
    if (!location.isEmpty())
        return location;
    return AppLocalizations::of().defectHeadingPrefix() + QString::number(defect.id.value_or(0));
}

RegisterItem DefectItems::item(const Defect& defect, int position, bool repaired, const AppLocalizations& t)
{
    const ThemeColors& c = Theme::colors();
    RegisterItem item;
    item.id = defect.id.value_or(0);
    item.badge = defect.classification;
    item.badgeColour = ClassificationColors::defectRegister().colorFor(defect.classification);
    item.badgeTextColour = c.onPrimary;
    const QString location = defect.locationFull();
    item.title = QString::number(shownNumber(defect, position)) + QStringLiteral(". ")
                 + (location.isEmpty() ? t.defectNumber(item.id) : location);
    // One line: the description's first line, cut by the card.
    item.subtitle = defect.description.section(QLatin1Char('\n'), 0, 0);
    if (defect.isGemarkeerd)
        item.marks.push_back({QString(), IconKind::Copy, c.warning, t.defectDuplicateMark(), QString()});
    if (repaired)
        item.buttons.push_back({repairedKey, IconKind::Verified, c.success, t.defectRepaired(), t.defectRepaired(),
                                c.successChip, c.successOutline, c.successHover});
    item.buttons.push_back({deleteKey, IconKind::Delete, c.danger, t.deleteLabel(), QString()});
    return item;
}

std::vector<RegisterItem> DefectItems::items(const std::vector<Defect>& displayed,
                                             const std::map<std::int64_t, bool>& repaired, const AppLocalizations& t)
{
    std::vector<RegisterItem> out;
    out.reserve(displayed.size());
    int position = 0;
    for (const Defect& d : displayed) {
        // A defect without an id, or without an entry in the map, counts as not repaired and gets
        // no repaired button.
        const auto it = d.id ? repaired.find(*d.id) : repaired.end();
        out.push_back(item(d, ++position, it != repaired.end() && it->second, t));
    }
    return out;
}

} // namespace dovalek
