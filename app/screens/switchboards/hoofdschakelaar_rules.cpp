/*
 * Translates between a switchboard's list of main switches and its single-switch columns. atLoad()
 * reads the list or builds an entry from the columns; store() writes the list and copies its first
 * entry back. Numbers are texts in an entry and optional integers in a column, so textOf() and
 * wholeNumber() convert between them.
 */
#include "app/screens/switchboards/hoofdschakelaar_rules.h"

#include <algorithm>

namespace dovalek {

namespace {

QString textOf(const std::optional<std::int64_t>& value)
{
    return value ? QString::number(*value) : QString();
}

} // namespace

bool HoofdschakelaarRules::hasLegacySwitch(const Switchboard& b)
{
    // The optionals are tested for being set, not for their value, so a stored 0 counts.
    return !b.protection.isEmpty() || b.cableType || b.cableCrossSection || b.cableLength || b.mainSwitchCurrent
           || b.mainSwitchPoles;
}

HoofdschakelaarRules::Shown HoofdschakelaarRules::atLoad(const Switchboard& b)
{
    Shown shown;
    if (!b.hoofdschakelaars.empty()) {
        shown.entries = b.hoofdschakelaars;
        // The highest id need not be the last: ids 3, 7, 5 give 8 as the next.
        const auto highest = std::max_element(
            shown.entries.begin(), shown.entries.end(),
            [](const HoofdschakelaarEntry& x, const HoofdschakelaarEntry& y) { return x.id < y.id; });
        shown.nextId = highest->id + 1;
        return shown;
    }
    if (!hasLegacySwitch(b))
        return shown;
    HoofdschakelaarEntry entry;
    entry.id = 1;
    entry.leidingType = b.cableType.value_or(QString());
    entry.leidingDoorsnede = textOf(b.cableCrossSection);
    entry.leidingLengte = textOf(b.cableLength);
    entry.hoofdschakelaar = textOf(b.mainSwitchCurrent);
    entry.aantalPolen = textOf(b.mainSwitchPoles);
    entry.voorbeveiliging = b.protection;
    // Carried over here, though this current alone does not lead to an entry.
    entry.kortsluitstroom = textOf(b.shortCircuitCurrent);
    shown.entries.push_back(entry);
    shown.nextId = 2;
    return shown;
}

std::optional<std::int64_t> HoofdschakelaarRules::wholeNumber(const QString& text)
{
    bool ok = false;
    // " 16 " gives 16; an empty text or "2,5" gives nothing.
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(value) : std::nullopt;
}

void HoofdschakelaarRules::store(Switchboard& b, std::vector<HoofdschakelaarEntry> entries)
{
    b.hoofdschakelaars = std::move(entries);
    if (b.hoofdschakelaars.empty()) {
        b.cableType.reset();
        b.cableCrossSection.reset();
        b.cableLength.reset();
        b.mainSwitchCurrent.reset();
        b.mainSwitchPoles.reset();
        b.protection.clear();
        return;
    }
    // Read from the board, because `entries` has been moved from.
    const HoofdschakelaarEntry& first = b.hoofdschakelaars.front();
    b.cableType = first.leidingType.isEmpty() ? std::nullopt : std::optional<QString>(first.leidingType);
    b.cableCrossSection = wholeNumber(first.leidingDoorsnede);
    b.cableLength = wholeNumber(first.leidingLengte);
    b.mainSwitchCurrent = wholeNumber(first.hoofdschakelaar);
    b.mainSwitchPoles = wholeNumber(first.aantalPolen);
    b.protection = first.voorbeveiliging;
}

} // namespace dovalek
