#pragma once

#include <QString>

namespace dovalek {

// The location texts shared by defects, switchboards, solar installations,
// inverters and emergency-lighting fittings.
class LocationText {
public:
    // The non-empty levels joined by one blank; levels are not trimmed, so a
    // level of blanks counts as given.
    static QString full(const QString& location, const QString& locationA, const QString& locationB);
    // The form in which the duplicate tests compare texts: trimmed, lower case.
    static QString normalized(const QString& text);
};

} // namespace dovalek
