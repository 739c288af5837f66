#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace dovalek {

// One group of options of a multi-select; an empty header: no heading.
struct OptionGroup {
    QString header;
    QStringList items;
};

// The options of "Gebouwfunctie volgens Bbl" and "Bijzondere installatie of ruimte".
const std::vector<OptionGroup>& gebouwfunctieOptions();
const std::vector<OptionGroup>& bijzondereInstallatieOptions();
QStringList allOptions(const std::vector<OptionGroup>& groups);

// The stored form of a multi-select: the values in selection order joined by
// "," (the XML exchange and older rows carry the same form).
QString joinMultiSelect(const QStringList& values);
// Reads the stored form back. Some options hold ", " themselves, so the pieces
// between commas are rejoined greedily: from each piece on, the longest run
// whose ","-join is a known option counts as one value; a piece that starts no
// such run is a value of its own. The page and the report both read through it.
QStringList readMultiSelect(const QString& stored, const QStringList& options);

} // namespace dovalek
