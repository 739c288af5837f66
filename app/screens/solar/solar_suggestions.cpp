/*
 * Derives the brand and type lists from the standards entries, in entry order and without repeats.
 */
#include "app/screens/solar/solar_suggestions.h"

namespace dovalek {

QStringList SolarSuggestions::brands(const std::vector<Standard>& entries)
{
    QStringList out;
    for (const Standard& s : entries) {
        if (!out.contains(s.displayName))
            out << s.displayName;
    }
    return out;
}

QStringList SolarSuggestions::types(const std::vector<Standard>& entries, const QString& brand)
{
    // With " Alfa " typed, an entry named "alfa" matches. A brand of blanks trims to empty and
    // filters nothing.
    const QString wanted = brand.trimmed().toLower();
    QStringList out;
    for (const Standard& s : entries) {
        if (!wanted.isEmpty() && s.displayName.trimmed().toLower() != wanted)
            continue;
        if (!out.contains(s.value))
            out << s.value;
    }
    return out;
}

} // namespace dovalek
