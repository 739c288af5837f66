#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace dovalek {

// The stored forms of the two lists of the general data: the inspectors' names
// joined by ", " and the measuring instruments' ids joined by ",".

// Splits on every run of commas, semicolons and line feeds; trimmed, without
// empty pieces, a repeated name only at its first place.
QStringList parseInspectors(const QString& stored);
// Names whose trimmed form is empty are left out.
QString joinInspectors(const QStringList& names);
// A stray name: one that no company inspector's name equals exactly. A name
// that differs from a company name only in letter case is stray too, so it is
// shown and kept instead of being dropped.
bool isStrayInspector(const QString& name, const QStringList& companyNames);
// The selection in stored order: the company inspectors' names that are
// selected, in company order, then the stray names sorted by character codes.
QStringList orderedInspectors(const QStringList& selected, const QStringList& companyNames);

// Splits on ","; each piece trimmed and read as a whole number, other pieces
// dropped, a repeated id only at its first place.
std::vector<std::int64_t> parseInstrumentIds(const QString& stored);
QString joinInstrumentIds(const std::vector<std::int64_t>& ids);
// A tap on an instrument's chip: removes a selected id, appends any other.
std::vector<std::int64_t> toggledInstrument(std::vector<std::int64_t> ids, std::int64_t id);

} // namespace dovalek
