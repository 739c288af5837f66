#pragma once

#include "app/models/row.h"
#include "app/platform/xlsx_cell.h"

#include <QHash>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace dovalek {

// What the workbook exports and imports share: the file's name in the exports
// folder and finding columns by their header text.
class WorkbookFile {
public:
    using Header = QHash<QString, int>;
    using CellRow = std::vector<XlsxCell>;
    // Header text and column name, in sheet order, of a sheet of text cells.
    using TextColumns = std::vector<std::pair<QString, QString>>;

    // The header row of such a sheet.
    static CellRow headerRow(const TextColumns& columns);
    // One record's row: the text of each column, "" where it holds none.
    static CellRow textRow(const TextColumns& columns, const Row& values);

    // "<exports folder>/<prefix>_<milliseconds since the epoch>.xlsx"; the
    // folder is made when missing.
    static QString exportPath(const QString& prefix);

    // Throws AppException unless the name ends in ".xlsx" (any letter case).
    static void requireXlsxName(const QString& path);

    // Each non-empty trimmed header text (lower-cased when asked) to its
    // column; of two equal texts the later column counts.
    static Header headerIndex(const CellRow& row, bool lowerCase);

    // The trimmed text of the row's cell under the header; the empty text
    // when the header is missing, the row is shorter or the cell is empty.
    static QString cell(const CellRow& row, const Header& header, const QString& name);
    // Whether the sheet carries the column at all: a missing column leaves
    // a matched record's field as it is.
    static bool has(const Header& header, const QString& name) { return header.contains(name); }

    // A number cell's value, or a text with "," read as "." parsed as a
    // decimal; nothing when the header or value is missing, the text is no
    // number, or the number is not finite.
    static std::optional<double> number(const CellRow& row, const Header& header, const QString& name);
};

} // namespace dovalek
